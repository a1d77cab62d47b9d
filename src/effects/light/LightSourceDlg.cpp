/*
 * Edits a light ball, a cross laser or a picture frame, each mode keeping its colour in the
 * profile section "color" under its own key. OnInitDialog loads that colour, centres the light and
 * sizes the sliders from the picture. Clicks then move the light through OnPlace, and the colour
 * button rewrites the stored colour. CapturePreview copies the slider positions, light and colour,
 * scaled to the pane, into a rule that runs the mode's kernel.
 */
#include "effects/light/LightSourceDlg.h"

#include <QGroupBox>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/frame/FrameKernels.h"
#include "effects/light/LightSourceKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

constexpr int kSwatch = 1048;
constexpr int kColorButton = 1057;
constexpr int kColorGroup = 1204;
constexpr int kSizeSlider = 1066;
constexpr int kSpreadSlider = 1067;
constexpr int kSizeEdit = 1055;
constexpr int kSpreadEdit = 1056;
constexpr int kSizeLabel = 1185;
constexpr int kSpreadLabel = 1184;

// Must match the frame row's mode number in the table and the case in CapturePreview. OnInitDialog
// also tests it to retitle the colour group and to size the width slider.
constexpr int kFrameMode = 2;
constexpr const char* kSection = "color";

// The slider ranges depend on the photo; OnInitDialog sets them.
ModeRow LightMode(int mode, const char* caption, const char* key) {
    // Both sliders get a zero range here, and white (0xFFFFFF) is the colour default; OnInitDialog
    // fills in the real ranges.
    return {mode, caption, {{kSizeSlider, 0, 0, 0, "光源の大きさ"}, {kSpreadSlider, 0, 0, 0, "拡散範囲"}}, {}, {}, {},
            {{kSection, key, 0xFFFFFF}}};
}

// trunc(sqrt(w² + h²)), the picture's diagonal.
int Diagonal(int w, int h) { return static_cast<int>(std::sqrt(double(int64_t(w) * w + int64_t(h) * h))); }

}  // namespace

const DialogTable& LightSourceTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSizeSlider, kSizeEdit, kSizeLabel}, {kSpreadSlider, kSpreadEdit, kSpreadLabel}},
            .modes = {
                LightMode(0, "光源を追加（球体）", "Light1_kyu"),
                LightMode(1, "光源を追加（クロスレーザー）", "Light1_cross"),
                {kFrameMode, "額縁", {{kSizeSlider, 0, 0, 0, "額縁の幅"}}, {kSpreadSlider, kSpreadEdit, kSpreadLabel},
                 {}, {}, {{kSection, "Light1_gaku", 0xFFFFFF}}},
            },
        },
        .layout = PreviewLayout::WholePicture,
        .clickToPlace = true,
    };
    return table;
}

const DialogTemplate& LightSourceTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        174, "光源", 337, 216,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 20, 20, 180, 150, BlackFrame),
            DialogControl(ControlKind::Text, kSizeLabel, "光源の大きさ", 20, 181, 50, 8),
            DialogControl(ControlKind::Slider, kSizeSlider, "", 72, 178, 100, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSizeEdit, "", 174, 178, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kSpreadLabel, "拡散範囲", 20, 199, 50, 8),
            DialogControl(ControlKind::Slider, kSpreadSlider, "", 72, 196, 100, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSpreadEdit, "", 174, 196, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kColorGroup, "光源の色", 225, 20, 90, 100),
            DialogControl(ControlKind::Picture, kSwatch, "", 250, 40, 40, 40, BlackFrame),
            DialogControl(ControlKind::PushButton, kColorButton, "カラー設定", 245, 95, 50, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 225, 196, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 280, 196, 50, 14),
        });
    return t;
}

CLightSourceDlg::CLightSourceDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(LightSourceTemplate(), LightSourceTable(), image, parent) {}

// The colour is rebuilt from the three bytes, which SetColor keeps in step with Color.
LightSourceValues CLightSourceDlg::Values() const {
    return {LightX, LightY, Size, Spread, MakeColorRef(ColorR, ColorG, ColorB)};
}

// Empty when no mode is applied or its row has no profile key; OnColorButton then returns at once.
QString CLightSourceDlg::ColorKey() const {
    const ModeRow* row = AppliedMode();
    return row && !row->profileKeys.empty() ? QString::fromUtf8(row->profileKeys[0].key) : QString();
}

// Every colour change passes through here, so Color (read by the swatch) and the three bytes (read
// by Values and the preview) always show the same colour.
void CLightSourceDlg::SetColor(uint32_t colorRef) {
    Color = colorRef;
    const RgbBytes c = SplitColorRef(Color);
    ColorR = c.r;
    ColorG = c.g;
    ColorB = c.b;
}

