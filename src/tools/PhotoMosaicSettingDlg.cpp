/*
 * Builds the photo mosaic settings dialog from a fixed control template, carries MosaicSettings
 * between it and the document, and registers the command that opens it. RunPhotoMosaicSettings
 * fills the dialog's Sizes, Options, Selection, Strengths, UsableTiles and FrameNames from the
 * document; DoDataExchange moves them to and from the controls; and on OK the chosen values go
 * through StoreMosaicSettings into the document, using the same field table MosaicSettingsOf
 * reads. While the dialog is open, a changed size edit sets its aspect-linked partner and
 * refreshes the cell count, and the radio buttons and check boxes enable the controls that depend
 * on them.
 */
#include "tools/PhotoMosaicSettingDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <algorithm>

#include "document/Globals.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "views/TavrelView.h"

namespace {

// A slider with its range and the read-only edit that shows its position.
struct StrengthSlider {
    // Control id of the slider.
    int slider;
    // Control id of the read-only edit that echoes the slider's position.
    int edit;
    // The range set on the slider in the constructor, before any position is exchanged.
    int low, high;
};
// In the order of CPhotoMosaicSettingDlg::Strengths.
constexpr StrengthSlider kStrengthSliders[] = {
    {IDC_MOSAIC_TILE_STRENGTH, IDC_MOSAIC_TILE_STRENGTH_EDIT, MosaicSettings::kMinStrength,
     MosaicSettings::kMaxStrength},
    {IDC_MOSAIC_BACKGROUND_STRENGTH, IDC_MOSAIC_BACKGROUND_STRENGTH_EDIT, MosaicSettings::kMinStrength,
     MosaicSettings::kMaxStrength},
    {IDC_MOSAIC_CANDIDATES, IDC_MOSAIC_CANDIDATES_EDIT, MosaicSettings::kMinCandidates,
     MosaicSettings::kMaxCandidates},
    {IDC_MOSAIC_BLUE_WEIGHT, IDC_MOSAIC_BLUE_WEIGHT_EDIT, MosaicSettings::kMinWeight, MosaicSettings::kMaxWeight},
    {IDC_MOSAIC_GREEN_WEIGHT, IDC_MOSAIC_GREEN_WEIGHT_EDIT, MosaicSettings::kMinWeight,
     MosaicSettings::kMaxWeight},
    {IDC_MOSAIC_RED_WEIGHT, IDC_MOSAIC_RED_WEIGHT_EDIT, MosaicSettings::kMinWeight, MosaicSettings::kMaxWeight},
};

// The sliders (and their edits) that only the best match uses.
constexpr int kBestMatchControls[] = {
    IDC_MOSAIC_CANDIDATES,      IDC_MOSAIC_RED_WEIGHT,      IDC_MOSAIC_GREEN_WEIGHT,      IDC_MOSAIC_BLUE_WEIGHT,
    IDC_MOSAIC_CANDIDATES_EDIT, IDC_MOSAIC_RED_WEIGHT_EDIT, IDC_MOSAIC_GREEN_WEIGHT_EDIT, IDC_MOSAIC_BLUE_WEIGHT_EDIT,
};

// One aspect-linked size edit: the partner it sets, the check box that links them, the
// edits holding the proportions it keeps (value x partnerOfBase / base) and its guard.
struct SizeLink {
    // The size edit whose text change triggers this link.
    int edit;
    // The edit this link rewrites when the aspect box is checked.
    int partner;
    // The check box that must be checked for the partner to be rewritten.
    int check;
    // The read-only edit holding the reference side that matches edit; a value of 0 there stops
    // the link.
    int base;
    // The read-only edit holding the reference side that matches partner.
    int partnerOfBase;
    // Picks cellGuard_ for the cell pair and mosaicGuard_ for the mosaic pair, so each pair blocks
    // only its own re-entry.
    bool cellPair;
};
// The mosaic sides keep the work image's proportions and the cell sides keep the photo's; each
// pair is listed in both directions, so typing in either edit of a pair sets the other.
constexpr SizeLink kSizeLinks[] = {
    {IDC_MOSAIC_WIDTH, IDC_MOSAIC_HEIGHT, IDC_MOSAIC_KEEP_ASPECT, IDC_MOSAIC_WORK_WIDTH, IDC_MOSAIC_WORK_HEIGHT,
     false},
    {IDC_MOSAIC_HEIGHT, IDC_MOSAIC_WIDTH, IDC_MOSAIC_KEEP_ASPECT, IDC_MOSAIC_WORK_HEIGHT, IDC_MOSAIC_WORK_WIDTH,
     false},
    {IDC_MOSAIC_CELL_WIDTH, IDC_MOSAIC_CELL_HEIGHT, IDC_MOSAIC_KEEP_CELL_ASPECT, IDC_MOSAIC_PHOTO_WIDTH,
     IDC_MOSAIC_PHOTO_HEIGHT, true},
    {IDC_MOSAIC_CELL_HEIGHT, IDC_MOSAIC_CELL_WIDTH, IDC_MOSAIC_KEEP_CELL_ASPECT, IDC_MOSAIC_PHOTO_HEIGHT,
     IDC_MOSAIC_PHOTO_WIDTH, true},
};

// False for an id without such a button, as for an unchecked one.
bool IsChecked(const TemplateDialog& d, int id) {
    const auto* b = d.control<QAbstractButton>(id);
    return b && b->isChecked();
}

}  // namespace

