// The editor's file commands as the user reaches them: save as in every format by its
// extension (in any case) with the options dialogs answered, the TIFF read back with
// libtiff; unknown extensions and failed saves; opening a background into the work
// image with the photo mosaic's files and the editor's states; adding an image and
// making a solid one in place of the photo; every failure (a named pipe and a folder
// among the files), stop and Cancel leaving the images and the states as they were.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSplitter>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <tiffio.h>

#include "commands/EditorFileHandlers.h"
#include "document/Busy.h"
#include "document/FillDlg.h"
#include "editor_fixture.h"
#include "image/ImagingLibrary.h"
#include "platform/Profile.h"
#include "resources/Strings.h"
#include "support/SpecialFiles.h"
#include "views/TavrelView.h"

using namespace editor_test;

namespace {

constexpr int kOpenImage = 32771;
constexpr int kNewSolid = 32797;
constexpr int kOpenBackground = 32899;
constexpr int kSaveAs = 32900;

// The options dialogs answered as a test sets them; each question counted.
class AnsweredOptions : public SaveOptionsSource {
public:
    std::optional<JpegSaveOptions> AskJpegOptions() override {
        ++jpegAsked;
        return cancel ? std::nullopt : std::optional(jpeg);
    }
    std::optional<bool> AskPngInterlace() override {
        ++pngAsked;
        return cancel ? std::nullopt : std::optional(false);
    }
    std::optional<TiffCompression> AskTiffCompression() override {
        ++tiffAsked;
        return cancel ? std::nullopt : std::optional(tiff);
    }
    JpegSaveOptions jpeg{100, false};
    TiffCompression tiff = TiffCompression::PackBits;
    bool cancel = false;
    int jpegAsked = 0, pngAsked = 0, tiffAsked = 0;
};

// The program's progress host that presses "中止" at a chosen pump.
class StoppingHost : public FrameProgressHost {
public:
    void PumpMessages() override {
        if (++pumps == stopAt) AbortBusy();
        FrameProgressHost::PumpMessages();
    }
    int pumps = 0;
    int stopAt = -1;
};

uint16_t TiffCompressionOf(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) return 0;
    uint16_t scheme = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &scheme);
    TIFFClose(tif);
    return scheme;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class EditorFileCommandsTest : public EditorCommandTest {
protected:
    void SetUp() override {
        EditorCommandTest::SetUp();
        RegisterEditorFileCommands(*doc, doc->Commands());
        InstallEditorPrompts(CommandRegistry::Instance());
        setSaveOptionsSource(&options);
        // Each file dialog takes the next answer; none left is Cancel.
        setFileDialogHook([this](bool forSaving, const QString& filter, const QString& name) {
            fileDialogs.push_back({forSaving, filter, name});
            if (answers.empty()) return QString();
            const QString path = answers.front();
            answers.pop_front();
            return path;
        });
        // A photo, a work image and the mosaic's two files, as after a mosaic run.
        SetPhoto(20, 10);
        doc->WorkImage = Patterned(16, 12);
    }
    void TearDown() override {
        setFileDialogHook({});
        setSaveOptionsSource(nullptr);
        env.answer = IDOK;
        EditorCommandTest::TearDown();
    }

    QString PathOf(const QString& name) const { return env.dir.path() + "/" + name; }
    std::string Local(const QString& name) const { return QFile::encodeName(PathOf(name)).toStdString(); }

    // What the document holds that a failed command must leave alone.
    struct Held {
        ZOvUrize* photo;
        Bytes photoPixels;
        ZOvUrize* work;
        Bytes workPixels;
        int lastState;
        int currentState;
        int historyRows;
        int tempFlags;
    };
    Held Snapshot() {
        return {doc->PhotoImage, doc->PhotoImage ? Of(*doc->PhotoImage, doc->PhotoImage->currentPixels) : Bytes(),
                doc->WorkImage,  doc->WorkImage ? Of(*doc->WorkImage, doc->WorkImage->currentPixels) : Bytes(),
                doc->LastState,  doc->CurrentState, frame->GetHistoryItemCount(), doc->TempFile0Saved * 2 + doc->TempFile1Saved};
    }
    void ExpectUnchanged(const Held& h) {
        EXPECT_EQ(doc->PhotoImage, h.photo);
        if (h.photo) {
            EXPECT_EQ(Of(*doc->PhotoImage, doc->PhotoImage->currentPixels), h.photoPixels);
        }
        EXPECT_EQ(doc->WorkImage, h.work);
        if (h.work) {
            EXPECT_EQ(Of(*doc->WorkImage, doc->WorkImage->currentPixels), h.workPixels);
        }
        EXPECT_EQ(doc->LastState, h.lastState);
        EXPECT_EQ(doc->CurrentState, h.currentState);
        EXPECT_EQ(frame->GetHistoryItemCount(), h.historyRows);
        EXPECT_EQ(doc->TempFile0Saved * 2 + doc->TempFile1Saved, h.tempFlags);
        for (int n = 0; n <= doc->LastState; ++n)
            EXPECT_TRUE(QFile::exists(QString::fromStdString(doc->MakeTempFileName(n)))) << n;
        EXPECT_EQ(doc->Busy, 0);
        ExpectIdle();
    }

    // Two editor states (invert, grey) and the mosaic's two files with their flags.
    void MakeStatesAndMosaicFiles() {
        ASSERT_TRUE(Run(32832));
        ASSERT_TRUE(Run(32833));
        for (int n : {0, 1}) WriteFile(QString::fromStdString(doc->MakeMosaicFileName(n)), "mosaic");
        doc->TempFile0Saved = doc->TempFile1Saved = 1;
    }
    bool MosaicFileExists(int n) { return QFile::exists(QString::fromStdString(doc->MakeMosaicFileName(n))); }

    // A JPEG of a w x h picture; its path.
    QString WriteJpegPicture(const QString& name, int w, int h) {
        std::unique_ptr<ZOvUrize> im(Patterned(w, h));
        EXPECT_TRUE(im->SaveJpeg(Local(name)));
        return PathOf(name);
    }

    struct FileDialog {
        bool forSaving;
        QString filter;
        QString name;
    };
    std::deque<QString> answers;
    std::vector<FileDialog> fileDialogs;
    AnsweredOptions options;
};

