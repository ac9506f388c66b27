// The X11 layer against windows made directly through Xlib, each test on its
// own virtual X server.
#include "scoped_env.h"
#include "x11_test_windows.h"
#include "x11_windows.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using x11test::WindowPlan;

namespace {

// The exact title and class every search below uses; each Finder case is judged against these two.
const std::string kTitle = "Quorvin PDF to Excel - Progress";
const std::string kClass = "QuorvinGauge";

// Sets both title properties and both WM_CLASS parts to the expected values, so each case changes
// only what it tests.
WindowPlan gauge(const std::string &title = kTitle)
{
    WindowPlan plan;
    plan.netWmName = title;
    plan.wmName = title;
    plan.wmInstance = kClass;
    plan.wmClass = kClass;
    return plan;
}

// Elapsed time since `start`, truncated to whole milliseconds.
std::chrono::milliseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// One way a window may declare its title and class, and whether a search for
// the busy window's title and class must find it.
struct FinderCase {
    const char *name;
    WindowPlan plan;
    int frameDepth;  // windows put around it, as a window manager does
    bool found;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const FinderCase &c, std::ostream *os) { *os << c.name; }

// The plan is taken by value, so the change lands on a copy and the base plan stays as it was.
WindowPlan with(WindowPlan plan, void (*change)(WindowPlan &))
{
    change(plan);
    return plan;
}

class Finder : public ::testing::TestWithParam<FinderCase> {};

TEST_P(Finder, FindsExactTitleAndClassOnly)
{
    const FinderCase &c = GetParam();
    x11test::TestDisplay server;
    x11test::WindowId parent = 0;
    // Builds a chain of untitled frames: depth 2 gives root, frame, frame, window, so the finder
    // must search below the root's direct children.
    for (int depth = 0; depth < c.frameDepth; ++depth) {
        WindowPlan frame;
        frame.parent = parent;
        parent = server.create(frame);
    }
    WindowPlan plan = c.plan;
    plan.parent = parent;
    const x11test::WindowId window = server.create(plan);

    x11::Connection connection;
    ASSERT_TRUE(connection.ok());
    const std::vector<x11::FoundWindow> found = x11::findWindows(connection, kTitle, kClass);
    if (c.found) {
        // Exactly one hit also shows that the untitled frames around the window were not matched.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].id, window);
    } else {
        EXPECT_TRUE(found.empty());
    }
}

// Titles match only as whole strings: a prefix, a suffix or one trailing blank all fail. A window
// counts even when unmapped. The class part of WM_CLASS must match, since InstanceMatchesOnly
// keeps the instance right and is still not found.
INSTANTIATE_TEST_SUITE_P(
    Titles, Finder,
    ::testing::Values(
        FinderCase{"BothNames", gauge(), 0, true},
        FinderCase{"NetWmNameOnly", with(gauge(), [](WindowPlan &s) { s.wmName.reset(); }), 0, true},
        FinderCase{"WmNameOnly", with(gauge(), [](WindowPlan &s) { s.netWmName.reset(); }), 0, true},
        FinderCase{"InAFrame", gauge(), 1, true},
        FinderCase{"TwoFramesDeep", gauge(), 2, true},
        FinderCase{"Unmapped", with(gauge(), [](WindowPlan &s) { s.map = false; }), 0, true},
        // _NET_WM_NAME is the title when there is one.
        FinderCase{"NetWmNameDiffers", with(gauge(), [](WindowPlan &s) { s.netWmName = "Other"; }), 0, false},
        FinderCase{"PrefixOfTitle", gauge("Quorvin PDF to Excel"), 0, false},
        FinderCase{"TitleWithSuffix", gauge(kTitle + " \xE2\x80\x94 QuorvinGauge"), 0, false},
        FinderCase{"TitleWithBlank", gauge(kTitle + " "), 0, false},
        FinderCase{"OtherClass", with(gauge(), [](WindowPlan &s) { s.wmClass = "Terminal"; }), 0, false},
        FinderCase{"InstanceMatchesOnly", with(gauge(), [](WindowPlan &s) { s.wmClass = "Other"; }), 0, false},
        FinderCase{"NoClass",
                   with(gauge(), [](WindowPlan &s) { s.wmInstance.reset(), s.wmClass.reset(); }), 0,
                   false},
        FinderCase{"NoTitle",
                   with(gauge(), [](WindowPlan &s) { s.netWmName.reset(), s.wmName.reset(); }), 0,
                   false}),
    [](const ::testing::TestParamInfo<FinderCase> &info) { return std::string(info.param.name); });

TEST(FinderText, ComparesUtf8WithEitherEncoding)
{
    // "Prüfung – 100 %" in _NET_WM_NAME (UTF-8) and "Übersicht" in WM_NAME (Latin-1).
    const std::string netTitle = "Pr\xC3\xBC" "fung \xE2\x80\x93 100 %";
    // create stores WM_NAME as Latin-1 while the search title stays UTF-8, so this window is found
    // only if the finder converts the legacy title. The dash in the other title lies above U+00FF
    // and exists only in UTF-8.
    const std::string legacyTitle = "\xC3\x9C" "bersicht";
    x11test::TestDisplay server;
    WindowPlan modern = gauge(netTitle);
    modern.wmName.reset();
    WindowPlan legacy = gauge(legacyTitle);
    legacy.netWmName.reset();
    const x11test::WindowId modernWindow = server.create(modern);
    const x11test::WindowId legacyWindow = server.create(legacy);

    x11::Connection connection;
    const auto foundModern = x11::findWindows(connection, netTitle, kClass);
    const auto foundLegacy = x11::findWindows(connection, legacyTitle, kClass);
    ASSERT_EQ(foundModern.size(), 1u);
    EXPECT_EQ(foundModern[0].id, modernWindow);
    ASSERT_EQ(foundLegacy.size(), 1u);
    EXPECT_EQ(foundLegacy[0].id, legacyWindow);
}

TEST(FinderText, LongTitle)
{
    // A 20000-byte title must be read and compared whole: the same title without its first byte
    // must not match, so a shortened read or a comparison of the ends alone fails here.
    const std::string title(20000, 'x');
    x11test::TestDisplay server;
    const x11test::WindowId window = server.create(gauge(title));
    x11::Connection connection;
    const auto found = x11::findWindows(connection, title, kClass);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, window);
    EXPECT_TRUE(x11::findWindows(connection, title.substr(1), kClass).empty());
}

