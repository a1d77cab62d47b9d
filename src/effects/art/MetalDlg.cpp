/*
 * Builds dialog 176 with a single gloss slider and exchanges its position. Both table modes share
 * the same slider row and differ only in caption. OnInitDialog first runs the base setup; when no
 * mode row was applied, it gives the template's slider the gloss range and echo itself.
 * CapturePreview captures Mode and k = 80 - gloss, and returns a rule that calls the static
 * PreviewMetal on the region copy.
 */
#include "effects/art/MetalDlg.h"

#include <QSlider>
#include <vector>

#include "effects/art/MetalKernels.h"
#include "effects/filters/FilterPreviews.h"

namespace {

constexpr int kGlossSlider = 1066;
constexpr int kGlossEdit = 1055;
constexpr int kGrey = 1;
constexpr int kGlossLow = 10;
constexpr int kGlossHigh = 70;

// The edit reads the gloss from 0, not the slider's 10.
SliderRow GlossRow() { return {kGlossSlider, kGlossLow, kGlossHigh, kGlossLow, nullptr, SliderEcho::Shifted(-10)}; }

}  // namespace

const DialogTable& MetalTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kGlossSlider, kGlossEdit, 0}},
                .modes = {{0, "金属（カラー）", {GlossRow()}}, {kGrey, "金属（グレー）", {GlossRow()}}},
            },
    };
    return table;
}

const DialogTemplate& MetalTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        176, "金属化", 291, 188,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 137, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 154, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "光沢", 154, 136, 22, 8),
            DialogControl(ControlKind::Slider, kGlossSlider, "", 176, 133, 76, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kGlossEdit, "", 256, 133, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 180, 167, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 234, 167, 50, 14),
        });
    return t;
}

CMetalDlg::CMetalDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(MetalTemplate(), MetalTable(), image, parent) {}

bool CMetalDlg::OnInitDialog() {
    // Runs first so the controls exist and any mode row is already applied before the fallback
    // below tests for it.
    ParameterDialog::OnInitDialog();
    // The gloss range holds in every mode; only the caption follows the mode.
    if (!AppliedMode()) {
        // Without a mode row nothing has set the slider's range, so 10..70 and the shifted echo
        // are set here, opening at 10.
        if (auto* gloss = control<QSlider>(kGlossSlider)) {
            gloss->setRange(kGlossLow, kGlossHigh);
            gloss->setValue(kGlossLow);
        }
        EchoSlider(kGlossSlider, kGlossEdit, SliderEcho::Shifted(-10));
    }
    return true;
}

void CMetalDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kGlossSlider, Gloss); }

void CMetalDlg::PreviewMetal(int mode, ImageView region, int k, RowProgress progress) {
    if (region.IsEmpty()) return;
    // The unprocessed region is the kernel's source; the region itself is written.
    const std::vector<uint8_t> copy = previews::Copy(region);
    if (mode == kGrey)
        art::MetallizeGray(previews::ViewOf(copy, region), region, k, progress);
    else
        art::MetallizeColor(previews::ViewOf(copy, region), region, k, progress);
}

PreviewRule CMetalDlg::CapturePreview() {
    // Captured as it stands: any value but 1 renders colour.
    const int mode = Mode;
    const int k = 80 - SliderPos(kGlossSlider);
    // Grey counts two progress steps a row, colour one.
    return {[=](ImageView region, RowProgress progress) { PreviewMetal(mode, region, k, progress); },
            mode == kGrey ? 2 : 1};
}
