/*
 * Builds the moving-spray dialog: a radius slider from 2 to 300 starting at 10, a list of six
 * directions, and one pane showing the whole picture, with a click placing a centre. OnInitDialog
 * fills in the list handler and a hint label over the pane, then LayOut spreads the dialog over
 * most of the desktop. Clicks reach the base class only in direction 5, where OnPlace stores the
 * centre. CapturePreview scales the radius and centre to the pane and returns a rule that sprays
 * from the picture kept in the shared SourceCache, never from the region's current contents.
 */
#include "effects/spray/SprayMoveDlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "effects/filters/FilterPreviews.h"
#include "effects/spray/MotionSprayKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kRadiusSlider = 1066;
constexpr int kRadiusEdit = 1055;
constexpr int kRadiusLabel = 1213;
constexpr int kDirectionList = 1214;
constexpr int kDirectionLabel = 1215;

// The list index is the Direction value PreviewSprayMove switches on, so the from-a-point caption
// must stay sixth to match kSprayMoveFromPoint.
constexpr const char* kDirections[] = {"右から左へ",     "左から右へ",     "上から下へ",
                                       "下から上へ",     "中心から周辺へ", "指定ポイントから周辺へ"};
constexpr const char* kHint = "画像をクリックして中心を指定してください。";

// The pane's picture with the moving spray of `direction` over it: the picture
// itself is the source, and a pixel the spray does not reach keeps its own value.
void PreviewSprayMove(ConstImageView src, ImageView dst, int direction, int a, int cx, int cy) {
    // Any value outside 0..5 writes nothing, so the region keeps the picture.
    switch (direction) {
    case 0: spray::SprayMoveRightToLeft(src, dst, a); break;
    case 1: spray::SprayMoveLeftToRight(src, dst, a); break;
    case 2: spray::SprayMoveTopToBottom(src, dst, a); break;
    case 3: spray::SprayMoveBottomToTop(src, dst, a); break;
    case 4: spray::SprayMoveFromCenter(src, dst, a); break;
    // Only this direction uses the centre; the others spray along a fixed axis or from the
    // picture's middle.
    case kSprayMoveFromPoint: spray::SprayMoveFromPoint(src, dst, a, cx, cy); break;
    default: break;
    }
}

}  // namespace

const DialogTable& SprayMoveTable() {
    // One mode with no caption; the radius row starts at 10, and the flags make the preview the
    // whole picture and let a click place the centre.
    static const DialogTable table{
        .modes = {
            .sliders = {{kRadiusSlider, kRadiusEdit, kRadiusLabel}},
            .modes = {{0, nullptr, {{kRadiusSlider, 2, 300, 10}}}},
            .single = true,
        },
        .layout = PreviewLayout::WholePicture,
        .clickToPlace = true,
        .followMouse = true,
    };
    return table;
}

const DialogTemplate& SprayMoveTemplate() {
    // Only the starting positions; LayOut puts every control into Qt layouts, and the pane is
    // resized to fit the picture.
    static const DialogTemplate t = ParameterTemplate(
        191, "スプレー（移動）", 363, 225,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 349, 180, BlackFrame),
            DialogControl(ControlKind::Text, kDirectionLabel, "方向", 7, 199, 20, 8),
            DialogControl(ControlKind::ComboBox, kDirectionList, "", 28, 196, 90, 80, 0),
            DialogControl(ControlKind::Text, kRadiusLabel, "半径", 124, 199, 20, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 145, 196, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kRadiusEdit, "", 227, 196, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 254, 204, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 306, 204, 50, 14),
        });
    return t;
}

// Each dialog gets its own cache, which its preview rules share by pointer.
CSprayMoveDlg::CSprayMoveDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(SprayMoveTemplate(), SprayMoveTable(), image, parent),
      SourceCache(std::make_shared<SprayMoveSource>()) {
    // The items exist before the first exchange loads the selection; unsorted.
    if (auto* list = control<QComboBox>(kDirectionList))
        for (const char* text : kDirections) list->addItem(QString::fromUtf8(text));
}

bool CSprayMoveDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Each opening starts at direction 0 with the centre at (0, 0).
    CenterX = CenterY = 0;
    Direction = 0;
    if (auto* list = control<QComboBox>(kDirectionList)) {
        // The index is set before connecting, so this initial choice does not call
        // OnSelchangeDirection.
        list->setCurrentIndex(0);
        connect(list, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelchangeDirection(index); });
    }
    if (QWidget* pane = item(kThumbnailControl)) {
        hint_ = new QLabel(QString::fromUtf8(kHint), pane);
        // The label passes mouse presses through, so a click on its strip still places the centre.
        hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint_->hide();
    }
    // LayOut runs after the hint exists because it positions the hint along the bottom of the
    // pane.
    LayOut();
    RequestRepaint();
    return true;
}

