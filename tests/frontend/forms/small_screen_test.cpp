// The windows on a screen smaller than they are: a virtual 800 x 600 screen
// at QT_SCALE_FACTOR=2, so 400 x 300 pixels for the windows, without a window
// manager. Each window is centred where it fits and starts at the screen's
// top-left corner where it does not: never at a negative place.
#include "main_window_fixture.h"

#include "busy_window.h"
#include "frm_Params.h"
#include "x11_test_waits.h"
#include "x11_test_windows.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <chrono>

#include <ostream>

// Failures show places as places.
inline void PrintTo(const QPoint &point, std::ostream *os) { *os << '(' << point.x() << ", " << point.y() << ')'; }

namespace frontendtest {
namespace {

using namespace std::chrono_literals;

constexpr int Scale = 2;
// Before main() makes the application, which reads it once; the busy window
// started from here inherits it.
const bool scaled = qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));

class SmallScreen : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(scaled);
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 400, 300))
            << "runs on an 800 x 600 screen at scale 2";
    }

    // Where the X server has the window's top-left corner, in screen pixels.
    static QPoint placeOf(x11test::WindowId window)
    {
        x11test::TestDisplay display;
        const x11test::Point at = display.rootPosition(window);
        return QPoint(at.x, at.y);
    }
};

TEST_F(SmallScreen, MainWindowAndOptionsStartOnTheScreen)
{
    makeWindow();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    EXPECT_EQ(placeOf(window_->winId()), QPoint(0, 0)) << "617 x 425 is larger than 400 x 300 both ways";

    TfrmParams options(window_.get());
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    // Too wide, not too high: at the left edge, centred from top to bottom.
    EXPECT_EQ(placeOf(options.winId()), QPoint(0, (300 - 207) / 2 * Scale));
}

TEST_F(SmallScreen, BusyWindowStartsOnTheScreen)
{
    GaugeProcessControl gauge(QStringLiteral(QUORVIN_GAUGE));
    const QString title = QStringLiteral("Quorvin PDF to Excel - Progress");
    gauge.show(50, title, QStringLiteral("Converting [a.pdf] ..."));
    ASSERT_NE(gauge.lastGauge(), nullptr);
    const x11test::WindowWait shown =
        x11test::waitForWindow(title.toStdString(), "QuorvinGauge", gauge.lastGauge()->processId(), 10s);
    ASSERT_TRUE(shown.match.has_value());
    // 416 x 90: too wide only.
    EXPECT_EQ(placeOf(shown.match->id), QPoint(0, (300 - 90) / 2 * Scale));
    gauge.close(title);
}

}  // namespace
}  // namespace frontendtest
