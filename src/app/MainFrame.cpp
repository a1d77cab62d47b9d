/*
 * Builds and runs the main window. Create sets the title and accepts drops, then OnCreate makes
 * the toolbar, the bottom bar and the side bar from dialog templates, and OnCreateClient lays out
 * the four-pane splitter. The constructor registers the frame's command map with the registry and
 * subscribes to the document, and the destructor undoes each only where it still points at this
 * frame. OnDocumentChanged routes document announcements to the HistoryList wrapper. The status
 * and progress services use controls found by id in OnCreate and assume Create succeeded.
 */
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>

#include "app/TavrelApp.h"
#include "document/TavrelDoc.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "resources/CommandIds.h"
#include "resources/ShellResources.h"
#include "resources/Strings.h"
#include "views/CaptureCommands.h"
#include "views/CenterView.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"
#include "views/WebSiteView.h"

namespace {

// A dialog bar: a dialog template living inside the frame. Enter and Esc do not close it.
class DialogBar : public TemplateDialog {
public:
    // A bar keeps the template's extent across the frame edge it is docked to and
    // stretches along it.
    DialogBar(const DialogTemplate& t, Qt::Orientation along) : TemplateDialog(t, nullptr) {
        // Turns the template dialog into a plain child widget, so it can sit inside a dock instead
        // of opening as its own window.
        setWindowFlags(Qt::Widget);
        // The template's size is read before the minimum and maximum limits are cleared, and that
        // size becomes the fixed extent.
        const QSize size = this->size();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The bottom bar keeps its height and stretches in width; the side bar keeps its width and
        // stretches in height.
        if (along == Qt::Horizontal)
            setFixedHeight(size.height());
        else
            setFixedWidth(size.width());
    }

protected:
    void OnOK() override {}
    void OnCancel() override {}
};

// An empty title widget hides the dock's title bar, and with no features the user cannot move,
// float or close it, so only the toggle commands change its visibility.
QDockWidget* MakeDock(const QString& name, QWidget* content, QWidget* parent) {
    auto* dock = new QDockWidget(parent);
    dock->setObjectName(name);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(content);
    return dock;
}

constexpr int kWebPaneWidth = 192;
// The web pane and the splitter's borders take this much of the width besides the
// two equal panes and what remains for the right one.
constexpr int kNonPaneWidth = 207;

}  // namespace

// Example: a 1280x1024 screen gives left = centre = (1280 - 207) / 3 = 357, right = 1280 - 192 -
// 357 - 357 = 374 and paneHeight = 256 * 3 = 768. A 150-pixel-wide screen gives left = centre =
// max(0, -19) = 0 and right = max(0, -42) = 0.
SplitterLayout ComputeSplitterLayout(QSize screen) {
    SplitterLayout l;
    l.web = kWebPaneWidth;
    l.left = l.centre = std::max(0, (screen.width() - kNonPaneWidth) / 3);
    l.right = std::max(0, screen.width() - l.web - l.left - l.centre);
    // The height is divided before it is multiplied, so 1023 gives 255 * 3 = 765.
    l.paneHeight = (screen.height() / 4) * 3;
    return l;
}

// The command map is filled before it becomes the frame-level target. The document is subscribed
// only if it already exists at construction, so events can arrive before Create has made the
// history list.
CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("CMainFrame"));
    ComposeTool = 0;
    TheMainFrame = this;
    RegisterCommands();
    CommandRegistry::Instance().SetTarget(CommandLevel::Frame, &commands_);
    if (TheDoc) TheDoc->Subscribe(this);
}

// Clears the registry target and the global pointer only when they still refer to this frame, so
// another frame's registration is left in place.
CMainFrame::~CMainFrame() {
    if (TheDoc) TheDoc->Unsubscribe(this);
    CommandRegistry& registry = CommandRegistry::Instance();
    if (registry.Target(CommandLevel::Frame) == &commands_)
        registry.SetTarget(CommandLevel::Frame, nullptr);
    if (TheMainFrame == this) TheMainFrame = nullptr;
}

