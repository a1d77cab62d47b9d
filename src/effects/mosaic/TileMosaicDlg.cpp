/*
 * Describes the tile-mosaic parameter dialog as data and drives it through ParameterDialog.
 * TileMosaicTemplate lays out the controls, and TileMosaicTable pairs each slider with its edit
 * and gives one row per mode. Mode 0 has fixed starts, while RegionLook builds modes 1 to 5 with
 * profile keys. OnInitDialog runs the base set-up and then either falls back to mode 0 or loads
 * the stored keys into the sliders. CapturePreview snapshots the slider positions and returns a
 * closure that redraws the region with the kernel for the mode.
 */
#include "effects/mosaic/TileMosaicDlg.h"

#include <QSlider>
#include <cstdint>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/TileKernels.h"

namespace {

// Slider ids. The table pairs each slider with its read-only edit and, for the two value sliders,
// with a label that modes can change.
constexpr int kWidth = 1066, kLength = 1067, kValue3 = 1068, kValue4 = 1069, kFraction = 1070;
constexpr int kWidthEdit = 1055, kLengthEdit = 1056, kValue3Edit = 1057, kValue4Edit = 1061, kFractionEdit = 1062;
// The value sliders' labels have ids of their own, so modes 1 and 2 can hide them and modes 3 to 5
// can retitle them.
constexpr int kValue3Label = 1262, kValue4Label = 1263;
constexpr int kFeedRows = 1059, kFeedColumns = 1060;

// The mode number of the chocolate bar row, which is also applied whenever the opener's mode has
// no row.
constexpr int kChocolateBar = 0;

// The fraction and feed are never offered, so every mode starts them alike.
const SliderRow kFractionRow{kFraction, 1, 10, 1, nullptr, SliderEcho("分の１")};

// The region tools' looks start from the sizes they last stored, the sliders in the
// order of the keys.
ModeRow RegionLook(int mode, const char* caption, std::vector<SliderRow> extra, std::vector<int> hidden,
                   std::vector<ProfileKey> extraKeys) {
    // In every region look, width and length run 2..100 from 10. The mode's extra sliders come
    // next, and the fraction comes last.
    std::vector<SliderRow> sliders = {{kWidth, 2, 100, 10}, {kLength, 2, 100, 10}};
    sliders.insert(sliders.end(), extra.begin(), extra.end());
    sliders.push_back(kFractionRow);
    // Each key's number matches its slider's start. OnInitDialog reads key i with ProfileValue(i)
    // and puts it into the slider that the key names.
    std::vector<ProfileKey> keys = {{"mosaic", "tile_width", 10, kWidth}, {"mosaic", "tile_length", 10, kLength}};
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    return {mode, caption, std::move(sliders), std::move(hidden), {kFeedRows}, {}, std::move(keys)};
}

const std::vector<int> kNoValue34 = {kValue3, kValue3Edit, kValue3Label, kValue4, kValue4Edit, kValue4Label};
// Mode 3 keeps the template's gap labels and lets each gap run 0..50 from 4.
const std::vector<SliderRow> kGaps = {{kValue3, 0, 50, 4, "横の隙間"}, {kValue4, 0, 50, 4, "縦の隙間"}};
const std::vector<ProfileKey> kGapKeys = {{"mosaic", "zurashi_width", 4, kValue3},
                                          {"mosaic", "zurashi_length", 4, kValue4}};
// Modes 4 and 5 retitle the value sliders: "高さ" runs 1..20 from 4 and "濃淡" runs 1..100 from 25.
const std::vector<SliderRow> kRelief = {{kValue3, 1, 20, 4, "高さ"}, {kValue4, 1, 100, 25, "濃淡"}};
const std::vector<ProfileKey> kReliefKeys = {{"mosaic", "tile_depth", 4, kValue3}, {"mosaic", "tile_noutan", 25, kValue4}};

}  // namespace

const DialogTable& TileMosaicTable() {
    // Mode 0 widens width and length to 3..300, starting at 50 and 40. Value 3 runs 0..20 from 10
    // and value 4 runs -255..255 from 50. Mode 0 has no profile keys, so nothing stored overrides
    // these starts.
    static const DialogTable table{
        .modes = {
            .sliders = {{kWidth, kWidthEdit, 0},
                        {kLength, kLengthEdit, 0},
                        {kValue3, kValue3Edit, kValue3Label},
                        {kValue4, kValue4Edit, kValue4Label},
                        {kFraction, kFractionEdit, 0}},
            .modes = {
                {kChocolateBar, nullptr,
                 {{kWidth, 3, 300, 50}, {kLength, 3, 300, 40}, {kValue3, 0, 20, 10}, {kValue4, -255, 255, 50},
                  kFractionRow},
                 {}, {kFeedRows}},
                RegionLook(1, "ノーマルモザイク", {}, kNoValue34, {}),
                RegionLook(2, "横ずらしモザイク", {}, kNoValue34, {}),
                RegionLook(3, "見えそうで見えないモザイク", kGaps, {}, kGapKeys),
                RegionLook(4, "板チョコモザイク", kRelief, {}, kReliefKeys),
                RegionLook(5, "レンガモザイク", kRelief, {}, kReliefKeys),
            },
        },
        .optionButtons = {kFeedRows, kFeedColumns},
    };
    return table;
}

