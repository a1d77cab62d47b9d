/*
 * Builds the crystal mosaic's parameter dialog. A static control template and a slider table feed
 * ParameterDialog. DoDataExchange moves the three sliders and the type radio into the public
 * fields on OK. CapturePreview turns the live slider and radio state into a rule that runs the
 * crystal kernel on a copy of each preview region.
 */
#include "effects/mosaic/CrystalDlg.h"


#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/CrystalKernels.h"

namespace {

constexpr int kRadius = 1066;
constexpr int kLight = 1067;
constexpr int kShade = 1068;
// Four radios share the type group, but the first and last are created hidden and disabled, so
// only 上向き and 下向き can be chosen.
constexpr int kFirstHidden = 1059;
constexpr int kUp = 1060;
constexpr int kDown = 1061;
constexpr int kLastHidden = 1062;

}  // namespace

const DialogTable& CrystalTable() {
    // There is one single mode. Radius runs 3..100 from 10, and light and shade run 0..255 from
    // 100. Each slider is echoed in its read-only edit 1055..1057.
    static const DialogTable table{
        .modes = {
            .sliders = {{kRadius, 1055, 0}, {kLight, 1056, 0}, {kShade, 1057, 0}},
            .modes = {{0, "結晶", {{kRadius, 3, 100, 10}, {kLight, 0, 255, 100}, {kShade, 0, 255, 100}}, {}, {kUp}}},
            .single = true,
        },
        .optionButtons = {kFirstHidden, kUp, kDown, kLastHidden},
    };
    return table;
}

const DialogTemplate& CrystalTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        152, "結晶", 339, 245,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 222, 170, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "半径", 7, 189, 18, 8),
            DialogControl(ControlKind::Slider, kRadius, "", 27, 186, 150, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 181, 186, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "光源", 7, 207, 18, 8),
            DialogControl(ControlKind::Slider, kLight, "", 27, 204, 150, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 181, 204, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "陰影", 7, 225, 18, 8),
            DialogControl(ControlKind::Slider, kShade, "", 27, 222, 150, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 181, 222, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "タイプ", 7, 122, 95, 56),
            DialogControl(ControlKind::RadioButton, kFirstHidden, "タイプ１", 14, 134, 60, 10,
                          GroupStart | Hidden | Disabled),
            DialogControl(ControlKind::RadioButton, kUp, "上向き", 14, 134, 60, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kDown, "下向き", 14, 148, 60, 10),
            DialogControl(ControlKind::RadioButton, kLastHidden, "タイプ４", 14, 162, 60, 10, Hidden | Disabled),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 228, 224, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 282, 224, 50, 14),
        });
    return t;
}

CCrystalDlg::CCrystalDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(CrystalTemplate(), CrystalTable(), image, parent) {}

void CCrystalDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadius, Radius);
    dx.Slider(kLight, Light);
    dx.Slider(kShade, Shade);
    dx.Radio(kUp, Type);
}

PreviewRule CCrystalDlg::CapturePreview() {
    // The copy's rows run down the picture, so each type's second layer walks them the
    // other way from its effect to cover the same halves.
    mosaic::CrystalLayer second;
    // The preview copy runs top-down, so 上向き takes Ascending here, while the image's 上向き uses
    // Descending. With neither radio checked, no rule is returned.
    if (IsChecked(kUp))
        second = mosaic::CrystalLayer::Ascending;
    else if (IsChecked(kDown))
        second = mosaic::CrystalLayer::Descending;
    else
        return {};
    const int radius = SliderPos(kRadius);
    // The shade slider holds tenths. Position 100 gives 10.0 of darkening per step of diamond
    // distance, so a pixel at |dx| + |dy| = 5 loses 50 from mean + light.
    const double light = SliderPos(kLight), shade = SliderPos(kShade) * 0.1;
    // Everything is captured by value, so the rule keeps the slider and radio state as it was at
    // capture.
    return {[=](ImageView region, RowProgress progress) {
        // Crystals reads the square means from src while it paints dst. The copy keeps those reads
        // on the unpainted pixels, even where later diamonds overlap earlier ones.
        const std::vector<uint8_t> copy = previews::Copy(region);
        mosaic::Crystals(previews::ViewOf(copy, region), region, radius, light, shade, second, progress);
    }};
}