// Most of the desktop, the pane above a row of the other controls. Qt layouts place
// the row, so it stays inside the dialog however small the desktop is.
void CSprayMoveDlg::LayOut() {
    // Lifts any size limits so the resize below is not held to the template's size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Used when there is no primary screen.
    QRect desk(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) desk = screen->availableGeometry();

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const auto add = [&](int id, int stretch = 0) {
        if (QWidget* w = item(id)) row->addWidget(w, stretch);
    };
    add(kDirectionLabel);
    add(kDirectionList);
    row->addSpacing(12);
    add(kRadiusLabel);
    add(kRadiusSlider, 1);
    add(kRadiusEdit);
    row->addStretch(1);
    add(IDOK);
    add(IDCANCEL);

    QWidget* pane = item(kThumbnailControl);
    const QSize rowSize = row->minimumSize();
    // On a 1920 x 1040 desktop this gives 1770 x 980, moved to (75, 30): centred, with 75 pixels
    // to each side and 30 above and below.
    const int width = std::max(desk.width() - 150, rowSize.width() + 36);
    const int height = std::max(desk.height() - 60, rowSize.height() + 100);
    resize(width, height);
    move(desk.topLeft() + QPoint(75, 30));
    if (pane && Image() && Image()->width > 0 && Image()->height > 0) {
        // The pane fits the picture into what the dialog leaves for it, never enlarged.
        const int W = Image()->width, H = Image()->height;
        // The 36 and 100 pixels are what the layout leaves for margins and the control row. A 4000
        // x 3000 picture in a 1770 x 980 dialog gets aw 1734 and ah 880, so z = min(0.43, 0.29) =
        // 0.29 and the pane is 1173 x 880. An 800 x 600 picture has z above 1 and stays 800 x 600.
        const int aw = std::max(width - 36, 1), ah = std::max(height - 100, 1);
        const float z = std::min(float(aw) / float(W), float(ah) / float(H));
        const QSize fitted = z < 1.0f ? QSize(std::max(int(z * W), 1), std::max(int(z * H), 1)) : QSize(W, H);
        pane->setFixedSize(fitted);
        // An 18-pixel strip 20 pixels above the pane's bottom edge, inset 2 pixels.
        if (hint_) hint_->setGeometry(2, fitted.height() - 20, fitted.width() - 2, 18);
    }
    // The pane takes all spare height and is centred; the row sits under it.
    if (pane) column->addWidget(pane, 1, Qt::AlignCenter);
    column->addLayout(row);
    // Applies the layout now instead of at the next event.
    column->activate();
}

void CSprayMoveDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Index(kDirectionList, Direction);
    // Only the saved value is clamped; 0..5 are the directions the preview knows.
    if (dx.Saving()) Direction = std::clamp(Direction, 0, kSprayMoveFromPoint);
}

void CSprayMoveDlg::OnSelchangeDirection(int index) {
    // Direction follows the list at once, so mousePressEvent and the next preview see the change
    // without an exchange.
    Direction = index;
    if (hint_) hint_->setVisible(Direction == kSprayMoveFromPoint);
    RequestRepaint();
}

// Stored as given, not clamped; CapturePreview scales it to the pane.
void CSprayMoveDlg::OnPlace(CPoint p) {
    CenterX = p.x;
    CenterY = p.y;
}

// Only the direction from a point takes clicks; in the others the picture ignores
// the mouse.
void CSprayMoveDlg::mousePressEvent(QMouseEvent* e) {
    // In every other direction, ParameterDialog's handler is skipped, so no click reaches OnPlace.
    if (Direction != kSprayMoveFromPoint) {
        QDialog::mousePressEvent(e);
        return;
    }
    ParameterDialog::mousePressEvent(e);
}

PreviewRule CSprayMoveDlg::CapturePreview() {
    const float z = ThumbnailScale();
    const int direction = Direction;
    // Radius and centre are scaled and truncated alike: with z 0.3, a radius of 10 gives a = 3, a
    // radius of 3 gives 0, and a centre of (1000, 500) gives (300, 150).
    const int a = static_cast<int>(z * SliderPos(kRadiusSlider));
    const int cx = static_cast<int>(CenterX * z);
    const int cy = static_cast<int>(z * CenterY);
    // The rule holds its own share, so the cache lives as long as any rule does.
    std::shared_ptr<SprayMoveSource> cache = SourceCache;
    return {[direction, a, cx, cy, cache](ImageView region, RowProgress) {
        // Serialises rules that share the one cache.
        std::lock_guard<std::mutex> hold(cache->lock);
        // The picture is read only while the cache is empty or of another size. After the first
        // preview, the region holds sprayed pixels, and reading it again would spray the spray.
        if (cache->bytes.empty() || cache->width != region.width || cache->height != region.height) {
            cache->bytes = previews::Copy(region);
            cache->width = region.width;
            cache->height = region.height;
        }
        // A radius scaled below 1 would move nothing: the picture as it is.
        if (a < 1) return;
        // The cached bytes are viewed with the region's shape and row order, and the spray writes
        // into the region.
        PreviewSprayMove(previews::ViewOf(cache->bytes, region), region, direction, a, cx, cy);
    }};
}
