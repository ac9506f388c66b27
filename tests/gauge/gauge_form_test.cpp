// The busy window's form without a display: what the command line sets, the
// looping bar and the closing animation with scripted random steps.
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>

namespace {

const QString kTitle = QStringLiteral("Quorvin PDF to Excel - Progress");

// Scripted hooks: the random steps come from a list, and every pause and
// every value the bar takes is written down in order.
struct Script {
    // Consumed from the front by randomStep. Drawing past the end flags a failure but still
    // returns 9, so the animation can go on.
    std::deque<int> steps;
    QStringList events;
    QStringList errors;

    TfrmMain::Hooks hooks()
    {
        TfrmMain::Hooks h;
        h.randomStep = [this] {
            if (steps.empty()) {
                ADD_FAILURE() << "more random steps drawn than scripted";
                return 9;
            }
            const int step = steps.front();
            steps.pop_front();
            return step;
        };
        // The pause is written down instead of slept, so closing runs at once and each pause
        // appears in events between the bar values around it.
        h.sleep = [this](int ms) { events << QStringLiteral("sleep %1").arg(ms); };
        h.errorBox = [this](const QString &message) { errors << message; };
        return h;
    }
};

struct Gauge {
    // script is declared before form, so the hooks' lambdas, which hold a pointer into script, are
    // built before the form and destroyed after it.
    explicit Gauge(const QStringList &arguments) : form(arguments, script.hooks()) {}
    QLabel *label() { return form.findChild<QLabel *>(QStringLiteral("Label1")); }
    QProgressBar *bar() { return form.findChild<QProgressBar *>(QStringLiteral("pb")); }
    QTimer *timer() { return form.findChild<QTimer *>(QStringLiteral("Timer1")); }
    // Tests connect this only after their setup ticks, so events hold just the values that the
    // closing animation sets.
    void recordValues()
    {
        QObject::connect(bar(), &QProgressBar::valueChanged,
                         [this](int value) { script.events << QString::number(value); });
    }