const DialogTemplate& PhotoMosaicSettingTemplate() {
    using K = ControlKind;
    // Built once on the first call and returned by reference on every call after it. The
    // whole-list radio is created hidden at the same place as the list-repeat one, yet
    // UpdateSelectionControls still reads its state.
    static const DialogTemplate t{
        209, QString::fromUtf8("フォトモザイク設定"), 487, 455,
        {
            DialogControl(K::GroupBox, kStaticId, "背景画像の設定", 7, 7, 234, 92),
            DialogControl(K::Text, kStaticId, "幅（ピクセル）", 100, 22, 62, 8),
            DialogControl(K::Text, kStaticId, "高さ（ピクセル）", 168, 22, 66, 8),
            DialogControl(K::Text, kStaticId, "元の画像サイズ", 15, 37, 82, 8),
            DialogControl(K::Edit, IDC_MOSAIC_WORK_WIDTH, "", 100, 34, 60, 14, ReadOnly | AlignRight),
            DialogControl(K::Edit, IDC_MOSAIC_WORK_HEIGHT, "", 168, 34, 60, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "拡大後の画像サイズ", 15, 57, 82, 8),
            DialogControl(K::Edit, IDC_MOSAIC_WIDTH, "", 100, 54, 60, 14, AlignRight),
            DialogControl(K::Edit, IDC_MOSAIC_HEIGHT, "", 168, 54, 60, 14, AlignRight),
            DialogControl(K::CheckBox, IDC_MOSAIC_KEEP_ASPECT, "縦横比を保つ", 100, 78, 120, 10),

            DialogControl(K::GroupBox, kStaticId, "コマ画像の設定", 246, 7, 234, 92),
            DialogControl(K::Text, kStaticId, "幅（ピクセル）", 339, 22, 62, 8),
            DialogControl(K::Text, kStaticId, "高さ（ピクセル）", 407, 22, 66, 8),
            DialogControl(K::Text, kStaticId, "コマ用の画像サイズ", 254, 37, 82, 8),
            DialogControl(K::Edit, IDC_MOSAIC_PHOTO_WIDTH, "", 339, 34, 60, 14, ReadOnly | AlignRight),
            DialogControl(K::Edit, IDC_MOSAIC_PHOTO_HEIGHT, "", 407, 34, 60, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "一コマの画像サイズ", 254, 57, 82, 8),
            DialogControl(K::Edit, IDC_MOSAIC_CELL_WIDTH, "", 339, 54, 60, 14, AlignRight),
            DialogControl(K::Edit, IDC_MOSAIC_CELL_HEIGHT, "", 407, 54, 60, 14, AlignRight),
            DialogControl(K::CheckBox, IDC_MOSAIC_KEEP_CELL_ASPECT, "縦横比を保つ", 339, 78, 120, 10),

            DialogControl(K::GroupBox, kStaticId, "色補正", 7, 106, 473, 62),
            DialogControl(K::CheckBox, IDC_MOSAIC_CORRECT_TILES, "コマ画像を補正する。", 15, 124, 110, 10),
            DialogControl(K::Slider, IDC_MOSAIC_TILE_STRENGTH, "", 130, 121, 250, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_TILE_STRENGTH_EDIT, "", 390, 121, 36, 14, ReadOnly | AlignRight),
            DialogControl(K::CheckBox, IDC_MOSAIC_CORRECT_BACKGROUND, "背景画像を補正する。", 15, 147, 110, 10),
            DialogControl(K::Slider, IDC_MOSAIC_BACKGROUND_STRENGTH, "", 130, 144, 250, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_BACKGROUND_STRENGTH_EDIT, "", 390, 144, 36, 14,
                          ReadOnly | AlignRight),

            DialogControl(K::GroupBox, kStaticId, "コマ画像選択方法", 7, 175, 473, 196),
            DialogControl(K::RadioButton, IDC_MOSAIC_BEST_MATCH, "最適画像", 15, 191, 100, 10, GroupStart),
            DialogControl(K::Text, kStaticId, "バラバラ度", 30, 212, 55, 8),
            DialogControl(K::Slider, IDC_MOSAIC_CANDIDATES, "", 88, 209, 200, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_CANDIDATES_EDIT, "", 294, 209, 36, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "赤を重視", 30, 236, 55, 8),
            DialogControl(K::Slider, IDC_MOSAIC_RED_WEIGHT, "", 88, 233, 200, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_RED_WEIGHT_EDIT, "", 294, 233, 36, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "緑を重視", 30, 260, 55, 8),
            DialogControl(K::Slider, IDC_MOSAIC_GREEN_WEIGHT, "", 88, 257, 200, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_GREEN_WEIGHT_EDIT, "", 294, 257, 36, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "青を重視", 30, 284, 55, 8),
            DialogControl(K::Slider, IDC_MOSAIC_BLUE_WEIGHT, "", 88, 281, 200, 15, NoTicks),
            DialogControl(K::Edit, IDC_MOSAIC_BLUE_WEIGHT_EDIT, "", 294, 281, 36, 14, ReadOnly | AlignRight),
            DialogControl(K::RadioButton, IDC_MOSAIC_WHOLE_LIST, "リスト順全範囲", 15, 310, 100, 10, Hidden),
            DialogControl(K::RadioButton, IDC_MOSAIC_LIST_REPEAT, "リスト順繰返し", 15, 310, 100, 10),
            DialogControl(K::Text, kStaticId, "初期画像", 345, 191, 60, 8, GroupStart),
            DialogControl(K::ListBox, IDC_MOSAIC_FRAME_LIST, "", 345, 203, 127, 160),

            DialogControl(K::GroupBox, kStaticId, "枚数の確認", 7, 378, 473, 40),
            DialogControl(K::Text, kStaticId, "総コマ数", 15, 396, 50, 8),
            DialogControl(K::Edit, IDC_MOSAIC_CELL_COUNT, "", 68, 393, 80, 14, ReadOnly | AlignRight),
            DialogControl(K::Text, kStaticId, "使用可能なコマ画像", 180, 396, 90, 8),
            DialogControl(K::Edit, IDC_MOSAIC_USABLE_TILES, "", 272, 393, 80, 14, ReadOnly | AlignRight),

            DialogControl(K::DefPushButton, IDOK, "OK", 372, 430, 50, 14),
            DialogControl(K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 430, 430, 50, 14),
        }};
    return t;
}

