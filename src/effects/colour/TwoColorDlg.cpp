/*
 * Builds the two-colour dialog: its mode table of tint, gradation, print and fade rows, its
 * control template, colour loading and storing through the profile, and its preview. OnInitDialog
 * links the bias to the slider, loads both colours from the keys of the applied mode's row, and
 * hooks the colour buttons and box painting. SetColor1 and SetColor2 keep each packed colour and
 * its byte copies in step, and Values packs the byte copies. CapturePreview copies the mode,
 * colours, bias and base, and PreviewTwoColours picks the tint, fade or gradation kernel by mode
 * range.
 */
#include "effects/colour/TwoColorDlg.h"

#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <vector>

#include "effects/colour/GradationKernels.h"
#include "effects/colour/StripeFadeKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

constexpr int kColor1Group = 1228;
constexpr int kColor1Box = 1048;
constexpr int kColor1Button = 1057;
constexpr int kColor2Box = 1063;
constexpr int kColor2Button = 1072;
constexpr int kBaseGroup = 1227;
constexpr int kWhiteBase = 1059;
constexpr int kBlackBase = 1060;
constexpr int kSliderLabel = 1185;
constexpr int kSlider = 1066;
constexpr int kEdit = 1055;

// Every key here is read and written under this one section.
constexpr const char* kSection = "color";
// 0xFF0000 is pure blue: red is the low byte.
const std::vector<ProfileKey> kFilterKeys = {{kSection, "ColorFilter1", 0xFFFFFF},
                                             {kSection, "ColorFilter2", 0xFF0000}};
// Gradation, print and fade rows all share these keys, so they share colours; only the tint row
// reads the ColorFilter keys.
const std::vector<ProfileKey> kGradationKeys = {{kSection, "ColorGra1", 0xFFFFFF},
                                                {kSection, "ColorGra2", 0xFFFFFF}};

// Controls hidden in the tint and print rows: without them the slider never shows, and Bias keeps
// its first value.
const std::vector<int> kNoBase = {kBaseGroup, kWhiteBase, kBlackBase, kSlider, kEdit, kSliderLabel};
// Fade rows hide the base radios and every first-colour control, since the fade kernels take only
// the second colour and the position.
const std::vector<int> kFadeHidden = {kBaseGroup, kWhiteBase, kBlackBase, kColor1Button, kColor1Box, kColor1Group};

// A gradation row hides nothing and uses the gradation keys; for example, Gradation(4, ..., 50,
// 150, 100) gives a slider from 50 to 150 that starts at 100, which the bias reads as 0.5 to 1.5,
// starting at 1.0.
ModeRow Gradation(int mode, const char* caption, int low, int high, int start) {
    return {mode, caption, {{kSlider, low, high, start}}, {}, {kWhiteBase}, {}, kGradationKeys};
}

// A print row has no slider and hides the base group along with the slider.
ModeRow Print(int mode, const char* caption) { return {mode, caption, {}, kNoBase, {}, {}, kGradationKeys}; }

// The slider's label is ぼかし位置; its range works the same way as in the gradation rows.
ModeRow Fade(int mode, const char* caption, int low, int high, int start) {
    return {mode, caption, {{kSlider, low, high, start, "ぼかし位置"}}, kFadeHidden, {kWhiteBase}, {},
            kGradationKeys};
}

// The first mode of each family.
constexpr int kFirstGradation = 2;
// These bounds split the modes: 2 to 15 are gradations, 16 to 18 prints, 19 to 23 fades;
// PreviewTwoColours and paintEvent test these ranges.
constexpr int kFirstPrint = 16;
constexpr int kFirstFade = 19;

// With no applied row, or a row holding too few keys, this falls back to the gradation keys. index
// must be 0 or 1, because kGradationKeys has only two entries.
const ProfileKey& KeyOf(const ModeRow* row, size_t index) {
    return row && index < row->profileKeys.size() ? row->profileKeys[index] : kGradationKeys[index];
}

// The key's fallback colour goes to the profile read as a 32-bit colour reference.
uint32_t ReadKey(const ProfileKey& k) {
    return GetProfileColorRef(QString::fromUtf8(k.section), QString::fromUtf8(k.key), static_cast<uint32_t>(k.fallback));
}