// The rows: window-side direct rows with their menu items under "ﾌｧｲﾙ(&F)", their
// prompts, and the document's enabling rules of 32899 and 32900.
TEST_F(EditorFileCommandsTest, RowsMenuItemsPromptsAndRules) {
    for (int id : {kOpenImage, kNewSolid, kOpenBackground, kSaveAs}) {
        const EditorCommand* c = FindEditorCommand(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(c->windowHandler) << id;
        EXPECT_EQ(c->form, CommandForm::Direct) << id;
        EXPECT_TRUE(CommandRegistry::Instance().IsHandled(id)) << id;
    }
    std::vector<std::pair<int, QString>> items;
    const MenuData menu = EditorMenu();
    for (const MenuItem& p : menu.at(0).items)
        if (p.kind == MenuItem::Kind::Popup && p.text == "ﾌｧｲﾙ(&F)")
            for (const MenuItem& m : p.items) items.emplace_back(m.id, m.text);
    EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{{kOpenBackground, "ファイルを開く"}, {kSaveAs, "別名で保存"}}));

    CommandRegistry& r = CommandRegistry::Instance();
    EXPECT_EQ(r.Prompt(kOpenBackground), "背景画像を開く");
    EXPECT_EQ(r.Prompt(kSaveAs), "フォトモザイクを保存");
    EXPECT_EQ(r.Prompt(kOpenImage), "既存の画像ファイルを開く");
    EXPECT_EQ(r.ToolTip(kOpenImage), "画像を追加");

    EXPECT_TRUE(r.UpdateUi(kSaveAs).enabled);
    doc->CompositeMode = 1;
    EXPECT_FALSE(r.UpdateUi(kSaveAs).enabled);
    doc->CompositeMode = 0;
    doc->Busy = 1;
    EXPECT_FALSE(r.UpdateUi(kOpenBackground).enabled);
    doc->Busy = 0;
    EXPECT_TRUE(r.UpdateUi(kOpenBackground).enabled);
    delete doc->PhotoImage;
    doc->PhotoImage = nullptr;
    EXPECT_FALSE(r.UpdateUi(kSaveAs).enabled);
}

