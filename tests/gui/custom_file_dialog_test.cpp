// The open dialog's image panel: the depth table, the sizes read from the selected
// file's headers (signed height, any 54 bytes read as a BMP, short or missing files
// changing nothing), the current image's size, and the panel following the selection
// in the running dialog.
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <array>

#include "document/Globals.h"
#include "platform/LittleEndian.h"
#include "shell_fixture.h"
#include "views/CommonDialogs.h"
#include "views/CustomFileDialog.h"

namespace {

// Turns UTF-8 literals into QString for comparison with panel text.
QString U(const char* s) { return QString::fromUtf8(s); }

// Description and pattern separated by pipes, ending with a double pipe.
const char* kBmpFilter = "bmpファイル(*.bmp)|*.bmp||";

class CustomFileDialogTest : public ShellTest {
protected:
    void SetUp() override { Build(); }
    void TearDown() override {
        // Clears the hook so later tests see the real dialog.
        setFileDialogHook({});
        ShellTest::TearDown();
    }

    // The two headers of a BMP (and `extra` bytes after them) with the given fields.
    QString WriteHeaders(const char* name, int32_t width, int32_t height, uint16_t bitCount, int extra = 16) {
        // 54 bytes cover the 14-byte file header and the 40-byte info header.
        std::vector<uint8_t> bytes(54 + size_t(extra), 0);
        bytes[0] = 'B';
        bytes[1] = 'M';
        PutUint32(bytes.data() + 2, uint32_t(bytes.size()));
        PutUint32(bytes.data() + 10, 54);
        PutUint32(bytes.data() + 14, 40);
        PutUint32(bytes.data() + 18, uint32_t(width));
        // A negative height keeps its two's-complement bits through the cast, giving a top-down
        // file.
        PutUint32(bytes.data() + 22, uint32_t(height));
        bytes[26] = 1;
        // Bit count stored little-endian in bytes 28 and 29.
        bytes[28] = uint8_t(bitCount);
        bytes[29] = uint8_t(bitCount >> 8);
        return WriteBytes(name, bytes);
    }
    QString WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
        // A failed open is recorded as a test failure, but the path is still returned.
        const QString path = env.dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    static QString Text(CCustomFileDialog& d, int id) { return d.PanelEdit(id)->text(); }
};

TEST(CustomFileDialogTexts, DepthTableNamesTheSixDepthsAndNothingElse) {
    const std::pair<int, const char*> known[] = {
        {1, "2色：非対応形式です。"},         {4, "16色：非対応形式です。"},
        {8, "256色：対応形式です。"},         {16, "32000色：非対応形式です。"},
        {24, "24ビット色：対応形式です。"},   {32, "32ビット色：非対応形式です。"},
    };
    for (const auto& [bits, text] : known) EXPECT_EQ(BmpDepthText(bits), U(text)) << bits;
    // The whole 16-bit count is matched: 0x118 has 24 as its low byte and still has no row.
    for (int bits : {0, 2, 3, 15, 23, 25, 48, 0x118, 65535}) EXPECT_FALSE(BmpDepthText(bits).has_value()) << bits;
}

TEST_F(CustomFileDialogTest, SelectionShowsSizeAndDepthAndAnUnknownDepthKeepsTheLastText) {
    CCustomFileDialog dialog(true, QString(), QString(), U(kBmpFilter));
    // The size field reads width and height from the file's headers.
    dialog.OnFileNameChange(WriteHeaders("rgb.bmp", 640, 480, 24));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_SIZE),
              U("選択されている画像サイズは   Width = 640 pixels , Length = 480 pixels"));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_DEPTH), U("24ビット色：対応形式です。"));

    dialog.OnFileNameChange(WriteHeaders("grey.bmp", 33, 7, 8));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_DEPTH), U("256色：対応形式です。"));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_SIZE), SelectedImageSizeText(33, 7));

    // Bit count 2 is in no row: the size changes, the depth text stays.
    dialog.OnFileNameChange(WriteHeaders("two.bmp", 5, 6, 2));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_SIZE), SelectedImageSizeText(5, 6));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_DEPTH), U("256色：対応形式です。"));
}