bool CMainFrame::Create(QSize screen) {
    FullScreen = 0;
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    // OnCreateClient runs only after OnCreate succeeds.
    return OnCreate() && OnCreateClient(screen);
}

bool CMainFrame::OnCreate() {
    CommandRegistry& registry = CommandRegistry::Instance();
    InstallProductPrompts(registry);
    registry.FillMenuBar(menuBar(), ProductMenu());

    ToolBar = registry.BuildToolBar(ProductToolBar(), this);
    if (!ToolBar) return false;
    ToolBar->setWindowTitle(QStringLiteral("ToolBar"));
    // Each button's icon is chosen by the command id in its action data, and separators are
    // skipped.
    for (QAction* a : ToolBar->actions())
        if (!a->isSeparator()) a->setIcon(ToolBarIcon(a->data().toInt()));
    ToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);

    bottomDialog_ = new DialogBar(BottomBarTemplate(), Qt::Horizontal);
    statusText_ = bottomDialog_->control<QLabel>(IDC_STATUS_TEXT);
    secondText_ = bottomDialog_->control<QLabel>(IDC_SECOND_TEXT);
    progress_ = bottomDialog_->control<QProgressBar>(IDC_PROGRESS);
    // The progress and status services dereference these controls without checks, so a template
    // that lacks any of them fails Create.
    if (!statusText_ || !secondText_ || !progress_) return false;
    BottomBar = MakeDock(QStringLiteral("BottomBar"), bottomDialog_, this);
    addDockWidget(Qt::BottomDockWidgetArea, BottomBar);

    sideDialog_ = new DialogBar(SideBarTemplate(), Qt::Vertical);
    auto* list = sideDialog_->control<QListWidget>(IDC_HISTORY_LIST);
    if (!list) return false;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The handler reads the selection rather than the clicked item, and single selection keeps
    // that to at most one row.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnHistoryListDblClk(); });
    history_ = std::make_unique<HistoryList>(list);
    // The filter lets resizes and shows of the side dialog refit the list.
    sideDialog_->installEventFilter(this);
    RightBar = MakeDock(QStringLiteral("RightBar"), sideDialog_, this);
    addDockWidget(Qt::LeftDockWidgetArea, RightBar);

    registry.InstallAccelerators(this, ProductAccelerators());

    // Only the exact value "HIDE" hides a bar. The default and any other stored value leave it
    // shown, and ToggleBar writes "SHOW" or "HIDE".
    if (GetProfileString("frame", "re_bar", "TRUE") == "HIDE") ToolBar->hide();
    if (GetProfileString("frame", "dlg_bar", "TRUE") == "HIDE") BottomBar->hide();
    // Read and ignored: the side bar always starts hidden.
    GetProfileString("frame", "right_bar", "TRUE");
    RightBar->hide();
    return true;
}

bool CMainFrame::OnCreateClient(QSize screen) {
    const SplitterLayout l = ComputeSplitterLayout(screen);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Children cannot collapse, yet a minimum width of 0 still lets a pane be dragged down to
    // nothing.
    Splitter->setChildrenCollapsible(false);
    WebPane = new CWebSiteView(Splitter);
    LeftPane = new CTavrelView(Splitter);
    CentrePane = new CCenterView(Splitter);
    RightPane = new CQRNView(Splitter);
    for (QWidget* w : {static_cast<QWidget*>(WebPane), static_cast<QWidget*>(LeftPane),
                       static_cast<QWidget*>(CentrePane), static_cast<QWidget*>(RightPane)})
        w->setMinimumWidth(0);
    // The right pane takes whatever the window gains or loses.
    for (int i = 0; i < 3; ++i) Splitter->setStretchFactor(i, 0);
    Splitter->setStretchFactor(3, 1);
    // Sizes apply in the order the panes were created, the same indices 0 to 3 used by the stretch
    // factors.
    Splitter->setSizes({l.web, l.left, l.centre, l.right});
    setCentralWidget(Splitter);
    return true;
}

