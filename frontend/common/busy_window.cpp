#include "busy_window.h"

#include "child_ending.h"
#include "x11_windows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>
#include <utility>

namespace {

// The window class the busy window declares: its program's name.
const char *const kGaugeClass = "QuorvinGauge";

// Between two looks for the started gauge's window.
constexpr int kPollMs = 20;

int remainingMs(const QDeadlineTimer &deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

}  // namespace

GaugeProcessControl::GaugeProcessControl(QString program, GaugeBounds bounds)
    : program_(std::move(program)), bounds_(bounds)
{
}

GaugeProcessControl::~GaugeProcessControl()
{
    if (gaugeRunning())
        endGauge();
    // Gone while gaugeAtExit_, which the gauge's end resets, still exists.
    gauge_.reset();
}

QString GaugeProcessControl::besideFrontEnd()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QuorvinGauge");
}

void GaugeProcessControl::show(int intervalMs, const QString &title, const QString &text)
{
    close(title);
    if (gaugeRunning())
        close(gaugeTitle_);

    gauge_ = std::make_unique<QProcess>();
    gauge_->setProgram(program_);
    gauge_->setArguments({QString::number(intervalMs), title, text});
    gauge_->setProcessChannelMode(QProcess::ForwardedChannels);
    gauge_->setStandardInputFile(QProcess::nullDevice());
    TieToFrontEnd(*gauge_);
    gaugeTitle_ = title;
    ownWindowShown_ = false;
    gaugeAtExit_.reset();
    // Once reaped, the gauge's number may go to another process, which the
    // exit must never signal.
    QObject::connect(gauge_.get(), &QProcess::finished, gauge_.get(), [this] { gaugeAtExit_.reset(); });
    gauge_->start();
    if (!gauge_->waitForStarted(bounds_.appearMs))
        return;
    gaugeAtExit_ = std::make_unique<ExitCleanup>(
        [pid = gauge_->processId(), grace = std::chrono::milliseconds(bounds_.endMs)] { EndChildNow(pid, grace); });
    waitForOwnWindow(title);
}

// Starting a program returns before it has a window; a close that came before
// the window would find nothing to close.
void GaugeProcessControl::waitForOwnWindow(const QString &title)
{
    const QDeadlineTimer deadline(bounds_.appearMs);
    const std::string wanted = title.toStdString();
    const qint64 pid = gauge_->processId();
    x11::Connection connection;
    while (gaugeRunning() && !deadline.hasExpired()) {
        for (const x11::FoundWindow &window : x11::findWindows(connection, wanted, kGaugeClass))
            if (window.pid == pid && window.viewable) {
                ownWindowShown_ = true;
                return;
            }
        gauge_->waitForFinished(std::min(kPollMs, remainingMs(deadline)));
    }
}

void GaugeProcessControl::close(const QString &title)
{
    const QDeadlineTimer deadline(bounds_.closeMs);
    const qint64 ownPid = gaugeRunning() && gaugeTitle_ == title ? gauge_->processId() : 0;

    bool ownWindowFound = false, ownWindowGone = false;
    x11::Connection connection;
    const std::vector<x11::FoundWindow> found =
        x11::findWindows(connection, title.toStdString(), kGaugeClass);
    if (!found.empty()) {
        auto target = std::find_if(found.begin(), found.end(),
                                   [ownPid](const x11::FoundWindow &w) { return ownPid && w.pid == ownPid; });
        ownWindowFound = target != found.end();
        if (!ownWindowFound)
            target = found.begin();
        const x11::CloseOutcome outcome =
            x11::closeWindow(connection, target->id, std::chrono::milliseconds(remainingMs(deadline)));
        ownWindowGone = ownWindowFound && outcome == x11::CloseOutcome::Gone;
    }

    if (!ownPid)
        return;
    // A window of ours that went before this call (closed from its title
    // bar) leaves a gauge that is exiting by itself, as after one closed here.
    if (ownWindowGone || (ownWindowShown_ && !ownWindowFound))
        gauge_->waitForFinished(bounds_.endMs);
    if (gaugeRunning())
        endGauge();
}

bool GaugeProcessControl::gaugeRunning()
{
    return gauge_ && gauge_->state() != QProcess::NotRunning && !gauge_->waitForFinished(0);
}

void GaugeProcessControl::endGauge()
{
    gauge_->terminate();
    if (!gauge_->waitForFinished(bounds_.endMs)) {
        gauge_->kill();
        gauge_->waitForFinished(bounds_.endMs);
    }
}
