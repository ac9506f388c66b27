// The main window's controls, its start-up and shut-down, the list's menu,
// the help menu and the busy state. Adding documents is frm_Main_add.cpp,
// the batch frm_Main_convert.cpp.
#include "frm_Main.h"

#include "document_list.h"
#include "form_style.h"
#include "frm_About.h"
#include "frm_Main_texts.h"
#include "handler_guard.h"
#include "main_pictures.h"
#include "modal_ui.h"
#include "output_setting_group.h"
#include "untCommon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolTip>
#include <QUrl>

#include <iterator>

namespace {

// The window has a fixed client size of 617 by 425; every band below is laid out in absolute
// pixels within it.
constexpr int ClientWidth = 617;
constexpr int ClientHeight = 425;
// The bands from top to bottom; the list takes what the others leave.
constexpr int BannerHeight = 68;
constexpr int SpacerHeight = 5;
constexpr int ProgressHeight = 10;
constexpr int OutputPanelHeight = 85;
constexpr int ButtonPanelHeight = 48;
// With the values above the list gets 425 - 68 - 5 - 10 - 85 - 48 = 209 pixels.
constexpr int ListHeight =
    ClientHeight - BannerHeight - SpacerHeight - ProgressHeight - OutputPanelHeight - ButtonPanelHeight;
constexpr int ListRowHeight = 18;  // a 16-pixel image and a line of text

// One width per model column in column order; they add up to 580, less than the 617-pixel list,
// and the last section is not stretched.
constexpr int ColumnWidths[DocumentListModel::ColumnCount] = {70, 150, 210, 75, 75};

// The list menu's items tell their handlers apart by these.
constexpr int TagRemove = 1;
constexpr int TagClear = 2;
constexpr int TagViewSource = 3;
constexpr int TagViewTarget = 4;

// Tag 0 leaves the data unset: Add Files, Help and About are told apart by their own connections,
// not by a tag.
QAction *MakeAction(QMenu *menu, const char *name, const char *text, int tag = 0)
{
    QAction *action = menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QLatin1String(name));
    if (tag != 0)
        action->setData(tag);
    return action;
}

}  // namespace

TfrmMain::BusyPhase::BusyPhase(TfrmMain &window) : window_(window)
{
    // Busy phases nest: only the outermost disables the controls and only its end enables them
    // again. Depth 0 to 1 disables, 1 to 2 and 2 to 1 do nothing, and 1 to 0 enables.
    if (window_.busyDepth_++ == 0)
        window_.setControlsBusy(true);
}

TfrmMain::BusyPhase::~BusyPhase()
{
    if (--window_.busyDepth_ == 0)
        window_.setControlsBusy(false);
}

// The controls are made before the context moves in, so the group reads its
// settings path from the argument.
TfrmMain::TfrmMain(MainWindowContext context, QWidget *parent)
    : QWidget(parent),
      Panel1(MakeControl<QFrame>(this, "Panel1")),
      Image1(MakeControl<QLabel>(Panel1, "Image1")),
      imgHelp(MakeControl<QLabel>(Panel1, "imgHelp")),
      labHelp(MakePlainLabel(Panel1, "labHelp", QStringLiteral("Help"))),
      lv(MakeControl<QTableView>(this, "lv")),
      lvItems(new DocumentListModel(StatusImages(), this)),
      Panel4(MakeControl<QFrame>(this, "Panel4")),
      pb(MakeControl<QProgressBar>(this, "pb")),
      Panel2(MakeControl<QFrame>(this, "Panel2")),
      grbWhere(new OutputSettingGroup(context.optionsPath, Panel2)),
      Panel5(MakeControl<QFrame>(this, "Panel5")),
      btnAdd(MakeControl<QPushButton>(Panel5, "btnAdd", QStringLiteral("&Add Files ..."))),
      btnDecrypt(MakeControl<QPushButton>(Panel5, "btnDecrypt", QStringLiteral("&Convert"))),
      btnExit(MakeControl<QPushButton>(Panel5, "btnExit", QStringLiteral("E&xit"))),
      ListViewMenu(MakeControl<QMenu>(this, "ListViewMenu")),
      AddFiles1(MakeAction(ListViewMenu, "AddFiles1", "Add Files")),
      Remove1(MakeAction(ListViewMenu, "Remove1", "Remove", TagRemove)),
      Clear1(MakeAction(ListViewMenu, "Clear1", "Clear all", TagClear)),
      Viewsourcefile1(MakeAction(ListViewMenu, "Viewsourcefile1", "View source .PDF file", TagViewSource)),
      Viewtargetfile1(MakeAction(ListViewMenu, "Viewtargetfile1", "View target .XLS file", TagViewTarget)),
      pmHelp(MakeControl<QMenu>(this, "pmHelp")),
      Help1(MakeAction(pmHelp, "Help1", "Help")),
      About1(MakeAction(pmHelp, "About1", "About")),
      context_(std::move(context)),
      tempFolder_(context_.tempPath)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(MainWindowCaption));
    // A title bar, system menu, minimise and close button, with no maximise button, as suits the
    // fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    UsePixelFont(*this, 11);
    setFixedSize(ClientWidth, ClientHeight);

    buildBanner();
    buildList();
    buildBottomPanels();
    buildMenus();
    setReadingTabOrder();
    connectHandlers();
    // Centring uses the size fixed above.
    CentreOnScreen(*this);

    // FormCreate runs through RunGuarded, like the handlers connected below, once every control
    // exists and is connected.
    RunGuarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    // FormDestroy runs while grbWhere, a child widget, still exists; QWidget's destructor deletes
    // the children only after this body.
    RunGuarded([this] { FormDestroy(); });
}