// Every format by its extension, written in either case, and a name without one as
// BMP: the bytes come back (JPEG at quality 100 within its loss), the options are
// asked of JPEG and TIFF only, the TIFF is PackBits-compressed as libtiff reads it,
// and the photo pane shows the current buffer.
TEST_F(EditorFileCommandsTest, SaveAsRoundTripsInEveryFormatByExtension) {
    // Smooth, so that the JPEG's loss stays small.
    SetPhoto(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* px = Photo().currentPixels + size_t(y) * Photo().Stride() + 3 * x;
            px[0] = uint8_t(40 + 6 * x), px[1] = uint8_t(60 + 9 * y), px[2] = uint8_t(200 - 3 * x - 4 * y);
        }
    const Bytes photo = Current();
    struct Case {
        const char* name;
        const char* written;
        const char* magic;
        int jpeg, tiff;
    };
    const Case cases[] = {
        {"a.bmp", "a.bmp", "BM", 0, 0},       {"b.BMP", "b.BMP", "BM", 0, 0},
        {"c.png", "c.png", "\x89PNG", 0, 0},  {"d.Png", "d.Png", "\x89PNG", 0, 0},
        {"e.jpg", "e.jpg", "\xFF\xD8", 1, 0}, {"f.JPG", "f.JPG", "\xFF\xD8", 1, 0},
        {"g.tif", "g.tif", "II", 0, 1},       {"h.TIF", "h.TIF", "II", 0, 1},
        {"i.tiff", "i.tiff", "II", 0, 1},     {"untitled", "untitled.bmp", "BM", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TheLeftView->DrawMode = 1;
        options.jpegAsked = options.tiffAsked = options.pngAsked = 0;
        fileDialogs.clear();
        env.messages.clear();
        answers = {PathOf(k.name)};
        ASSERT_TRUE(Run(kSaveAs));
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_TRUE(fileDialogs[0].forSaving);
        EXPECT_EQ(fileDialogs[0].filter, kSaveImageFileFilter);
        EXPECT_EQ(fileDialogs[0].name, "名称未設定");
        EXPECT_TRUE(env.messages.empty());
        EXPECT_EQ(options.jpegAsked, k.jpeg);
        EXPECT_EQ(options.tiffAsked, k.tiff);
        EXPECT_EQ(options.pngAsked, 0);
        EXPECT_EQ(TheLeftView->DrawMode, 4);
        ExpectIdle();

        const QByteArray bytes = FileBytes(PathOf(k.written));
        EXPECT_TRUE(bytes.startsWith(k.magic));
        ZOvUrize back;
        ASSERT_TRUE(back.LoadFile(Local(k.written)));
        ASSERT_EQ(back.width, 20);
        ASSERT_EQ(back.height, 10);
        const Bytes read = Of(back, back.currentPixels);
        if (k.jpeg) {
            int worst = 0;
            for (size_t i = 0; i < read.size(); ++i) worst = std::max(worst, std::abs(read[i] - photo[i]));
            EXPECT_LE(worst, 16);
        } else {
            EXPECT_EQ(read, photo);
        }
        if (k.tiff) {
            EXPECT_EQ(TiffCompressionOf(Local(k.written)), COMPRESSION_PACKBITS);
        }
    }
    EXPECT_EQ(Current(), photo);
    EXPECT_EQ(doc->LastState, -1);
}

// An extension that names no format: the message, no options asked, nothing written.
TEST_F(EditorFileCommandsTest, UnknownExtensionIsRefusedAndWritesNothing) {
    for (const char* name : {"x.gif", "x.jpg.bak", "x.jp"}) {
        SCOPED_TRACE(name);
        env.messages.clear();
        answers = {PathOf(name)};
        ASSERT_TRUE(Run(kSaveAs));
        EXPECT_EQ(env.messages, std::vector<QString>{kMsgCannotSave});
        EXPECT_FALSE(QFile::exists(PathOf(name)));
        ExpectIdle();
    }
    EXPECT_EQ(options.jpegAsked + options.tiffAsked + options.pngAsked, 0);
    EXPECT_TRUE(QDir(env.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A save that fails (the options cancelled; a folder where the file would go) says
// so and leaves what was there, with no file of its own left beside it; Cancel in the
// file dialog does nothing at all.
TEST_F(EditorFileCommandsTest, FailedSaveKeepsTheExistingFile) {
    env.answer = IDYES;  // replace the existing file
    WriteFile(PathOf("keep.jpg"), "old bytes");
    options.cancel = true;
    answers = {PathOf("keep.jpg")};
    ASSERT_TRUE(Run(kSaveAs));
    options.cancel = false;
    EXPECT_EQ(env.messages.back(), kMsgCannotSave);
    EXPECT_EQ(FileBytes(PathOf("keep.jpg")), "old bytes");

    ASSERT_TRUE(QDir(env.dir.path()).mkdir("folder.png"));
    env.messages.clear();
    answers = {PathOf("folder.png")};
    ASSERT_TRUE(Run(kSaveAs));
    EXPECT_EQ(env.messages.back(), QString(kMsgCannotSave) + "\n" + kMsgFileIsFolder + "\n" + PathOf("folder.png"));
    EXPECT_TRUE(QFileInfo(PathOf("folder.png")).isDir());
    EXPECT_EQ(QDir(env.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.jpg"});

    env.messages.clear();
    answers.clear();
    ASSERT_TRUE(Run(kSaveAs));
    EXPECT_TRUE(env.messages.empty());
    ExpectIdle();
}

// A background replaces the work image: its pixels as decoded, the mosaic's back and
// forward files and flags gone, the photo and the editor's states untouched, every
// pane refitted.
TEST_F(EditorFileCommandsTest, OpenBackgroundReplacesTheWorkImageAndForgetsTheMosaicStates) {
    MakeStatesAndMosaicFiles();
    const Bytes photo = Current();
    const int rows = frame->GetHistoryItemCount();
    answers = {WriteJpegPicture("back.jpg", 24, 18)};
    ASSERT_TRUE(Run(kOpenBackground));
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].forSaving);
    EXPECT_EQ(fileDialogs[0].filter, kBackgroundFileFilter);

    ZOvUrize expected;
    ASSERT_TRUE(expected.LoadFile(Local("back.jpg")));
    ASSERT_NE(doc->WorkImage, nullptr);
    EXPECT_EQ(doc->WorkImage->width, 24);
    EXPECT_EQ(doc->WorkImage->height, 18);
    EXPECT_EQ(Of(*doc->WorkImage, doc->WorkImage->currentPixels), Of(expected, expected.currentPixels));
    EXPECT_EQ(doc->TempFile0Saved, 0);
    EXPECT_EQ(doc->TempFile1Saved, 0);
    EXPECT_FALSE(MosaicFileExists(0));
    EXPECT_FALSE(MosaicFileExists(1));
    EXPECT_EQ(Current(), photo);
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), rows);
    for (int n : {0, 1}) EXPECT_TRUE(QFile::exists(QString::fromStdString(doc->MakeTempFileName(n))));
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_TRUE(env.messages.empty());
    ExpectIdle();
}

// Cancel, files that do not decode and a stop during the decoding: the work image,
// the photo, the states, the mosaic's files and flags all stay; one message each (the
// stop's own when stopped).
TEST_F(EditorFileCommandsTest, FailedOrCancelledBackgroundKeepsEverything) {
    MakeStatesAndMosaicFiles();
    WriteFile(PathOf("text.jpg"), "not a picture");
    const QByteArray whole = FileBytes(WriteJpegPicture("whole.jpg", 64, 64));
    WriteFile(PathOf("cut.jpg"), whole.left(whole.size() / 2));
    QByteArray large = whole;
    // The frame header's height and width (SOF0 after SOI and APP0) set to 40000.
    const int sof = large.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    for (int at : {sof + 5, sof + 7}) large[at] = char(0x9C), large[at + 1] = char(0x40);
    WriteFile(PathOf("large.jpg"), large);
    // A named pipe nobody writes and a folder named like a picture.
    ASSERT_TRUE(MakeFifo(Local("pipe.jpg")));
    ASSERT_TRUE(QDir(env.dir.path()).mkdir("x.jpg"));

    struct Case {
        const char* name;  // nullptr: Cancel
        QString message;
        int stopAt = -1;
    };
    const QString tooLarge = QString::fromStdString(ZOvUrize::TooLargeMessage(40000, 40000));
    const Case cases[] = {
        {nullptr, {}},
        {"missing.jpg", kMsgCannotOpenPhoto},
        {"text.jpg", kMsgCannotOpenPhoto},
        {"cut.jpg", kMsgCannotOpenPhoto},
        {"pipe.jpg", kMsgCannotOpenPhoto},
        {"x.jpg", kMsgCannotOpenPhoto},
        {"large.jpg", tooLarge},
        {"whole.jpg", kMsgAborted, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name ? k.name : "Cancel");
        StoppingHost stopping;
        stopping.BindFrame(recorder.get(), frame.get());
        stopping.SetBusyHook([] { return TheDoc && TheDoc->Busy != 0; });
        stopping.SetPumpInterval(std::chrono::milliseconds(0));
        stopping.stopAt = k.stopAt;
        stopping.Install();
        const Held held = Snapshot();
        env.messages.clear();
        answers.clear();
        if (k.name) answers = {PathOf(k.name)};
        PipeRescue rescue(Local("pipe.jpg"));
        ASSERT_TRUE(Run(kOpenBackground));
        EXPECT_FALSE(rescue.Rescued()) << "waited on the pipe";
        stopping.BindFrame(nullptr, nullptr);
        host.Install();
        ExpectUnchanged(held);
        EXPECT_TRUE(MosaicFileExists(0));
        EXPECT_TRUE(MosaicFileExists(1));
        if (k.message.isEmpty()) {
            EXPECT_TRUE(env.messages.empty());
        } else {
            EXPECT_EQ(env.messages, std::vector<QString>{k.message});
        }
    }

    // While another operation runs, the command asks nothing.
    fileDialogs.clear();
    doc->Busy = 1;
    OnOpenBackgroundImage(*doc);
    doc->Busy = 0;
    EXPECT_TRUE(fileDialogs.empty());
}

// "画像を追加" with a BMP and with a JPEG: the photo becomes the picture over white at
// mask 128; the previous photo's editor states go with their rows and files; the work
// image and the mosaic's states stay.
TEST_F(EditorFileCommandsTest, AddImageReplacesThePhotoAndItsStates) {
    MakeStatesAndMosaicFiles();
    const std::string state0 = doc->MakeTempFileName(0);
    std::unique_ptr<ZOvUrize> picture(Patterned(9, 5));
    ASSERT_TRUE(picture->SaveFile(Local("added.bmp"), 1));
    const QString jpg = WriteJpegPicture("added.jpg", 12, 8);
    ZOvUrize* work = doc->WorkImage;
    for (const QString& path : {PathOf("added.bmp"), jpg}) {
        SCOPED_TRACE(path.toStdString());
        ZOvUrize decoded;
        ASSERT_TRUE(decoded.LoadFile(QFile::encodeName(path).toStdString()));
        fileDialogs.clear();
        answers = {path};
        ASSERT_TRUE(Run(kOpenImage));
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_EQ(fileDialogs[0].filter, kAddImageFileFilter);
        EXPECT_EQ(Photo().width, decoded.width);
        EXPECT_EQ(Photo().height, decoded.height);
        EXPECT_EQ(Of(Photo(), Photo().basePixels), Of(decoded, decoded.currentPixels));
        EXPECT_NE(Photo().overPixels, nullptr);
        EXPECT_NE(Photo().maskPixels, nullptr);
        ASSERT_NE(Photo().currentPixels, nullptr);
        EXPECT_EQ(Photo().currentPixels[0], uint8_t((decoded.currentPixels[0] * 127 + 255 * 128) / 255));
        EXPECT_EQ(doc->LastState, -1);
        EXPECT_EQ(doc->CurrentState, -1);
        EXPECT_EQ(frame->GetHistoryItemCount(), 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(state0)));
        EXPECT_EQ(doc->WorkImage, work);
        EXPECT_EQ(doc->TempFile0Saved + doc->TempFile1Saved, 2);
        EXPECT_TRUE(env.messages.empty());
        ExpectIdle();
    }
    // The added photo runs the editor's commands and saves as any photo.
    ASSERT_TRUE(Run(32832));
    EXPECT_EQ(doc->LastState, 0);
}

// Cancel and files "画像を追加" cannot read: the photo and its states stay, one message;
// while compositing or busy it asks nothing.
TEST_F(EditorFileCommandsTest, FailedOrCancelledAddImageKeepsThePhoto) {
    MakeStatesAndMosaicFiles();
    std::unique_ptr<ZOvUrize> picture(Patterned(9, 5));
    ASSERT_TRUE(picture->SaveFile(Local("whole.bmp"), 1));
    const QByteArray whole = FileBytes(PathOf("whole.bmp"));
    WriteFile(PathOf("cut.bmp"), whole.left(whole.size() - 10));
    WriteFile(PathOf("text.bmp"), "BMnot a bitmap");
    WriteFile(PathOf("text.jpg"), "not a picture");
    ASSERT_TRUE(MakeFifo(Local("pipe.bmp")));
    ASSERT_TRUE(MakeFifo(Local("pipe.jpg")));
    ASSERT_TRUE(QDir(env.dir.path()).mkdir("x.jpg"));
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {nullptr, {}},
        {"missing.bmp", kMsgCannotOpenImage},
        {"cut.bmp", kMsgUnsupportedFormat},
        {"text.bmp", kMsgUnsupportedFormat},
        {"text.jpg", kMsgCannotOpenImage},
        {"pipe.bmp", kMsgCannotOpenImage},
        {"pipe.jpg", kMsgCannotOpenImage},
        {"x.jpg", kMsgCannotOpenImage},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name ? k.name : "Cancel");
        const Held held = Snapshot();
        env.messages.clear();
        answers.clear();
        if (k.name) answers = {PathOf(k.name)};
        PipeRescue bmpRescue(Local("pipe.bmp"));
        PipeRescue jpgRescue(Local("pipe.jpg"));
        ASSERT_TRUE(Run(kOpenImage));
        EXPECT_FALSE(bmpRescue.Rescued() || jpgRescue.Rescued()) << "waited on the pipe";
        ExpectUnchanged(held);
        if (k.message.isEmpty()) {
            EXPECT_TRUE(env.messages.empty());
        } else {
            EXPECT_EQ(env.messages, std::vector<QString>{k.message});
        }
    }
    fileDialogs.clear();
    for (auto [composite, busy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        doc->CompositeMode = uint8_t(composite);
        doc->Busy = busy;
        answers = {PathOf("whole.bmp")};
        OnOpenImage(*doc);
        OnNewSolidImage(*doc);
    }
    doc->CompositeMode = 0;
    doc->Busy = 0;
    EXPECT_TRUE(fileDialogs.empty());
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(doc->LastState, 1);
}

