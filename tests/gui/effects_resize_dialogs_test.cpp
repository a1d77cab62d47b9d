// The resize and clean-reduction dialogs driven offscreen: the aspect lock between the
// size edits (product first, no echo back), when OK may be pressed, what OK refuses
// with the dialog kept open, the values read after it, the interpolation list, the
// advice texts and the clean reduction's colour pick in its unprocessed preview.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/DialogFactory.h"
#include "effects/FrameGeometry.h"
#include "effects/geometry/CleanReduceDlg.h"
#include "effects/geometry/ResizeDlg.h"
#include "effects_pictures.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace {

using effects_gui::Mouse;
using effects_gui::SeededPhoto;

enum class Kind { Resize, CleanReduce };

const char* Name(Kind k) { return k == Kind::Resize ? "resize" : "clean reduction"; }

struct MessageLog {
    MessageLog() {
        setMessageBoxHook([this](const QString& text, MsgButtons buttons) {
            texts.push_back(text.toStdString());
            okOnly = okOnly && buttons == MsgButtons::Ok;
            return IDOK;
        });
    }
    ~MessageLog() { setMessageBoxHook({}); }
    std::vector<std::string> texts;
    bool okOnly = true;
};

// The dialog as its command opens it: the photo's size preset, then shown.
std::unique_ptr<CSizeEditsDlg> Open(Kind kind, ZOvUrize* photo, int presetW = -1, int presetH = -1) {
    std::unique_ptr<CSizeEditsDlg> dlg;
    if (kind == Kind::Resize) dlg = std::make_unique<CResizeDlg>(photo);
    else dlg = std::make_unique<CCleanReduceDlg>(photo);
    dlg->Width = presetW < 0 ? photo->width : presetW;
    dlg->Height = presetH < 0 ? photo->height : presetH;
    dlg->show();
    return dlg;
}

QLineEdit* Edit(CSizeEditsDlg& d, int id) { return d.control<QLineEdit>(id); }
std::string Text(CSizeEditsDlg& d, int id) { return Edit(d, id)->text().toStdString(); }
void Type(CSizeEditsDlg& d, int id, const char* text) { Edit(d, id)->setText(QString::fromUtf8(text)); }
bool OkEnabled(CSizeEditsDlg& d) { return d.item(IDOK)->isEnabled(); }
void Click(CSizeEditsDlg& d, int id) { qobject_cast<QPushButton*>(d.item(id))->click(); }
void SetAspect(CSizeEditsDlg& d, bool on) { d.control<QCheckBox>(CSizeEditsDlg::kAspectCheck)->setChecked(on); }

constexpr int W = CSizeEditsDlg::kWidthEdit;
constexpr int H = CSizeEditsDlg::kHeightEdit;
constexpr const char* kRange = "1 から 30000 までの整数を入力してください。";
constexpr const char* kNotInteger = "整数を入力してください。";

// Both dialogs open with the preset in the edits, unsynced (a preset out of the
// picture's ratio stays as it is), the aspect lock checked and OK disabled.
TEST(SizeDialogs, OpenWithThePresetUnsyncedAndOkDisabled) {
    auto photo = SeededPhoto(300, 200, 1);
    for (Kind kind : {Kind::Resize, Kind::CleanReduce}) {
        SCOPED_TRACE(Name(kind));
        auto dlg = Open(kind, photo.get(), 300, 123);
        EXPECT_EQ(Text(*dlg, W), "300");
        EXPECT_EQ(Text(*dlg, H), "123");
        EXPECT_TRUE(dlg->control<QCheckBox>(CSizeEditsDlg::kAspectCheck)->isChecked());
        EXPECT_FALSE(OkEnabled(*dlg));
        EXPECT_EQ(dlg->PreviewX, 0);
        EXPECT_EQ(dlg->PreviewY, 0);
    }
}

