/*
 * Each fake installs itself in its constructor, keeps what was installed before, and restores that
 * in its destructor, so nested fakes must end in reverse order. Calls are recorded, then answered
 * from the front of a queue, with a fixed fallback once the queue is empty. ModalAnswer instead
 * polls every 10 ms for the application's active modal widget.
 */
#include "scripted_ui.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

template <class Answer>
Answer takeFront(std::deque<Answer> &answers, Answer fallback)
{
    // Each call uses up at most one queued answer; an empty queue leaves the fallback as it is.
    if (!answers.empty()) {
        fallback = std::move(answers.front());
        answers.pop_front();
    }
    return fallback;
}

constexpr int ModalPollMs = 10;
constexpr int ModalWaitMs = 5000;

}  // namespace

ScriptedMessages::ScriptedMessages() : previous_(installMessageSink(this)) {}

ScriptedMessages::~ScriptedMessages()
{
    installMessageSink(previous_);
}

int ScriptedMessages::message(const QString &text, TMsgKind kind, const QString &caption)
{
    shown.push_back({text, caption, kind});
    return takeFront(messageAnswers, idOk);
}

bool ScriptedMessages::confirm(const QString &text, const QString &caption)
{
    shown.push_back({text, caption, std::nullopt});
    return takeFront(confirmAnswers, false);
}

ScriptedDialogs::ScriptedDialogs() : previous_(installDialogRunner(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    installDialogRunner(previous_);
}

int ScriptedDialogs::run(QDialog &dialog)
{
    shown.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    const Script script = takeFront(scripts, Script());
    // An empty Script, whether queued or the fallback, rejects the dialog without touching its
    // controls.
    return script ? script(dialog) : int(QDialog::Rejected);
}

ScriptedFolders::ScriptedFolders() : previous_(installFolderPicker(this)) {}

ScriptedFolders::~ScriptedFolders()
{
    installFolderPicker(previous_);
}

std::optional<QString> ScriptedFolders::pick(const QString &title, const QString &initialFolder)
{
    asked.push_back({title, initialFolder});
    return takeFront(answers, std::optional<QString>());
}

ScopedCdRomTest::ScopedCdRomTest(CdRomTest test) : previous_(installCdRomTest(std::move(test))) {}

ScopedCdRomTest::~ScopedCdRomTest()
{
    installCdRomTest(std::move(previous_));
}

OpenedUrls::OpenedUrls(QStringList schemes) : schemes_(std::move(schemes))
{
    // Qt calls the slot named "open" for each URL of these schemes instead of opening it.
    for (const QString &scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const QString &scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
}

void OpenedUrls::open(const QUrl &url)
{
    urls.push_back(url);
}

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> act)
    : act_(std::move(act)), deadline_(ModalWaitMs)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(ModalPollMs);
}

void ModalAnswer::poll()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // The timer stops before act runs, so act is called at most once, even if it spins the
        // event loop itself.
        timer_.stop();
        acted_ = true;
        act_(modal);
    } else if (deadline_.hasExpired()) {
        timer_.stop();
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
    }
}