// The new solid image with the dialog's preset values: 100 x 100 of the profile's
// colour, pure red without one; shown from its base; the previous states gone. It
// saves at once.
TEST_F(EditorFileCommandsTest, NewSolidImageIsOfTheProfileColour) {
    MakeStatesAndMosaicFiles();
    TheLeftView->DrawMode = 4;
    doc->NewImageSizeEditable = 0;
    const auto expectSolid = [&](uint8_t r, uint8_t g, uint8_t b) {
        ASSERT_EQ(Photo().width, 100);
        ASSERT_EQ(Photo().height, 100);
        for (const uint8_t* buffer : {Photo().basePixels, Photo().currentPixels}) {
            ASSERT_NE(buffer, nullptr);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    const uint8_t* px = buffer + size_t(y) * Photo().Stride() + 3 * x;
                    ASSERT_EQ(px[0], b);
                    ASSERT_EQ(px[1], g);
                    ASSERT_EQ(px[2], r);
                }
        }
    };
    ASSERT_TRUE(Run(kNewSolid));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(templatesSeen, std::vector<int>{kDocumentFillDialog});
    EXPECT_EQ(doc->NewImageSizeEditable, 1);
    expectSolid(255, 0, 0);
    EXPECT_EQ(TheLeftView->DrawMode, 1);
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 0);
    EXPECT_EQ(doc->TempFile0Saved + doc->TempFile1Saved, 2);
    ExpectIdle();

    WriteProfileInt("color", "NewSolid", 0x204060);
    ASSERT_TRUE(Run(kNewSolid));
    expectSolid(0x60, 0x40, 0x20);

    answers = {PathOf("solid.png")};
    ASSERT_TRUE(Run(kSaveAs));
    EXPECT_TRUE(env.messages.empty());
    ZOvUrize back;
    ASSERT_TRUE(back.LoadFile(Local("solid.png")));
    EXPECT_EQ(Of(back, back.currentPixels), Current());
}