void TfrmMain::buildBanner()
{
    Panel1->setGeometry(0, 0, ClientWidth, BannerHeight);
    PaintWindow(*Panel1, Qt::white);
    UsePixelFont(*Panel1, 12, true);

    const QPixmap banner = FormPicture(QStringLiteral("about.png"));
    // The label takes the picture's own size, so a null picture leaves an empty label.
    Image1->setGeometry(2, 2, banner.width(), banner.height());
    Image1->setPixmap(banner);

    imgHelp->setGeometry(560, 10, 16, 16);
    imgHelp->setPixmap(HelpIcon());
    PlaceAt(*labHelp, 580, 11);
    SetTextColour(*labHelp, Qt::gray);
    // Both the icon and the word open the help menu; their clicks arrive through eventFilter.
    for (QLabel *opener : {imgHelp, labHelp}) {
        opener->setCursor(Qt::PointingHandCursor);
        opener->installEventFilter(this);
    }
}

void TfrmMain::buildList()
{
    lv->setGeometry(0, BannerHeight, ClientWidth, ListHeight);
    lv->setModel(lvItems);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setShowGrid(true);
    lv->setWordWrap(false);
    lv->setCornerButtonEnabled(false);
    lv->setIconSize(QSize(16, 16));
    // Only the condensed face fits "Succeed" beside its image in the
    // 70-pixel status column.
    QFont listFont = lv->font();
    listFont.setStretch(QFont::Condensed);
    lv->setFont(listFont);
    lv->verticalHeader()->hide();
    lv->verticalHeader()->setDefaultSectionSize(ListRowHeight);
    QHeaderView *header = lv->horizontalHeader();
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    for (int column = 0; column < DocumentListModel::ColumnCount; ++column)
        header->resizeSection(column, ColumnWidths[column]);

    // The selected row stays marked while another control has the focus.
    QPalette palette = lv->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    lv->setPalette(palette);

    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drag, drop and tool-tip events reach the viewport, not the table, so the filter watches the
    // viewport.
    lv->viewport()->installEventFilter(this);
    // Tab leaves the list for the next control; the arrow keys move the row.
    lv->setTabKeyNavigation(false);
}

void TfrmMain::buildBottomPanels()
{
    // Each band starts where the previous one ended: the spacer at 68 + 209 = 277, the progress
    // bar at 282, the output panel at 292 and the buttons at 377, which with 48 pixels ends at
    // 425.
    int top = BannerHeight + ListHeight;
    Panel4->setGeometry(0, top, ClientWidth, SpacerHeight);
    top += SpacerHeight;

    pb->setGeometry(0, top, ClientWidth, ProgressHeight);
    pb->setTextVisible(false);
    emptyProgress(0);
    top += ProgressHeight;

    Panel2->setGeometry(0, top, ClientWidth, OutputPanelHeight);
    grbWhere->move(7, 5);
    top += OutputPanelHeight;

    Panel5->setGeometry(0, top, ClientWidth, ButtonPanelHeight);
    const struct {
        QPushButton *button;
        int x;
        const char *hint;
    } buttons[] = {{btnAdd, 17, "Add PDF files ..."}, {btnDecrypt, 152, "Start Convert ..."}, {btnExit, 490, "Exit"}};
    for (const auto &b : buttons) {
        b.button->setGeometry(b.x, 5, 112, 30);
        b.button->setToolTip(QString::fromLatin1(b.hint));
        UsePixelFont(*b.button, 13);
    }
}