    Script script;
    TfrmMain form;
};

struct CommandLineCase {
    const char *name;
    QStringList arguments;
    QString caption;
    QString label;
    // The expected timer interval; a case with zero or a negative value expects the timer to be
    // stopped.
    int interval;
    bool running;
    QString error;  // the error box's text, empty for none
};

void PrintTo(const CommandLineCase &c, std::ostream *os) { *os << c.name; }

const QString kDesignCaption = QStringLiteral("Quorvindoc");
const QString kDesignLabel = QStringLiteral("Converting ...");
const QString kDecrypting = QStringLiteral("Decrypting [a.pdf] ...");
const QString kLong = QString(5000, QLatin1Char('w'));

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SetsCaptionLabelAndTimer)
{
    const CommandLineCase &c = GetParam();
    Gauge gauge(c.arguments);
    EXPECT_EQ(gauge.form.windowTitle(), c.caption);
    EXPECT_EQ(gauge.label()->text(), c.label);
    EXPECT_EQ(gauge.timer()->interval(), c.interval);
    EXPECT_EQ(gauge.timer()->isActive(), c.running);
    // A bad interval argument must raise exactly one error box with that text; every other case
    // raises none.
    EXPECT_EQ(gauge.script.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    EXPECT_EQ(gauge.bar()->value(), 0);
}

// The cases show the rules. An unparsable first argument, even one too large for int or with a
// fraction, leaves the designed caption, label and 50 ms interval. An empty interval keeps 50
// silently, and an empty caption or text keeps the designed one. The values 0 and -5 are taken but
// leave the timer stopped.
INSTANTIATE_TEST_SUITE_P(
    Gauge, CommandLine,
    ::testing::Values(
        CommandLineCase{"Decrypting", {"10", kTitle, kDecrypting}, kTitle, kDecrypting, 10, true, {}},
        CommandLineCase{"EmptyText", {"50", kTitle, ""}, kTitle, kDesignLabel, 50, true, {}},
        CommandLineCase{"AllEmpty", {"", "", ""}, kDesignCaption, kDesignLabel, 50, true, {}},
        CommandLineCase{"NotANumber", {"abc", kTitle, kDecrypting}, kDesignCaption, kDesignLabel, 50, true,
                        "'abc' is not a valid integer value"},
        CommandLineCase{"TooLarge", {"99999999999", kTitle, kDecrypting}, kDesignCaption, kDesignLabel, 50,
                        true, "'99999999999' is not a valid integer value"},
        CommandLineCase{"Fraction", {"1.5", kTitle, kDecrypting}, kDesignCaption, kDesignLabel, 50, true,
                        "'1.5' is not a valid integer value"},
        CommandLineCase{"Zero", {"0", kTitle, kDecrypting}, kTitle, kDecrypting, 0, false, {}},
        CommandLineCase{"Negative", {"-5", kTitle, kDecrypting}, kTitle, kDecrypting, -5, false, {}},
        CommandLineCase{"LongCaption", {"50", kLong, kDecrypting}, kLong, kDecrypting, 50, true, {}},
        CommandLineCase{"QuotesAndBlanks",
                        {"50", kTitle, "Converting [a \"b\" 'c'.pdf] ..."},
                        kTitle,
                        "Converting [a \"b\" 'c'.pdf] ...",
                        50,
                        true,
                        {}}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

TEST(GaugeLabel, MarkupIsShownAsText)
{
    Gauge markup({"50", kTitle, "<b>x</b>"});
    Gauge plain({"50", kTitle, "x"});
    // The label keeps the markup characters as given instead of interpreting them.
    EXPECT_EQ(markup.label()->text(), "<b>x</b>");
    // Rendered as rich text the label would be one bold letter wide.
    EXPECT_GT(markup.label()->sizeHint().width(), 4 * plain.label()->sizeHint().width());
}

// A long file name loses its middle, never its ends: the label stays within
// the bar's width and keeps the step and the name's first and last letters.
TEST(GaugeLabel, LongTextIsElidedInItsMiddle)
{
    // 7 + 300 + 9 = 316 characters, far more than the bar's width can show.
    const QString name = QStringLiteral("report-") + QString(300, QLatin1Char('x')) + QStringLiteral("-2024.pdf");
    Gauge gauge({"50", kTitle, QStringLiteral("Converting [%1] ...").arg(name)});
    QLabel *label = gauge.label();
    const QString shown = label->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Converting [report-"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("-2024.pdf] ..."))) << shown.toStdString();
    // U+2026 is the single-character ellipsis that marks where letters were removed.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    const QProgressBar *bar = gauge.bar();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), bar->width());
    EXPECT_LE(label->geometry().right(), bar->geometry().right());
}

TEST(GaugeTicks, BarLoopsFrom99BackTo0)
{
    Gauge gauge({"10", kTitle, kDecrypting});
    // From 0, 99 ticks reach 99 and the 100th wraps to 0. Another 150 make one full loop of 100
    // ticks and 50 beyond, ending at 50.
    for (int tick = 0; tick < 99; ++tick)
        gauge.form.Timer1Timer();
    EXPECT_EQ(gauge.bar()->value(), 99);
    gauge.form.Timer1Timer();
    EXPECT_EQ(gauge.bar()->value(), 0);
    for (int tick = 0; tick < 150; ++tick)
        gauge.form.Timer1Timer();
    EXPECT_EQ(gauge.bar()->value(), 50);
}

struct AnimationCase {
    const char *name;
    int start;
    std::deque<int> steps;
    QStringList events;  // bar values and pauses, in order
};

void PrintTo(const AnimationCase &c, std::ostream *os) { *os << c.name; }

// Twelve draws of 9 from 0: 9, 18 ... 99 are eleven values, each followed by a pause. The twelfth
// would give 108, so the bar is set to 100 and no pause follows.
QStringList stepsOfNine()
{
    QStringList events;
    for (int value = 9; value <= 99; value += 9)
        events << QString::number(value) << "sleep 100";
    return events << "100";
}

class Closing : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(Closing, RunsTheBarToItsEnd)
{
    const AnimationCase &c = GetParam();
    // An interval of 0 leaves the timer stopped, so only the explicit ticks below move the bar.
    Gauge gauge({"0", kTitle, kDecrypting});
    for (int tick = 0; tick < c.start; ++tick)
        gauge.form.Timer1Timer();
    gauge.script.steps = c.steps;
    gauge.recordValues();
    QSignalSpy closed(&gauge.form, &TfrmMain::closed);
    gauge.form.show();
    // The sleep hook returns at once, and the animation is expected to have run fully by the time
    // close() returns.
    EXPECT_TRUE(gauge.form.close());
    EXPECT_EQ(gauge.script.events, c.events);
    EXPECT_TRUE(gauge.script.steps.empty()) << "steps left over";
    EXPECT_EQ(gauge.bar()->value(), 100);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(gauge.timer()->isActive());
    EXPECT_FALSE(gauge.form.isVisible());
}

// Traced from 97: step 2 gives 99 and a pause, and step 5 would pass 100, so the bar ends at 100.
// A step of 0 leaves the value unchanged, so only a pause is recorded. Reaching exactly 100 (91 +
// 9) or passing it ends the animation without a pause.
INSTANTIATE_TEST_SUITE_P(
    Gauge, Closing,
    ::testing::Values(
        AnimationCase{"From97", 97, {2, 5}, {"99", "sleep 100", "100"}},
        AnimationCase{"ZeroStepPausesWithoutMoving", 97, {0, 0, 3}, {"sleep 100", "sleep 100", "100"}},
        AnimationCase{"ExactlyToTheEnd", 91, {9}, {"100"}},
        AnimationCase{"FromEmptyInStepsOfNine", 0, std::deque<int>(12, 9), stepsOfNine()},
        AnimationCase{"AlreadyFull", 99, {1}, {"100"}}),
    [](const ::testing::TestParamInfo<AnimationCase> &info) { return std::string(info.param.name); });

}  // namespace
