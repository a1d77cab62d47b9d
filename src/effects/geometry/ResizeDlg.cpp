#include "effects/geometry/ResizeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "effects/geometry/ResizeKernels.h"
#include "effects/geometry/SizeLimits.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kInterpolationLabel = 1048;
constexpr const char* kInterpolations[] = {"ニアレストネイバー法", "バイリニア法"};
constexpr int kBilinear = 1;

// The edits are read as the typed number up to this many characters: ten digits
// still fit in 64 bits, so nothing overflows before the saturation.
constexpr int kTypedChars = 10;

}  // namespace

namespace geometry {

int TypedSide(const QString& text) {
    const QString t = text.left(kTypedChars);
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace()) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    int64_t v = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) v = v * 10 + (t[i].unicode() - u'0');
    return static_cast<int>(std::clamp<int64_t>(negative ? -v : v, INT_MIN, INT_MAX));
}

}  // namespace geometry

const DialogTable& ResizeTable() {
    static const DialogTable table{
        .modes = {.modes = {{0, "拡大・縮小"}}, .single = true},
    };
    return table;
}

const DialogTemplate& ResizeTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        193, "拡大・縮小", 251, 117,
        {
            DialogControl(ControlKind::Text, kStaticId, "幅（ピクセル数）", 10, 12, 76, 8),
            DialogControl(ControlKind::Edit, CSizeEditsDlg::kWidthEdit, "", 88, 10, 50, 14, Border),
            DialogControl(ControlKind::Text, kStaticId, "高さ（ピクセル数）", 10, 32, 76, 8),
            DialogControl(ControlKind::Edit, CSizeEditsDlg::kHeightEdit, "", 88, 30, 50, 14, Border),
            DialogControl(ControlKind::CheckBox, CSizeEditsDlg::kAspectCheck, "アスペクト比を保つ", 10, 52, 110, 10),
            DialogControl(ControlKind::Text, kInterpolationLabel, "補間アルゴリズム", 10, 74, 76, 8),
            DialogControl(ControlKind::ComboBox, CResizeDlg::kInterpolationList, "", 88, 72, 100, 60, Sort),
            DialogControl(ControlKind::PushButton, CSizeEditsDlg::kAdviceButton, "アドバイス", 10, 96, 60, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 194, 7, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 194, 24, 50, 14),
        });
    return t;
}

// ---------------------------------------------------------------------------------

CSizeEditsDlg::CSizeEditsDlg(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image,
                             QWidget* parent)
    : ParameterDialog(t, table, image, parent) {}

void CSizeEditsDlg::StartAtPictureSize() {
    if (const ZOvUrize* picture = Image()) {
        Width = picture->width;
        Height = picture->height;
    }
}

int CSizeEditsDlg::PictureWidth() const {
    const ZOvUrize* im = Image();
    return im ? im->width : 0;
}

int CSizeEditsDlg::PictureHeight() const {
    const ZOvUrize* im = Image();
    return im ? im->height : 0;
}

bool CSizeEditsDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // 1192 is the aspect lock here, not a preview switch.
    PreviewCheck = nullptr;
    if (auto* aspect = control<QCheckBox>(kAspectCheck)) aspect->setChecked(true);
    EnableOk(false);
    sync_ = 0;
    // The opener's values, so that an edit of one side alone is judged against the
    // other side as shown.
    typedWidth_ = Width;
    typedHeight_ = Height;
    for (int id : {kWidthEdit, kHeightEdit})
        if (auto* edit = control<QLineEdit>(id))
            connect(edit, &QLineEdit::textChanged, this, [this, id] { OnEditChanged(id); });
    return true;
}

void CSizeEditsDlg::OnEditChanged(int id) {
    auto* edit = control<QLineEdit>(id);
    if (!edit) return;
    const bool width = id == kWidthEdit;
    const int typed = geometry::TypedSide(edit->text());
    (width ? typedWidth_ : typedHeight_) = typed;
    if (sync_ == 0 && IsChecked(kAspectCheck)) {
        sync_ = 1;
        // Product first: 1 typed into a landscape width gives a height of 0, which OK
        // then refuses.
        const int other = width ? geometry::AspectLockedSide(typed, PictureWidth(), PictureHeight())
                                : geometry::AspectLockedSide(typed, PictureHeight(), PictureWidth());
        if (auto* otherEdit = control<QLineEdit>(width ? kHeightEdit : kWidthEdit))
            otherEdit->setText(QString::number(other));
        sync_ = 0;
    }
    OnSizeEdited();
}

void CSizeEditsDlg::EnableOk(bool enable) {
    if (QWidget* ok = item(IDOK)) ok->setEnabled(enable);
}

void CSizeEditsDlg::DoDataExchange(DataExchange& dx) {
    constexpr IntRange side = geometry::kSideRange;
    dx.Text(kWidthEdit, Width);
    dx.MinMax(kWidthEdit, Width, side.min, side.max);
    dx.Text(kHeightEdit, Height);
    dx.MinMax(kHeightEdit, Height, side.min, side.max);
    // Both sides within range: what is left to refuse is the memory, shown on the width.
    if (dx.Saving() && !dx.Failed())
        if (const char* refusal = geometry::SizeRefusal(Width, Height)) dx.Fail(kWidthEdit, QString::fromUtf8(refusal));
}

// ---------------------------------------------------------------------------------

CResizeDlg::CResizeDlg(ZOvUrize* image, QWidget* parent)
    : CSizeEditsDlg(ResizeTemplate(), ResizeTable(), image, parent) {
    // The items exist before the first exchange loads the selection; already in the
    // list's sorted order.
    if (auto* list = control<QComboBox>(kInterpolationList))
        for (const char* text : kInterpolations) list->addItem(QString::fromUtf8(text));
}

bool CResizeDlg::OnInitDialog() {
    CSizeEditsDlg::OnInitDialog();
    setWindowTitle(QString::fromUtf8("拡大・縮小"));
    if (auto* list = control<QComboBox>(kInterpolationList)) list->setCurrentIndex(kBilinear);
    OnClicked(kAdviceButton,
              [this] { MessageBox(QString::fromUtf8(kResizeAdvice), MsgButtons::Ok, MsgIcon::Default, this); });
    return true;
}

void CResizeDlg::DoDataExchange(DataExchange& dx) {
    CSizeEditsDlg::DoDataExchange(dx);
    dx.Index(kInterpolationList, Interpolation);
}

// Nothing to preview: no pane, and no rule that would touch the controls' states.
PreviewRule CResizeDlg::CapturePreview() { return {}; }

void CResizeDlg::OnSizeEdited() { EnableOk(true); }