void CMainFrame::InitialUpdateFrame() {
    if (WebPane) WebPane->OnInitialUpdate();
    // Each image pane's scale and scroll range follow its own mode (fit or 1:1).
    for (CImagePane* p : {static_cast<CImagePane*>(LeftPane), static_cast<CImagePane*>(CentrePane),
                          static_cast<CImagePane*>(RightPane)})
        if (p) p->OnInitialUpdate();
    if (RightPane) RightPane->LastTile = -1;
}

// ---- bottom bar ----

void CMainFrame::SetStatusText(const QString& text) { statusText_->setText(text); }

QString CMainFrame::StatusText() const { return statusText_->text(); }

QString CMainFrame::SecondText() const { return secondText_->text(); }

// Clears the second text (the tile coordinates) and shows the status text and the progress bar.
void CMainFrame::BeginProgress() {
    secondText_->setText(QString());
    statusText_->show();
    progress_->show();
}

bool CMainFrame::IsProgressVisible() { return !progress_->isHidden(); }

void CMainFrame::SetProgressRange(int low, int high) {
    progress_->setRange(low, high);
    // Example: the range (0, 100) puts the position at 0.
    progress_->setValue(progress_->minimum());
}

int CMainFrame::GetProgressPos() { return progress_->value(); }

void CMainFrame::SetProgressPos(int pos) {
    // Example: with a range of 0 to 100, 150 becomes 100 and -5 becomes 0.
    progress_->setValue(std::clamp(pos, progress_->minimum(), progress_->maximum()));
}

// ---- history list ----

int CMainFrame::InsertHistoryItem(const QString& text, int row) { return history_->InsertItem(text, row); }
void CMainFrame::SelectHistoryItem(int row) { history_->SelectItem(row); }
void CMainFrame::DeleteHistoryItem(int row) { history_->DeleteItem(row); }
QString CMainFrame::GetHistoryItemText(int row) const { return history_->ItemText(row); }
int CMainFrame::GetHistoryItemCount() const { return history_->ItemCount(); }
bool CMainFrame::IsHistoryItemSelected(int row) const { return history_->IsItemSelected(row); }
void CMainFrame::ClearHistoryList() { history_->Clear(); }
// Free texts go to row 0, so the newest one appears at the top.
void CMainFrame::AddHistoryText(const QString& text) { history_->InsertItem(text, 0); }

void CMainFrame::OnDocumentChanged(const DocEvent& event) {
    switch (event.change) {
    // Command states are handled before the history check, so they refresh even before Create has
    // made the list.
    case DocChange::CommandStates:
        RefreshCommandStates();
        return;
    default:
        break;
    }
    // The history rows exist from Create on.
    if (!history_) return;
    // Step events are keyed by step number and frame events by frame index, both carried in
    // event.index.
    switch (event.change) {
    case DocChange::HistoryStepInserted:
        InsertStepItem(QString::fromStdString(event.text), event.index);
        break;
    case DocChange::HistoryStepDeleted:
        DeleteStepItem(event.index);
        break;
    case DocChange::HistoryStepSelected:
        SelectStepItem(event.index);
        break;
    case DocChange::HistoryText:
        AddHistoryText(QString::fromStdString(event.text));
        break;
    case DocChange::FrameAppended:
        // A new frame row always shows the enabled mark, whatever the frame's enabled flag holds.
        AddFrameItem(event.index);
        break;
    case DocChange::FrameRowChanged:
        RefreshFrameItem(event.index);
        // The row is rewritten first, then selected.
        SelectFrameItem(event.index);
        break;
    case DocChange::FrameRowsChanged:
        if (TheDoc)
            for (int i = 0; i < int(TheDoc->FrameNames.size()); ++i) RefreshFrameItem(i);
        break;
    case DocChange::FrameRowSelected:
        SelectFrameItem(event.index);
        break;
    default:
        break;
    }
}