// typed x other side / this side in integers, product first, into the other edit; the
// other edit's change does not write back (151 would come back as 150), and with the
// lock cleared nothing moves.
TEST(SizeDialogs, AspectLockWritesTheOtherSideProductFirst) {
    const struct {
        int pw, ph;
        int edit;
        const char* typed;
        bool locked;
        const char* other;  // the other edit afterwards
    } cases[] = {
        {300, 200, W, "150", true, "100"},
        {300, 200, W, "151", true, "100"},  // 100.67 truncated; 151 stays
        {300, 200, H, "50", true, "75"},
        {300, 200, H, "133", true, "199"},  // 199.5 truncated
        {300, 200, W, "1", true, "0"},      // landscape: 200 / 300 is 0
        {200, 300, H, "1", true, "0"},      // portrait, the other way
        {300, 200, W, "  12abc", true, "8"},  // the leading number, as typed
        {300, 200, W, "abc", true, "0"},
        {300, 200, W, "-30", true, "-20"},
        {300, 200, W, "12345678901", true, "823045260"},  // its first ten characters
        {300, 200, W, "150", false, "200"},
        {300, 200, H, "50", false, "300"},
    };
    for (Kind kind : {Kind::Resize, Kind::CleanReduce}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + c.typed + (c.locked ? " locked" : " free"));
            auto photo = SeededPhoto(c.pw, c.ph, 2);
            auto dlg = Open(kind, photo.get());
            SetAspect(*dlg, c.locked);
            Type(*dlg, c.edit, c.typed);
            const int other = c.edit == W ? H : W;
            EXPECT_EQ(Text(*dlg, other), c.other);
            EXPECT_EQ(Text(*dlg, c.edit), c.typed) << "no echo back into the typed edit";
        }
    }
}

// Resize: any change of either edit enables OK. Clean reduction: OK only while both
// typed sides are below the picture's, judged on every change of either edit, the
// untouched side counting with its preset.
TEST(SizeDialogs, OkEnablingRules) {
    auto photo = SeededPhoto(300, 200, 3);
    {
        auto dlg = Open(Kind::Resize, photo.get());
        Type(*dlg, H, "400");
        EXPECT_TRUE(OkEnabled(*dlg));
        Type(*dlg, W, "300");  // enlarging back to the picture's size keeps it enabled
        EXPECT_TRUE(OkEnabled(*dlg));
    }
    const struct {
        bool locked;
        std::vector<std::pair<int, const char*>> typing;
        bool enabled;
    } cases[] = {
        {true, {{W, "299"}}, true},  // height 199
        {true, {{W, "300"}}, false},  // equal to the picture's width
        {true, {{H, "199"}}, true},
        {true, {{W, "450"}}, false},
        {false, {{W, "299"}}, false},  // the height is still 200
        {false, {{W, "299"}, {H, "199"}}, true},
        {false, {{W, "299"}, {H, "199"}, {H, "200"}}, false},
        {false, {{W, "299"}, {H, "199"}, {W, "301"}}, false},
        {false, {{W, "0"}, {H, "x"}}, true},  // below, as typed; OK then refuses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locked ? "locked " : "free ") + c.typing.back().second);
        auto dlg = Open(Kind::CleanReduce, photo.get());
        SetAspect(*dlg, c.locked);
        for (const auto& [id, text] : c.typing) Type(*dlg, id, text);
        EXPECT_EQ(OkEnabled(*dlg), c.enabled);
    }
}