CPhotoMosaicSettingDlg::CPhotoMosaicSettingDlg(QWidget* parent)
    : TemplateDialog(PhotoMosaicSettingTemplate(), parent) {
    // The ranges come first here, so a preset outside one is held to it when the
    // exchange sets the position.
    for (const StrengthSlider& s : kStrengthSliders) {
        control<QSlider>(s.slider)->setRange(s.low, s.high);
        EchoSlider(s.slider, s.edit);
    }
    // Each of the four size edits calls OnSizeChanged with its own id on every text change,
    // including changes made by the exchange and by OnSizeChanged itself.
    for (const SizeLink& link : kSizeLinks)
        connect(control<QLineEdit>(link.edit), &QLineEdit::textChanged, this,
                [this, id = link.edit] { OnSizeChanged(id); });
    // All three selection radios re-run the same enabling, so the best-match sliders and the frame
    // list follow whichever radio is checked.
    for (int radio : {IDC_MOSAIC_BEST_MATCH, IDC_MOSAIC_WHOLE_LIST, IDC_MOSAIC_LIST_REPEAT})
        OnClicked(radio, [this] { UpdateSelectionControls(); });
    OnClicked(IDC_MOSAIC_CORRECT_TILES, [this] { OnCorrectTilesClicked(); });
    OnClicked(IDC_MOSAIC_CORRECT_BACKGROUND, [this] { OnCorrectBackgroundClicked(); });
}

