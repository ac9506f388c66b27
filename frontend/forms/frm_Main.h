// TfrmMain: Tabulark's main window and the owner of the batch. It keeps the
// list of documents (one row and one TPDFState per added PDF), adds documents
// from the file dialog or from files dropped on the list (asking for a
// password until one works, writing an unencrypted working copy of a
// protected document, asking for its options), and converts the list with the
// converter it carries, marking each row "Succeed", "Failed" or "Skip".
//
// While a decryption or a batch runs the window stays responsive, but Add,
// Convert, Exit, the list's menu, drops, the output group, Help and About are
// disabled and closing the window is ignored, so that the rows stay as they
// are and no box or dialog holds the work back; no add starts while another
// is under way.
//
// The window owns its private temporary folder (working copies, the
// converter during a batch): cleared after every batch, removed with the
// window; folders that ended front ends left behind are removed at start.
// Handlers never let an exception reach the event loop: it is shown in the
// standard error box. GUI thread only.
#pragma once

#include "main_window_context.h"
#include "temp_folder.h"

#include <QWidget>

#include <array>

class DocumentListModel;
class OutputSettingGroup;
class QAction;
class QCloseEvent;
class QFrame;
class QHelpEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

class TfrmMain : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    // Builds the window and starts it up: an unusable temporary path is
    // reported ("GetTempPath: Invalid temp path") and leaves the settings
    // unread and drops refused; otherwise the settings are loaded.
    explicit TfrmMain(MainWindowContext context, QWidget *parent = nullptr);
    // Saves the settings (when they were loaded); the rows' records and the
    // private temporary folder go with the window.
    ~TfrmMain() override;

    // "Add Files": a file dialog for one PDF; a typed name need not exist.
    void btnAddClick();
    // "Convert": the batch over every row not yet handled.
    void btnDecryptClick();
    // "Exit": closes the window, through the exit question.
    void btnExitClick();
    // The banner's help icon and label: opens the help menu below `sender`.
    // Like Help and About, nothing while the window is busy.
    void labHelpClick(QWidget *sender);
    // "Help": opens "Tabulark.chm" from the program's folder when it is there.
    void Help1Click();
    void About1Click();
    // "Remove" and "Clear all", each after a Yes to its question.
    void Remove1Click();
    void Clear1Click();
    // "View source .PDF file" (tag 3) and "View target .XLS file" (tag 4):
    // opens the selected row's PDF, or its workbook when the row succeeded,
    // with the desktop's handler, when the file exists.
    void Viewsourcefile1Click(QAction *sender);
    // Enables the list menu's items for the list as it stands.
    void ListViewMenuPopup();

    // Adds the document at `path` (a full path). False only when its password
    // prompt was cancelled, which ends the rest of a drop; also false, adding
    // nothing, while another add or a batch is under way.
    bool AddPdf(const QString &path);
    // The files of one drop, in drop order: the PDFs among them are added
    // until a password prompt is cancelled.
    void lvFilesDropped(const QStringList &paths);

    // The busy window, through the context's control.
    void ShowProgress(int intervalMs, const QString &title, const QString &text);
    void CloseProgress(const QString &title);
    // One more success on the progress bar.
    void StepProgress();

    // Ends the program at once, without the exit question, when it is told to
    // end (a signal, a logout): every event loop returns, boxes and dialogs
    // open close, a running converter is stopped and its row left unmarked,
    // the busy window is closed and the batch goes no further; nothing new
    // starts. The caller then destroys the window, which removes the private
    // folder.
    void EndNow();
    bool Ending() const { return ending_; }

    // A decryption or a batch is running.
    bool Busy() const { return busyDepth_ > 0; }
    // The private temporary folder (made on first need).
    PrivateTempFolder &TempFolder() { return tempFolder_; }

    QFrame *const Panel1;
    QLabel *const Image1;
    QLabel *const imgHelp;
    QLabel *const labHelp;
    QTableView *const lv;
    DocumentListModel *const lvItems;
    QFrame *const Panel4;
    QProgressBar *const pb;
    QFrame *const Panel2;
    OutputSettingGroup *const grbWhere;
    QFrame *const Panel5;
    QPushButton *const btnAdd;
    QPushButton *const btnDecrypt;
    QPushButton *const btnExit;
    QMenu *const ListViewMenu;
    QAction *const AddFiles1;
    QAction *const Remove1;
    QAction *const Clear1;
    QAction *const Viewsourcefile1;
    QAction *const Viewtargetfile1;
    QMenu *const pmHelp;
    QAction *const Help1;
    QAction *const About1;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keeps the window busy while it lives; phases nest.
    class BusyPhase {
    public:
        explicit BusyPhase(TfrmMain &window);
        ~BusyPhase();
        BusyPhase(const BusyPhase &) = delete;
        BusyPhase &operator=(const BusyPhase &) = delete;

    private:
        TfrmMain &window_;
    };

    void FormCreate();
    bool FormCloseQuery();
    void FormDestroy();
    void buildBanner();
    void buildList();
    void buildBottomPanels();
    void buildMenus();
    void setReadingTabOrder();
    void connectHandlers();
    void setControlsBusy(bool busy);
    int selectedRow() const;
    // Brings a row just added into view, however full the list is.
    void scrollToRow(int row);
    bool lvDragEvent(QEvent *event);
    // Shows a row's tool tip as plain text.
    bool lvToolTipEvent(QHelpEvent *event);
    // What one batch keeps from row to row.
    struct BatchRun;
    // The batch once the converter is written; false when it could not be.
    bool convertList();
    // The batch's steps for one row; false when the batch stops there.
    bool convertRow(int row, BatchRun &batch);
    bool isWorkingCopy(const QString &path);
    // Ends the program as a close does, but without the exit question.
    void endWithoutQuestion();
    // The progress bar from 0 to `maximum`, empty.
    void emptyProgress(int maximum);

    MainWindowContext context_;
    PrivateTempFolder tempFolder_;
    bool optionsLoaded_ = false;
    bool dropsAccepted_ = false;
    bool adding_ = false;
    bool closingWithoutQuestion_ = false;
    bool ending_ = false;
    int busyDepth_ = 0;
};