// OK keeps the dialog open with the class library's message, focus on the edit, for
// a side out of 1..30000, not a number or beyond 32 bits, and with the size message
// for a size the machine cannot hold (30000 x 30000 among them).
TEST(SizeDialogs, OkRefusesAndKeepsTheDialogOpen) {
    const struct {
        Kind kind;
        bool locked;
        const char* width;
        const char* height;  // nullptr: left as the lock or the preset has it
        const char* message;
        int focus;
    } cases[] = {
        {Kind::Resize, false, "0", nullptr, kRange, W},
        {Kind::Resize, false, "-5", nullptr, kRange, W},
        {Kind::Resize, false, "30001", nullptr, kRange, W},
        {Kind::Resize, false, "300", "30001", kRange, H},
        {Kind::Resize, false, "abc", nullptr, kNotInteger, W},
        {Kind::Resize, false, "12abc", nullptr, kNotInteger, W},
        {Kind::Resize, false, "", nullptr, kNotInteger, W},
        {Kind::Resize, false, "12345678901", nullptr, kNotInteger, W},
        {Kind::Resize, false, "2147483648", nullptr, kNotInteger, W},
        {Kind::Resize, true, "1", nullptr, kRange, H},  // the lock wrote a height of 0
        {Kind::Resize, false, "30000", "30000", kMsgResizeTooLarge, W},
        {Kind::Resize, true, "30000", nullptr, kMsgResizeTooLarge, W},  // 30000 x 20000
        {Kind::CleanReduce, true, "1", nullptr, kRange, H},
        {Kind::CleanReduce, false, "0", "0", kRange, W},
        {Kind::CleanReduce, false, "abc", "10", kNotInteger, W},
        {Kind::CleanReduce, false, "10", "-1", kRange, H},
    };
    auto photo = SeededPhoto(300, 200, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " " + c.width + " x " + (c.height ? c.height : "-"));
        MessageLog log;
        auto dlg = Open(c.kind, photo.get());
        SetAspect(*dlg, c.locked);
        Type(*dlg, W, c.width);
        if (c.height) Type(*dlg, H, c.height);
        ASSERT_TRUE(OkEnabled(*dlg));
        Click(*dlg, IDOK);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.message);
        EXPECT_TRUE(log.okOnly);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_NE(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->focusWidget(), dlg->item(c.focus));
    }
}

// The list holds the two methods in order with "バイリニア法" selected; OK reads the
// edits and the selection; Cancel leaves the members as the opener set them.
TEST(ResizeDialog, InterpolationListAndValuesAfterOk) {
    auto photo = SeededPhoto(300, 200, 5);
    for (int chosen : {-1, 0, 1}) {
        SCOPED_TRACE(chosen);
        MessageLog log;
        auto dlg = Open(Kind::Resize, photo.get());
        auto& resize = static_cast<CResizeDlg&>(*dlg);
        EXPECT_EQ(resize.Interpolation, -1);
        auto* list = dlg->control<QComboBox>(CResizeDlg::kInterpolationList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0).toStdString(), "ニアレストネイバー法");
        EXPECT_EQ(list->itemText(1).toStdString(), "バイリニア法");
        EXPECT_EQ(list->currentIndex(), 1);
        if (chosen >= 0) list->setCurrentIndex(chosen);
        Type(*dlg, W, "600");
        EXPECT_EQ(Text(*dlg, H), "400");
        Click(*dlg, IDOK);
        EXPECT_TRUE(log.texts.empty());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->Width, 600);
        EXPECT_EQ(dlg->Height, 400);
        EXPECT_EQ(resize.Interpolation, chosen < 0 ? 1 : chosen);
    }
    auto dlg = Open(Kind::Resize, photo.get());
    Type(*dlg, W, "30");
    Click(*dlg, IDCANCEL);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->Width, 300);
    EXPECT_EQ(dlg->Height, 200);
    EXPECT_EQ(static_cast<CResizeDlg&>(*dlg).Interpolation, -1);
}

TEST(CleanReduceDialog, ValuesAfterOkAndWhiteAtEveryOpening) {
    auto photo = SeededPhoto(300, 200, 6);
    MessageLog log;
    CCleanReduceDlg dlg(photo.get());
    dlg.IgnoreColor = 0x123456;
    dlg.Width = 300;
    dlg.Height = 200;
    dlg.show();
    EXPECT_EQ(dlg.IgnoreColor, 0xFFFFFFu);
    EXPECT_FALSE(dlg.control<QCheckBox>(CCleanReduceDlg::kPickCheck)->isChecked());
    Type(dlg, W, "150");
    Click(dlg, IDOK);
    EXPECT_TRUE(log.texts.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Width, 150);
    EXPECT_EQ(dlg.Height, 100);
    EXPECT_EQ(dlg.IgnoreColor, 0xFFFFFFu);
}

