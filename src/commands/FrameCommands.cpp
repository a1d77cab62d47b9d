// The blinds, the button and the picture frame. The blinds pass their brightnesses in
// tenths; each command fixes its own mode, so the dialog's mode only dresses it. The
// picture frame takes its width and colour from the light-source dialog's frame mode.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kBlindDlg = 179;
constexpr int kButtonDlg = 180;
constexpr int kLightSourceDlg = 174;
constexpr int kFrameMode = 2;

double Tenths(int position) { return static_cast<double>(position) * 0.1; }

}  // namespace

std::vector<EditorCommand> FrameCommands() {
    const auto row = [](int id, const char* menu, const char* caption, int dialog, int mode, const char* effect,
                        EffectCall call) {
        EditorCommand c = FilterDialogRow(id, menu, caption, dialog, mode, effect, std::move(call));
        c.form = CommandForm::Guarded;
        return c;
    };
    using Blind = void (ZOvUrize::*)(int, double);
    using Blind2 = void (ZOvUrize::*)(int, double, double);
    const auto blind = [&](int id, const char* menu, const char* caption, int mode, const char* effect, Blind m) {
        return row(id, menu, caption, kBlindDlg, mode, effect,
                   [m](ZOvUrize& im, const BlindValues& v) { (im.*m)(v.width, Tenths(v.brightness)); });
    };
    const auto blind2 = [&](int id, const char* menu, const char* caption, int mode, const char* effect, Blind2 m) {
        return row(id, menu, caption, kBlindDlg, mode, effect,
                   [m](ZOvUrize& im, const BlindValues& v) {
                       (im.*m)(v.width, Tenths(v.brightness), Tenths(v.brightness2));
                   });
    };
    EditorCommand pictureFrame = row(32935, "その他|額縁", "額縁", kLightSourceDlg, kFrameMode, "AddPictureFrame",
                                     [](ZOvUrize& im, const LightSourceValues& v) {
                                         // The frame width is the dialog's size slider; the
                                         // colour its three bytes.
                                         im.AddPictureFrame(v.size, uint8_t(v.color & 0xFF),
                                                            uint8_t((v.color >> 8) & 0xFF),
                                                            uint8_t((v.color >> 16) & 0xFF));
                                     });
    pictureFrame.form = CommandForm::Open;
    // The grid's and the both-diagonals' captions close with a full-width parenthesis,
    // unlike their dialog's; the single diagonals' with an ASCII one, like theirs.
    return {
        blind(32930, "ブラインド|縦方向", "ブラインド（縦方向）", 1, "AddBlindsVertical", &ZOvUrize::AddBlindsVertical),
        blind(32931, "ブラインド|横方向", "ブラインド（横方向）", 0, "AddBlindsHorizontal",
              &ZOvUrize::AddBlindsHorizontal),
        blind(32932, "ブラインド|左斜め", "ブラインド（左斜め)", 2, "AddBlindsLeftDiagonal",
              &ZOvUrize::AddBlindsLeftDiagonal),
        blind(32933, "ブラインド|右斜め", "ブラインド（右斜め)", 3, "AddBlindsRightDiagonal",
              &ZOvUrize::AddBlindsRightDiagonal),
        row(32934, "変形|ボタン", "ボタン", kButtonDlg, 0, "AddButtonBevel",
            [](ZOvUrize& im, const ButtonValues& v) { im.AddButtonBevel(v.height, v.leftRight, v.topBottom); }),
        pictureFrame,
        blind2(32937, "ブラインド|縦横", "ブラインド（縦横）", 4, "AddBlindsGrid", &ZOvUrize::AddBlindsGrid),
        blind2(32938, "ブラインド|両斜め", "ブラインド（両斜め）", 5, "AddBlindsBothDiagonals",
               &ZOvUrize::AddBlindsBothDiagonals),
    };
}