int CMainFrame::InsertStepItem(const QString& caption, int step) { return history_->InsertStep(step, caption); }
void CMainFrame::SelectStepItem(int step) { history_->SelectStep(step); }
void CMainFrame::DeleteStepItem(int step) { history_->DeleteStep(step); }

int CMainFrame::StepOfRow(int row) const {
    // A missing row reads as Text, so it also gives -1.
    return history_->KindOfRow(row) == HistoryRowKind::Step ? history_->NumberOfRow(row) : -1;
}

int CMainFrame::FrameOfRow(int row) const {
    return history_->KindOfRow(row) == HistoryRowKind::Frame ? history_->NumberOfRow(row) : -1;
}

// With no document, or an index outside either vector, the row shows count 0 and an empty name,
// such as "○   000000   ".
QString CMainFrame::FormatFrameItem(int i, bool enabled) const {
    const bool known = TheDoc && i >= 0 && i < int(TheDoc->FrameNames.size()) &&
                       i < int(TheDoc->FrameUseCount.size());
    if (!known) return FormatFrameRow(enabled, 0, QString());
    return FormatFrameRow(enabled, TheDoc->FrameUseCount[i],
                          QString::fromStdString(TheDoc->FrameNames[i]));
}

void CMainFrame::AddFrameItem(int i) { history_->InsertFrame(i, FormatFrameItem(i, true)); }

void CMainFrame::SelectFrameItem(int i) { history_->SelectFrame(i); }

void CMainFrame::RefreshFrameItem(int i) {
    // Only a present, nonzero flag counts as enabled; an index outside FrameEnabled shows the
    // disabled mark.
    const bool enabled = TheDoc && i >= 0 && i < int(TheDoc->FrameEnabled.size()) &&
                         TheDoc->FrameEnabled[i] != 0;
    history_->ReplaceFrame(i, FormatFrameItem(i, enabled));
}

// Toggles the enabled flag of the double-clicked frame row by writing FrameEnabled directly, then
// redraws that row. The double-click is ignored while busy and on step or text rows.
void CMainFrame::OnHistoryListDblClk() {
    if (!TheDoc || TheDoc->Busy) return;
    const int row = history_->SelectedRow();
    if (row < 0) return;
    const int i = FrameOfRow(row);
    if (i < 0 || i >= int(TheDoc->FrameEnabled.size())) return;
    TheDoc->FrameEnabled[i] = TheDoc->FrameEnabled[i] == 0 ? 1 : 0;
    RefreshFrameItem(i);
}

void CMainFrame::ShowTileCoordinates() {
    if (!TheRightView || !TheDoc) return;
    // Rows are shown counted from the bottom: with MosaicRows 10, HoverTileRow 0 is shown as y=9.
    secondText_->setText(QStringLiteral("x=%1 , y=%2")
                             .arg(TheRightView->HoverTileCol)
                             .arg(TheDoc->MosaicRows - TheRightView->HoverTileRow - 1));
}

void CMainFrame::FitHistoryList() {
    if (!sideDialog_ || !history_) return;
    // The list fills the side dialog's height and its width less 3 pixels, never going below 0.
    history_->widget()->setGeometry(0, 0, std::max(0, sideDialog_->width() - 3), sideDialog_->height());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sideDialog_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        FitHistoryList();
    // The base result is returned, so the side dialog's own events still go through.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The very first size comes before the bars are in place.
    if (firstSize_) {
        firstSize_ = false;
        return;
    }
    // Later resizes refit the list, since the dock may change size along with the window.
    FitHistoryList();
}

// ---- window ----