TEST(FinderDetails, OwnerAndVisibility)
{
    x11test::TestDisplay server;
    WindowPlan shown = gauge();
    shown.pid = 4242;
    const x11test::WindowId shownWindow = server.create(shown);
    // The frame stays unmapped, so the window inside it is mapped but not viewable, because X
    // counts a window as viewable only when all its ancestors are mapped. The frame has no title,
    // so only two windows match.
    WindowPlan hiddenFrame;
    hiddenFrame.map = false;
    WindowPlan inHiddenFrame = gauge();
    inHiddenFrame.parent = server.create(hiddenFrame);
    const x11test::WindowId inHiddenFrameWindow = server.create(inHiddenFrame);

    x11::Connection connection;
    const auto found = x11::findWindows(connection, kTitle, kClass);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, shownWindow);
    EXPECT_EQ(found[0].pid, 4242);
    EXPECT_TRUE(found[0].viewable);
    EXPECT_EQ(found[1].id, inHiddenFrameWindow);
    // A window without _NET_WM_PID reports pid 0.
    EXPECT_EQ(found[1].pid, 0);
    EXPECT_FALSE(found[1].viewable);
}

TEST(Close, ReturnsOnlyOnceTheWindowIsDestroyed)
{
    x11::WindowId window = 0;
    bool served = false;
    // The promise ensures `window` is set before this thread uses it, and the join below orders
    // the read of `served`.
    std::promise<void> created;
    // The window's owner runs on its own connection and takes its time.
    std::thread owner([&] {
        x11test::TestDisplay own;
        window = own.create(gauge());
        created.set_value();
        // The owner destroys the window only 400 ms after the request, so a closeWindow that
        // returned as soon as it sent would fail the lower-bound check below.
        served = own.serveCloseRequest(window, 400ms, 10s);
    });
    created.get_future().wait();

    x11::Connection connection;
    const auto start = std::chrono::steady_clock::now();
    const x11::CloseOutcome outcome = x11::closeWindow(connection, window, 5s);
    const auto took = since(start);
    owner.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(outcome, x11::CloseOutcome::Gone);
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 5s);
    // Uses a fresh connection, since the owner's connection closed with its thread.
    x11test::TestDisplay server;
    EXPECT_FALSE(server.exists(window));
}

TEST(Close, WindowThatIgnoresTheRequestTimesOut)
{
    x11test::TestDisplay server;
    const x11test::WindowId window = server.create(gauge());
    x11::Connection connection;
    const auto start = std::chrono::steady_clock::now();
    // Nothing reads events on server's connection, so the request goes unanswered. closeWindow
    // must then wait its whole bound and leave the window in place.
    EXPECT_EQ(x11::closeWindow(connection, window, 300ms), x11::CloseOutcome::TimedOut);
    EXPECT_GE(since(start), 300ms);
    EXPECT_LT(since(start), 3s);
    EXPECT_TRUE(server.exists(window));
}