void CPhotoMosaicSettingDlg::DoDataExchange(DataExchange& dx) {
    // The sizes first and the aspect boxes after them: filling the edits on opening
    // links nothing.
    constexpr int kSizeEdits[] = {IDC_MOSAIC_WORK_WIDTH,  IDC_MOSAIC_WORK_HEIGHT, IDC_MOSAIC_WIDTH,
                                  IDC_MOSAIC_HEIGHT,      IDC_MOSAIC_PHOTO_WIDTH, IDC_MOSAIC_PHOTO_HEIGHT,
                                  IDC_MOSAIC_CELL_WIDTH,  IDC_MOSAIC_CELL_HEIGHT};
    // Sizes holds one entry per kSizeEdits entry in the same order: 0 and 1 the work image, 2 and
    // 3 the mosaic, 4 and 5 the photo, 6 and 7 the cell.
    for (size_t i = 0; i < Sizes.size(); ++i) {
        dx.Text(kSizeEdits[i], Sizes[i]);
        // Only the editable sides get a range check, the mosaic sides against the mosaic limits
        // and the cell sides against the cell limits; the read-only work and photo sides pass as
        // given.
        if (i == 2 || i == 3)
            dx.MinMax(kSizeEdits[i], Sizes[i], MosaicSettings::kMinMosaicSide, MosaicSettings::kMaxMosaicSide);
        if (i == 6 || i == 7)
            dx.MinMax(kSizeEdits[i], Sizes[i], MosaicSettings::kMinCellSide, MosaicSettings::kMaxCellSide);
    }
    constexpr int kChecks[] = {IDC_MOSAIC_KEEP_ASPECT, IDC_MOSAIC_KEEP_CELL_ASPECT, IDC_MOSAIC_CORRECT_TILES,
                               IDC_MOSAIC_CORRECT_BACKGROUND};
    // Options follow kChecks: keep mosaic aspect, keep cell aspect, correct tiles, correct
    // background.
    for (size_t i = 0; i < Options.size(); ++i) dx.Check(kChecks[i], Options[i]);
    dx.Radio(IDC_MOSAIC_BEST_MATCH, Selection);
    dx.Text(IDC_MOSAIC_USABLE_TILES, UsableTiles);
    // Strengths follow kStrengthSliders: tile strength, background strength, candidates, then the
    // blue, green and red weights.
    for (size_t i = 0; i < Strengths.size(); ++i) dx.Slider(kStrengthSliders[i].slider, Strengths[i]);
}

bool CPhotoMosaicSettingDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    auto* list = control<QListWidget>(IDC_MOSAIC_FRAME_LIST);
    list->clear();
    // Names are added last first, so the list shows the newest frame at the top, and selecting row
    // count - 1 picks the first frame in FrameNames.
    for (auto it = FrameNames.rbegin(); it != FrameNames.rend(); ++it) list->addItem(*it);
    if (list->count() > 0) list->setCurrentRow(list->count() - 1);
    // While initializing_ is set, neither UpdateSelectionControls call can show the
    // tile-correction notice or check the box; they only set which controls are enabled for the
    // preset choice.
    initializing_ = true;
    UpdateSelectionControls();
    OnCorrectTilesClicked();
    OnCorrectBackgroundClicked();
    UpdateSelectionControls();
    initializing_ = false;
    return true;
}