const DialogTemplate& TileMosaicTemplate() {
    // Template 150 is 290 by 285 dialog units.
    static const DialogTemplate t = ParameterTemplate(
        150, "板チョコ", 290, 285,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 173, 160, BlackFrame),
            // The feed and the fraction stay hidden in every mode.
            DialogControl(ControlKind::GroupBox, kStaticId, "送り", 7, 124, 95, 36, Hidden),
            DialogControl(ControlKind::RadioButton, kFeedRows, "横送り", 14, 135, 50, 10, GroupStart | Hidden),
            DialogControl(ControlKind::RadioButton, kFeedColumns, "縦送り", 14, 147, 50, 10, Hidden),
            DialogControl(ControlKind::Slider, kFraction, "", 7, 164, 66, 14, TicksBoth | NoTicks | GroupStart | Hidden),
            DialogControl(ControlKind::Edit, kFractionEdit, "", 76, 164, 26, 14, ReadOnly | AlignRight | Border | Hidden),
            DialogControl(ControlKind::Text, kStaticId, "タイルの幅", 7, 183, 52, 8, GroupStart),
            DialogControl(ControlKind::Slider, kWidth, "", 60, 180, 180, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kWidthEdit, "", 244, 180, 39, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "タイルの長さ", 7, 203, 52, 8),
            DialogControl(ControlKind::Slider, kLength, "", 60, 200, 180, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kLengthEdit, "", 244, 200, 39, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kValue3Label, "横の隙間", 7, 223, 52, 8),
            DialogControl(ControlKind::Slider, kValue3, "", 60, 220, 180, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kValue3Edit, "", 244, 220, 39, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kValue4Label, "縦の隙間", 7, 243, 52, 8),
            DialogControl(ControlKind::Slider, kValue4, "", 60, 240, 180, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kValue4Edit, "", 244, 240, 39, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 177, 264, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 233, 264, 50, 14),
        });
    return t;
}

CTileMosaicDlg::CTileMosaicDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(TileMosaicTemplate(), TileMosaicTable(), image, parent) {}

bool CTileMosaicDlg::OnInitDialog() {
    // The base set-up runs before AppliedMode is asked, and the values set below overwrite what it
    // left in the sliders.
    ParameterDialog::OnInitDialog();
    const ModeRow* row = AppliedMode();
    if (!row) {
        // Every value outside the region tools' looks is the chocolate bar's set-up.
        ApplyMode(Table().modes, kChocolateBar);
    } else {
        // Each stored value is read within its slider's range.
        for (size_t i = 0; i < row->profileKeys.size(); ++i)
            control<QSlider>(row->profileKeys[i].slider)->setValue(row->ProfileValue(i));
    }
    // The repaint is requested only after the sliders hold their starting values.
    RequestRepaint();
    return true;
}

// Feed comes from the radio group that starts at kFeedRows, so 0 means rows and 1 means columns.
void CTileMosaicDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kWidth, TileWidth);
    dx.Slider(kLength, TileLength);
    dx.Slider(kValue3, Value3);
    dx.Slider(kValue4, Value4);
    dx.Slider(kFraction, Fraction);
    dx.Radio(kFeedRows, Feed);
}

PreviewRule CTileMosaicDlg::CapturePreview() {
    const int mode = Mode;
    if (mode < 1 || mode > 5) return {};  // the chocolate bar is not previewed
    // Positions are copied out now, so the closure reads no control when it runs.
    const int a = SliderPos(kWidth), b = SliderPos(kLength);
    const int v3 = SliderPos(kValue3), v4 = SliderPos(kValue4);
    const bool byRows = IsChecked(kFeedRows);
    return {[=](ImageView region, RowProgress) {
        // The kernels read a copy and write into the region, so pixels already written never feed
        // the tiles drawn after them.
        const std::vector<uint8_t> copy = previews::Copy(region);
        const ConstImageView source = previews::ViewOf(copy, region);
        switch (mode) {
        case 1:
            mosaic::PreviewNormalMosaic(source, region, a, b);
            break;
        case 2:
            // Mode 2 is the shifted mosaic with no gaps, and mode 3 passes both gap sliders to the
            // same kernel.
            mosaic::PreviewShiftedMosaic(source, region, a, b, 0, 0);
            break;
        case 3:
            mosaic::PreviewShiftedMosaic(source, region, a, b, v3, v4);
            break;
        default: {
            // Value 4 fills both int16 arguments, and modes 4 and 5 differ only in the style
            // number. For example, mode 5 with 4 and 25 calls the kernel with 4, 25, 25 and 2.
            const auto amount = static_cast<int16_t>(v4);
            mosaic::PreviewBevelTiles(source, region, a, b, v3, amount, amount, mode == 4 ? 1 : 2, byRows);
            break;
        }
        }
    }};
}