TEST(Close, WindowDestroyedAfterItWasFound)
{
    x11test::TestDisplay server;
    const x11test::WindowId window = server.create(gauge());
    x11::Connection connection;
    const auto found = x11::findWindows(connection, kTitle, kClass);
    ASSERT_EQ(found.size(), 1u);
    // found[0].id now names a window that no longer exists, and each call below must report it as
    // gone rather than stop the process.
    server.destroy(window);
    // The X errors this raises are ours to swallow; the process goes on.
    EXPECT_EQ(x11::closeWindow(connection, found[0].id, 2s), x11::CloseOutcome::Gone);
    EXPECT_TRUE(x11::findWindows(connection, kTitle, kClass).empty());
    EXPECT_FALSE(x11::keepOffTaskbar(connection, found[0].id));
    EXPECT_FALSE(x11::showNoTitleButtons(connection, found[0].id));
}

// Ignores every error; its address is what the test below looks for.
int countingHandler(Display *, XErrorEvent *) { return 0; }

TEST(Errors, HandlerInstalledBeforeIsBackAfterEachCall)
{
    x11test::TestDisplay server;
    const x11test::WindowId window = server.create(gauge());
    // The window is destroyed first so that every call meets X errors. XSetErrorHandler returns
    // the handler it replaces, which must again be countingHandler once the calls have run.
    server.destroy(window);
    const XErrorHandler before = XSetErrorHandler(&countingHandler);
    x11::Connection connection;
    x11::findWindows(connection, kTitle, kClass);
    x11::closeWindow(connection, window, 100ms);
    x11::keepOffTaskbar(connection, window);
    x11::showNoTitleButtons(connection, window);
    EXPECT_EQ(XSetErrorHandler(before), &countingHandler);
}

TEST(Taskbar, AddsSkipTaskbarAndKeepsOtherStates)
{
    x11test::TestDisplay server;
    WindowPlan plan = gauge();
    plan.map = false;
    plan.states = {"_NET_WM_STATE_ABOVE"};
    // The window stays unmapped, as WindowPlan says _NET_WM_STATE atoms are set before mapping.
    const x11test::WindowId window = server.create(plan);
    x11::Connection connection;
    EXPECT_TRUE(x11::keepOffTaskbar(connection, window));
    // A second call must not add SKIP_TASKBAR twice; the expected list holds it once, after ABOVE,
    // which stays in place.
    EXPECT_TRUE(x11::keepOffTaskbar(connection, window));
    EXPECT_EQ(server.atoms(window, "_NET_WM_STATE"),
              (std::vector<std::string>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"}));
}

TEST(Taskbar, WindowWithoutStates)
{
    x11test::TestDisplay server;
    WindowPlan plan = gauge();
    plan.map = false;
    const x11test::WindowId window = server.create(plan);
    x11::Connection connection;
    // With no _NET_WM_STATE at all, the property is created holding just the one atom.
    EXPECT_TRUE(x11::keepOffTaskbar(connection, window));
    EXPECT_EQ(server.atoms(window, "_NET_WM_STATE"), (std::vector<std::string>{"_NET_WM_STATE_SKIP_TASKBAR"}));
}

// Move only, border and title only, whatever hints Qt or anyone set before.
TEST(TitleButtons, MotifHintsAskForNone)
{
    x11test::TestDisplay server;
    WindowPlan plan = gauge();
    plan.map = false;
    const x11test::WindowId window = server.create(plan);
    x11::Connection connection;
    EXPECT_TRUE(x11::showNoTitleButtons(connection, window));
    // Flags 3 marks both the functions and decorations fields as used. Functions 4 allows moving
    // only, decorations 2|8 ask for border and title, and the last two fields stay 0.
    EXPECT_EQ(server.longs(window, "_MOTIF_WM_HINTS"), (std::vector<long>{3, 4, 2 | 8, 0, 0}));
}

TEST(NoServer, EveryCallReturnsAtOnce)
{
    std::unique_ptr<x11::Connection> withoutServer;
    {
        // DISPLAY is unset only while the connection is made; the connection stays without a
        // server after the variable is restored.
        const testsupport::ScopedEnv noDisplay("DISPLAY", nullptr);
        withoutServer = std::make_unique<x11::Connection>();
    }
    x11::Connection &connection = *withoutServer;
    EXPECT_FALSE(connection.ok());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(x11::findWindows(connection, kTitle, kClass).empty());
    // The 5 s bound is longer than the 1 s limit below, so without a server closeWindow must
    // return TimedOut at once rather than wait.
    EXPECT_EQ(x11::closeWindow(connection, 0x200006, 5s), x11::CloseOutcome::TimedOut);
    EXPECT_FALSE(x11::keepOffTaskbar(connection, 0x200006));
    EXPECT_FALSE(x11::showNoTitleButtons(connection, 0x200006));
    EXPECT_LT(since(start), 1s);
}

}  // namespace
