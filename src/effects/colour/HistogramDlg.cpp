/*
 * The histogram-correction dialog: a radio group picks RGB, R, G or B, two sliders set the lowest
 * and highest level, and a plot shows the image's level counts with the two slider positions
 * marked. OnInitDialog fills the three 256-bin histograms from the image once, then hooks the
 * plot's painting, which draws into the cached plot_ image and reuses it during a drag.
 * CapturePreview reads the checked channel and both sliders at capture time and hands them to
 * PreviewLevelStretch for each preview region.
 */
#include "effects/colour/HistogramDlg.h"

#include <QPainter>
#include <QRadioButton>

#include "effects/PixelMath.h"
#include "effects/colour/Previews.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kMinSlider = 1066;
constexpr int kMaxSlider = 1067;
constexpr int kMinEdit = 1055;
constexpr int kMaxEdit = 1056;
constexpr int kPlot = 1188;
constexpr int kRadioRgb = 1059;

}  // namespace

// One mode: the minimum slider runs 0..255 starting at 0, the maximum 0..255 starting at 255, each
// paired with its read-only edit and label; the RGB radio starts checked.
const DialogTable& HistogramTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kMinSlider, kMinEdit, 1185}, {kMaxSlider, kMaxEdit, 1184}},
            .modes = {{0, nullptr, {{kMinSlider, 0, 255, 0}, {kMaxSlider, 0, 255, 255}}, {}, {kRadioRgb}}},
            .single = true,
        },
        .optionButtons = {kRadioRgb, 1060, 1061, 1062},
    };
    return table;
}

const DialogTemplate& HistogramTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        141, "ヒストグラム補正", 331, 256,
        {
            DialogControl(ControlKind::GroupBox, kStaticId, "", 7, 2, 200, 24),
            DialogControl(ControlKind::RadioButton, kRadioRgb, "RGB", 15, 11, 40, 11, GroupStart),
            DialogControl(ControlKind::RadioButton, 1060, "R", 65, 11, 30, 11),
            DialogControl(ControlKind::RadioButton, 1061, "G", 105, 11, 30, 11),
            DialogControl(ControlKind::RadioButton, 1062, "B", 145, 11, 30, 11),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 218, 8, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 274, 8, 50, 14),
            DialogControl(ControlKind::Text, 1185, "最小値", 7, 36, 32, 9),
            DialogControl(ControlKind::Slider, kMinSlider, "", 40, 32, 250, 14, NoTicks),
            DialogControl(ControlKind::Edit, kMinEdit, "", 294, 33, 30, 13, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Picture, kPlot, "", 40, 48, 250, 72, BlackFrame),
            DialogControl(ControlKind::Slider, kMaxSlider, "", 40, 122, 250, 14, NoTicks | PointsUp),
            DialogControl(ControlKind::Text, 1184, "最大値", 7, 126, 32, 9),
            DialogControl(ControlKind::Edit, kMaxEdit, "", 294, 123, 30, 13, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 143, 150, 106, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 174, 143, 150, 106, BlackFrame),
        });
    return t;
}

CHistogramDlg::CHistogramDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(HistogramTemplate(), HistogramTable(), image, parent) {}

void CHistogramDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kMinSlider, Min);
    dx.Slider(kMaxSlider, Max);
    dx.Radio(kRadioRgb, Channel);
}

// The bins are zeroed first, so with no image the plot draws from empty counts.
bool CHistogramDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    HistogramRed.assign(256, 0);
    HistogramGreen.assign(256, 0);
    HistogramBlue.assign(256, 0);
    if (ZOvUrize* im = Image()) im->GetHistogram(HistogramRed.data(), HistogramGreen.data(), HistogramBlue.data());
    if (auto* plot = control<PictureControl>(kPlot))
        plot->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            // While a drag is under way the plot stays as it was.
            if (!Dragging() || plot_.size() != c.size()) {
                // A size change forces a rebuild even mid-drag, since the old image would no
                // longer fit the control.
                plot_ = QImage(c.size(), QImage::Format_RGB32);
                plot_.fill(palette().color(QPalette::Window));
                QPainter pp(&plot_);
                DrawPlot(pp, c.size());
            }
            p.drawImage(0, 0, plot_);
        });
    return true;
}

// Returns the first index in order whose radio is checked, skipping indices past the group's end;
// -1 when none is checked.
int CHistogramDlg::CheckedChannel(std::initializer_list<int> order) const {
    const std::vector<QRadioButton*> radios = RadioGroup(kRadioRgb);
    for (int index : order)
        if (index < static_cast<int>(radios.size()) && radios[index]->isChecked()) return index;
    return -1;
}

void CHistogramDlg::DrawPlot(QPainter& p, const QSize& size) {
    const int w = size.width();
    const int h = size.height();
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.fillRect(1, 1, w - 2, h - 2, Qt::white);
    // Channel 0 (RGB) and -1 (nothing checked) both fall to the default case, the sum of the three
    // channels.
    const int channel = CheckedChannel({1, 2, 3, 0});
    const auto count = [&](int i) {
        switch (channel) {
        case 1: return HistogramRed[i];
        case 2: return HistogramGreen[i];
        case 3: return HistogramBlue[i];
        default: return HistogramRed[i] + HistogramGreen[i] + HistogramBlue[i];
        }
    };
    // The scale leaves out the end bins, which may rise above the plot.
    int highest = 0;
    // The scale is always the three-channel sum, even when one channel is shown, so a single
    // channel's bars stand lower than in RGB.
    for (int i = 1; i <= 254; ++i)
        highest = std::max(highest, HistogramRed[i] + HistogramGreen[i] + HistogramBlue[i]);
    const float top = static_cast<float>(highest);
    // Centres the 256 columns: a plot 300 pixels wide gives offset 22.
    const int offset = (w - 255) / 2;
    if (top > 0.0f) {
        p.setPen(Qt::black);
        for (int i = 0; i < 256; ++i) {
            // Count 0 gives y = h - 2, so end stays at the baseline and no bar is drawn; a count
            // equal to top gives y = 0, a bar from h - 2 up to row 1; an end bin above top gives a
            // negative y that is clamped to 0.
            const float y = static_cast<float>(h - 2) - static_cast<float>(count(i)) / top * static_cast<float>(h - 2);
            const int end = std::max(0, pixel::TruncToInt(y));
            // From the baseline up to, not including, the end point.
            if (end < h - 2) p.drawLine(offset + i, h - 2, offset + i, end + 1);
        }
    }
    // Like the bars, the lines leave out their end point: they stop below the frame's
    // top row.
    p.setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine));
    for (int level : {SliderPos(kMinSlider), SliderPos(kMaxSlider)})
        p.drawLine(offset + level, h - 2, offset + level, 1);
}

// Values are copied into the rule now, so the preview never reads the dialog while it runs.
PreviewRule CHistogramDlg::CapturePreview() {
    const int channel = CheckedChannel({0, 1, 2, 3});
    const int low = SliderPos(kMinSlider), high = SliderPos(kMaxSlider);
    return {[channel, low, high](ImageView region, RowProgress) {
        colour::PreviewLevelStretch(region, channel, low, high);
    }};
}
