/*
 * Drives the unsharp-mask dialog's six modes (4..9), each giving the two sliders its own range,
 * start and echo. OnInitDialog keeps Label1 and Label2 in step with the echo edits, and Factor in
 * step with slider 1067. DoDataExchange writes Value1, Value2 and Factor on OK. CapturePreview
 * snapshots the slider positions, the mode and the factor. It returns a rule that filters the
 * region from a copy by focus correction, repeated flowing blur, detail sharpening, a median blend
 * or noise removal.
 */
#include "effects/filters/UnsharpMaskDlg.h"

#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/SoftenKernels.h"

namespace {

constexpr int kSlider1 = 1066;
constexpr int kSlider2 = 1067;
constexpr int kEdit1 = 1055;
constexpr int kEdit2 = 1056;
constexpr int kLabel1 = 1185;
constexpr int kLabel2 = 1184;
constexpr int kFlowMode = 5;

const SliderEcho kPercent(EchoStyle::PercentOf255, "%");

// A tenth of the slider position in float, e.g. 40 gives 4.0 and 5 gives 0.5.
float FactorOf(int position) { return static_cast<float>(0.1 * position); }

// The engine stores the flowing blur's line bottom-up for the image buffers; the
// region copy runs top-down, so its rows are turned over to draw the same line.
filters::Kernel TopDown(filters::Kernel k) {
    // The side is derived from the kernel view's radius, e.g. radius 2 gives n = 5; rows i and n -
    // 1 - i swap for i < n / 2, and the middle row stays.
    const int n = 2 * k.View().Radius() + 1;
    for (int i = 0; i < n / 2; ++i)
        std::swap_ranges(k.cells.begin() + i * n, k.cells.begin() + (i + 1) * n, k.cells.begin() + (n - 1 - i) * n);
    return k;
}

}  // namespace

const DialogTable& UnsharpMaskTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider1, kEdit1, kLabel1}, {kSlider2, kEdit2, kLabel2}},
            .modes = {
                {4, "ピント修正", {{kSlider1, 1, 5, 1, "強度"}, {kSlider2, 1, 40, 1, "効果", "0%"}}},
                {5, "流れるように",
                 {{kSlider1, 1, 9, 1, "角度",
                   SliderEcho::Named(1, {"0°", "25°", "45°", "75°", "90°", "115°", "135°", "165°", "180°"})},
                  {kSlider2, 1, 5, 1, "強度"}}},
                {6, "精細",
                 {{kSlider1, 5, 29, 5, "強度", SliderEcho::Shifted(-4)}, {kSlider2, 1, 10, 5, "効果", "0%"}}},
                {7, "美肌", {{kSlider1, 1, 3, 1, "強度"}, {kSlider2, 1, 255, 128, "効果", kPercent}}},
                {8, "イラスト",
                 {{kSlider1, 4, 13, 6, "強度", SliderEcho::Shifted(-3)}, {kSlider2, 1, 255, 128, "効果", kPercent}}},
                {9, "ノイズ除去", {{kSlider1, 1, 3, 1, "強度"}, {kSlider2, 1, 255, 255, "効果", kPercent}}},
            },
        },
    };
    return table;
}

const DialogTemplate& UnsharpMaskTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        138, "アンシャープマスク", 317, 248,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 94, 109, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 114, 7, 196, 172, BlackFrame),
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 7, 122, 94, 8, Hidden),
            DialogControl(ControlKind::Slider, 1196, "", 7, 136, 94, 14, Hidden),
            DialogControl(ControlKind::Slider, 1198, "", 7, 156, 94, 14, Hidden),
            DialogControl(ControlKind::Text, kLabel1, "強度", 7, 201, 22, 10),
            DialogControl(ControlKind::Slider, kSlider1, "", 30, 201, 90, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kEdit1, "", 123, 201, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kLabel2, "効果", 7, 227, 22, 10),
            DialogControl(ControlKind::Slider, kSlider2, "", 30, 227, 90, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kEdit2, "", 123, 227, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 200, 227, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 260, 227, 50, 14),
        });
    return t;
}

CUnsharpMaskDlg::CUnsharpMaskDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(UnsharpMaskTemplate(), UnsharpMaskTable(), image, parent) {}

