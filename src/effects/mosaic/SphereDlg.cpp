/*
 * Builds the dialog template and the mode table of the disc, sphere and honeycomb pattern dialog,
 * and drives its live behaviour. The table gives each of seven modes its caption, slider ranges
 * and the controls it hides; the template lays out the preview, the thumbnail, five slider rows,
 * the background-colour group and OK/Cancel. OnInitDialog loads the stored background colour, ties
 * the radius range to the interval slider and paints the swatch, while the colour button writes
 * each choice straight to the profile. CapturePreview copies the current sliders and colour into a
 * closure that paints a region with the mode's mosaic kernel.
 */
#include "effects/mosaic/SphereDlg.h"

#include <QPainter>
#include <QSlider>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/PatternKernels.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

// Each slider is paired in the table with the read-only edit box beside it (1055, 1056, 1057,
// 1061, 1062) and with its text label; the template uses the same numbers.
constexpr int kIntervalSlider = 1066;
constexpr int kRadiusSlider = 1067;
constexpr int kBrightnessSlider = 1068;
constexpr int kShadeSlider = 1069;
constexpr int kLightSlider = 1070;
constexpr int kSwatch = 1048;
constexpr int kColorButton = 1059;
constexpr int kColorGroup = 1206;
constexpr int kIntervalLabel = 1185;
constexpr int kRadiusLabel = 1184;
constexpr int kBrightnessLabel = 1204;
constexpr int kShadeLabel = 1205;
constexpr int kLightLabel = 1207;

const char* const kSection = "color";
const char* const kKey = "CircleNew";

// The profile holds the background colour under "color"/"CircleNew", read with 0 as the default
// and turned into the packed form that SetColor takes.
uint32_t StoredColor() { return MakeColorRef(GetProfileColor(kSection, kKey, 0)); }

// The radius may reach 0.92 x the interval, truncated.
int MostRadius(int interval) { return static_cast<int>(0.92 * interval); }

// One name for each position 0..6 of the light slider, whose range in Row is 0..6.
const SliderEcho kLightNames = SliderEcho::Named(0, {"中央", "左上", "上", "右上", "右下", "下", "左下"});

// Each group is one setting's label, slider and edit box, hidden together; kColour is the colour
// button, its group box and the swatch.
const std::vector<int> kBrightness = {kBrightnessLabel, kBrightnessSlider, 1057};
const std::vector<int> kShade = {kShadeLabel, kShadeSlider, 1061};
const std::vector<int> kLight = {kLightLabel, kLightSlider, 1062};
const std::vector<int> kColour = {kColorButton, kColorGroup, kSwatch};
const std::vector<int> kInterval = {kIntervalLabel, kIntervalSlider, 1055};

// Concatenates the groups in the order given; an id listed twice stays twice.
std::vector<int> Joined(std::initializer_list<const std::vector<int>*> parts) {
    std::vector<int> all;
    for (const std::vector<int>* p : parts) all.insert(all.end(), p->begin(), p->end());
    return all;
}

// Every mode starts its sliders at the same values (interval 20, radius 16, brightness 50, shade
// 5, light 0); only the radius maximum and the hidden controls differ.
ModeRow Row(int mode, const char* caption, int mostRadius, std::vector<int> hidden) {
    return {mode,
            caption,
            {{kIntervalSlider, 5, 100, 20},
             {kRadiusSlider, 4, mostRadius, 16},
             {kBrightnessSlider, 1, 100, 50},
             {kShadeSlider, 1, 100, 5},
             {kLightSlider, 0, 6, 0, nullptr, kLightNames}},
            std::move(hidden),
            {},
            {},
            {{kSection, kKey, 0}}};
}

}  // namespace

const DialogTable& SphereTable() {
    // Modes 0 to 4 cap the radius at MostRadius(20) = 18, matching the interval's start of 20;
    // modes 5 and 6 let it reach 100 and hide the interval, colour and light. Modes 0 and 4 hide
    // brightness, shade and light, mode 3 hides colour and light, modes 1 and 2 hide nothing.
    // Built once, on the first call.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kIntervalSlider, 1055, kIntervalLabel},
                            {kRadiusSlider, 1056, kRadiusLabel},
                            {kBrightnessSlider, 1057, kBrightnessLabel},
                            {kShadeSlider, 1061, kShadeLabel},
                            {kLightSlider, 1062, kLightLabel}},
                .modes =
                    {
                        Row(0, "円板", MostRadius(20), Joined({&kBrightness, &kShade, &kLight})),
                        Row(1, "球", MostRadius(20), {}),
                        Row(2, "柄入りの球", MostRadius(20), {}),
                        Row(3, "丸く盛上げる", MostRadius(20), Joined({&kColour, &kLight})),
                        Row(4, "柄入りの円板", MostRadius(20), Joined({&kBrightness, &kShade, &kLight})),
                        Row(5, "蜂の巣", 100, Joined({&kInterval, &kColour, &kLight})),
                        Row(6, "柄入りの蜂の巣", 100, Joined({&kInterval, &kColour, &kLight})),
                    },
            },
    };
    return table;
}

