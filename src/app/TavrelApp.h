// CTavrelApp: the application object. It puts Qt's own texts (the standard buttons,
// the file and colour dialogs) into Japanese, keeps the program to one instance per user,
// remembers the folder it was started from, creates the document and the main frame
// with its panes, binds the image loops' progress to the frame, loads the imaging
// library once the window shows, opens the files named on the command line as
// documents, and releases everything at the end.
#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>
#include <memory>

#include "app/SingleInstance.h"
#include "platform/Commands.h"
#include "platform/FrameProgressHost.h"

class CTavrelDoc;
class CMainFrame;
class QTranslator;

// Qt's Japanese translation (qtbase_ja.qm of Debian's qt6-translations-l10n), found in
// Qt's translations folder whatever the user's locale: the program's own texts are
// Japanese, so Qt's buttons and dialogs must be too.
inline constexpr const char* kQtTranslationFile = "qtbase_ja";

class CTavrelApp : public QObject {
    Q_OBJECT
public:
    // The working directory at start; the how-to page, the manual and the drawing
    // program are found under it.
    static QString StartFolder;
    // The recent-file list keeps this many entries.
    static constexpr int kRecentFiles = 4;

    // Installs Qt's Japanese translation on the application (when it can be loaded;
    // without it Qt's texts stay English) and registers the commands.
    CTavrelApp();
    ~CTavrelApp() override;

    // Whether Qt's Japanese translation was loaded and installed.
    bool QtTranslationInstalled() const { return qtTranslator_ != nullptr; }

    // Start-up; false ends the program at once (another instance runs, or the window
    // could not be made). `arguments` are the program's arguments without its name;
    // `serverName` the single-instance socket (InstanceServerName() in the program).
    bool InitInstance(const QStringList& arguments, const QString& serverName);
    // Closes the frame and the document, then releases the imaging library.
    int ExitInstance();

    // Commands of the application.
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFilePrintSetup();
    void OnAppExit();

    // Opens `path` as the document: nothing is read from it; it names the document and
    // goes to the top of the recent-file list. False (with a message) when the file
    // cannot be opened for reading.
    bool OpenDocumentFile(const QString& path);
    // Writes the document file (which carries no data) to `path` as every save writes
    // a file; false, with the save's message, when it cannot.
    bool SaveDocumentFile(const QString& path);

    QStringList RecentFiles() const;
    void AddToRecentFileList(const QString& path);

    // The document's path name, and whether the program itself wrote it (only then
    // may a plain save write there again).
    const QString& PathName() const { return pathName_; }
    bool PathWrittenHere() const { return pathWrittenHere_; }
    void UpdateFrameTitle();

    CTavrelDoc* Document() const { return doc_.get(); }
    CMainFrame* Frame() const { return frame_.get(); }
    CommandMap& Commands() { return commands_; }

    // Builds the document and the frame without the instance check, the imaging
    // library or showing the window (start-up step; tests use it alone).
    bool CreateDocumentAndFrame(QSize screen);

private:
    void InstallQtTranslation();
    void RegisterCommands();
    void RaiseMainWindow();
    QString AskSavePath();

    std::unique_ptr<QTranslator> qtTranslator_;
    InstanceServer instance_;
    FrameProgressHost progressHost_;
    std::unique_ptr<CTavrelDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    CommandMap commands_;
    QString pathName_;
    bool pathWrittenHere_ = false;
    bool imagingLoaded_ = false;
};
