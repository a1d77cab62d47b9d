/*
 * Builds the pile dialog: twelve modes in three groups of four directions (pile, random tile,
 * brightness pile), each with its own slider ranges and labels, plus glossy and matte buttons.
 * DoDataExchange moves three slider values and the gloss choice. CapturePreview works out the
 * direction from Mode % 4 and picks a kernel from kPiles (piles and tiles) or kBrightnessPiles. It
 * reverses the kernel's direction for gloss and again for vertical directions, then returns a rule
 * that runs that kernel on a copy of the region.
 */
#include "effects/texture/PileDlg.h"

#include <QRadioButton>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/texture/PileKernels.h"

namespace {

constexpr int kLengthSlider = 1066;
constexpr int kSecondSlider = 1067;
constexpr int kThirdSlider = 1068;
constexpr int kLengthEdit = 1055;
constexpr int kSecondEdit = 1056;
constexpr int kThirdEdit = 1057;
constexpr int kLengthLabel = 1185;
constexpr int kSecondLabel = 1184;
constexpr int kThirdLabel = 1204;
constexpr int kGlossy = 1059;  // "光沢あり"
constexpr int kMatte = 1060;   // "光沢なし"

// CapturePreview returns a rule that does nothing for any mode outside 0..kModes - 1.
constexpr int kModes = 12;

// A pile or brightness-pile mode: length and shade, the third row hidden.
ModeRow PileMode(int mode, const char* caption) {
    // Length 2..100 starting at 10, shade 0..255 starting at 100; the third row is listed to be
    // hidden, and glossy is the default button.
    return {mode,
            caption,
            {{kLengthSlider, 2, 100, 10}, {kSecondSlider, 0, 255, 100}, {kThirdSlider, 1, 255, 100}},
            {kThirdLabel, kThirdSlider, kThirdEdit},
            {kGlossy}};
}

// A random-tile mode: the run length along the direction, the band across it, shade.
ModeRow TileMode(int mode, const char* caption, bool vertical) {
    // The labels follow the direction: in a horizontal mode the length slider is the width and the
    // second slider the height, and the other way round in a vertical mode.
    return {mode,
            caption,
            {{kLengthSlider, 2, 100, 10, vertical ? "高さ" : "幅"},
             {kSecondSlider, 2, 100, 10, vertical ? "幅" : "高さ"},
             {kThirdSlider, 1, 255, 100, "明暗"}},
            {},
            {kGlossy}};
}

using PileKernel = void (*)(ConstImageView, ImageView, int, double, int, int, RowProgress);

// By direction: left to right, right to left, top to bottom, bottom to top.
constexpr PileKernel kPiles[] = {texture::PileLeftToRight, texture::PileRightToLeft, texture::PileTopToBottom,
                                 texture::PileBottomToTop};
// Same direction order as kPiles, so the flipped kernel index selects from either table.
constexpr PileKernel kBrightnessPiles[] = {texture::PileBrightnessLeftToRight, texture::PileBrightnessRightToLeft,
                                           texture::PileBrightnessTopToBottom, texture::PileBrightnessBottomToTop};

// Flipping bit 0 pairs 0 with 1 and 2 with 3, so a direction stays horizontal or vertical and only
// reverses.
int Opposite(int direction) { return direction ^ 1; }

}  // namespace

