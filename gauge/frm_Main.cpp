#include "frm_Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Design values, until the command line replaces them.
const char *const kDesignCaption = "Quorvindoc";
const char *const kDesignLabel = "Converting ...";
constexpr int kDesignIntervalMs = 50;

// Geometry in pixels of the client area.
constexpr int kClientWidth = 416;
constexpr int kClientHeight = 90;
constexpr int kFontPixels = 13;
constexpr int kLeft = 16;  // of the label and the bar
constexpr int kBarWidth = 385;

constexpr int kBarEnd = 100;
constexpr int kRandomSteps = 10;    // a closing step is 0 to 9
constexpr int kStepPauseMs = 100;   // after each closing step that stays below the end

}  // namespace

TfrmMain::Hooks TfrmMain::Hooks::standard()
{
    Hooks hooks;
    hooks.randomStep = [] { return static_cast<int>(QRandomGenerator::global()->bounded(kRandomSteps)); };
    hooks.sleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    hooks.errorBox = [](const QString &message) {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return hooks;
}

// A tool window (no task-bar entry of its own) that stays on top and has a
// title bar without buttons: the user cannot close it, only the front end.
TfrmMain::TfrmMain(const QStringList &arguments, Hooks hooks, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      hooks_(std::move(hooks)),
      Label1(new QLabel(this)),
      pb(new QProgressBar(this)),
      Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setFixedSize(kClientWidth, kClientHeight);
    QFont formFont = font();
    formFont.setPixelSize(kFontPixels);
    setFont(formFont);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setCursor(Qt::WaitCursor);

    Label1->setObjectName(QStringLiteral("Label1"));
    // File names reach the label; none of them is markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(kLeft, 14);
    Label1->setText(QString::fromLatin1(kDesignLabel));
    Label1->adjustSize();

    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(kLeft, 43, kBarWidth, 28);
    pb->setRange(0, kBarEnd);
    pb->setValue(0);
    pb->setTextVisible(false);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start(kDesignIntervalMs);

    FormCreate(arguments);

    // Centred; on a screen smaller than the window (a large scale factor) its
    // top-left corner stays on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
    }
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const QStringList &arguments)
{
    const QString interval = arguments.value(0);
    const QString caption = arguments.value(1);
    const QString text = arguments.value(2);
    if (!interval.isEmpty()) {
        bool ok = false;
        const int ms = interval.toInt(&ok, 10);
        if (!ok) {
            // The failed conversion skips the caption and the text too: the
            // window keeps all its design values.
            hooks_.errorBox(QStringLiteral("'%1' is not a valid integer value").arg(interval));
            return;
        }
        setInterval(ms);
    }
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!text.isEmpty())
        setLabelText(text);
}

// A text wider than the bar loses its middle, where a long file name has its
// least telling part, so that the step and the name's ends stay in view.
void TfrmMain::setLabelText(const QString &text)
{
    Label1->setText(Label1->fontMetrics().elidedText(text, Qt::ElideMiddle, kBarWidth));
    Label1->adjustSize();
}

void TfrmMain::setInterval(int ms)
{
    // A 0 ms timer would fire on every pass of the event loop, and a negative
    // one never fires yet reads as running: both mean a bar that stands still.
    if (ms <= 0)
        Timer1->stop();
    Timer1->setInterval(ms);
}

void TfrmMain::Timer1Timer()
{
    const int next = pb->value() + 1;
    pb->setValue(next >= kBarEnd ? 0 : next);
}

// Runs on the window thread without processing events, so whoever asked for
// the close sees the window go only once the bar is full. Each step repaints
// the bar at once.
void TfrmMain::FormClose()
{
    Timer1->stop();
    while (pb->value() < kBarEnd) {
        const int step = hooks_.randomStep();
        if (pb->value() + step >= kBarEnd) {
            pb->setValue(kBarEnd);
        } else {
            pb->setValue(pb->value() + step);
            hooks_.sleep(kStepPauseMs);
        }
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    emit closed();
}
