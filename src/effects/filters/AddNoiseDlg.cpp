/*
 * Builds the add-noise dialog: a single-form table with the two type radios, a template of panes,
 * a colour swatch and button, type radios, size and roughness edits with spins, and a refresh
 * button. The colour is kept in the profile and in NoiseColor with byte copies. The exchange reads
 * both edits and checks their ranges. CapturePreview reads the spins, colour and type when it is
 * called, and draws with the noise preview kernels. This file asks for a redraw on init, after a
 * colour is chosen, and on the refresh button.
 */
#include "effects/filters/AddNoiseDlg.h"

#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "effects/filters/EditChecks.h"
#include "effects/filters/NoiseKernels.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

constexpr int kSwatch = 1048;
constexpr int kColorButton = 1057;
constexpr int kEven = 1059;
constexpr int kRandom = 1060;
constexpr int kSizeEdit = 1055;
constexpr int kSizeSpin = 1189;
constexpr int kRoughnessEdit = 1056;
constexpr int kRoughnessSpin = 1191;
constexpr int kRefresh = 1072;

const char* const kSection = "color";
const char* const kKey = "Noise";

// The stored colour falls back to white and is packed into a colour reference.
uint32_t StoredColor() { return MakeColorRef(GetProfileColor(kSection, kKey, 0xFFFFFF)); }

}  // namespace

const DialogTable& AddNoiseTable() {
    // One form, whatever the mode.
    static const DialogTable table{
        .modes = {.modes = {{0, "ノイズを加える"}}, .single = true},
        .optionButtons = {kEven, kRandom},
    };
    return table;
}

const DialogTemplate& AddNoiseTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        144, "ノイズを加える", 329, 236,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 192, 178, BlackFrame),
            DialogControl(ControlKind::GroupBox, kStaticId, "ノイズの色", 7, 124, 95, 61),
            DialogControl(ControlKind::Picture, kSwatch, "", 15, 137, 30, 26, BlackFrame),
            DialogControl(ControlKind::PushButton, kColorButton, "カラー設定", 50, 143, 46, 14),
            DialogControl(ControlKind::GroupBox, kStaticId, "ノイズタイプ", 7, 190, 95, 39),
            DialogControl(ControlKind::RadioButton, kEven, "均等", 15, 203, 36, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kRandom, "ランダム", 15, 215, 42, 10),
            DialogControl(ControlKind::GroupBox, kStaticId, "詳細", 110, 190, 156, 39),
            DialogControl(ControlKind::Text, kStaticId, "大きさ(1～10)", 116, 203, 62, 8, GroupStart),
            DialogControl(ControlKind::Edit, kSizeEdit, "", 180, 200, 26, 12, Number | AlignRight | Border),
            DialogControl(ControlKind::Spin, kSizeSpin, "", 206, 200, 9, 12, SpinAutoBuddy),
            DialogControl(ControlKind::Text, kStaticId, "粗さ(10～10000)", 116, 216, 62, 8),
            DialogControl(ControlKind::Edit, kRoughnessEdit, "", 180, 213, 26, 12, Number | AlignRight | Border),
            DialogControl(ControlKind::Spin, kRoughnessSpin, "", 206, 213, 9, 12, SpinAutoBuddy),
            DialogControl(ControlKind::PushButton, kRefresh, "表示の更新", 219, 199, 42, 26),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 272, 196, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 272, 214, 50, 14),
        });
    return t;
}

CAddNoiseDlg::CAddNoiseDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(AddNoiseTemplate(), AddNoiseTable(), image, parent) {}

AddNoiseValues CAddNoiseDlg::Values() const {
    // The colour is packed from the byte copies that SetColor fills.
    return {NoiseType, Roughness, Size, MakeColorRef(NoiseColorR, NoiseColorG, NoiseColorB)};
}