const DialogTable& PileTable() {
    // The order of the rows fixes the Mode arithmetic in CapturePreview: four directions per
    // group, with tiles at 4..7 and brightness piles from 8.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kLengthSlider, kLengthEdit, kLengthLabel},
                            {kSecondSlider, kSecondEdit, kSecondLabel},
                            {kThirdSlider, kThirdEdit, kThirdLabel}},
                .modes =
                    {
                        PileMode(0, "パイル（左から右へ）"),
                        PileMode(1, "パイル（右から左へ）"),
                        PileMode(2, "パイル（上から下へ）"),
                        PileMode(3, "パイル（下から上へ）"),
                        TileMode(4, "ランダムタイル（左から右へ）", false),
                        TileMode(5, "ランダムタイル（右から左へ）", false),
                        TileMode(6, "ランダムタイル（上から下へ）", true),
                        TileMode(7, "ランダムタイル（下から上へ）", true),
                        PileMode(8, "明るさパイル（左から右へ）"),
                        PileMode(9, "明るさパイル（右から左へ）"),
                        PileMode(10, "明るさパイル（上から下へ）"),
                        PileMode(11, "明るさパイル（下から上へ）"),
                    },
            },
        .optionButtons = {kGlossy, kMatte},
    };
    return table;
}

const DialogTemplate& PileTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        195, "ﾀﾞｲｱﾛｸﾞ", 315, 247,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 151, 165, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 172, 7, 136, 115, BlackFrame),
            DialogControl(ControlKind::Text, kLengthLabel, "長さ", 172, 133, 24, 8),
            DialogControl(ControlKind::Slider, kLengthSlider, "", 196, 130, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kLengthEdit, "", 280, 130, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kSecondLabel, "明暗", 172, 151, 24, 8),
            DialogControl(ControlKind::Slider, kSecondSlider, "", 196, 148, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSecondEdit, "", 280, 148, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kThirdLabel, "太さ", 172, 169, 24, 8),
            DialogControl(ControlKind::Slider, kThirdSlider, "", 196, 166, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kThirdEdit, "", 280, 166, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "光沢", 172, 186, 136, 30),
            DialogControl(ControlKind::RadioButton, kGlossy, "光沢あり", 180, 199, 56, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kMatte, "光沢なし", 244, 199, 56, 10),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 202, 226, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 226, 50, 14),
        });
    return t;
}

CPileDlg::CPileDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(PileTemplate(), PileTable(), image, parent) {}

void CPileDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kLengthSlider, Value1);
    dx.Slider(kSecondSlider, Value2);
    dx.Slider(kThirdSlider, Value3);
    dx.Radio(kGlossy, Gloss);
}

bool CPileDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // A mode without a row still opens glossy, as every mode does.
    if (!AppliedMode())
        if (auto* glossy = control<QRadioButton>(kGlossy)) glossy->setChecked(true);
    return true;
}

PreviewRule CPileDlg::CapturePreview() {
    // The region is left as the picture.
    if (Mode < 0 || Mode >= kModes) return {[](ImageView, RowProgress) {}};
    const int direction = Mode % 4;
    const bool tiles = Mode >= 4 && Mode < 8;
    const bool vertical = direction >= 2;
    const int lighten = IsChecked(kGlossy) ? 1 : 0;
    // The command runs its own direction darkening, or the opposite one lightening.
    int kernel = lighten ? Opposite(direction) : direction;
    // The region copy runs top row first, so the vertical ramps only land where the
    // effect puts them with the opposite vertical kernel.
    if (vertical) kernel = Opposite(kernel);
    // The tiles, modes 4..7, use the plain pile kernels with their own thickness.
    const PileKernel run = Mode >= 8 ? kBrightnessPiles[kernel] : kPiles[kernel];
    const int length = SliderPos(kLengthSlider);
    // The shade slider is tenths: 100 gives 10.0. Piles read it from the second slider and tiles
    // from the third.
    const double shade = SliderPos(tiles ? kThirdSlider : kSecondSlider) * 0.1;
    // Only the tiles have a band width; the piles pass 1.
    const int thickness = tiles ? SliderPos(kSecondSlider) : 1;
    // Everything is captured by value, so the rule reads no dialog state when it runs.
    return {[=](ImageView region, RowProgress progress) {
        // The kernel reads the snapshot while writing the region.
        const std::vector<uint8_t> copy = previews::Copy(region);
        run(previews::ViewOf(copy, region), region, length, shade, thickness, lighten, progress);
    }};
}