bool CUnsharpMaskDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    auto* slider1 = control<QSlider>(kSlider1);
    auto* slider2 = control<QSlider>(kSlider2);
    auto* edit1 = control<QLineEdit>(kEdit1);
    auto* edit2 = control<QLineEdit>(kEdit2);

    // The labels keep what the echoes show (the echoes are connected first); the
    // flowing blur's opener does not read Label1, so that mode leaves it empty.
    if (Mode != kFlowMode) {
        Label1 = edit1->text();
        connect(slider1, &QSlider::valueChanged, this, [this, edit1] { Label1 = edit1->text(); });
    }
    Label2 = edit2->text();
    connect(slider2, &QSlider::valueChanged, this, [this, edit2] { Label2 = edit2->text(); });

    // Only modes 4 and 6 read Factor in the preview, so only they take it from slider 1067 at
    // opening.
    if (Mode == 4 || Mode == 6) Factor = FactorOf(slider2->value());
    // Factor follows slider 1067 whenever the frame counts a change as a release (the
    // thumb let go, a groove click, the keyboard), before the repaint it asks for runs.
    connect(slider2, &QSlider::sliderReleased, this, [this, slider2] { Factor = FactorOf(slider2->value()); });
    // While the thumb is held, value changes are ignored, so a preview captured mid-drag keeps the
    // factor from before the drag until the release handler updates it.
    connect(slider2, &QSlider::valueChanged, this, [this, slider2](int v) {
        if (!slider2->isSliderDown()) Factor = FactorOf(v);
    });
    // Asks for the first preview once the labels and Factor match the starting slider values.
    RequestRepaint();
    return true;
}

void CUnsharpMaskDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSlider1, Value1);
    dx.Slider(kSlider2, Value2);
    // Factor follows Value2 only on a save that succeeded; a failed exchange leaves the last one.
    if (dx.Saving() && !dx.Failed()) Factor = FactorOf(Value2);
}

PreviewRule CUnsharpMaskDlg::CapturePreview() {
    // Everything the rule needs is captured by value, so moving a slider later does not change a
    // preview already running.
    const int v1 = SliderPos(kSlider1);
    const int v2 = SliderPos(kSlider2);
    const int mode = Mode;
    const auto factor = Factor;
    return {[v1, v2, mode, factor](ImageView region, RowProgress progress) {
                // Every mode except the flowing blur reads this unchanged copy while writing the
                // region.
                const std::vector<uint8_t> copy = previews::Copy(region);
                const ConstImageView source = previews::ViewOf(copy, region);
                switch (mode) {
                case 4: {
                    const filters::Kernel k = filters::FocusKernel(v1);
                    filters::CorrectFocus(source, region, k.View(), factor, filters::Edges::Skip, progress);
                    previews::WhiteMargin(region, k.View().Radius());
                    break;
                }
                case kFlowMode: {
                    const filters::Kernel k = TopDown(filters::FlowKernel(v1));
                    // The blur runs v2 + 1 times in place, each pass reading the previous one's
                    // output; slider 2 at 5 gives six passes, matching the rule's second value.
                    for (int pass = 0; pass < v2 + 1; ++pass)
                        {
                            if (!progress(0)) return;  // a newer preview took over
                            filters::ConvolveInPlace(region, k.View(), filters::Edges::Skip, progress);
                        }
                    // Skipped when a pass is abandoned, because the early return leaves the
                    // lambda.
                    previews::WhiteMargin(region, k.View().Radius());
                    break;
                }
                case 6:
                    // Slider 1's position is the Gaussian's sigma directly, and gain is 1 +
                    // factor, e.g. slider 2 at 5 gives amount 0.5 and gain 1.5; no margin is
                    // whitened because Detail writes every pixel.
                    soften::Detail(source, region, v1, 1.0 + double(factor), factor);
                    break;
                case 7:
                case 8:
                    // Modes 7 and 8 share the blend, with slider 1 as the window radius and slider
                    // 2 as the threshold.
                    soften::MedianBlend(source, region, v1, v2);
                    break;
                case 9:
                    // The limit falls as the slider rises: 255 gives limit 1, which replaces
                    // nearly every pixel that differs from its median, and 1 gives 255.
                    soften::RemoveNoise(source, region, v1, 256 - v2);
                    break;
                // Any other mode leaves the region as it was.
                default:
                    break;
                }
            },
            mode == kFlowMode ? v2 + 1 : 1};
}
