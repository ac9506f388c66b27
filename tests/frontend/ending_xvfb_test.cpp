// How the front end ends, told to in every way it can be, with a protected
// document's working copy pending and, where it applies, a conversion under
// way: afterwards no process of its own is left, no busy window is mapped,
// and the temporary path holds no folder of ours once the next front end has
// started. Each test on a virtual X server of its own; the front end whose X
// server ends gets a second one that the test starts and stops.
#include "fake_engine_fixture.h"
#include "pdf_fixtures.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "scoped_env.h"
#include "x11_test_waits.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace frontendtest {
namespace {

using namespace std::chrono_literals;

const std::string progressTitle = "Quorvin PDF to Excel - Progress";
// Every box of the front end is captioned with the application's title.
const std::string boxCaption = "Quorvin PDF to Excel";
const std::string driverClass = "frontend_ending_driver";
const QString folderPrefix = QStringLiteral("{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-");

// Waits until `done` holds, at most `bound`.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound.count());
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// What `process` prints until a line is `line` or it ends, at most `bound`.
QByteArray readUntil(QProcess &process, const QByteArray &line, std::chrono::milliseconds bound)
{
    QByteArray said;
    waitUntil(
        [&] {
            process.waitForReadyRead(50);
            said += process.readAllStandardOutput();
            return said.contains(line + '\n') || process.state() == QProcess::NotRunning;
        },
        bound);
    return said;
}

// The private folders of front ends under the temporary path.
QStringList ourFolders()
{
    return QDir(QDir::tempPath()).entryList({folderPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden);
}

// A process as /proc shows it; the start time tells it from a later one
// that got its number.
struct Process {
    qint64 pid = 0;
    QByteArray startTime;
    QByteArray program;  // argv[0]
};

// The fields of /proc/PID/stat after the program's name: state, ppid, ...
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

bool running(const Process &process)
{
    const QList<QByteArray> fields = statFields(process.pid);
    // Field 22 of the line is the start time: the 20th after the name.
    return fields.size() > 19 && fields[19] == process.startTime && fields[0] != "Z";
}

std::vector<Process> childrenOf(qint64 parent)
{
    std::vector<Process> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QList<QByteArray> fields = number ? statFields(pid) : QList<QByteArray>();
        if (fields.size() <= 19 || fields[1].toLongLong() != parent || fields[0] == "Z")
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        cmdline.open(QIODevice::ReadOnly);
        children.push_back({pid, fields[19], cmdline.readAll().split('\0').value(0)});
    }
    return children;
}

// An X server of the test's own, for the front end whose server ends.
class OwnXServer {
public:
    OwnXServer()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        // The server writes its display number once it takes connections.
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        if (number.endsWith('\n'))
            display_ = ':' + number.trimmed();
    }
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    const QByteArray &display() const { return display_; }
    void stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

private:
    QProcess server_;
    QByteArray display_;
};

// What the front end is doing when it is told to end.
enum class Pending {
    Copy,        // a protected document's working copy is on disk
    Conversion,  // and it is being converted: busy window and converter up
    StartUpBox,  // its start-up shows a box (the temporary path is unusable)
};

// How the test ends the front end: by this signal, or by ending its X server.
constexpr int kXServerEnds = 0;

struct EndingCase {
    const char *name;
    int ending;  // a signal number, or kXServerEnds
    Pending pending;
    bool converterIgnoresSigterm = false;
    bool startedWithSigtermIgnored = false;  // as by a launcher or service wrapper
};

void PrintTo(const EndingCase &c, std::ostream *os) { *os << c.name; }