// A colour box: the colour inside the frame's one-pixel black border.
void PaintColourBox(QPainter& p, const QWidget& box, uint32_t colorRef) {
    p.setPen(Qt::black);
    // The frame is drawn at width − 1 and height − 1, so it lies inside the box.
    p.drawRect(0, 0, box.width() - 1, box.height() - 1);
    const RgbBytes c = SplitColorRef(colorRef);
    // A box 2 pixels or less on a side gets only the frame.
    if (box.width() > 2 && box.height() > 2) p.fillRect(1, 1, box.width() - 2, box.height() - 2, QColor(c.r, c.g, c.b));
}

// A point given on screen (y downward) as the kernels take it: y a picture row from
// the bottom. The preview's corner points lie one past the last column or row, so
// this may give -1.
int RowFromBottom(int screenY, int height) { return height - 1 - screenY; }

}  // namespace

// The mode numbers here must match the ranges that PreviewTwoColours and paintEvent test.
const DialogTable& TwoColorTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider, kEdit, kSliderLabel}},
            .modes = {
                {1, "カラーフィルタ（２色指定）", {}, kNoBase, {}, {}, kFilterKeys},
                Gradation(2, "グラデーション（左から右へ）", 0, 100, 50),
                Gradation(3, "グラデーション（上から下へ）", 0, 100, 50),
                Gradation(4, "グラデーション（中心から円周へ）", 50, 150, 100),
                Gradation(5, "グラデーション（右下中心の円）", 50, 150, 100),
                Gradation(6, "グラデーション（左下中心の円）", 50, 150, 100),
                Gradation(7, "グラデーション（中心から左右へ）", 50, 150, 100),
                Gradation(8, "グラデーション（中心から上下へ）", 50, 150, 100),
                Gradation(9, "グラデーション（右上中心の円）", 50, 150, 100),
                Gradation(10, "グラデーション（左上中心の円）", 50, 150, 100),
                Gradation(11, "グラデーション（右下から上と左へ）", 50, 150, 100),
                Gradation(12, "グラデーション（右上から下と左へ）", 50, 150, 100),
                Gradation(13, "グラデーション（左下から上と右へ）", 50, 150, 100),
                Gradation(14, "グラデーション（左上から下と右へ）", 50, 150, 100),
                Gradation(15, "グラデーション（中心から上下左右へ）", 50, 150, 100),
                Print(16, "２色の印刷物（組織的）"),
                Print(17, "２色の印刷物（誤差拡散）"),
                Print(18, "２色の印刷物（３値化）"),
                Fade(19, "フェードアウト（右へ）", 0, 100, 50),
                Fade(20, "フェードアウト（下へ）", 0, 100, 50),
                Fade(21, "フェードアウト（円周へ）", 50, 150, 100),
                Fade(22, "フェードアウト（左へ）", 0, 100, 50),
                Fade(23, "フェードアウト（上へ）", 0, 100, 50),
            },
        },
        .optionButtons = {kWhiteBase, kBlackBase},
        .layout = PreviewLayout::WholePicture,
    };
    return table;
}

// The first group box has its own id so fade rows can hide it; the second uses kStaticId and
// always shows.
const DialogTemplate& TwoColorTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        187, "カラーフィルタ（２色指定）", 339, 243,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 142, 173, BlackFrame),
            DialogControl(ControlKind::GroupBox, kColor1Group, "", 178, 7, 73, 120),
            DialogControl(ControlKind::Picture, kColor1Box, "", 197, 31, 38, 39, BlackFrame),
            DialogControl(ControlKind::PushButton, kColor1Button, "カラー設定", 190, 92, 50, 14),
            DialogControl(ControlKind::GroupBox, kStaticId, "", 259, 7, 73, 120),
            DialogControl(ControlKind::Picture, kColor2Box, "", 277, 31, 38, 39, BlackFrame),
            DialogControl(ControlKind::PushButton, kColor2Button, "カラー設定", 270, 92, 50, 14),
            DialogControl(ControlKind::GroupBox, kBaseGroup, "ベース設定", 179, 137, 153, 40),
            DialogControl(ControlKind::RadioButton, kWhiteBase, "白ベース", 205, 156, 42, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kBlackBase, "黒ベース", 266, 156, 42, 10),
            DialogControl(ControlKind::Text, kSliderLabel, "色の片寄り", 178, 195, 34, 8, GroupStart),
            DialogControl(ControlKind::Slider, kSlider, "", 217, 195, 84, 14, TicksBoth),
            DialogControl(ControlKind::Edit, kEdit, "", 303, 195, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 221, 222, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 282, 222, 50, 14),
        });
    return t;
}

CTwoColorDlg::CTwoColorDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(TwoColorTemplate(), TwoColorTable(), image, parent) {}

