// The add-noise dialog driven offscreen: what it opens with, the values OK gives and
// refuses, the colour kept in the profile even when the dialog is cancelled, and its
// preview following the controls only when a repaint is asked for.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/filters/AddNoiseDlg.h"
#include "effects/filters/NoiseKernels.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

// Points the user-scope native QSettings path at a fresh temporary directory, so each test's
// profile starts empty and its writes go away with the struct; it must be constructed before any
// dialog reads the profile.
struct OwnProfile {
    QTemporaryDir dir;
    OwnProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

struct MessageLog {
    MessageLog() {
        // Records each message instead of showing it and answers IDOK, so a refused value never
        // blocks the test; the destructor removes the hook, so one log collects only its own
        // case's messages.
        setMessageBoxHook([this](const QString& text, MsgButtons) {
            texts.push_back(text.toStdString());
            return IDOK;
        });
    }
    ~MessageLog() { setMessageBoxHook({}); }
    std::vector<std::string> texts;
};

// A flat grey photo, in its current buffer only.
std::unique_ptr<ZOvUrize> Grey(int w, int h) {
    // The base pixels are copied into the current buffer and then released, and every byte is
    // filled with 90, the grey that ExpectedPreview starts its region from.
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewCopyOf(im->basePixels, im->BufferSize());
    ReleaseBuffer(im->basePixels);
    std::fill(im->currentPixels, im->currentPixels + im->BufferSize(), uint8_t(90));
    return im;
}

std::unique_ptr<CAddNoiseDlg> Open(ZOvUrize* photo) {
    // EnsureInitialized builds the controls without DoModal, so tests can read and set them
    // directly.
    auto dlg = std::make_unique<CAddNoiseDlg>(photo);
    dlg->EnsureInitialized();
    return dlg;
}

void SetText(CAddNoiseDlg& d, int id, const char* text) { d.control<QLineEdit>(id)->setText(QString::fromUtf8(text)); }
// QAbstractButton covers the push buttons and the radio buttons alike.
void Click(CAddNoiseDlg& d, int id) { qobject_cast<QAbstractButton*>(d.item(id))->click(); }

// The preview's pixels, top row first, as (blue, green, red) bytes.
std::vector<uint8_t> Bytes(const QImage& preview) {
    // Each row takes only 3 * width bytes, which drops any scan-line padding, so the result
    // compares byte for byte with a packed buffer.
    std::vector<uint8_t> out;
    for (int y = 0; y < preview.height(); ++y)
        out.insert(out.end(), preview.constScanLine(y), preview.constScanLine(y) + 3 * preview.width());
    return out;
}

// What the preview should show over a grey region of the same size.
std::vector<uint8_t> ExpectedPreview(const QImage& like, bool even, int roughness, int size, noise::Colour c) {
    // A packed grey buffer the size of `like`; the noise type picks the even or random kernel,
    // which draws in place with the given colour, roughness and size.
    std::vector<uint8_t> bytes(size_t(3) * like.width() * like.height(), 90);
    const ImageView v{bytes.data(), like.width(), like.height(), 3 * like.width(), false};
    if (even) noise::PreviewEven(v, c, roughness, size);
    else noise::PreviewRandom(v, c, roughness, size);
    return bytes;
}

TEST(AddNoiseDialog, OpensWithSizeOneRoughnessHundredEvenAndWhite) {
    OwnProfile profile;
    auto photo = Grey(80, 60);
    auto dlg = Open(photo.get());
    // A fresh profile gives white, so no saved noise colour exists at this point.
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("ノイズを加える"));
    EXPECT_EQ(dlg->control<QLineEdit>(1055)->text(), "1");
    EXPECT_EQ(dlg->control<QLineEdit>(1056)->text(), "100");
    EXPECT_TRUE(dlg->control<QRadioButton>(1059)->isChecked());
    EXPECT_FALSE(dlg->control<QRadioButton>(1060)->isChecked());
    EXPECT_EQ(dlg->NoiseColor, 0xFFFFFFu);
    // UpdateData(true) copies the controls into the members and splits the colour into its three
    // channels.
    ASSERT_TRUE(dlg->UpdateData(true));
    EXPECT_EQ(dlg->Size, 1);
    EXPECT_EQ(dlg->Roughness, 100);
    EXPECT_EQ(dlg->NoiseType, 0);
    EXPECT_EQ(dlg->NoiseColorR, 255);
    EXPECT_EQ(dlg->NoiseColorG, 255);
    EXPECT_EQ(dlg->NoiseColorB, 255);
}

