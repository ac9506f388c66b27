// The busy window: a caption, one line of text and a bar that loops while the
// front end works. Asked to close, it runs the bar to its end in random steps,
// without returning to the event loop, and then reports closed().
//
// The command line's three values (interval in milliseconds, caption, label
// text) are applied on construction; an empty value keeps the design value. A
// label text too wide for the window is shown with its middle elided.
// The random source, the pause between steps and the error box are hooks so
// that tests can script them.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QTimer;

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    struct Hooks {
        std::function<int()> randomStep;                // 0 to 9
        std::function<void(int ms)> sleep;              // blocks the thread
        std::function<void(const QString &)> errorBox;  // a modal box with the message
        // The program's own: a random generator, a thread sleep, a message box.
        static Hooks standard();
    };

    // `arguments` holds the command line's values after the program name
    // (three of them; missing ones count as empty).
    TfrmMain(const QStringList &arguments, Hooks hooks, QWidget *parent = nullptr);
    ~TfrmMain() override;

    void FormCreate(const QStringList &arguments);
    void Timer1Timer();
    void FormClose();

signals:
    // The closing animation has ended and the window is closing.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setInterval(int ms);
    void setLabelText(const QString &text);

    Hooks hooks_;
    QLabel *Label1;
    QProgressBar *pb;
    QTimer *Timer1;
};
