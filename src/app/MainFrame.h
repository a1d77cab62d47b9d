// CMainFrame: the program's one top-level window. It holds toolbar 220, the bottom bar
// (status text, progress bar, second text), the side bar with the history list, and a
// splitter of four columns: the web pane and the left, centre and right image panes.
// Other parts report through its services: status text, progress and history rows.
#pragma once

#include <QMainWindow>
#include <memory>

#include "app/HistoryList.h"
#include "document/DocumentEvents.h"
#include "platform/Commands.h"
#include "platform/FrameProgressHost.h"

class QDockWidget;
class QMenu;
class QLabel;
class QProgressBar;
class QSplitter;
class QToolBar;
class TemplateDialog;
class CWebSiteView;
class CTavrelView;
class CCenterView;
class CQRNView;

// Initial splitter columns for a screen: the web pane 192 pixels, the left and centre
// panes (width - 207) / 3 each, the right pane what remains; panes (height / 4) * 3
// high.
struct SplitterLayout {
    int web = 0;
    int left = 0;
    int centre = 0;
    int right = 0;
    int paneHeight = 0;
};
SplitterLayout ComputeSplitterLayout(QSize screen);

// Subscribes to the document while it lives: its history rows and the command states
// follow what the document announces.
class CMainFrame : public QMainWindow, public ProgressFrame, public DocumentObserver {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    void OnDocumentChanged(const DocEvent& event) override;

    // Builds the bars and the splitter, sized for `screen` (the primary screen's
    // available size in the program); false when a part cannot be made.
    bool Create(QSize screen);
    // The panes' initial update (a new document, an opened or dropped file, the start):
    // the web page shown, the left pane's capture settings to their start values, and
    // every image pane's scale and scroll range agreeing with its mode.
    void InitialUpdateFrame();

    // Frame services: the bottom bar.
    void SetStatusText(const QString& text) override;
    void BeginProgress() override;
    bool IsProgressVisible() override;
    // Sets the range and puts the position at its low end.
    void SetProgressRange(int low, int high) override;
    int GetProgressPos() override;
    // Sets the position, clamped into the range.
    void SetProgressPos(int pos) override;
    QString StatusText() const;
    QString SecondText() const;

    // Frame services: the history list, by row.
    int InsertHistoryItem(const QString& text, int row);
    void SelectHistoryItem(int row);
    void DeleteHistoryItem(int row);
    QString GetHistoryItemText(int row) const;
    int GetHistoryItemCount() const;
    bool IsHistoryItemSelected(int row) const;
    void ClearHistoryList();
    void AddHistoryText(const QString& text);
    // ... by the step a row stands for (the editor's undo history) ...
    int InsertStepItem(const QString& caption, int step);
    void SelectStepItem(int step);
    void DeleteStepItem(int step);
    // The step of a row, -1 when the row is not a step.
    int StepOfRow(int row) const;
    // ... and by the photo-mosaic frame a row stands for.
    void AddFrameItem(int i);
    QString FormatFrameItem(int i, bool enabled) const;
    void SelectFrameItem(int i);
    void RefreshFrameItem(int i);
    // The frame of a row, -1 when the row is not a frame.
    int FrameOfRow(int row) const;
    void OnHistoryListDblClk();
    // The bottom bar's second text: the mosaic cell under the pointer in the right pane.
    void ShowTileCoordinates();
    void FitHistoryList();

    // Commands of the frame.
    void OnFullScreen();
    void OnToggleReBar();
    void OnToggleBottomBar();
    void OnToggleRightBar();
    void OnHowTo();
    void OnManual();
    void OnLaunchDrawProgram();
    void OnMakerPage();
    void OnMakerPageConfirm();
    void OnComposeTool(int mode);
    void OnSplitType(int type);
    // F6 / Shift+F6: the next or previous pane of the splitter takes the focus.
    void ActivateNextPane(bool forward);

    CommandMap& Commands() { return commands_; }
    HistoryList& History() { return *history_; }

    // No menu of bar toggles on a right click over the bars: the bars are shown and
    // hidden by their commands alone, which keep the profile, and the side bar stays
    // hidden.
    QMenu* createPopupMenu() override { return nullptr; }

    // The maker's pages (settings "frame"/"maker_page" and "frame"/"maker_home").
    static QString MakerPageAddress();
    static QString MakerHomeAddress();

    // Fields.
    QSplitter* Splitter = nullptr;
    QDockWidget* RightBar = nullptr;
    int32_t FullScreen = 0;
    int32_t ComposeTool = 0;
    QToolBar* ToolBar = nullptr;
    QDockWidget* BottomBar = nullptr;

    CWebSiteView* WebPane = nullptr;
    CTavrelView* LeftPane = nullptr;
    CCenterView* CentrePane = nullptr;
    CQRNView* RightPane = nullptr;

signals:
    // Files dropped on the window, to be opened as documents.
    void filesDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnCreate();
    bool OnCreateClient(QSize screen);
    void RegisterCommands();
    void ToggleBar(QWidget* bar, const char* key);
    void OpenUnderStartFolder(const char* relative, const char* failureMessage);

    CommandMap commands_;
    TemplateDialog* bottomDialog_ = nullptr;
    TemplateDialog* sideDialog_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* secondText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::unique_ptr<HistoryList> history_;
    bool firstSize_ = true;
};