TEST(AddNoiseDialog, OkTakesTheEditsWithinTheirRangesOnly) {
    OwnProfile profile;
    auto photo = Grey(40, 30);
    struct Case {
        const char* size;
        const char* roughness;
        bool accepted;
        const char* message;
    };
    // The accepted rows sit exactly on the range ends (size 1 and 10, roughness 10 and 10000);
    // each refused row breaks one field, and the text expected is the one message that field's
    // check raises.
    const Case cases[] = {
        {"10", "10000", true, ""},
        {"1", "10", true, ""},
        {"11", "100", false, "1 から 10 までの整数を入力してください。"},
        {"0", "100", false, "1 から 10 までの整数を入力してください。"},
        {"3", "5", false, "10 から 10000 までの整数を入力してください。"},
        {"3", "10001", false, "10 から 10000 までの整数を入力してください。"},
        {"x", "100", false, "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.roughness);
        MessageLog log;
        auto dlg = Open(photo.get());
        SetText(*dlg, 1055, c.size);
        SetText(*dlg, 1056, c.roughness);
        // Selects the second radio button, so every accepted case must read back NoiseType 1.
        Click(*dlg, 1060);
        EXPECT_EQ(dlg->UpdateData(true), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dlg->Size, std::stoi(c.size));
            EXPECT_EQ(dlg->Roughness, std::stoi(c.roughness));
            EXPECT_EQ(dlg->NoiseType, 1);
            EXPECT_TRUE(log.texts.empty());
        } else {
            EXPECT_EQ(log.texts, std::vector<std::string>{c.message});
        }
    }
}

TEST(AddNoiseDialog, AChosenColourStaysInTheProfileAfterCancel) {
    OwnProfile profile;
    auto photo = Grey(40, 30);
    std::vector<RgbBytes> offered;
    std::optional<RgbBytes> answer = RgbBytes{10, 20, 30};
    // The hook logs the colour each colour dialog opens with and returns `answer`; std::nullopt
    // stands for that dialog being cancelled.
    setColorDialogHook([&](RgbBytes initial) {
        offered.push_back(initial);
        return answer;
    });
    {
        auto dlg = Open(photo.get());
        Click(*dlg, 1057);
        EXPECT_EQ(dlg->NoiseColor, MakeColorRef(10, 20, 30));
        EXPECT_EQ(dlg->NoiseColorR, 10);
        EXPECT_EQ(dlg->NoiseColorB, 30);
        // reject() cancels the noise dialog itself, yet the colour picked earlier is already in
        // the profile.
        dlg->reject();
    }
    EXPECT_EQ(GetProfileColor("color", "Noise", 0xFFFFFF), (RgbBytes{10, 20, 30}));
    // The next opening starts from it; a cancelled colour dialog changes nothing.
    auto again = Open(photo.get());
    EXPECT_EQ(again->NoiseColor, MakeColorRef(10, 20, 30));
    answer = std::nullopt;
    Click(*again, 1057);
    EXPECT_EQ(again->NoiseColor, MakeColorRef(10, 20, 30));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], (RgbBytes{255, 255, 255}));
    EXPECT_EQ(offered[1], (RgbBytes{10, 20, 30}));
    setColorDialogHook({});
}

// Typing changes nothing on screen; the refresh button shows the new step, and the
// random preview draws the same every time.
TEST(AddNoiseDialog, PreviewFollowsTheEditsAtTheNextRepaint) {
    OwnProfile profile;
    // Saved before opening, so the dialog's first preview must already use (200, 0, 100).
    WriteProfileColor("color", "Noise", RgbBytes{200, 0, 100});
    auto photo = Grey(120, 90);
    auto dlg = Open(photo.get());
    const noise::Colour c{200, 0, 100};
    const std::vector<uint8_t> start = Bytes(dlg->PreviewPicture());
    const QImage& shape = dlg->PreviewPicture();
    ASSERT_GT(shape.width(), 25);
    EXPECT_EQ(start, ExpectedPreview(shape, true, 100, 1, c));

    SetText(*dlg, 1056, "20");
    SetText(*dlg, 1055, "3");
    // Typing alone does not repaint: the preview still shows size 1 and roughness 100.
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), start);
    Click(*dlg, 1072);
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), ExpectedPreview(shape, true, 20, 3, c));

    // Selecting the random type repaints at once with the values last shown; a further refresh
    // gives the same bytes, so the random preview is repeatable.
    Click(*dlg, 1060);
    const std::vector<uint8_t> random = Bytes(dlg->PreviewPicture());
    EXPECT_EQ(random, ExpectedPreview(shape, false, 20, 3, c));
    Click(*dlg, 1072);
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), random);

    // An edit out of range leaves the arrows' last position in force.
    SetText(*dlg, 1055, "11");
    // Size 11 is outside 1 to 10, so the refresh keeps size 3 and the picture stays the random one
    // computed above.
    Click(*dlg, 1072);
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), random);
}

}  // namespace
