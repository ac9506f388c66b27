// The signals that end a process by default and can be caught (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
// SIGXFSZ, SIGVTALRM, SIGPROF) as a request to end in order. The handler only
// notes the signal and writes a byte to a pipe; the event loop reads it and
// emits endRequested(), so the program ends its work outside the handler.
// While the handler runs, the other signals of the list wait.
//
// A signal that was ignored when the program started (nohup, a background
// job) stays ignored. One object at a time, made after the application
// object and before any window (a window's start-up may show a box, whose
// loop reads the pipe too); it puts the previous actions back when it goes.
// GUI thread only.
#pragma once

#include <QObject>

class QSocketNotifier;

class EndingSignals : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EndingSignals)

public:
    explicit EndingSignals(QObject *parent = nullptr);
    ~EndingSignals() override;

    // The first of the signals that arrived; 0 before one did.
    int received() const;

    // When a signal arrived: ends the process by it, with its default action,
    // so that whoever started the program sees how it ended. Returns
    // otherwise. Call once the program's own ending is done.
    void endAsReceived() const;

signals:
    // Emitted on the event loop, once for the first signal that arrives.
    void endRequested(int signal);

private:
    void readPipe();

    QSocketNotifier *notifier_ = nullptr;
    bool emitted_ = false;
};
