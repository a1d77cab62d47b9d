/*
 * Builds the blur dialog: six modes in a table, with a template and a preview. Modes 1 to 3 take a
 * strength of 1 to 5; modes 4 to 6 take 3 to 30, starting from a profile value. OnInitDialog moves
 * the slider to that stored value for the rows that carry the key. The exchange ties the slider to
 * Strength. CapturePreview copies the strength and mode, and its rule runs the matching filter
 * from a copy of the region into the region.
 */
#include "effects/filters/BlurDlg.h"

#include <QSlider>
#include <cstring>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/filters/LinearFilters.h"

namespace {

constexpr int kSlider = 1066;
constexpr int kEdit = 1055;
// This slider is placed in the template hidden; nothing in this file reads it.
constexpr int kHiddenSlider = 1196;

// The Gaussian modes start where the region blur tools last left the strength.
const ProfileKey kGaussKey{"bokashi", "gauss_ar", 5, kSlider};

}  // namespace

const DialogTable& BlurTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider, kEdit, 0}},
            .modes = {
                {1, "ぼかし", {{kSlider, 1, 5, 1}}},
                {2, "シャープ", {{kSlider, 1, 5, 1}}},
                {3, "ぼかし強", {{kSlider, 1, 5, 1}}},
                {4, "ぼかし", {{kSlider, 3, 30, 5}}, {}, {}, {}, {kGaussKey}},
                {5, "水平ぼかし", {{kSlider, 3, 30, 5}}, {}, {}, {}, {kGaussKey}},
                {6, "垂直ぼかし", {{kSlider, 3, 30, 5}}, {}, {}, {}, {kGaussKey}},
            },
        },
    };
    return table;
}

const DialogTemplate& BlurTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        137, "ぼかし", 309, 236,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 192, 178, BlackFrame),
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 7, 124, 95, 8, Hidden),
            DialogControl(ControlKind::Slider, kHiddenSlider, "", 7, 192, 95, 14, Hidden),
            DialogControl(ControlKind::Text, kStaticId, "強度", 7, 217, 18, 8),
            DialogControl(ControlKind::Slider, kSlider, "", 26, 214, 130, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kEdit, "", 160, 214, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 198, 214, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 252, 214, 50, 14),
        });
    return t;
}

CBlurDlg::CBlurDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(BlurTemplate(), BlurTable(), image, parent) {}

bool CBlurDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // A stored value outside the slider's range reads as the nearer end.
    if (const ModeRow* row = AppliedMode(); row && !row->profileKeys.empty())
        control<QSlider>(kSlider)->setValue(row->ProfileValue(0));
    RequestRepaint();
    return true;
}

void CBlurDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kSlider, Strength); }

PreviewRule CBlurDlg::CapturePreview() {
    const int s = SliderPos(kSlider);
    const int mode = Mode;
    return {[s, mode](ImageView region, RowProgress progress) {
                // The filters read this copy while they write the region, so no output pixel feeds
                // into a later one.
                const std::vector<uint8_t> copy = previews::Copy(region);
                const ConstImageView source = previews::ViewOf(copy, region);
                switch (mode) {
                case 1:
                case 2: {
                    const filters::Kernel k = mode == 1 ? filters::ConeKernel(s) : filters::SharpenKernel(s);
                    filters::Convolve(source, region, k.View(), false, filters::Edges::Skip, progress);
                    // Convolve skips the edges, and WhiteMargin covers a band as wide as the
                    // kernel's radius.
                    previews::WhiteMargin(region, k.View().Radius());
                    break;
                }
                case 3: {
                    const filters::Kernel k = filters::ConeKernel(5);
                    // The pass count is s + 1; for example, s = 3 runs four passes.
                    for (int pass = 0; pass < s + 1; ++pass)
                        {
                            if (!progress(0)) return;  // a newer preview took over
                            // Each pass filters the region in place, taking the previous pass as
                            // its input.
                            filters::ConvolveInPlace(region, k.View(), filters::Edges::Skip, progress);
                        }
                    previews::WhiteMargin(region, k.View().Radius());
                    break;
                }
                case 4:
                    filters::BlurGaussian(source, region, s);
                    break;
                case 5:
                    filters::GaussianRows(source, region, s);
                    break;
                case 6:
                    filters::GaussianColumns(source, region, s);
                    break;
                // Any other mode leaves the region as it was.
                default:
                    break;
                }
            },
            mode == 3 ? s + 1 : 1};
}