void CMainFrame::closeEvent(QCloseEvent* e) {
    // An abortable operation is running inside the event loop: it must end first.
    if (TheDoc && TheDoc->Busy) {
        // Ignoring the event keeps the window open; the user has to close it again once the
        // operation has ended.
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Only drags that carry URLs are accepted; the drop then keeps the local files among them.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    // When no URL is a local file, the drop is not accepted and no signal is sent.
    if (paths.isEmpty()) return;
    e->acceptProposedAction();
    emit filesDropped(paths);
}

// ---- commands ----

void CMainFrame::RegisterCommands() {
    // Each entry pairs a handler with an update callback that sets the menu and toolbar checked or
    // enabled state.
    CommandMap& m = commands_;
    m.On(ID_FULL_SCREEN, [this] { OnFullScreen(); },
         [this](CommandUi& ui) { ui.checked = FullScreen != 0; });
    m.On(ID_TOGGLE_REBAR, [this] { OnToggleReBar(); },
         [this](CommandUi& ui) { ui.checked = ToolBar && ToolBar->isVisibleTo(this); });
    m.On(ID_TOGGLE_BOTTOM_BAR, [this] { OnToggleBottomBar(); },
         [this](CommandUi& ui) { ui.checked = BottomBar && BottomBar->isVisibleTo(this); });
    m.On(ID_TOGGLE_RIGHT_BAR, [this] { OnToggleRightBar(); },
         [this](CommandUi& ui) { ui.checked = RightBar && RightBar->isVisibleTo(this); });

    // Shared by How-to and About: disabled without a document, while busy, or during an active
    // capture.
    const auto helpItems = [](CommandUi& ui) {
        ui.enabled = TheDoc && !TheDoc->Busy && !(TheLeftView && TheLeftView->Capture.CaptureActive);
    };
    m.On(ID_HOW_TO, [this] { OnHowTo(); }, helpItems);
    m.OnUpdate(ID_APP_ABOUT, helpItems);
    // Exit stays enabled when there is no document.
    m.OnUpdate(ID_APP_EXIT, [](CommandUi& ui) { ui.enabled = !(TheDoc && TheDoc->Busy); });

    m.On(ID_MANUAL, [this] { OnManual(); });
    RegisterCaptureCommands(m);
    m.On(ID_LAUNCH_DRAW_PROGRAM, [this] { OnLaunchDrawProgram(); });
    m.On(ID_MAKER_PAGE, [this] { OnMakerPage(); });
    m.On(ID_MAKER_PAGE_CONFIRM, [this] { OnMakerPageConfirm(); });

    // Modes 1 to 9 map to kComposeToolIds[0] through kComposeToolIds[8]; each is enabled only in
    // composite mode and checked when it is the current ComposeTool.
    for (int mode = 1; mode <= 9; ++mode) {
        m.On(kComposeToolIds[mode - 1], [this, mode] { OnComposeTool(mode); },
             [this, mode](CommandUi& ui) {
                 ui.enabled = TheDoc && TheDoc->CompositeMode;
                 ui.checked = ComposeTool == mode;
             });
    }
    // A stored split type other than 12 and 13 reads as the nearer of the two.
    for (int type : {12, 13}) {
        m.On(type == 12 ? ID_SPLIT_TYPE_12 : ID_SPLIT_TYPE_13, [this, type] { OnSplitType(type); },
             [type](CommandUi& ui) { ui.checked = GetProfileIntIn("frame", "split_type", 12, 12, 13) == type; });
    }
    m.On(ID_NEXT_PANE, [this] { ActivateNextPane(true); });
    m.On(ID_PREV_PANE, [this] { ActivateNextPane(false); });
}

void CMainFrame::OnFullScreen() {
    // Without caption and frame, or with them back.
    setWindowFlag(Qt::FramelessWindowHint, FullScreen == 0);
    FullScreen = 1 - FullScreen;
    // Changing window flags hides a Qt window, so it is shown again, maximized.
    hide();
    showMaximized();
}

void CMainFrame::ToggleBar(QWidget* bar, const char* key) {
    // Visibility is measured relative to the frame, so this works even while the frame itself is
    // hidden.
    const bool show = !bar->isVisibleTo(this);
    bar->setVisible(show);
    WriteProfileString("frame", key, show ? "SHOW" : "HIDE");
}

void CMainFrame::OnToggleReBar() { ToggleBar(ToolBar, "re_bar"); }
void CMainFrame::OnToggleBottomBar() { ToggleBar(BottomBar, "dlg_bar"); }
void CMainFrame::OnToggleRightBar() { ToggleBar(RightBar, "right_bar"); }

void CMainFrame::OpenUnderStartFolder(const char* relative, const char* failureMessage) {
    const QString path = CTavrelApp::StartFolder + QString::fromUtf8(relative);
    // A message appears both when the file is missing and when opening it fails.
    if (!QFileInfo(path).isFile() || !ShellOpen(path)) MessageBox(QString::fromUtf8(failureMessage));
}

void CMainFrame::OnHowTo() {
    // Does nothing while busy, in line with the update callback.
    if (TheDoc && TheDoc->Busy) return;
    OpenUnderStartFolder(kHowToPagePath, kMsgHowToFailed);
}

void CMainFrame::OnManual() { OpenUnderStartFolder(kManualPath, kMsgManualFailed); }

void CMainFrame::OnLaunchDrawProgram() {
    // Only the program beside the start folder, by its absolute path: never one that
    // a search of the PATH would find.
    const QFileInfo program(CTavrelApp::StartFolder + "/" + QString::fromUtf8(kDrawProgramName));
    // A relative start folder fails the isAbsolute test and shows the message instead of
    // launching.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable() ||
        !LaunchProgram(program.absoluteFilePath(), {}, CTavrelApp::StartFolder))
        MessageBox(QString::fromUtf8(kMsgDrawProgramFailed));
}

