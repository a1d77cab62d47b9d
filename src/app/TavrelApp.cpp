/*
 * Runs the application object. The constructor installs Qt's translation and hands the
 * application's command map to the registry. InitInstance claims the single-instance socket, then
 * builds the document and frame, opens the file named on the command line and shows the window
 * maximised; only after that does it load the imaging library. The document's name is held in
 * pathName_ and pathWrittenHere_. Opening a file sets the name but marks it as not written here,
 * so a plain Save becomes Save As and saving over that file is refused. The recent-file list is
 * kept in the profile.
 */
#include "app/TavrelApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QTranslator>

#include <unistd.h>

#include "app/MainFrame.h"
#include "commands/CommandFrame.h"
#include "commands/MaskFileCommands.h"
#include "commands/EditorFileHandlers.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "image/ImagingLibrary.h"
#include "image/SaveOptionDialogs.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"
#include "resources/CommandIds.h"
#include "resources/ShellResources.h"
#include "resources/Strings.h"
#include "tools/PhotoMosaicFrames.h"
#include "tools/PhotoMosaicRun.h"
#include "tools/PhotoMosaicSettingDlg.h"
#include "tools/PhotoToolFrame.h"
#include "views/CommonDialogs.h"
#include "views/CompositeMode.h"
#include "views/TavrelView.h"

QString CTavrelApp::StartFolder;