// The packed colours come from the byte copies, which SetColor1 and SetColor2 keep equal to Color1
// and Color2.
TwoColorValues CTwoColorDlg::Values() const {
    return {MakeColorRef(Red1, Green1, Blue1), MakeColorRef(Red2, Green2, Blue2), Base, Bias};
}

// Only the key name is returned; the buttons always write it under kSection.
QString CTwoColorDlg::Color1Key() const { return QString::fromUtf8(KeyOf(AppliedMode(), 0).key); }

QString CTwoColorDlg::Color2Key() const { return QString::fromUtf8(KeyOf(AppliedMode(), 1).key); }

// Base takes its value from the radio group that starts at the white radio.
void CTwoColorDlg::DoDataExchange(DataExchange& dx) {
    dx.Radio(kWhiteBase, Base);
    dx.Slider(kSlider, SliderPos);
}

// Colours are loaded through AppliedMode(), so the tint row and the other rows read different
// profile keys.
bool CTwoColorDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Bias follows the slider only where it is shown: a hidden slider never draws,
    // so in the tint and print modes Bias keeps its first value.
    if (auto* slider = control<QSlider>(kSlider); slider && !slider->isHidden()) {
        // For example, a slider at 50 gives a Bias of 0.5.
        Bias = slider->value() * 0.01;
        connect(slider, &QSlider::valueChanged, this, [this](int pos) { Bias = pos * 0.01; });
    }
    LoadColor1();
    LoadColor2();
    // Clicks go to the two button handlers, which store the colour at once.
    OnClicked(kColor1Button, [this] { OnColor1Button(); });
    OnClicked(kColor2Button, [this] { OnColor2Button(); });
    if (auto* box = control<PictureControl>(kColor1Box))
        box->SetPaintHandler([this](QPainter& p, PictureControl& c) { PaintColourBox(p, c, Color1); });
    if (auto* box = control<PictureControl>(kColor2Box))
        box->SetPaintHandler([this](QPainter& p, PictureControl& c) { PaintColourBox(p, c, Color2); });
    FitPaneToPicture(QPoint(24, 24));
    return true;
}

// Updating the packed value and the bytes together keeps the box painting and Values in agreement.
void CTwoColorDlg::SetColor1(uint32_t colorRef) {
    Color1 = colorRef;
    const RgbBytes c = SplitColorRef(colorRef);
    Red1 = c.r;
    Green1 = c.g;
    Blue1 = c.b;
}

void CTwoColorDlg::SetColor2(uint32_t colorRef) {
    Color2 = colorRef;
    const RgbBytes c = SplitColorRef(colorRef);
    Red2 = c.r;
    Green2 = c.g;
    Blue2 = c.b;
}

void CTwoColorDlg::LoadColor1() { SetColor1(ReadKey(KeyOf(AppliedMode(), 0))); }

void CTwoColorDlg::LoadColor2() { SetColor2(ReadKey(KeyOf(AppliedMode(), 1))); }

// Both buttons start from the stored colour, not the one on screen, and store a
// choice at once, so Cancel in this dialog does not undo it.
void CTwoColorDlg::OnColor1Button() {
    LoadColor1();
    const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(Color1), this);
    if (!chosen) return;
    SetColor1(MakeColorRef(*chosen));
    // The packed reference is stored as an int under the current mode's key.
    WriteProfileInt(QString::fromUtf8(kSection), Color1Key(), static_cast<int>(Color1));
    // The preview is redrawn so that it picks up the new colour.
    RequestRepaint();
}

void CTwoColorDlg::OnColor2Button() {
    LoadColor2();
    const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(Color2), this);
    if (!chosen) return;
    SetColor2(MakeColorRef(*chosen));
    WriteProfileInt(QString::fromUtf8(kSection), Color2Key(), static_cast<int>(Color2));
    RequestRepaint();
}

