// Starting and closing the busy window around the front end's slow steps
// (decrypting a document, converting one).
//
// BusyWindowControl is what the main window calls; its tests put a recorder in
// its place. GaugeProcessControl is the real one: it runs QuorvinGauge as a
// child process with the interval, title and text as three arguments (no
// shell), and closes busy windows through X11 by their title and their window
// class, so a window of another program with the same title is never touched.
// All waits block the calling thread, as the busy window's closing run does,
// and all of them are bounded. The gauge ends with the front end, however the
// front end ends (child_ending.h, exit_cleanup.h); a gauge that has ended
// leaves nothing to do at the exit.
#pragma once

#include "exit_cleanup.h"

#include <QString>

#include <memory>

class QProcess;

class BusyWindowControl {
public:
    virtual ~BusyWindowControl() = default;

    // Closes a busy window with the same title first, then starts one. A busy
    // window that cannot be started is not reported: the step it was meant to
    // accompany runs without it.
    virtual void show(int intervalMs, const QString &title, const QString &text) = 0;

    // Closes the busy window with that title, if one is open, and returns once
    // it has run its bar to the end and is gone. Without one it does nothing,
    // so closing twice is harmless.
    virtual void close(const QString &title) = 0;
};

// How long GaugeProcessControl waits, in milliseconds.
struct GaugeBounds {
    int appearMs = 3000;  // for a started gauge to show its window
    int closeMs = 15000;  // for a window to go once asked to close
    int endMs = 2000;     // for a gauge to exit, once after its window went
                          // and again after each signal to end it
};

class GaugeProcessControl final : public BusyWindowControl {
public:
    // `program` is the gauge's path; by default QuorvinGauge in the front
    // end's own folder.
    explicit GaugeProcessControl(QString program = besideFrontEnd(), GaugeBounds bounds = GaugeBounds());
    // Ends a gauge still running.
    ~GaugeProcessControl() override;
    GaugeProcessControl(const GaugeProcessControl &) = delete;
    GaugeProcessControl &operator=(const GaugeProcessControl &) = delete;

    static QString besideFrontEnd();

    // Returns once the gauge's window is on screen, the gauge has ended, or
    // `appearMs` has passed. The control runs one gauge at a time: one started
    // earlier with another title is closed as well.
    void show(int intervalMs, const QString &title, const QString &text) override;

    // Looks for windows of the gauge's class with that title. When our own
    // gauge has one, that one is closed, else the first found. Our gauge, if
    // it was started with that title, has then exited: by itself once its
    // window went (here, or before from its title bar), else (no window yet,
    // no X display, a window that would not go) it is ended with SIGTERM and,
    // if need be, SIGKILL.
    void close(const QString &title) override;

    // The gauge started last, running or finished; null before the first show.
    const QProcess *lastGauge() const { return gauge_.get(); }

private:
    bool gaugeRunning();
    void endGauge();
    void waitForOwnWindow(const QString &title);

    QString program_;
    GaugeBounds bounds_;
    std::unique_ptr<QProcess> gauge_;
    QString gaugeTitle_;
    bool ownWindowShown_ = false;   // the gauge started last showed its window
    std::unique_ptr<ExitCleanup> gaugeAtExit_;
};