TEST(SizeDialogs, AdviceButtonsShowTheirTexts) {
    const struct {
        Kind kind;
        const char* text;
    } cases[] = {
        {Kind::Resize,
         "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
         "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
         "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n\n"
         "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
         "「ニアレストネイバー法」を選択してください。"},
        {Kind::CleanReduce,
         "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
         "「無視する色」に設定された色はぼかす対象になりません。\n"
         "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n\n"
         "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。"},
    };
    auto photo = SeededPhoto(300, 200, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.kind));
        MessageLog log;
        auto dlg = Open(c.kind, photo.get());
        Click(*dlg, CSizeEditsDlg::kAdviceButton);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.text);
        EXPECT_TRUE(log.okOnly);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(OkEnabled(*dlg));
    }
}

// Both come from the factory; the resize dialog, without panes, paints and takes
// clicks without a preview.
TEST(SizeDialogs, RegisteredAndTheResizeDialogHasNoPanes) {
    auto photo = SeededPhoto(120, 90, 8);
    for (int id : {193, 196}) {
        std::unique_ptr<ParameterDialog> dlg = CreateParameterDialog(id, photo.get());
        ASSERT_NE(dlg, nullptr) << id;
        EXPECT_NE(dynamic_cast<CSizeEditsDlg*>(dlg.get()), nullptr) << id;
    }
    CResizeDlg dlg(photo.get());
    dlg.show();
    EXPECT_EQ(dlg.item(kPreviewControl), nullptr);
    EXPECT_EQ(dlg.item(kThumbnailControl), nullptr);
    dlg.grab();
    Mouse(dlg, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_TRUE(dlg.PreviewPicture().isNull());
    EXPECT_FALSE(OkEnabled(dlg));
}

// --- The colour pick ------------------------------------------------------------

// 0x00BBGGRR of the photo's pixel that the preview shows at pane point `p`.
uint32_t PhotoColourAt(const CCleanReduceDlg& dlg, const ZOvUrize& photo, QPoint p) {
    const QWidget* pane = dlg.item(kPreviewControl);
    const CRect r = frame::Region(dlg.PreviewX, dlg.PreviewY, pane->width(), pane->height(), photo.width, photo.height);
    const size_t row = size_t(r.bottom - 1 - p.y());
    const uint8_t* px = photo.currentPixels + row * photo.Stride() + size_t(r.left + p.x()) * 3;
    return MakeColorRef(px[2], px[1], px[0]);
}

uint32_t SwatchColour(CCleanReduceDlg& dlg) {
    QWidget* swatch = dlg.item(CCleanReduceDlg::kSwatch);
    const QColor c = swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2);
    return MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

struct Picking {
    std::unique_ptr<ZOvUrize> photo;
    std::unique_ptr<CCleanReduceDlg> dlg;
    QRect pane, thumb;

    Picking(int w, int h, bool armed) : photo(SeededPhoto(w, h, 9)) {
        dlg = std::make_unique<CCleanReduceDlg>(photo.get());
        dlg->Width = w;
        dlg->Height = h;
        dlg->show();
        dlg->control<QCheckBox>(CCleanReduceDlg::kPickCheck)->setChecked(armed);
        pane = dlg->item(kPreviewControl)->geometry();
        thumb = dlg->item(kThumbnailControl)->geometry();
    }
    void Press(QPoint at) { Mouse(*dlg, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void Move(QPoint at) { Mouse(*dlg, QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QPoint at) { Mouse(*dlg, QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void ClickAt(QPoint at) {
        Press(at);
        Release(at);
    }
};

// With "指定色を無視する" checked a click in the preview picks the photo's pixel shown
// under it and the swatch shows it; unchecked, or a press that ends elsewhere, or a
// drag that starts in the thumbnail, picks nothing.
TEST(CleanReduceDialog, AClickInThePreviewPicksTheColourShown) {
    const struct {
        const char* name;
        bool armed;
        bool picks;
        QPoint press, release;  // in the pane; the release may lie outside it
    } cases[] = {
        {"armed click", true, true, {10, 20}, {10, 20}},
        {"armed, moved within the pane", true, true, {10, 20}, {30, 5}},
        {"not armed", false, false, {10, 20}, {10, 20}},
        {"released outside the pane", true, false, {10, 20}, {-5, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picking k(500, 400, c.armed);
        EXPECT_EQ(SwatchColour(*k.dlg), 0xFFFFFFu);
        k.Press(k.pane.topLeft() + c.press);
        k.Release(k.pane.topLeft() + c.release);
        const uint32_t shown = PhotoColourAt(*k.dlg, *k.photo, c.picks ? c.release : c.press);
        ASSERT_NE(shown, 0xFFFFFFu);
        EXPECT_EQ(k.dlg->IgnoreColor, c.picks ? shown : 0xFFFFFFu);
        EXPECT_EQ(SwatchColour(*k.dlg), k.dlg->IgnoreColor);
    }
}

// A drag in the thumbnail moves the region and picks nothing, even when released over
// the preview; a later click picks from the moved region, the pixel the pane shows.
TEST(CleanReduceDialog, ADragMovesTheRegionAndPicksNothing) {
    Picking k(500, 400, true);
    k.Press(k.thumb.topLeft() + QPoint(2, 2));
    k.Move(k.thumb.topLeft() + QPoint(20, 50));
    k.Release(k.pane.topLeft() + QPoint(10, 10));
    EXPECT_EQ(k.dlg->IgnoreColor, 0xFFFFFFu);
    EXPECT_FALSE(k.dlg->Dragging());

    k.Press(k.thumb.topLeft() + QPoint(2, 2));
    k.Release(k.thumb.topLeft() + QPoint(20, 50));
    const int x = k.dlg->PreviewX, y = k.dlg->PreviewY;
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_EQ(k.dlg->IgnoreColor, 0xFFFFFFu);

    const QPoint at(7, 3);
    k.ClickAt(k.pane.topLeft() + at);
    EXPECT_EQ(k.dlg->PreviewX, x);
    EXPECT_EQ(k.dlg->PreviewY, y);
    EXPECT_EQ(k.dlg->IgnoreColor, PhotoColourAt(*k.dlg, *k.photo, at));
    const QImage& shown = k.dlg->PreviewPicture();
    const QColor c = shown.pixelColor(at);
    EXPECT_EQ(k.dlg->IgnoreColor, MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())));
}

// A photo smaller than the pane: only the part the region fills picks; the rest of
// the pane does not.
TEST(CleanReduceDialog, OnlyTheVisiblePartOfThePreviewPicks) {
    Picking k(40, 30, true);
    ASSERT_GT(k.pane.width(), 41);
    ASSERT_GT(k.pane.height(), 31);
    k.ClickAt(k.pane.topLeft() + QPoint(40, 10));  // right of the picture
    EXPECT_EQ(k.dlg->IgnoreColor, 0xFFFFFFu);
    k.ClickAt(k.pane.topLeft() + QPoint(10, 30));  // below it
    EXPECT_EQ(k.dlg->IgnoreColor, 0xFFFFFFu);
    k.ClickAt(k.pane.topLeft() + QPoint(39, 29));  // its last pixel: buffer row 0
    const uint8_t* px = k.photo->currentPixels + 39 * 3;
    EXPECT_EQ(k.dlg->IgnoreColor, MakeColorRef(px[2], px[1], px[0]));
}

}  // namespace