// The driver with every signal at its default action, as a program started
// from a terminal has them (a shell starts background jobs, the test among
// them perhaps, with SIGINT and SIGQUIT ignored); SIGTERM ignored when asked;
// no core file.
void startDriver(QProcess &process, const QStringList &arguments, bool sigtermIgnored = false)
{
    QStringList envArguments{QStringLiteral("--default-signal")};
    if (sigtermIgnored)
        envArguments << QStringLiteral("--ignore-signal=TERM");
    envArguments << QStringLiteral(ENDING_DRIVER) << arguments;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([] {
        const struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    process.start(QStringLiteral("env"), envArguments);
}

class FrontEndEnding : public ::testing::TestWithParam<EndingCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString protectedPdf()
    {
        const std::string plain = dir_.filePath(QStringLiteral("plain.pdf")).toStdString();
        const std::string path = dir_.filePath(QStringLiteral("secret report.pdf")).toStdString();
        testsupport::write_file(plain, titled_pdf("secret"));
        EXPECT_TRUE(testsupport::qpdf_encrypt(plain, path, "pw", "owner", 256, true));
        return QString::fromStdString(path);
    }

    // The driver as the next front end: it starts, sweeps, and is ended.
    void startAndEndTheNextFrontEnd()
    {
        QProcess next;
        startDriver(next, {});
        ASSERT_TRUE(next.waitForStarted());
        ASSERT_EQ(readUntil(next, "started", 30s), "started\n");
        EXPECT_EQ(ourFolders(), QStringList()) << "left after the next front end started";
        next.terminate();
        ASSERT_TRUE(next.waitForFinished(20000));
        EXPECT_EQ(next.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(next.exitCode(), SIGTERM);
    }

    QTemporaryDir dir_;
};

TEST_P(FrontEndEnding, LeavesNothingBehind)
{
    const EndingCase &c = GetParam();
    std::optional<OwnXServer> ownServer;
    if (c.ending == kXServerEnds) {
        ownServer.emplace();
        ASSERT_FALSE(ownServer->display().isEmpty()) << "no X server of the test's own";
    }
    const FakeEngineScript script(dir_.filePath(QStringLiteral("script")));
    QStringList steps{"sleep 60000", "dest BIFF"};
    if (c.converterIgnoresSigterm)
        steps.prepend("ignore-term");
    ASSERT_TRUE(script.set(steps));

    {
        const testsupport::ScopedEnv display("DISPLAY", ownServer ? ownServer->display().constData()
                                                                  : qgetenv("DISPLAY").constData());
        const bool box = c.pending == Pending::StartUpBox;
        QProcess frontEnd;
        if (box) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TMPDIR"), dir_.filePath(QStringLiteral("gone")));
            frontEnd.setProcessEnvironment(environment);
            startDriver(frontEnd, {});
        } else {
            startDriver(frontEnd, {protectedPdf(), "pw", c.pending == Pending::Conversion ? "convert" : "keep"},
                        c.startedWithSigtermIgnored);
        }
        ASSERT_TRUE(frontEnd.waitForStarted());

        std::vector<Process> children;
        if (box) {
            ASSERT_TRUE(x11test::waitForWindow(boxCaption, driverClass, frontEnd.processId(), 30s).match)
                << "no start-up box";
        } else {
            ASSERT_EQ(readUntil(frontEnd, "added", 30s), "added\n");
            // The working copy is on disk.
            const QStringList folders = ourFolders();
            ASSERT_EQ(folders.size(), 1);
            QDirIterator copies(QDir::tempPath() + QLatin1Char('/') + folders[0], {"secret report.pdf"},
                                QDir::Files, QDirIterator::Subdirectories);
            ASSERT_TRUE(copies.hasNext()) << "no working copy";
        }
        if (c.pending == Pending::Conversion) {
            const auto both = [&] {
                children = childrenOf(frontEnd.processId());
                bool gauge = false, converter = false;
                for (const Process &child : children) {
                    if (child.program == QUORVIN_GAUGE)
                        gauge = gauge || x11test::waitForWindow(progressTitle, "QuorvinGauge", child.pid, 0ms).match;
                    converter = converter || child.program.endsWith("/quorvinconv");
                }
                return gauge && converter;
            };
            ASSERT_TRUE(waitUntil(both, 20s)) << "no busy window and converter";
        } else {
            EXPECT_TRUE(childrenOf(frontEnd.processId()).empty());
        }

        if (c.ending == kXServerEnds)
            ownServer->stop();
        else
            ::kill(static_cast<pid_t>(frontEnd.processId()), c.ending);
        ASSERT_TRUE(frontEnd.waitForFinished(30000)) << "the front end did not end";
        if (c.ending != kXServerEnds) {
            // It ended its work, then itself by the signal it was sent.
            EXPECT_EQ(frontEnd.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(frontEnd.exitCode(), c.ending);
        }

        for (const Process &child : children)
            EXPECT_TRUE(waitUntil([&] { return !running(child); }, 10s)) << "left running: " << child.program.constData();
        if (!ownServer) {
            EXPECT_TRUE(x11test::waitForNoWindow(progressTitle, "QuorvinGauge", 5s)) << "a busy window is left";
            EXPECT_TRUE(x11test::waitForNoWindow(boxCaption, driverClass, 5s)) << "a box is left";
        }
        if (c.ending != SIGKILL) {
            EXPECT_EQ(ourFolders(), QStringList()) << "the front end left its folder";
        }
    }
    startAndEndTheNextFrontEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FrontEndEnding,
    ::testing::Values(EndingCase{"SigtermWithACopyPending", SIGTERM, Pending::Copy},
                      EndingCase{"SigtermDuringAConversion", SIGTERM, Pending::Conversion},
                      EndingCase{"SigtermDuringAConversionThatIgnoresIt", SIGTERM, Pending::Conversion, true},
                      EndingCase{"SigtermWhileTheStartUpBoxIsUp", SIGTERM, Pending::StartUpBox},
                      EndingCase{"SigintWithACopyPending", SIGINT, Pending::Copy},
                      EndingCase{"SigintDuringAConversion", SIGINT, Pending::Conversion},
                      EndingCase{"SighupWithACopyPending", SIGHUP, Pending::Copy},
                      EndingCase{"SighupDuringAConversion", SIGHUP, Pending::Conversion},
                      EndingCase{"SigquitWithACopyPending", SIGQUIT, Pending::Copy},
                      EndingCase{"SigquitDuringAConversion", SIGQUIT, Pending::Conversion},
                      EndingCase{"Sigusr1WithACopyPending", SIGUSR1, Pending::Copy},
                      EndingCase{"SigpipeWithACopyPending", SIGPIPE, Pending::Copy},
                      EndingCase{"XServerEndedWithACopyPending", kXServerEnds, Pending::Copy},
                      EndingCase{"XServerEndedDuringAConversion", kXServerEnds, Pending::Conversion},
                      EndingCase{"SigkillWithACopyPending", SIGKILL, Pending::Copy},
                      EndingCase{"SigkillDuringAConversion", SIGKILL, Pending::Conversion},
                      EndingCase{"SigkillDuringAConversionStartedWithSigtermIgnored", SIGKILL,
                                 Pending::Conversion, false, true}),
    NamedCase());

}  // namespace
}  // namespace frontendtest