// Cancel in the fill dialog keeps the photo, its states and the pane's mode.
TEST_F(EditorFileCommandsTest, CancelledNewSolidImageKeepsThePhoto) {
    MakeStatesAndMosaicFiles();
    TheLeftView->DrawMode = 4;
    const Held held = Snapshot();
    cancel = true;
    ASSERT_TRUE(Run(kNewSolid));
    cancel = false;
    EXPECT_EQ(dialogsShown, 1);
    ExpectUnchanged(held);
    EXPECT_EQ(TheLeftView->DrawMode, 4);
}

// A look by eye (SORVANE_SHOT_DIR names the folder): an added picture as the photo,
// half way to white, and a background in the right pane.
TEST_F(EditorFileCommandsTest, Screenshot) {
    const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    frame->resize(1400, 700);
    frame->Splitter->setSizes({100, 400, 400, 400});
    frame->show();
    std::unique_ptr<ZOvUrize> picture(Patterned(320, 240));
    {
        const QuietProgress quiet;  // the picture written here is no save of the user's
        ASSERT_TRUE(picture->SaveFile(Local("added.bmp"), 1));
    }
    answers = {PathOf("added.bmp"), WriteJpegPicture("back.jpg", 400, 300)};
    ASSERT_TRUE(Run(kOpenImage));
    ASSERT_TRUE(Run(kOpenBackground));
    QApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(frame->grab().save(folder + "/editor-files.png"));
}