TEST_F(CustomFileDialogTest, HeadersAreReadAsTheyStandAndShortOrMissingFilesChangeNothing) {
    // Top-down and bottom-up files of one size differ in the height's sign.
    const auto bottomUp = ReadBmpHeaderFields(WriteHeaders("up.bmp", 64, 48, 24));
    // The height is read as signed, so -48 stays -48 and is shown as such.
    const auto topDown = ReadBmpHeaderFields(WriteHeaders("down.bmp", 64, -48, 24));
    ASSERT_TRUE(bottomUp && topDown);
    EXPECT_EQ(bottomUp->height, 48);
    EXPECT_EQ(topDown->height, -48);
    EXPECT_EQ(SelectedImageSizeText(topDown->width, topDown->height),
              U("選択されている画像サイズは   Width = 64 pixels , Length = -48 pixels"));

    // No signature test: any 54 bytes are read at the BMP's places.
    std::vector<uint8_t> text(54, 'x');
    // Only width at 18, height at 22 and bit count at 28 and 29 are set; every other byte is 'x',
    // even where "BM" would go.
    PutUint32(text.data() + 18, 12);
    PutUint32(text.data() + 22, 34);
    text[28] = 4;
    text[29] = 0;
    const auto plain = ReadBmpHeaderFields(WriteBytes("notes.txt", text));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 12);
    EXPECT_EQ(plain->height, 34);
    EXPECT_EQ(plain->bitCount, 4);

    CCustomFileDialog dialog(true, QString(), QString(), U(kBmpFilter));
    // Exactly 54 bytes is enough to be read.
    dialog.OnFileNameChange(WriteHeaders("rgb.bmp", 640, 480, 24, 0));  // exactly 54 bytes
    const QString size = Text(dialog, IDC_CUSTOM_FILE_SIZE);
    EXPECT_EQ(size, SelectedImageSizeText(640, 480));
    // One byte short of the headers, so the file is skipped and the panel keeps its text.
    std::vector<uint8_t> shortFile(53, 0);
    PutUint32(shortFile.data() + 18, 1);
    shortFile[28] = 8;
    dialog.OnFileNameChange(WriteBytes("short.bmp", shortFile));
    dialog.OnFileNameChange(env.dir.path() + "/missing.bmp");
    dialog.OnFileNameChange(env.dir.path());  // a folder
    // Short, missing and folder paths all left both fields as the 54-byte file set them.
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_SIZE), size);
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_DEPTH), U("24ビット色：対応形式です。"));
}

TEST_F(CustomFileDialogTest, PanelFollowsTheRunningDialogAndShowsThePhotoSize) {
    doc->PhotoImage = MakePhoto(37, 21, 90);
    const QString path = WriteHeaders("mask.bmp", 37, 21, 8);
    CCustomFileDialog dialog(true, QString(), QString(), U(kBmpFilter), nullptr, env.dir.path());
    // The current image's size is filled in only once the dialog is shown.
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_IMAGE_SIZE), QString());  // filled when it opens
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_IMAGE_SIZE),
              U("現在編集中の画像サイズは    Width = 37 pixels , Length = 21 pixels"));
    EXPECT_TRUE(dialog.PanelEdit(IDC_CUSTOM_FILE_DEPTH)->isVisible());
    EXPECT_TRUE(dialog.PanelEdit(IDC_CUSTOM_FILE_DEPTH)->isReadOnly());

    // As a click in the file list does: the list's current item becomes the file.
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    // Moving the current index is enough to send the file-name change that refreshes the panel.
    list->setCurrentIndex(model->index(path));
    QApplication::processEvents();
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_SIZE), SelectedImageSizeText(37, 21));
    EXPECT_EQ(Text(dialog, IDC_CUSTOM_FILE_DEPTH), U("256色：対応形式です。"));
    dialog.reject();
}

TEST_F(CustomFileDialogTest, FileHookAnswersThePanelDialogAsAnOpenDialog) {
    // Starts true so the check below proves the hook was told false.
    bool sawSaving = true;
    QString sawFilter;
    const QString answer = env.dir.path() + "/m.bmp";
    setFileDialogHook([&](bool forSaving, const QString& filter, const QString&) {
        sawSaving = forSaving;
        sawFilter = filter;
        return answer;
    });
    EXPECT_EQ(ChooseImagePanelFile(U(kBmpFilter)), answer);
    EXPECT_FALSE(sawSaving);
    EXPECT_EQ(sawFilter, U(kBmpFilter));
    // Afterward the next dialog starts in the chosen file's folder.
    EXPECT_EQ(DialogStartFolder(), QFileInfo(answer).absolutePath());
}

}  // namespace