namespace {

// Keys are one-based: index 0 gives "File1" and index 3 gives "File4".
QString RecentKey(int i) { return QStringLiteral("File%1").arg(i + 1); }
const QString kRecentSection = QStringLiteral("Recent File List");

// ";;" separates the filters in a QFileDialog filter string, so the catch-all entry follows the
// document filter.
QString DocumentFilter() {
    return QString::fromUtf8(kDocFileFilter) + QStringLiteral(";;すべてのファイル (*)");
}

// canonicalFilePath resolves links and "..", but it is empty for a file that does not exist. When
// the first file is missing, the absolute paths are compared as text instead.
bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

// The server calls back into RaiseMainWindow whenever a later start asks this instance to come to
// the front.
CTavrelApp::CTavrelApp() : instance_([this] { RaiseMainWindow(); }) {
    InstallQtTranslation();
    RegisterCommands();
    CommandRegistry::Instance().SetTarget(CommandLevel::Application, &commands_);
}

// The registry target is cleared only if it still points at this object's map. The progress host
// is unbound before the frame it was bound to is destroyed. The library is freed only when loaded;
// ExitInstance clears the flag, so it is not freed twice.
CTavrelApp::~CTavrelApp() {
    if (qtTranslator_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(qtTranslator_.get());
    CommandRegistry& registry = CommandRegistry::Instance();
    if (registry.Target(CommandLevel::Application) == &commands_)
        registry.SetTarget(CommandLevel::Application, nullptr);
    progressHost_.BindFrame(nullptr, nullptr);
    frame_.reset();
    doc_.reset();
    if (imagingLoaded_) FreeImagingLibrary();
}

// A translator is kept only when both loading and installing succeed. Otherwise the unique_ptr
// destroys it and QtTranslationInstalled reports false.
void CTavrelApp::InstallQtTranslation() {
    if (!QCoreApplication::instance()) return;
    auto translator = std::make_unique<QTranslator>();
    // Japanese whatever the user's locale: the file is named, not chosen by locale.
    if (!translator->load(QString::fromUtf8(kQtTranslationFile),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return;
    qtTranslator_ = std::move(translator);
}

void CTavrelApp::RegisterCommands() {
    commands_.On(ID_APP_ABOUT, [this] { OnAppAbout(); });
    commands_.On(ID_FILE_NEW, [this] { OnFileNew(); });
    commands_.On(ID_FILE_OPEN, [this] { OnFileOpen(); });
    commands_.On(ID_FILE_SAVE, [this] { OnFileSave(); });
    commands_.On(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    commands_.On(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    commands_.On(ID_APP_EXIT, [this] { OnAppExit(); });
}

// The claim comes first, so a second start returns false before any window or document is made.
bool CTavrelApp::InitInstance(const QStringList& arguments, const QString& serverName) {
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kAppTitle));
    QApplication::setWindowIcon(ApplicationIcon());

    if (!ClaimSingleInstance(instance_, serverName)) return false;

    StartFolder = QDir::currentPath();

    // The document asks the user through the windows' dialogs.
    InstallDocumentDialogs();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the frame is built for 1024 x 768.
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    if (!CreateDocumentAndFrame(size)) return false;
    // The file the command line names is part of making the document: when it cannot
    // be opened, the program does not start (after saying so).
    if (!arguments.isEmpty() && !OpenDocumentFile(arguments.first())) return false;

    frame_->setWindowTitle(QString::fromUtf8(kAppTitle));
    // The whole screen even where no window manager carries out the maximising.
    if (screen) frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    frame_->update();

    // The flag tells ExitInstance and the destructor that the library has to be freed.
    LoadImagingLibrary();
    imagingLoaded_ = true;
    InstallSaveOptionDialogs();

    // Every argument is opened in turn, the first one a second time. The last one opened names the
    // document and heads the recent list. A failure here only shows its message; start-up goes on.
    for (const QString& path : arguments) OpenDocumentFile(path);
    return true;
}

// The document comes first, because every command registration binds to it. If the frame's Create
// fails, false is returned with the document already made.
bool CTavrelApp::CreateDocumentAndFrame(QSize screen) {
    doc_ = std::make_unique<CTavrelDoc>();
    doc_->OnNewDocument();
    // The editor's effect commands, routed through the document's command map.
    RegisterEditorCommands(*doc_, doc_->Commands());
    RegisterCompositeCommands(*doc_, doc_->Commands());
    InstallEditorPrompts(CommandRegistry::Instance());
    RegisterEditorFileCommands(*doc_, doc_->Commands());
    // The photo tools, acting on the work image (the right pane), beside them.
    RegisterMaskFileCommands(*doc_, doc_->Commands());
    RegisterPhotoToolCommands(*doc_, doc_->Commands());
    RegisterPhotoMosaicSettingsCommand(*doc_, doc_->Commands());
    RegisterPhotoMosaicRunCommand(*doc_, doc_->Commands());
    RegisterPhotoMosaicFrameCommands(*doc_, doc_->Commands());
    frame_ = std::make_unique<CMainFrame>();
    if (!frame_->Create(screen)) return false;
    // Dropped files are opened one after another, so the last one that opens names the document.
    connect(frame_.get(), &CMainFrame::filesDropped, this, [this](const QStringList& paths) {
        for (const QString& p : paths) OpenDocumentFile(p);
    });
    frame_->InitialUpdateFrame();
    if (frame_->LeftPane) frame_->LeftPane->Activate();

    progressHost_.BindFrame(frame_.get(), frame_.get());
    // The busy test reads the global TheDoc rather than doc_, and reports busy while its Busy
    // counter is nonzero.
    progressHost_.SetBusyHook([] { return TheDoc && TheDoc->Busy != 0; });
    progressHost_.Install();
    UpdateFrameTitle();
    return true;
}

// This does the same teardown as the destructor, and also clears the global progress host. It
// always returns 0.
int CTavrelApp::ExitInstance() {
    progressHost_.BindFrame(nullptr, nullptr);
    setProgressHost(nullptr);
    frame_.reset();
    doc_.reset();
    if (imagingLoaded_) {
        FreeImagingLibrary();
        imagingLoaded_ = false;
    }
    return 0;
}

// A minimised window comes back maximised. Raising and activating bring it in front of the user's
// other windows.
void CTavrelApp::RaiseMainWindow() {
    QWidget* w = frame_.get();
    if (!w) return;
    if (w->isMinimized()) w->showMaximized();
    w->raise();
    w->activateWindow();
}

void CTavrelApp::OnAppAbout() {
    TemplateDialog about(AboutDialogTemplate(), frame_.get());
    if (auto* icon = about.control<QLabel>(IDC_ABOUT_ICON)) {
        icon->setPixmap(ApplicationIcon().pixmap(32, 32));
        icon->resize(32, 32);
    }
    about.DoModal();
}

void CTavrelApp::OnFileNew() {
    // The one document keeps its images, outline and settings; only its name goes.
    if (doc_) doc_->OnNewDocument();
    // The cleared flag makes the next plain Save ask for a path.
    pathName_.clear();
    pathWrittenHere_ = false;
    if (frame_) frame_->InitialUpdateFrame();
    UpdateFrameTitle();
}

void CTavrelApp::OnFileOpen() {
    // In the folder last used by any file dialog, which remembers this one's.
    QFileDialog dialog(frame_.get(), QString(), DialogStartFolder(), DocumentFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancel, or an empty selection, leaves the name and the folder as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    RememberDialogFolder(path);
    OpenDocumentFile(path);
}

bool CTavrelApp::OpenDocumentFile(const QString& path) {
    // The file is only opened, as a regular file, to prove it can be read. The descriptor is
    // closed at once and nothing is read. On failure the name and the recent list stay unchanged.
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString());
    if (fd < 0) {
        MessageBox(QString::fromUtf8(kMsgFileOpenFailed));
        return false;
    }
    close(fd);
    // The absolute path is stored so that the recent list and SamePath compare full paths.
    pathName_ = QFileInfo(path).absoluteFilePath();
    pathWrittenHere_ = false;
    AddToRecentFileList(pathName_);
    if (frame_) frame_->InitialUpdateFrame();
    UpdateFrameTitle();
    return true;
}

QString CTavrelApp::AskSavePath() {
    QString proposal;
    if (!pathName_.isEmpty()) {
        const QFileInfo fi(pathName_);
        // Example: "/home/u/a.b.jpg" gives "/home/u/a.b" plus the document extension, because
        // completeBaseName drops only the last suffix.
        proposal = fi.absolutePath() + "/" + fi.completeBaseName() + QString::fromUtf8(kDocExtension);
    }
    // Beside the document's file when it has one, else in the folder last used.
    QFileDialog dialog(frame_.get(), QString(), proposal.isEmpty() ? DialogStartFolder() : proposal,
                       DocumentFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // setDefaultSuffix takes the suffix without its leading dot, so the first character is
    // dropped.
    dialog.setDefaultSuffix(QString::fromUtf8(kDocExtension).mid(1));
    if (!proposal.isEmpty()) dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString path = dialog.selectedFiles().first();
    RememberDialogFolder(path);
    return path;
}

void CTavrelApp::OnFileSave() {
    // A name that came from an opened or dropped file is not ours to overwrite.
    if (!pathName_.isEmpty() && pathWrittenHere_) {
        SaveDocumentFile(pathName_);
        return;
    }
    OnFileSaveAs();
}

void CTavrelApp::OnFileSaveAs() {
    // An empty path means the dialog was cancelled.
    const QString path = AskSavePath();
    if (!path.isEmpty()) SaveDocumentFile(path);
}

bool CTavrelApp::SaveDocumentFile(const QString& path) {
    // SamePath compares resolved paths here, so a link or a relative spelling of the opened file
    // is refused too.
    if (!pathName_.isEmpty() && !pathWrittenHere_ && SamePath(path, pathName_)) {
        MessageBox(QString::fromUtf8(kMsgNoSaveOverOpened));
        return false;
    }
    // The document's data: none. It still goes through the writer every save uses, so
    // that a named pipe (whose open would wait for a reader), a device or a folder is
    // refused, and an old file is replaced only once the new one stands.
    ReplacingFile out(LocalPath(path));
    // Either the new file could not be made or the replacement failed. In both cases the name and
    // the flag stay as they were.
    if (!out.file() || !out.Commit()) {
        Say(CannotSaveMessage(path, out.problem()));
        return false;
    }
    // After a successful write, the document takes the new name, and a plain Save may write there
    // again.
    pathName_ = QFileInfo(path).absoluteFilePath();
    pathWrittenHere_ = true;
    AddToRecentFileList(pathName_);
    UpdateFrameTitle();
    return true;
}

void CTavrelApp::OnFilePrintSetup() {
    // The page settings chosen live in this local printer and are dropped when the method returns.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, frame_.get());
    dialog.exec();
}

void CTavrelApp::OnAppExit() {
    if (frame_) frame_->close();
}

// Empty keys are skipped, so gaps close up while the order is kept.
QStringList CTavrelApp::RecentFiles() const {
    QStringList files;
    for (int i = 0; i < kRecentFiles; ++i) {
        const QString f = GetProfileString(kRecentSection, RecentKey(i));
        if (!f.isEmpty()) files << f;
    }
    return files;
}

void CTavrelApp::AddToRecentFileList(const QString& path) {
    QStringList files = RecentFiles();
    // Example: the list [a, b, c, d] with c added becomes [c, a, b, d]. Adding e then gives [e, a,
    // b, c], and d falls off because only kRecentFiles keys are written. Keys past the list's end
    // are written empty.
    files.removeIf([&](const QString& f) { return SamePath(f, path); });
    files.prepend(path);
    for (int i = 0; i < kRecentFiles; ++i)
        WriteProfileString(kRecentSection, RecentKey(i), i < files.size() ? files[i] : QString());
}

void CTavrelApp::UpdateFrameTitle() {
    if (!frame_) return;
    const QString title = QString::fromUtf8(kAppTitle);
    // Example: pathName_ "/x/a.tav" gives "a.tav - " followed by the title. With no name, the
    // title stands alone.
    frame_->setWindowTitle(pathName_.isEmpty() ? title
                                               : QFileInfo(pathName_).fileName() + " - " + title);
}
