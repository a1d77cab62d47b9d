/*
 * Sets up the fineness dialog of the random triangle and quadrilateral mosaics. The fineness
 * slider takes its range from RangeMin and RangeMax, which the opener or PresetFromPicture fill in
 * before the dialog starts, along with the picture size. OnInitDialog applies that range and
 * centres the slider. CapturePreview scales the fineness to the preview pane's width to get column
 * and row counts, then runs RandomTriangles or RandomRects on a copy of the region.
 */
#include "effects/mosaic/RandomPolygonDlg.h"

#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/RandomPolygonKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kFinenessSlider = 1066;
constexpr int kFinenessEdit = 1055;

// Clamps a 64-bit count into int range: 3000000000 gives INT32_MAX.
int GridCount(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v)); }

}  // namespace

const DialogTable& RandomPolygonTable() {
    // The slider's range comes from the opener, so the rows set only the captions.
    static const DialogTable table{
        .modes = {.sliders = {{kFinenessSlider, kFinenessEdit, 0}},
                  .modes = {{0, "ランダムな三角形"}, {1, "ランダムな四角形"}}},
    };
    return table;
}

const DialogTemplate& RandomPolygonTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        182, "ランダムな三角形", 263, 189,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 150, 150, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 164, 7, 92, 70, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "細かさ", 7, 169, 26, 8),
            DialogControl(ControlKind::Slider, kFinenessSlider, "", 33, 166, 96, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kFinenessEdit, "", 131, 166, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 206, 150, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 206, 168, 50, 14),
        });
    return t;
}

CRandomPolygonDlg::CRandomPolygonDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(RandomPolygonTemplate(), RandomPolygonTable(), image, parent) {}

void CRandomPolygonDlg::PresetFromPicture() {
    const ZOvUrize* picture = Image();
    if (!picture) return;
    // Integer division from the shorter side: 800 x 600 gives a range of 24..300.
    const int side = std::min(picture->width, picture->height);
    ImageWidth = picture->width;
    ImageHeight = picture->height;
    RangeMax = side / 2;
    RangeMin = side / 25;
}

int CRandomPolygonDlg::PreviewColumns(int fineness, int paneWidth, int imageWidth) {
    // The 64-bit product cannot overflow. Fineness 100, a 150-pixel pane and a 600-pixel picture
    // give 25 columns, and a zero picture width gives 0 with no division.
    return imageWidth != 0 ? GridCount(int64_t(fineness) * paneWidth / imageWidth) : 0;
}

int CRandomPolygonDlg::PreviewRows(int columns, int imageWidth, int imageHeight) {
    // Rows follow the picture's aspect: 25 columns on a 600 by 450 picture give 11250 / 600 = 18.
    return imageWidth != 0 ? GridCount(int64_t(columns) * imageHeight / imageWidth) : 0;
}

bool CRandomPolygonDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (auto* slider = control<QSlider>(kFinenessSlider)) {
        slider->setRange(RangeMin, RangeMax);
        // The middle of the range, truncated: 24..300 starts at 162.
        slider->setValue((RangeMin + RangeMax) / 2);
        // setValue says nothing when the position does not move.
        if (auto* edit = control<QLineEdit>(kFinenessEdit)) edit->setText(QString::number(slider->value()));
    }
    return true;
}

void CRandomPolygonDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kFinenessSlider, Fineness); }

PreviewRule CRandomPolygonDlg::CapturePreview() {
    const QWidget* pane = item(kPreviewControl);
    // With no pane the width is 0, so columns and rows come out 0 and the kernels take them as 1.
    const int columns = PreviewColumns(SliderPos(kFinenessSlider), pane ? pane->width() : 0, ImageWidth);
    const int rows = PreviewRows(columns, ImageWidth, ImageHeight);
    // Any mode but the quadrilaterals' keeps the template's triangles.
    const bool triangles = Mode != 1;
    return {[=](ImageView region, RowProgress) {
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The region's own grid, hanging from its top-left corner; no progress.
        const auto cells = triangles ? &mosaic::RandomTriangles : &mosaic::RandomRects;
        cells(previews::ViewOf(copy, region), region, columns, rows, {});
    }};
}
