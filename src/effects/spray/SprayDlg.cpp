/*
 * Builds the spray dialog's control template and per-mode table from kModes, and adds the
 * behaviour each mode needs. RowOf turns each SprayMode into a ModeRow: slider ranges, which
 * hidden controls to show, and profile keys. SprayTable and SprayTemplate are each built once and
 * then reused. CSprayDlg picks its row by Mode, refusing a mode not in kModes. It loads a colour
 * mode's colour from the profile, writes a newly picked colour back at once, and copies slider
 * positions and colour into the preview closure.
 */
#include "effects/spray/SprayDlg.h"

#include <QGroupBox>
#include <QPainter>
#include <QSlider>
#include <cstring>
#include <optional>

#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

// These IDs link the template's controls to the table's sliders and to the shown lists; a change
// must be made in both places.
constexpr int kSizeSlider = 1066;
constexpr int kSecondSlider = 1067;
constexpr int kSizeEdit = 1055;
constexpr int kSecondEdit = 1056;
constexpr int kSizeLabel = 1217;
constexpr int kSecondLabel = 1212;
constexpr int kColourGroup = 1226;
constexpr int kSwatch = 1224;
constexpr int kColourButton = 1225;

using spray::SprayPreview;

// What one mode shows: the size slider's range and start with its label, the second
// slider (shown only where it has a range), the colour controls and the preview.
struct SprayMode {
    // Find matches this value against Mode, so each row needs its own value; with duplicates Find
    // returns the first.
    int mode;
    const char* caption;
    int low, high, start;
    const char* label = nullptr;
    // Only when true does RowOf add the second slider and reveal its label, slider and edit box.
    bool second = false;
    int low2 = 0, high2 = 0, start2 = 0;
    const char* label2 = nullptr;
    // Profile key in section "color"; when set, RowOf reveals the colour group, swatch and button.
    const char* colourKey = nullptr;
    SprayPreview preview = SprayPreview::None;
};