void CPhotoMosaicSettingDlg::UpdateSelectionControls() {
    // Either list-order radio counts as list order; the frame list itself is enabled only for
    // list-repeat.
    const bool listOrder = IsChecked(*this, IDC_MOSAIC_WHOLE_LIST) || IsChecked(*this, IDC_MOSAIC_LIST_REPEAT);
    item(IDC_MOSAIC_FRAME_LIST)->setEnabled(IsChecked(*this, IDC_MOSAIC_LIST_REPEAT));
    // Choosing a list order after opening with tile correction off shows the notice and turns
    // correction on, so a list-order run always has tile correction on when the dialog closes this
    // way.
    if (!initializing_ && listOrder && !IsChecked(*this, IDC_MOSAIC_CORRECT_TILES)) {
        MessageBox(QString::fromUtf8(kMosaicTileCorrectionNotice), MsgButtons::Ok, MsgIcon::Default, this);
        control<QAbstractButton>(IDC_MOSAIC_CORRECT_TILES)->setChecked(true);
        // Called by hand after the box is set from code, so its strength slider and edit are
        // enabled just as a click would enable them.
        OnCorrectTilesClicked();
    }
    const bool bestMatch = IsChecked(*this, IDC_MOSAIC_BEST_MATCH);
    // The candidate count and the three weight sliders with their edits are used only by best
    // match, so they are disabled for the list orders.
    for (int id : kBestMatchControls) item(id)->setEnabled(bestMatch);
}

void CPhotoMosaicSettingDlg::OnCorrectTilesClicked() {
    // The tile strength slider and its edit are enabled exactly while the box is checked.
    const bool on = IsChecked(*this, IDC_MOSAIC_CORRECT_TILES);
    item(IDC_MOSAIC_TILE_STRENGTH)->setEnabled(on);
    item(IDC_MOSAIC_TILE_STRENGTH_EDIT)->setEnabled(on);
}

void CPhotoMosaicSettingDlg::OnCorrectBackgroundClicked() {
    // Same rule as for the tiles, for the background strength slider and its edit.
    const bool on = IsChecked(*this, IDC_MOSAIC_CORRECT_BACKGROUND);
    item(IDC_MOSAIC_BACKGROUND_STRENGTH)->setEnabled(on);
    item(IDC_MOSAIC_BACKGROUND_STRENGTH_EDIT)->setEnabled(on);
}

int64_t CPhotoMosaicSettingDlg::EditValue(int id) const {
    const QString text = control<QLineEdit>(id)->text();
    // The edit's UTF-16 text is passed as a view into text, which outlives the call, and
    // LeadingInteger reads the number from it.
    return LeadingInteger(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<size_t>(text.size())));
}

void CPhotoMosaicSettingDlg::OnSizeChanged(int editId) {
    const SizeLink* link = nullptr;
    // Finds the link for the edit that changed; an id missing from kSizeLinks does nothing.
    for (const SizeLink& l : kSizeLinks)
        if (l.edit == editId) link = &l;
    if (!link) return;
    // Setting the partner's text re-enters this method for the partner; that call finds the pair's
    // guard set and returns, so the two sides do not keep rewriting each other.
    bool& guard = link->cellPair ? cellGuard_ : mosaicGuard_;
    const int64_t base = EditValue(link->base);
    // A base side of 0, which RunPhotoMosaicSettings passes when there is no work image or photo,
    // skips both the link and the count refresh.
    if (base == 0 || guard) return;
    guard = true;
    if (IsChecked(*this, link->check)) {
        // The partner is derived from the new value and the two reference sides, e.g. a new mosaic
        // width against the work image's width and height.
        const int64_t partner = AspectLinkedSide(EditValue(editId), base, EditValue(link->partnerOfBase));
        control<QLineEdit>(link->partner)->setText(QString::number(partner));
    }
    // The count is refreshed on every change that gets past the checks above, whether or not the
    // aspect box is checked; a cell side of 0 leaves the old count shown.
    const int64_t cellWidth = EditValue(IDC_MOSAIC_CELL_WIDTH);
    const int64_t cellHeight = EditValue(IDC_MOSAIC_CELL_HEIGHT);
    if (cellWidth != 0 && cellHeight != 0) {
        const int64_t cells =
            MosaicCellCount(EditValue(IDC_MOSAIC_WIDTH), EditValue(IDC_MOSAIC_HEIGHT), cellWidth, cellHeight);
        control<QLineEdit>(IDC_MOSAIC_CELL_COUNT)->setText(QString::number(cells));
    }
    // Released on every path that set it, since nothing between setting and clearing returns
    // early.
    guard = false;
}