namespace {

// The preview of a mode with the two colours, the bias and the base (0 black, 1 white,
// -1 none) as the controls held them.
void PreviewTwoColours(ImageView region, int mode, uint32_t color1, uint32_t color2, double bias, int chosenBase) {
    // An empty region is left as it is.
    if (region.IsEmpty()) return;
    // The kernels read one picture and write another; the pane's copy is both here.
    const size_t bytes = static_cast<size_t>(region.stride) * static_cast<size_t>(region.height);
    std::vector<uint8_t> source(region.data, region.data + bytes);
    const ConstImageView src{source.data(), region.width, region.height, region.stride, region.bottomUp};
    const int cw = region.width;
    const int ch = region.height;

    if (mode == 1 || (mode >= kFirstPrint && mode < kFirstFade)) {
        // The prints show the tint: their dot pattern would not survive the scaling.
        colour::TintTwoColors(src, region, colour::FromColorRef(color1), colour::FromColorRef(color2));
        return;
    }
    // Fades take only the second colour and the bias; mode 23 falls to the default.
    if (mode >= kFirstFade && mode <= 23) {
        const colour::Rgb8 c = colour::FromColorRef(color2);
        switch (mode) {
        case 19: colour::FadeStraight(src, region, colour::FadeSide::Right, c, bias); break;
        case 20: colour::FadeStraight(src, region, colour::FadeSide::Down, c, bias); break;
        // The circle is centred on the pane; with ch = 100, screen row 50 becomes kernel row 49.
        case 21: colour::FadeCircle(src, region, c, cw / 2, RowFromBottom(ch / 2, ch), bias); break;
        case 22: colour::FadeStraight(src, region, colour::FadeSide::Left, c, bias); break;
        default: colour::FadeStraight(src, region, colour::FadeSide::Up, c, bias); break;
        }
        return;
    }
    // Modes outside 1 to 23, such as 0, leave the pane as drawn.
    if (mode < kFirstGradation || mode >= kFirstPrint) return;

    // With no base selected, the gradation is skipped.
    if (chosenBase < 0) return;
    const colour::GradationBase base = chosenBase == 0 ? colour::GradationBase::Black : colour::GradationBase::White;

    using colour::GradationShape;
    struct Geometry {
        GradationShape shape;
        int x, y;  // on screen, y downward
    };
    // The corner points use cw and ch, one past the last column or row; for mode 5 with ch = 100,
    // RowFromBottom gives -1.
    const Geometry g = [&]() -> Geometry {
        switch (mode) {
        case 2: return {GradationShape::LeftToRight, 0, 0};
        case 3: return {GradationShape::TopToBottom, 0, 0};
        case 4: return {GradationShape::Circle, cw / 2, ch / 2};
        case 5: return {GradationShape::Circle, cw, ch};
        case 6: return {GradationShape::Circle, 0, ch};
        case 7: return {GradationShape::CenterToSides, cw / 2, ch / 2};
        case 8: return {GradationShape::CenterToTopBottom, cw / 2, ch / 2};
        case 9: return {GradationShape::Circle, cw, 0};
        case 10: return {GradationShape::Circle, 0, 0};
        case 11: return {GradationShape::FromPoint, cw, ch};
        case 12: return {GradationShape::FromPoint, cw, 0};
        case 13: return {GradationShape::FromPoint, 0, ch};
        case 14: return {GradationShape::FromPoint, 0, 0};
        // The default covers mode 15, the centre-outward FromPoint gradation.
        default: return {GradationShape::FromPoint, cw / 2, ch / 2};
        }
    }();
    // The screen y is turned into a row from the bottom just before the kernel call, since the
    // table above is written in screen coordinates.
    colour::Gradate(src, region, g.shape, base, color2, color1, g.x, RowFromBottom(g.y, ch), bias, {},
                    colour::GradationLuma::Preview);
}

}  // namespace

// Everything the preview needs is copied here, so a preview drawn later does not read the dialog.
PreviewRule CTwoColorDlg::CapturePreview() {
    const int mode = Mode;
    const uint32_t color1 = Color1, color2 = Color2;
    // With neither base selected the pane keeps the picture as drawn.
    const int chosenBase = IsChecked(kBlackBase) ? 0 : (IsChecked(kWhiteBase) ? 1 : -1);
    // The base class's slider position is read directly; the qualification is needed because the
    // member SliderPos hides it. It is read even when the slider is hidden.
    const double bias = ParameterDialog::SliderPos(kSlider) * 0.01;
    return {[mode, color1, color2, bias, chosenBase](ImageView region, RowProgress) {
        PreviewTwoColours(region, mode, color1, color2, bias, chosenBase);
    }};
}

void CTwoColorDlg::paintEvent(QPaintEvent* e) {
    ParameterDialog::paintEvent(e);
    // Only the print modes get a text note, drawn in the dialog's top-left corner after the base
    // painting.
    if (Mode >= kFirstPrint && Mode < kFirstFade) {
        QPainter p(this);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8("実際はプレビューより粗い画像になります"));
    }
}