void TfrmMain::setReadingTabOrder()
{
    // Top to bottom and left to right, as the window reads; the two output
    // modes are one stop, the arrow keys move between them.
    QWidget *const order[] = {lv,
                              grbWhere->rbtOutputSamePath,
                              grbWhere->rbtOutputCustomize,
                              grbWhere->edtOutPath,
                              grbWhere->btnOutPath,
                              grbWhere->btnOpen,
                              btnAdd,
                              btnDecrypt,
                              btnExit};
    // setTabOrder chains each pair, so nine controls take eight calls, from the list to Exit.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmMain::buildMenus()
{
    ListViewMenu->insertSeparator(Viewsourcefile1);
    pmHelp->insertSeparator(About1);
}

void TfrmMain::connectHandlers()
{
    // guarded wraps a member handler so that its connected slot calls it through RunGuarded.
    const auto guarded = [this](void (TfrmMain::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(btnAdd, &QPushButton::clicked, this, guarded(&TfrmMain::btnAddClick));
    connect(btnDecrypt, &QPushButton::clicked, this, guarded(&TfrmMain::btnDecryptClick));
    connect(btnExit, &QPushButton::clicked, this, guarded(&TfrmMain::btnExitClick));
    connect(AddFiles1, &QAction::triggered, this, guarded(&TfrmMain::btnAddClick));
    connect(Remove1, &QAction::triggered, this, guarded(&TfrmMain::Remove1Click));
    connect(Clear1, &QAction::triggered, this, guarded(&TfrmMain::Clear1Click));
    // Both view items share one handler, which reads the sending item's tag to choose the source
    // or the target path.
    for (QAction *view : {Viewsourcefile1, Viewtargetfile1})
        connect(view, &QAction::triggered, this, [this, view] { RunGuarded([this, view] { Viewsourcefile1Click(view); }); });
    connect(ListViewMenu, &QMenu::aboutToShow, this, guarded(&TfrmMain::ListViewMenuPopup));
    connect(Help1, &QAction::triggered, this, guarded(&TfrmMain::Help1Click));
    connect(About1, &QAction::triggered, this, guarded(&TfrmMain::About1Click));
    // The menu opens at the click point mapped from viewport to screen coordinates, and not at all
    // while the window is busy.
    connect(lv, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!Busy())
            ListViewMenu->popup(lv->viewport()->mapToGlobal(at));
    });
}

void TfrmMain::FormCreate()
{
    // On an unusable temporary path the method returns before loading options or accepting drops,
    // so optionsLoaded_ stays false and FormDestroy saves nothing.
    if (!tempFolder_.tempPathUsable()) {
        MsgBox(QString::fromLatin1(PrivateTempFolder::invalidTempPathMessage), mkError);
        return;
    }
    tempFolder_.removeStaleFolders();
    grbWhere->LoadOptions();
    optionsLoaded_ = true;
    lv->setAcceptDrops(true);
    dropsAccepted_ = true;
}

bool TfrmMain::FormCloseQuery()
{
    return ConfirmBox(QStringLiteral("Are you sure to exit ?"), QString::fromLatin1(MainWindowCaption));
}

void TfrmMain::FormDestroy()
{
    // Settings never read would overwrite the saved ones with empty values.
    if (optionsLoaded_)
        grbWhere->SaveOptions();
    lv->setAcceptDrops(false);
    dropsAccepted_ = false;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool closing = false;
    // Closing needs a window that is not busy and not adding documents, and then either
    // endWithoutQuestion or a yes; short-circuiting asks the question only when the first two
    // hold.
    RunGuarded([&] { closing = !Busy() && !adding_ && (closingWithoutQuestion_ || FormCloseQuery()); });
    if (closing)
        event->accept();
    else
        event->ignore();
}

void TfrmMain::EndNow()
{
    ending_ = true;
    // exit ends the event loop with code 0 without a close event, so closeEvent and its question
    // do not run here.
    QCoreApplication::exit(0);
}

void TfrmMain::endWithoutQuestion()
{
    // The flag only skips the question: a busy window or one still adding documents still refuses
    // to close.
    closingWithoutQuestion_ = true;
    close();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lv->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Drag events on the list go wholly to lvDragEvent, whose answer decides whether they
            // stop here.
            return lvDragEvent(event);
        case QEvent::ToolTip:
            return lvToolTipEvent(static_cast<QHelpEvent *>(event));
        default:
            break;
        }
    }
    if ((watched == imgHelp || watched == labHelp) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        QWidget *sender = static_cast<QWidget *>(watched);
        // The watched object is passed on, so labHelpClick can place the menu under whichever of
        // the two was clicked.
        RunGuarded([this, sender] { labHelpClick(sender); });
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::lvToolTipEvent(QHelpEvent *event)
{
    // The tip is the model's ToolTipRole for the cell under the pointer; a point outside every
    // cell gives an invalid index and so an empty tip.
    const QString tip = lv->indexAt(event->pos()).data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // A tool tip would read a file name that looks like markup as markup.
        QToolTip::showText(event->globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(tip.toHtmlEscaped()),
                           lv->viewport());
    }
    // Returning true in both branches keeps the default tool-tip handling of the viewport from
    // running.
    return true;
}

