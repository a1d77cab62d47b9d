/*
 * Builds the fill dialog from a template whose size edits are hidden, and wires its colour button
 * and swatch painting. Each opening reloads the colour from the profile, snapshots the fields for
 * Cancel and enables the size edits from the document's flag. The colour button stores its choice
 * in both the field and the profile. Cancel puts back the snapshot before closing.
 */
#include "document/FillDlg.h"

#include <QPainter>

#include "document/DocumentDialogs.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "color";
constexpr const char* kKey = "NewSolid";

// The colour under "color"/"NewSolid", with `fallback` handed to the profile read.
uint32_t StoredColor(uint32_t fallback) {
    return GetProfileColorRef(QString::fromUtf8(kSection), QString::fromUtf8(kKey), fallback);
}

}  // namespace

const DialogTemplate& FillTemplate() {
    // The size edits and their labels are hidden: a new image is Width x Length as
    // code leaves them.
    static const DialogTemplate t{
        132, QString::fromUtf8("塗りつぶし"), 121, 64,
        {
            DialogControl(ControlKind::Picture, IDC_FILL_SWATCH, "", 7, 7, 45, 50, BlackFrame),
            DialogControl(ControlKind::PushButton, IDC_FILL_COLOR_BUTTON, "カラー設定", 64, 43, 50, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 64, 7, 50, 14),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 64, 24, 50, 14),
            DialogControl(ControlKind::Text, kStaticId, "Width", 7, 9, 20, 8, Hidden),
            DialogControl(ControlKind::Edit, IDC_FILL_WIDTH, "", 29, 7, 40, 14, AlignRight | Hidden),
            DialogControl(ControlKind::Text, kStaticId, "pixels", 71, 9, 22, 8, Hidden),
            DialogControl(ControlKind::Text, kStaticId, "Length", 7, 33, 20, 8, Hidden),
            DialogControl(ControlKind::Edit, IDC_FILL_LENGTH, "", 29, 31, 40, 14, AlignRight | Hidden),
            DialogControl(ControlKind::Text, kStaticId, "pixels", 71, 33, 22, 8, Hidden),
        }};
    return t;
}

CFillDlg::CFillDlg(const uint8_t* sizeEditable, QWidget* parent)
    : TemplateDialog(FillTemplate(), parent), sizeEditable_(sizeEditable) {
    OnClicked(IDC_FILL_COLOR_BUTTON, [this] { OnColorButton(); });
    // The whole swatch, its frame included, shows the colour.
    if (auto* swatch = control<PictureControl>(IDC_FILL_SWATCH))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            // Split at every paint, so a repaint after Color changes shows the new colour.
            const RgbBytes rgb = SplitColorRef(Color);
            p.fillRect(c.rect(), QColor(rgb.r, rgb.g, rgb.b));
        });
}

void CFillDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(IDC_FILL_WIDTH, Width);
    // Each size must lie in 1..30000 for OK to pass.
    dx.MinMax(IDC_FILL_WIDTH, Width, kMinFillSize, kMaxFillSize);
    dx.Text(IDC_FILL_LENGTH, Length);
    dx.MinMax(IDC_FILL_LENGTH, Length, kMinFillSize, kMaxFillSize);
}

bool CFillDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // The colour is reloaded here at every opening, so a Color set before showing is replaced.
    Color = StoredColor(kFillOpeningColor);
    // Taken after the reload, so Cancel restores the profile's colour rather than the value from
    // before opening.
    openedWidth_ = Width;
    openedLength_ = Length;
    openedColor_ = Color;
    const bool editable = sizeEditable_ && *sizeEditable_;
    for (int id : {IDC_FILL_WIDTH, IDC_FILL_LENGTH})
        if (QWidget* edit = item(id)) edit->setEnabled(editable);
    if (QWidget* swatch = item(IDC_FILL_SWATCH)) swatch->update();
    return true;
}

void CFillDlg::showEvent(QShowEvent* e) {
    // The base sets up the first opening only; this dialog opens many times.
    if (opened_) OnInitDialog();
    opened_ = true;
    TemplateDialog::showEvent(e);
}

void CFillDlg::OnColorButton() {
    const std::optional<RgbBytes> chosen =
        documentDialogs().ChooseColor(SplitColorRef(StoredColor(kFillButtonColor)), this);
    if (!chosen) return;
    Color = MakeColorRef(*chosen);
    WriteProfileInt(QString::fromUtf8(kSection), QString::fromUtf8(kKey), static_cast<int>(Color));
    // Repainted at once, so the swatch shows the choice while the dialog stays open.
    if (QWidget* swatch = item(IDC_FILL_SWATCH)) swatch->repaint();
}

void CFillDlg::OnCancel() {
    Width = openedWidth_;
    Length = openedLength_;
    // Restored before the base cancel, so the caller reads the values as they were at opening.
    Color = openedColor_;
    TemplateDialog::OnCancel();
}