namespace {

// Each setting and the document field that keeps it.
struct SettingField {
    // The MosaicSettings member the value is read into or written from.
    int32_t MosaicSettings::*setting;
    // The CTavrelDoc member that keeps it.
    int32_t CTavrelDoc::*field;
};
// Both MosaicSettingsOf and StoreMosaicSettings walk this one table, so a setting listed here is
// read and stored alike.
constexpr SettingField kSettingFields[] = {
    {&MosaicSettings::MosaicWidth, &CTavrelDoc::MosaicWidth},
    {&MosaicSettings::MosaicHeight, &CTavrelDoc::MosaicHeight},
    {&MosaicSettings::CellWidth, &CTavrelDoc::CellWidth},
    {&MosaicSettings::CellHeight, &CTavrelDoc::CellHeight},
    {&MosaicSettings::MosaicCols, &CTavrelDoc::MosaicCols},
    {&MosaicSettings::MosaicRows, &CTavrelDoc::MosaicRows},
    {&MosaicSettings::KeepMosaicAspect, &CTavrelDoc::KeepMosaicAspect},
    {&MosaicSettings::KeepCellAspect, &CTavrelDoc::KeepCellAspect},
    {&MosaicSettings::CorrectTiles, &CTavrelDoc::CorrectTiles},
    {&MosaicSettings::CorrectBackground, &CTavrelDoc::CorrectBackground},
    {&MosaicSettings::TileChoice, &CTavrelDoc::TileChoice},
    {&MosaicSettings::TileCorrectStrength, &CTavrelDoc::TileCorrectStrength},
    {&MosaicSettings::BackgroundCorrectStrength, &CTavrelDoc::BackgroundCorrectStrength},
    {&MosaicSettings::CandidateCount, &CTavrelDoc::CandidateCount},
    {&MosaicSettings::RedWeight, &CTavrelDoc::RedWeight},
    {&MosaicSettings::GreenWeight, &CTavrelDoc::GreenWeight},
    {&MosaicSettings::BlueWeight, &CTavrelDoc::BlueWeight},
};

}  // namespace

MosaicSettings MosaicSettingsOf(const CTavrelDoc& doc) {
    MosaicSettings s;
    // Copies every listed field from the document unchanged; the dialog's fallbacks for zero sizes
    // are applied by RunPhotoMosaicSettings, not here.
    for (const SettingField& f : kSettingFields) s.*f.setting = doc.*f.field;
    return s;
}

void StoreMosaicSettings(CTavrelDoc& doc, MosaicSettings s) {
    // s is a copy, so RoundToWholeCells and the clamp change only what is written below, not the
    // caller's settings.
    RoundToWholeCells(s);
    // The candidate count is held against the number of frame names in the document at the time of
    // storing.
    s.CandidateCount = ClampCandidateCount(s.CandidateCount, static_cast<int64_t>(doc.FrameNames.size()));
    for (const SettingField& f : kSettingFields) doc.*f.field = s.*f.setting;
}