// Each MinMax follows its Text, so the range check applies to the number just exchanged; the
// ranges come from the noise kernels.
void CAddNoiseDlg::DoDataExchange(DataExchange& dx) {
    using filters::kNoiseRoughnessRange, filters::kNoiseSizeRange;
    dx.Text(kSizeEdit, Size);
    dx.MinMax(kSizeEdit, Size, kNoiseSizeRange.min, kNoiseSizeRange.max);
    dx.Text(kRoughnessEdit, Roughness);
    dx.MinMax(kRoughnessEdit, Roughness, kNoiseRoughnessRange.min, kNoiseRoughnessRange.max);
    dx.Radio(kEven, NoiseType);
}

bool CAddNoiseDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    SetColor(StoredColor());
    // The spins take over the edits the exchange just filled: the size stays 1, the
    // roughness shows 100.
    using filters::kNoiseRoughnessRange, filters::kNoiseSizeRange;
    if (auto* spin = control<SpinControl>(kSizeSpin)) spin->SetRange(kNoiseSizeRange.min, kNoiseSizeRange.max);
    if (auto* spin = control<SpinControl>(kRoughnessSpin)) {
        spin->SetRange(kNoiseRoughnessRange.min, kNoiseRoughnessRange.max);
        spin->SetValue(100);
    }
    // The even radio is forced on here, whatever NoiseType the exchange put in.
    control<QRadioButton>(kEven)->setChecked(true);
    control<QRadioButton>(kRandom)->setChecked(false);
    OnClicked(kColorButton, [this] { OnColorButton(); });
    OnClicked(kRefresh, [this] { RequestRepaint(); });
    if (auto* swatch = control<PictureControl>(kSwatch))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            const RgbBytes rgb = SplitColorRef(NoiseColor);
            if (c.width() > 2 && c.height() > 2)
                p.fillRect(1, 1, c.width() - 2, c.height() - 2, QColor(rgb.r, rgb.g, rgb.b));
        });
    RequestRepaint();
    return true;
}

void CAddNoiseDlg::SetColor(uint32_t colorRef) {
    // The top byte is dropped, so 0x12FFFFFF becomes 0xFFFFFF.
    NoiseColor = colorRef & 0xFFFFFF;
    const RgbBytes c = SplitColorRef(NoiseColor);
    NoiseColorR = c.r;
    NoiseColorG = c.g;
    NoiseColorB = c.b;
}

// Starts from the stored colour, not the one on screen, and stores a choice at once,
// so Cancel in this dialog does not undo it.
void CAddNoiseDlg::OnColorButton() {
    const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(StoredColor()), this);
    if (!chosen) return;
    SetColor(MakeColorRef(*chosen));
    WriteProfileColor(kSection, kKey, *chosen);
    // The swatch paints from NoiseColor, so it must be redrawn after SetColor.
    if (auto* swatch = item(kSwatch)) swatch->update();
    RequestRepaint();
}

// Returns 0 when there is no such spin. A typed number within Minimum to Maximum also moves the
// spin; text such as "abc", or a number out of range, leaves it where it was.
int CAddNoiseDlg::SpinPosition(int id) const {
    auto* spin = control<SpinControl>(id);
    if (!spin) return 0;
    bool ok = false;
    const int typed = spin->Buddy() ? spin->Buddy()->text().trimmed().toInt(&ok) : 0;
    if (ok && typed >= spin->Minimum() && typed <= spin->Maximum()) spin->SetValue(typed);
    return spin->Value();
}

// The preview uses the spin positions, not Size and Roughness, so numbers typed since the last
// exchange show at once.
PreviewRule CAddNoiseDlg::CapturePreview() {
    const RgbBytes c = SplitColorRef(NoiseColor);
    const noise::Colour colour{c.r, c.g, c.b};
    const int size = SpinPosition(kSizeSpin);
    const int roughness = SpinPosition(kRoughnessSpin);
    // If the even radio is not checked, random noise is drawn, even when neither radio is checked.
    const bool even = IsChecked(kEven);
    return {[colour, size, roughness, even](ImageView region, RowProgress) {
        if (even)
            noise::PreviewEven(region, colour, roughness, size);
        else
            noise::PreviewRandom(region, colour, roughness, size);
    }};
}