// Find searches this array by its mode field, so the order does not matter to lookup; SprayTable
// adds rows in array order.
const SprayMode kModes[] = {
    {0, "スプレー", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::Spray},
    {1, "カットガラス（縦横）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::CutGlassGrid},
    {2, "ブロックガラス", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::BlockGlass},
    {3, "砂絵", 2, 300, 100, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::Sand},
    {4, "スプレー（水平）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::SprayHorizontal},
    {5, "スプレー（垂直）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::SprayVertical},
    {6, "スプレー（右上がり）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr,
     SprayPreview::SprayRisingDiagonal},
    {7, "スプレー（左上がり）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr,
     SprayPreview::SprayFallingDiagonal},
    {8, "スプレー（任意の角度）", 2, 300, 10, nullptr, true, -90, 90, 0, nullptr, nullptr, SprayPreview::SprayAtAngle},
    {9, "ライン（水平）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::StreakHorizontal},
    {10, "ライン（垂直）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::StreakVertical},
    {11, "油絵", 1, 5, 1, nullptr, true, 1, 50, 10, "粗さ", nullptr, SprayPreview::OilPainting},
    {12, "ランダム（横）", 2, 300, 10, "幅", true, 1, 50, 10, "高さ", nullptr, SprayPreview::StreakBandsHorizontal},
    {13, "ランダム（縦）", 2, 300, 10, "高さ", true, 1, 50, 10, "幅", nullptr, SprayPreview::StreakBandsVertical},
    {14, "カットガラス（水平）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr,
     SprayPreview::CutGlassHorizontal},
    {15, "カットガラス（垂直）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::CutGlassVertical},
    {16, "ノイズ（全面カラー）", 1, 255, 50, "効果", false, 0, 0, 0, nullptr, nullptr, SprayPreview::NoiseColor},
    {17, "ノイズ（全面グレー）", 1, 255, 50, "効果", false, 0, 0, 0, nullptr, nullptr, SprayPreview::NoiseGray},
    {18, "エッジ（濃淡で描く）", 1, 254, 1, "閾値", true, -255, 255, -50, "濃淡", nullptr, SprayPreview::EdgesShaded},
    {19, "エッジ（指定色で描く）", 1, 254, 1, "閾値", false, 0, 0, 0, nullptr, "edge_color",
     SprayPreview::EdgesInGivenColor},
    {20, "砂絵（単一色・白ベース）", 2, 300, 100, nullptr, false, 0, 0, 0, nullptr, "sand2_color",
     SprayPreview::SandOnWhite},
    {21, "砂絵（単一色・黒ベース）", 2, 300, 100, nullptr, false, 0, 0, 0, nullptr, "sand3_color",
     SprayPreview::SandOnBlack},
    {22, "パール", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::PearlSheen},
    {23, "もやをかける", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::Haze},
    {24, "くすませる", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::Dullness},
    {25, "ほんのり光る", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::SoftGlow},
    {26, "スプレー（輪郭）", 2, 300, 10, nullptr, true, 0, 50, 10, "感度", nullptr, SprayPreview::SprayOutline},
    // The threshold keeps the label 半径.
    {27, "エッジ（カラーで描く）", 1, 255, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::EdgesInColor},
    {28, "スプレー（白く）", 2, 300, 10, nullptr, false, 0, 0, 0, nullptr, nullptr, SprayPreview::SprayWhite},
};

// Only this mode's second slider echoes its value with a degree sign.
constexpr int kAngleMode = 8;
// Only this mode reads the stored size from "spray"/"delta", falling back to 10.
constexpr int kRegionSprayMode = 0;

ModeRow RowOf(const SprayMode& m) {
    ModeRow row{m.mode, m.caption, {{kSizeSlider, m.low, m.high, m.start, m.label}}};
    if (m.second) {
        row.sliders.push_back({kSecondSlider, m.low2, m.high2, m.start2, m.label2,
                               m.mode == kAngleMode ? SliderEcho("°") : SliderEcho()});
        // This assigns rather than appends, so it must run before the colour controls are appended
        // below.
        row.shown = {kSecondLabel, kSecondSlider, kSecondEdit};
    }
    if (m.colourKey) {
        row.shown.insert(row.shown.end(), {kColourGroup, kSwatch, kColourButton});
        row.profileKeys = {{"color", m.colourKey, 0xFFFFFF}};
    }
    // Assignment replaces any colour key; mode 0 has none, but a colourKey given to it would be
    // lost and ColourKey would return nullptr.
    if (m.mode == kRegionSprayMode) row.profileKeys = {{"spray", "delta", 10, kSizeSlider}};
    return row;
}

// A linear scan that returns nullptr for an unknown mode; exec and SprayPreviewOf depend on that.
const SprayMode* Find(int mode) {
    for (const SprayMode& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

}  // namespace

const DialogTable& SprayTable() {
    // A function-local static, built once on first call.
    static const DialogTable table = [] {
        DialogTable t;
        t.modes.sliders = {{kSizeSlider, kSizeEdit, kSizeLabel}, {kSecondSlider, kSecondEdit, kSecondLabel}};
        for (const SprayMode& m : kModes) t.modes.modes.push_back(RowOf(m));
        return t;
    }();
    return table;
}

// For example, 8 gives SprayAtAngle and 29 gives None.
spray::SprayPreview SprayPreviewOf(int mode) {
    const SprayMode* m = Find(mode);
    return m ? m->preview : SprayPreview::None;
}

const DialogTemplate& SprayTemplate() {
    // The second-row controls and the colour controls start Hidden; a row's shown list reveals
    // them.
    static const DialogTemplate t = ParameterTemplate(
        175, "スプレー", 315, 211,
        {
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 204, 190, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 190, 50, 14),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 150, 197, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 164, 7, 144, 108, BlackFrame),
            DialogControl(ControlKind::Text, kSizeLabel, "半径", 164, 125, 28, 8),
            DialogControl(ControlKind::Slider, kSizeSlider, "", 192, 122, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSizeEdit, "", 280, 122, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kSecondLabel, "角度", 164, 143, 28, 8, Hidden),
            DialogControl(ControlKind::Slider, kSecondSlider, "", 192, 140, 86, 14, TicksBoth | NoTicks | Hidden),
            DialogControl(ControlKind::Edit, kSecondEdit, "", 280, 140, 28, 14,
                          ReadOnly | AlignRight | Border | Hidden),
            DialogControl(ControlKind::GroupBox, kColourGroup, "Static", 164, 156, 144, 30, Hidden),
            DialogControl(ControlKind::Picture, kSwatch, "", 172, 167, 30, 14, BlackFrame | Hidden),
            DialogControl(ControlKind::PushButton, kColourButton, "カラー設定", 210, 167, 50, 14, Hidden),
        });
    return t;
}

CSprayDlg::CSprayDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(SprayTemplate(), SprayTable(), image, parent) {}

// Nothing half built: a mode without a row never shows.
int CSprayDlg::exec() { return Find(Mode) ? ParameterDialog::exec() : QDialog::Rejected; }

// Only the first profile key counts, and only when its section is "color"; mode 0's "spray" key
// returns nullptr here.
const ProfileKey* CSprayDlg::ColourKey() const {
    const ModeRow* row = AppliedMode();
    if (!row || row->profileKeys.empty() || std::strcmp(row->profileKeys.front().section, "color") != 0) return nullptr;
    return &row->profileKeys.front();
}

bool CSprayDlg::OnInitDialog() {
    // The base sets ranges and starts first, so the stored size below overrides mode 0's start.
    ParameterDialog::OnInitDialog();
    const ModeRow* row = AppliedMode();
    // ProfileValue(0) is the "spray"/"delta" value, which becomes the opening size.
    if (row && Mode == kRegionSprayMode)
        if (auto* size = control<QSlider>(kSizeSlider)) size->setValue(row->ProfileValue(0));
    if (const ProfileKey* key = ColourKey()) {
        // Color stays at its member default unless the mode has a colour key; the key's fallback
        // is 0xFFFFFF.
        Color = MakeColorRef(GetProfileColor(key->section, key->key, key->fallback));
        if (auto* group = control<QGroupBox>(kColourGroup)) group->setTitle(QString::fromUtf8("描画色"));
    }
    // This is connected in every mode; without a colour key a click only repaints.
    OnClicked(kColourButton, [this] { OnColorButton(); });
    if (auto* swatch = control<PictureControl>(kSwatch))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            const RgbBytes rgb = SplitColorRef(Color);
            // The fill stays inside the one-pixel frame; a control too small to have an interior
            // is left unpainted.
            if (c.width() > 2 && c.height() > 2)
                p.fillRect(1, 1, c.width() - 2, c.height() - 2, QColor(rgb.r, rgb.g, rgb.b));
        });
    RequestRepaint();
    return true;
}

// Color is not exchanged here; only the profile or the colour button sets it.
void CSprayDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSizeSlider, Value1);
    dx.Slider(kSecondSlider, Value2);
}

// Starts from the stored colour and stores a choice at once, so that cancelling the
// dialog afterwards keeps it; a cancelled colour dialog changes nothing and repaints
// nothing.
void CSprayDlg::OnColorButton() {
    if (const ProfileKey* key = ColourKey()) {
        // Color is reloaded from the profile before the picker opens, so the picker starts from
        // the stored value.
        Color = MakeColorRef(GetProfileColor(key->section, key->key, key->fallback));
        const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(Color), nullptr);
        // A cancelled picker returns here, skipping the repaint.
        if (!chosen) return;
        Color = MakeColorRef(*chosen);
        WriteProfileColor(key->section, key->key, *chosen);
        // Only the swatch is redrawn at once; the preview follows through RequestRepaint.
        if (QWidget* swatch = item(kSwatch)) swatch->update();
    }
    // Reached in non-colour modes as well.
    RequestRepaint();
}

PreviewRule CSprayDlg::CapturePreview() {
    // A missing row maps to -1, which gives None.
    const SprayPreview preview = SprayPreviewOf(AppliedMode() ? Mode : -1);
    const int s = SliderPos(kSizeSlider);
    const int k = SliderPos(kSecondSlider);
    const uint32_t colour = Color;
    // Counts the preview's passes: 3 for oil painting; 8 for the sheens (spray, six blurs,
    // combination); 1 for the rest.
    int passes = 1;
    if (preview == SprayPreview::OilPainting) passes = 3;
    // This range test relies on Haze and Dullness lying between PearlSheen and SoftGlow in the
    // enum.
    if (preview >= SprayPreview::PearlSheen && preview <= SprayPreview::SoftGlow) passes = 8;
    // The closure captures by value, so the preview uses these snapshots even if the sliders or
    // Color change later.
    return {[=](ImageView region, RowProgress progress) {
                spray::RunSprayPreview(preview, region, s, k, colour, progress);
            },
            passes};
}