bool RunPhotoMosaicSettings(CTavrelDoc& doc) {
    // Refused while busy, before any dialog is built.
    if (doc.Busy) return false;
    CPhotoMosaicSettingDlg dialog;
    const MosaicSettings s = MosaicSettingsOf(doc);
    const int32_t workWidth = doc.WorkImage ? doc.WorkImage->width : 0;
    const int32_t workHeight = doc.WorkImage ? doc.WorkImage->height : 0;
    const int32_t photoWidth = doc.PhotoImage ? doc.PhotoImage->width : 0;
    const int32_t photoHeight = doc.PhotoImage ? doc.PhotoImage->height : 0;
    // A stored mosaic or cell side of 0 falls back to the work image's or the photo's side: with
    // MosaicWidth 0 and an 800-pixel-wide work image, the width edit opens with 800. With no
    // image, its sides are 0.
    dialog.Sizes = {workWidth,
                    workHeight,
                    s.MosaicWidth != 0 ? s.MosaicWidth : workWidth,
                    s.MosaicHeight != 0 ? s.MosaicHeight : workHeight,
                    photoWidth,
                    photoHeight,
                    s.CellWidth != 0 ? s.CellWidth : photoWidth,
                    s.CellHeight != 0 ? s.CellHeight : photoHeight};
    dialog.Options = {s.KeepMosaicAspect, s.KeepCellAspect, s.CorrectTiles, s.CorrectBackground};
    dialog.Selection = s.TileChoice;
    dialog.Strengths = {s.TileCorrectStrength, s.BackgroundCorrectStrength, s.CandidateCount,
                        s.BlueWeight,          s.GreenWeight,               s.RedWeight};
    // Counts the nonzero flags in FrameEnabled, which TakeResults sets after a run, and shows that
    // number in the read-only edit.
    dialog.UsableTiles = static_cast<int32_t>(
        std::count_if(doc.FrameEnabled.begin(), doc.FrameEnabled.end(), [](int32_t e) { return e != 0; }));
    for (const std::string& name : doc.FrameNames) dialog.FrameNames.push_back(QString::fromStdString(name));
    // Cancel returns false with the document unchanged and MosaicSettingsDone as it was.
    if (dialog.DoModal() != IDOK) return false;

    // Starts from the stored settings, so fields the dialog does not show, such as MosaicCols and
    // MosaicRows, go into StoreMosaicSettings with their stored values.
    MosaicSettings chosen = s;
    chosen.CellWidth = dialog.Sizes[6];
    chosen.CellHeight = dialog.Sizes[7];
    chosen.MosaicWidth = dialog.Sizes[2];
    chosen.MosaicHeight = dialog.Sizes[3];
    chosen.CorrectBackground = dialog.Options[3];
    chosen.CorrectTiles = dialog.Options[2];
    chosen.KeepMosaicAspect = dialog.Options[0];
    chosen.KeepCellAspect = dialog.Options[1];
    chosen.TileChoice = dialog.Selection;
    chosen.TileCorrectStrength = dialog.Strengths[0];
    chosen.BackgroundCorrectStrength = dialog.Strengths[1];
    // The weights come back from Strengths in the kStrengthSliders order: 3 blue, 4 green, 5 red.
    chosen.RedWeight = dialog.Strengths[5];
    chosen.GreenWeight = dialog.Strengths[4];
    chosen.BlueWeight = dialog.Strengths[3];
    chosen.CandidateCount = dialog.Strengths[2];
    StoreMosaicSettings(doc, chosen);
    // Set only after a confirmed store; CanRunPhotoMosaic requires it before the mosaic can run.
    doc.MosaicSettingsDone = 1;
    return true;
}

void RegisterPhotoMosaicSettingsCommand(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    CommandRegistry::Instance().SetPrompt(ID_PHOTO_MOSAIC_SETTINGS, QString::fromUtf8("フォトモザイク設定"));
    map.On(ID_PHOTO_MOSAIC_SETTINGS, [d] { RunPhotoMosaicSettings(*d); },
           [d](CommandUi& ui) {
               // Enabled with both a photo and a work image, not busy, and no timed capture
               // running or range panel shown.
               const bool capturing =
                   TheLeftView && (TheLeftView->Capture.CaptureActive != 0 || TheLeftView->RangePanelShown != 0);
               ui.enabled = d->PhotoImage && d->WorkImage && d->Busy == 0 && !capturing;
           });
}