const DialogTemplate& SphereTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        185, "ﾀﾞｲｱﾛｸﾞ", 315, 279,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 160, 170, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 174, 7, 134, 100, BlackFrame),
            DialogControl(ControlKind::Text, kIntervalLabel, "間隔", 174, 117, 40, 8),
            DialogControl(ControlKind::Slider, kIntervalSlider, "", 214, 114, 66, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 282, 114, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kRadiusLabel, "半径", 174, 135, 40, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 214, 132, 66, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 282, 132, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kBrightnessLabel, "明るさ", 174, 153, 40, 8),
            DialogControl(ControlKind::Slider, kBrightnessSlider, "", 214, 150, 66, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 282, 150, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kShadeLabel, "陰影", 174, 171, 40, 8),
            DialogControl(ControlKind::Slider, kShadeSlider, "", 214, 168, 66, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1061, "", 282, 168, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kLightLabel, "光源の位置", 174, 192, 40, 8),
            DialogControl(ControlKind::Slider, kLightSlider, "", 214, 186, 66, 20, TicksBoth),
            DialogControl(ControlKind::Edit, 1062, "", 282, 189, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kColorGroup, "背景色", 7, 184, 160, 46),
            DialogControl(ControlKind::Picture, kSwatch, "", 17, 197, 40, 26, BlackFrame),
            DialogControl(ControlKind::PushButton, kColorButton, "カラー設定", 70, 203, 50, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 204, 258, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 258, 50, 14),
        });
    return t;
}

// Both tables are function-local statics, so every dialog shares the same template and mode rows.
CSphereDlg::CSphereDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(SphereTemplate(), SphereTable(), image, parent) {}

// Binds each slider's position to the public field of the same setting; hidden sliders still
// exchange their start values.
void CSphereDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kIntervalSlider, Interval);
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kBrightnessSlider, Brightness);
    dx.Slider(kShadeSlider, Shade);
    dx.Slider(kLightSlider, LightPosition);
}

bool CSphereDlg::OnInitDialog() {
    // The base initialisation comes first so that the controls looked up below exist.
    ParameterDialog::OnInitDialog();
    // BackColor must be set before the swatch paints or the first preview is captured.
    SetColor(StoredColor());
    // The mode's row starts the radius at 4..18; the rule itself keeps it there.
    if (AppliedMode() && !Honeycomb()) OnIntervalReleased();
    // Without an interval slider the radius range stays as the mode's row set it.
    if (auto* interval = control<QSlider>(kIntervalSlider)) {
        // As the repaint does: a drag counts when let go, any other change at once.
        connect(interval, &QSlider::sliderReleased, this, [this] { OnIntervalReleased(); });
        // valueChanged also fires during a drag; those calls wait for sliderReleased, while
        // keyboard or page steps apply at once.
        connect(interval, &QSlider::valueChanged, this, [this, interval] {
            if (!interval->isSliderDown()) OnIntervalReleased();
        });
    }
    OnClicked(kColorButton, [this] { OnColorButton(); });
    // Painted in every mode, also while hidden.
    if (auto* swatch = control<PictureControl>(kSwatch))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            // The colour is read at paint time, so updating the swatch after SetColor is enough to
            // show a new choice.
            const RgbBytes rgb = SplitColorRef(BackColor);
            // The fill leaves a one-pixel border for the black frame; a swatch two pixels wide or
            // high or less is left unpainted.
            if (c.width() > 2 && c.height() > 2)
                p.fillRect(1, 1, c.width() - 2, c.height() - 2, QColor(rgb.r, rgb.g, rgb.b));
        });
    RequestRepaint();
    return true;
}