QString CMainFrame::MakerPageAddress() {
    // A stored profile value replaces the default address.
    return GetProfileString("frame", "maker_page", QStringLiteral("https://www.example.com/kestrane/sorvane/"));
}

QString CMainFrame::MakerHomeAddress() {
    return GetProfileString("frame", "maker_home", QStringLiteral("https://www.example.com/kestrane/"));
}

void CMainFrame::OnMakerPage() {
    if (!ShellOpen(MakerPageAddress())) MessageBox(QString::fromUtf8(kMsgMakerPageFailed));
}

void CMainFrame::OnMakerPageConfirm() {
    // Only Yes opens the page; a failed open shows no message here.
    if (MessageBox(QString::fromUtf8(kMsgMakerPageConfirm), MsgButtons::YesNo) == IDYES)
        ShellOpen(MakerHomeAddress());
}

void CMainFrame::OnComposeTool(int mode) { ComposeTool = mode; }

void CMainFrame::OnSplitType(int type) {
    // Only stores the choice and shows a message; nothing in the frame is laid out again.
    WriteProfileInt("frame", "split_type", type);
    MessageBox(QString::fromUtf8(kMsgSplitTypeNextStart));
}

void CMainFrame::ActivateNextPane(bool forward) {
    if (!Splitter || Splitter->count() == 0) return;
    int current = -1;
    for (int i = 0; i < Splitter->count(); ++i) {
        QWidget* w = Splitter->widget(i);
        // The last pane that holds the focus, or an ancestor of it, becomes current.
        if (w == focusWidget() || w->isAncestorOf(focusWidget())) current = i;
    }
    const int n = Splitter->count();
    // Example with 4 panes: current 3 forward gives 0, current 0 backward gives (0 + 3) % 4 = 3,
    // and no focused pane gives 0 in either direction.
    const int next = current < 0 ? 0 : (current + (forward ? 1 : n - 1)) % n;
    QWidget* w = Splitter->widget(next);
    w->setFocus(Qt::OtherFocusReason);
    // Activate is called only when the widget is a CImagePane.
    if (auto* pane = qobject_cast<CImagePane*>(w)) pane->Activate();
}