void TfrmMain::btnExitClick()
{
    // close() goes through closeEvent, so Exit asks the same question as the title bar's close
    // button.
    close();
}

int TfrmMain::selectedRow() const
{
    const QModelIndexList rows = lv->selectionModel()->selectedRows();
    // With single selection at most one row is selected, so the first is the row; -1 means none.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TfrmMain::ListViewMenuPopup()
{
    const bool selected = selectedRow() >= 0;
    Remove1->setEnabled(selected);
    Viewsourcefile1->setEnabled(selected);
    Viewtargetfile1->setEnabled(selected);
    // Clear needs at least one row; Add Files is always enabled.
    Clear1->setEnabled(lvItems->rowCount() > 0);
    AddFiles1->setEnabled(true);
}

void TfrmMain::Remove1Click()
{
    if (!ConfirmBox(QStringLiteral("Are you sure to Remove this item from the list ?"),
                    QString::fromLatin1(MainWindowCaption)))
        return;
    // The row is read after the question, and nothing is removed if no row is selected by then.
    const int row = selectedRow();
    if (row >= 0)
        lvItems->removeDocument(row);
}

void TfrmMain::Clear1Click()
{
    if (ConfirmBox(QStringLiteral("Are you sure to Clear all items from the list ?"),
                   QString::fromLatin1(MainWindowCaption)))
        lvItems->clear();
}

void TfrmMain::Viewsourcefile1Click(QAction *sender)
{
    const int row = selectedRow();
    const TPDFState *state = lvItems->state(row);
    // Without a state for the row, or without the sending action, nothing opens.
    if (!state || !sender)
        return;
    QString path;
    const int tag = sender->data().toInt();
    // The target opens only for a row whose caption is the success status; in both cases the path
    // must name an existing file, or nothing happens.
    if (tag == TagViewSource)
        path = state->SourcePath;
    else if (tag == TagViewTarget && lvItems->caption(row) == QLatin1String(StatusSucceed))
        path = state->TargetPath;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmMain::labHelpClick(QWidget *sender)
{
    // The object-name check lets only the two help controls open the menu, and never while the
    // window is busy.
    if (Busy() || !sender || (sender->objectName() != QLatin1String("imgHelp") && sender->objectName() != QLatin1String("labHelp")))
        return;
    // The menu opens 2 pixels below the sender's bottom-left corner.
    pmHelp->popup(sender->mapToGlobal(QPoint(0, sender->height())) + QPoint(0, 2));
}

void TfrmMain::Help1Click()
{
    if (Busy())
        return;
    // The help file is looked for in the program folder and opened by the desktop's handler only
    // if it exists as a file.
    const QFileInfo help(context_.programFolder + QStringLiteral("/Tabulark.chm"));
    if (help.isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
}

void TfrmMain::About1Click()
{
    if (Busy())
        return;
    // The about box lives on the stack for as long as RunDialog runs it.
    TfrmAbout about(this);
    RunDialog(about);
}

void TfrmMain::ShowProgress(int intervalMs, const QString &title, const QString &text)
{
    // Without a busy window in the context, progress is not shown at all.
    if (context_.busyWindow)
        context_.busyWindow->show(intervalMs, title, text);
}

void TfrmMain::CloseProgress(const QString &title)
{
    if (context_.busyWindow)
        context_.busyWindow->close(title);
}

void TfrmMain::setControlsBusy(bool busy)
{
    // ListViewMenu, imgHelp and labHelp are disabled with the buttons, so neither menu opens
    // during a batch; the list itself stays enabled.
    for (QWidget *control :
         std::initializer_list<QWidget *>{btnAdd, btnDecrypt, btnExit, grbWhere, ListViewMenu, imgHelp, labHelp})
        control->setEnabled(!busy);
    // A help file or the about box opened now would hold the batch back.
    for (QAction *item : {Help1, About1})
        item->setEnabled(!busy);
}