bool CLightSourceDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (auto* group = item(kColorGroup))
        if (auto* box = qobject_cast<QGroupBox*>(group))
            box->setTitle(QString::fromUtf8(Mode == kFrameMode ? "額縁の色" : "光源の色"));
    if (const ModeRow* row = AppliedMode()) SetColor(static_cast<uint32_t>(row->ProfileValue(0)));
    const ZOvUrize* im = Image();
    // Without an image both sizes are 0, which puts the light at (0, 0) and every range at 0..0.
    const int w = im ? im->width : 0;
    const int h = im ? im->height : 0;
    LightX = w / 2;
    LightY = h / 2;
    auto* size = control<QSlider>(kSizeSlider);
    auto* spread = control<QSlider>(kSpreadSlider);
    if (Mode == kFrameMode) {
        // The frame width runs up to half the shorter side and starts at a twentieth of it: 640 x
        // 480 gives 0..240, starting at 24. The spread slider is left untouched here.
        const int m = std::min(w, h);
        if (size) {
            size->setRange(0, m / 2);
            size->setValue(m / 20);
        }
    } else if (AppliedMode()) {
        // Ball and laser scale with the diagonal. For 640 x 480 the diagonal is 800, so size runs
        // 0..80 from 40 and spread runs 0..800 from 400.
        const int d = Diagonal(w, h);
        if (size) {
            size->setRange(0, d / 10);
            size->setValue(d / 20);
        }
        if (spread) {
            spread->setRange(0, d);
            spread->setValue(d / 2);
        }
    }
    OnClicked(kColorButton, [this] { OnColorButton(); });
    if (auto* swatch = control<PictureControl>(kSwatch))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            p.setPen(Qt::black);
            p.drawRect(0, 0, c.width() - 1, c.height() - 1);
            const RgbBytes rgb = SplitColorRef(Color);
            if (c.width() > 2 && c.height() > 2)
                p.fillRect(1, 1, c.width() - 2, c.height() - 2, QColor(rgb.r, rgb.g, rgb.b));
        });
    FitPaneToPicture(QPoint(30, 30));
    return true;
}

// Only the two sliders go through the exchange; OnPlace and SetColor set the position and colour
// directly.
void CLightSourceDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSizeSlider, Size);
    dx.Slider(kSpreadSlider, Spread);
}

// The stored colour, not the one on screen, seeds the colour dialog, and a choice is
// stored at once: Cancel in this dialog does not undo it.
void CLightSourceDlg::OnColorButton() {
    const QString key = ColorKey();
    if (key.isEmpty()) return;
    SetColor(static_cast<uint32_t>(AppliedMode()->ProfileValue(0)));
    const std::optional<RgbBytes> chosen = ChooseColor(SplitColorRef(Color), this);
    // On cancel, Color stays at the stored value reloaded above.
    if (!chosen) return;
    SetColor(MakeColorRef(*chosen));
    WriteProfileInt(QString::fromUtf8(kSection), key, static_cast<int>(Color));
    if (QWidget* swatch = item(kSwatch)) swatch->update();
    RequestRepaint();
}

void CLightSourceDlg::OnPlace(CPoint p) {
    LightX = p.x;
    LightY = p.y;
}

PreviewRule CLightSourceDlg::CapturePreview() {
    // The light, its radii and the frame width at the pane's scale, truncated.
    const float z = ThumbnailScale();
    // Everything the rule needs is copied by value, so later slider moves or clicks leave an
    // already captured preview unchanged.
    const int mode = Mode;
    light::LightSource source;
    // At a scale of 0.25, a light at (400, 300) lands at (100, 75).
    source.x0 = static_cast<int>(LightX * z);
    source.y0 = static_cast<int>(z * LightY);
    source.spread = static_cast<int>(z * SliderPos(kSpreadSlider));
    source.size = static_cast<int>(z * SliderPos(kSizeSlider));
    source.red = ColorR;
    source.green = ColorG;
    source.blue = ColorB;
    // The size slider, scaled the same way, serves as the frame's width in mode 2.
    const int frameWidth = static_cast<int>(SliderPos(kSizeSlider) * z);
    return {[mode, source, frameWidth](ImageView region, RowProgress) {
        // The kernel reads this copy and writes into the region itself.
        const std::vector<uint8_t> copy = previews::Copy(region);
        const ConstImageView src = previews::ViewOf(copy, region);
        switch (mode) {
        case 0: light::AddLightBall(src, region, source); break;
        case 1: light::AddLightCrossLaser(src, region, source); break;
        case kFrameMode:
            frame::AddPictureFrame(src, region, frameWidth, source.red, source.green, source.blue);
            break;
        default: break;
        }
    }};
}