void CSphereDlg::OnIntervalReleased() {
    // The honeycombs hide the interval; their radius keeps 4..100.
    if (Honeycomb()) return;
    auto* interval = control<QSlider>(kIntervalSlider);
    auto* radius = control<QSlider>(kRadiusSlider);
    if (!interval || !radius) return;
    // Interval 10 gives 4..9 (0.92 x 10 = 9.2), so a radius of 16 drops to 9; the smallest
    // interval, 5, gives 4..4.
    radius->setRange(4, MostRadius(interval->value()));  // moves a larger radius down
    RequestRepaint();
}

void CSphereDlg::SetColor(uint32_t colorRef) {
    // Only the low 24 bits are kept; the packed value and the three split bytes are kept in step,
    // and the preview reads the split ones.
    BackColor = colorRef & 0xFFFFFF;
    const RgbBytes c = SplitColorRef(BackColor);
    BackColorR = c.r;
    BackColorG = c.g;
    BackColorB = c.b;
}

// Starts from the stored colour and stores a choice at once, so that cancelling this
// dialog afterwards keeps it.
void CSphereDlg::OnColorButton() {
    SetColor(StoredColor());
    const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(BackColor), nullptr);
    // On cancelling the chooser, BackColor stays at the stored colour reloaded just above.
    if (!chosen) return;
    SetColor(MakeColorRef(*chosen));
    WriteProfileColor(kSection, kKey, *chosen);
    // The swatch is repainted explicitly because its paint handler reads BackColor.
    if (auto* swatch = item(kSwatch)) swatch->update();
    RequestRepaint();
}

PreviewRule CSphereDlg::CapturePreview() {
    // Every value is read now and captured by copy, so a later slider move needs a new capture to
    // show in the preview.
    const int mode = Mode;
    const int interval = SliderPos(kIntervalSlider);
    const int radius = SliderPos(kRadiusSlider);
    const int brightness = SliderPos(kBrightnessSlider);
    const int shade = SliderPos(kShadeSlider);
    // The region copy runs top-down: the light goes to the mirrored edge so that it
    // sits on the labelled side on the screen.
    const int light = mosaic::MirroredLight(SliderPos(kLightSlider));
    const mosaic::Background back{BackColorR, BackColorG, BackColorB};
    // Interval 20 with radius 16 gives 0.8; an interval of 0 gives 0 instead of dividing by zero.
    const double ratio = interval > 0 ? double(radius) / double(interval) : 0.0;
    return {[=](ImageView region, RowProgress) {
        // Discs and spheres show the background wherever no circle paints.
        const auto fillBack = [&] {
            // Pixels are three bytes each, in blue, green, red order.
            for (int32_t y = 0; y < region.height; ++y) {
                uint8_t* p = region.Row(y);
                for (int32_t x = 0; x < region.width; ++x, p += 3) {
                    p[0] = back.blue;
                    p[1] = back.green;
                    p[2] = back.red;
                }
            }
        };
        switch (mode) {
        case 0: {
            // The source is copied before fillBack overwrites the region, because the discs take
            // their colours from the copy.
            const std::vector<uint8_t> copy = previews::Copy(region);
            fillBack();
            mosaic::TileDiscs(previews::ViewOf(copy, region), region, interval, ratio, back);
            break;
        }
        case 1:
        case 5: {
            const std::vector<uint8_t> copy = previews::Copy(region);
            fillBack();
            // Mode 5 spaces its spheres by the radius itself with a fixed ratio of 1.1 and light
            // 0, so the interval and light sliders, hidden in that mode, have no effect.
            if (mode == 1)
                mosaic::TileSpheres(previews::ViewOf(copy, region), region, interval, shade, brightness, ratio, back,
                                    light);
            else
                mosaic::TileSpheres(previews::ViewOf(copy, region), region, radius, shade, brightness, 1.1, back, 0);
            break;
        }
        case 2:
            // Modes 2, 3, 4 and 6 paint the region in place, with no copy and no background fill
            // first; mode 3 takes no background colour.
            mosaic::TilePatternedSpheres(region, interval, shade, brightness, ratio, back, light);
            break;
        case 3: mosaic::TileRaisedRounds(region, interval, shade, brightness, ratio); break;
        case 4: mosaic::TilePatternedDiscs(region, interval, ratio, back); break;
        // The patterned honeycomb shows what it runs, background corners included.
        case 6: mosaic::TilePatternedSpheres(region, radius, shade, brightness, 1.1, back, 0); break;
        // Any other mode leaves the region as it is.
        default: break;
        }
    }};
}
