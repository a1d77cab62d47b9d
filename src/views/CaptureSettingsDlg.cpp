/*
 * A settings dialog for timed capture, built from one static template. RunCaptureSettingsDialog
 * loads a CaptureSettings value from the pane and document and passes it in through Fill. It runs
 * the dialog modally and, only on OK, copies the fields back through Store and Save. While open,
 * each stop check box enables its edit, and the browse button replaces the folder and refreshes
 * the free-space label. OK stays disabled while FolderValid is zero. Free space comes from
 * CaptureDiskFreeBytes, whose process-wide source a test may replace.
 */
#include "views/CaptureSettingsDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>

#include "document/TavrelDoc.h"
#include "resources/Strings.h"
#include "views/CaptureSettings.h"
#include "views/CommonDialogs.h"
#include "views/TavrelView.h"

namespace {

// The function-local static gives one source shared by every caller; it is built on first use and
// stays empty until something is installed.
DiskFreeSpaceSource& FreeSpaceSource() {
    static DiskFreeSpaceSource source;
    return source;
}

// This is 2^30 bytes, and free bytes are divided by it with integer division, so 2,147,483,647
// free bytes shows as 1GB.
constexpr int64_t kBytesPerGiB = 1073741824;

}  // namespace

// Moving in an empty function makes the test in CaptureDiskFreeBytes fail, so the QStorageInfo
// path is used again.
void setCaptureDiskFreeSpaceSource(DiskFreeSpaceSource source) { FreeSpaceSource() = std::move(source); }

// An installed source answers for every folder, the empty one included. Without one, an empty
// folder, or a volume QStorageInfo reports as invalid or not ready, gives nothing instead of a
// number.
std::optional<int64_t> CaptureDiskFreeBytes(const QString& folder) {
    if (FreeSpaceSource()) return FreeSpaceSource()(folder);
    if (folder.isEmpty()) return std::nullopt;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    return storage.bytesAvailable();
}

// Built once; every dialog receives a reference to the same object. The low-disk check box is
// created Disabled and its caption is a separate text control. Nothing here enables that check
// box, so its state comes only from the loaded settings.
const DialogTemplate& CaptureSettingsTemplate() {
    static const DialogTemplate t{
        202, QString::fromUtf8("コマ撮り設定"), 327, 332,
        {
            DialogControl(ControlKind::GroupBox, kStaticId, "コマ撮り条件", 7, 7, 313, 82),
            DialogControl(ControlKind::Text, kStaticId, "保存ファイル名", 17, 24, 110, 8),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_FILE_NAME, "", 130, 21, 120, 14),
            DialogControl(ControlKind::Text, kStaticId, "コマ撮り時間の間隔（ミリ秒）", 17, 45, 110, 8),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_INTERVAL, "", 130, 42, 60, 14, AlignRight),
            DialogControl(ControlKind::Text, kStaticId,
                          "例えば、1秒間隔でコマ撮りしたい場合は1000に設定してください。", 17, 65, 295, 16),

            DialogControl(ControlKind::GroupBox, kStaticId, "コマ撮り停止の条件", 7, 96, 313, 106),
            DialogControl(ControlKind::CheckBox, IDC_CAPTURE_STOP_AT_COUNT,
                          "指定枚数に達したら停止する。（1枚～20000枚）", 17, 113, 200, 10, GroupStart),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_MAX_FRAMES, "", 225, 111, 55, 14, AlignRight),
            DialogControl(ControlKind::Text, kStaticId, "枚", 284, 114, 20, 8),
            DialogControl(ControlKind::CheckBox, IDC_CAPTURE_STOP_AT_TIME,
                          "指定時間に達したら停止する。（1分～180分）", 17, 135, 200, 10),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_MAX_MINUTES, "", 225, 133, 55, 14, AlignRight),
            DialogControl(ControlKind::Text, kStaticId, "分", 284, 136, 20, 8),
            DialogControl(ControlKind::CheckBox, IDC_CAPTURE_STOP_LOW_DISK, "", 17, 157, 10, 10, Disabled),
            DialogControl(ControlKind::Text, kStaticId, "ハードディスクの残存容量が少なくなると停止する。", 29,
                          158, 192, 8),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_MIN_FREE_GB, "", 225, 155, 55, 14, AlignRight),
            DialogControl(ControlKind::Text, kStaticId, "GB", 284, 158, 20, 8),
            DialogControl(ControlKind::Text, kStaticId, "（1GB～100GB）", 225, 176, 80, 8),

            DialogControl(ControlKind::GroupBox, kStaticId, "コマ画像保存用フォルダの設定", 7, 209, 313, 88),
            DialogControl(ControlKind::Edit, IDC_CAPTURE_FOLDER, "", 17, 226, 238, 14, ReadOnly),
            DialogControl(ControlKind::PushButton, IDC_CAPTURE_BROWSE, "参照", 262, 226, 50, 14),
            DialogControl(ControlKind::Text, IDC_CAPTURE_FREE_SPACE, kCaptureFreeSpaceLabel, 17, 250, 295, 8),

            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 212, 308, 50, 14),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 270, 308, 50, 14),
        }};
    return t;
}

// Each handler reads the check box as it stands after the click and enables or disables the paired
// edit. The edit keeps its value either way.
CCaptureSettingDlg::CCaptureSettingDlg(QWidget* parent) : TemplateDialog(CaptureSettingsTemplate(), parent) {
    OnClicked(IDC_CAPTURE_BROWSE, [this] { OnBrowse(); });
    OnClicked(IDC_CAPTURE_STOP_AT_COUNT, [this] { EnableEditFromCheck(IDC_CAPTURE_STOP_AT_COUNT, IDC_CAPTURE_MAX_FRAMES); });
    OnClicked(IDC_CAPTURE_STOP_AT_TIME, [this] { EnableEditFromCheck(IDC_CAPTURE_STOP_AT_TIME, IDC_CAPTURE_MAX_MINUTES); });
    OnClicked(IDC_CAPTURE_STOP_LOW_DISK,
              [this] { EnableEditFromCheck(IDC_CAPTURE_STOP_LOW_DISK, IDC_CAPTURE_MIN_FREE_GB); });
}

// This only sets members; RunCaptureSettingsDialog calls it before DoModal, whose data exchange
// puts them into the controls.
void CCaptureSettingDlg::Fill(const CaptureSettings& s) {
    FolderValid = s.WorkFolderChosen;
    Folder = QString::fromStdString(s.WorkFolder);
    Interval = s.CaptureInterval;
    MaxMinutes = s.CaptureMaxMinutes;
    MaxFrames = s.CaptureMaxFrames;
    MinFreeGB = s.CaptureMinFreeGB;
    StopAtTime = s.CaptureStopAtTime;
    StopAtCount = s.CaptureStopAtCount;
    StopOnLowDisk = s.CaptureStopOnLowDisk;
    FileName = QString::fromStdString(s.CaptureFileName);
}

// This is the mirror of Fill. RunCaptureSettingsDialog calls it only after OK, so a cancelled
// dialog changes nothing.
void CCaptureSettingDlg::Store(CaptureSettings& s) const {
    s.WorkFolderChosen = FolderValid;
    s.WorkFolder = Folder.toStdString();
    s.CaptureInterval = Interval;
    s.CaptureMaxMinutes = MaxMinutes;
    s.CaptureMaxFrames = MaxFrames;
    s.CaptureMinFreeGB = MinFreeGB;
    s.CaptureStopAtTime = StopAtTime;
    s.CaptureStopAtCount = StopAtCount;
    s.CaptureStopOnLowDisk = StopOnLowDisk;
    s.CaptureFileName = FileName.toStdString();
}

// Saving reads each control back and range-tests it; for example, an interval of 50 is below
// kMinIntervalMs. The prefix test below runs only when nothing earlier has failed, so only one
// message is shown.
void CCaptureSettingDlg::DoDataExchange(DataExchange& dx) {
    // A disabled edit is still exchanged and tested: its value is kept for a later run.
    dx.Text(IDC_CAPTURE_MIN_FREE_GB, MinFreeGB);
    dx.MinMax(IDC_CAPTURE_MIN_FREE_GB, MinFreeGB, CaptureSettings::kMinMinFreeGB, CaptureSettings::kMaxMinFreeGB);
    dx.Text(IDC_CAPTURE_MAX_FRAMES, MaxFrames);
    dx.MinMax(IDC_CAPTURE_MAX_FRAMES, MaxFrames, CaptureSettings::kMinMaxFrames, CaptureSettings::kMaxMaxFrames);
    dx.Text(IDC_CAPTURE_MAX_MINUTES, MaxMinutes);
    dx.MinMax(IDC_CAPTURE_MAX_MINUTES, MaxMinutes, CaptureSettings::kMinMaxMinutes,
              CaptureSettings::kMaxMaxMinutes);
    // The folder edit is read-only, so saving reads back exactly what Fill or OnBrowse put there.
    dx.Text(IDC_CAPTURE_FOLDER, Folder);
    dx.Text(IDC_CAPTURE_INTERVAL, Interval);
    dx.MinMax(IDC_CAPTURE_INTERVAL, Interval, CaptureSettings::kMinIntervalMs, CaptureSettings::kMaxIntervalMs);
    dx.Check(IDC_CAPTURE_STOP_LOW_DISK, StopOnLowDisk);
    dx.Check(IDC_CAPTURE_STOP_AT_COUNT, StopAtCount);
    dx.Check(IDC_CAPTURE_STOP_AT_TIME, StopAtTime);
    dx.Text(IDC_CAPTURE_FILE_NAME, FileName);
    // The limit counts characters, not UTF-8 bytes: 20 kana pass even though they take 60 bytes.
    dx.MaxChars(IDC_CAPTURE_FILE_NAME, FileName, CaptureSettings::kMaxFileNameChars);
    // Frames are written into the work folder under this prefix; it must not name
    // another folder.
    if (dx.Saving() && !dx.Failed() && !IsValidCapturePrefix(FileName.toStdString()))
        dx.Fail(IDC_CAPTURE_FILE_NAME, QString::fromUtf8(kMsgCapturePrefixInvalid));
}

// The enabling calls read the check boxes' checked state, so they must follow the base call. OK
// starts enabled only when the loaded settings had a folder chosen.
bool CCaptureSettingDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    ShowDiskFreeSpace();
    EnableEditFromCheck(IDC_CAPTURE_STOP_AT_COUNT, IDC_CAPTURE_MAX_FRAMES);
    EnableEditFromCheck(IDC_CAPTURE_STOP_AT_TIME, IDC_CAPTURE_MAX_MINUTES);
    EnableEditFromCheck(IDC_CAPTURE_STOP_LOW_DISK, IDC_CAPTURE_MIN_FREE_GB);
    EnableOk();
    return true;
}

// A cancelled browse returns empty and keeps the previous folder. FolderValid is then taken from
// the edit's text, so it is 1 whenever any folder is shown.
void CCaptureSettingDlg::OnBrowse() {
    const QString chosen = ChooseFolder(QString::fromUtf8(kCaptureFolderBrowseTitle), this, Folder);
    if (!chosen.isEmpty()) Folder = chosen;
    auto* edit = control<QLineEdit>(IDC_CAPTURE_FOLDER);
    edit->setText(Folder);
    ShowDiskFreeSpace();
    FolderValid = edit->text().isEmpty() ? 0 : 1;
    EnableOk();
}

void CCaptureSettingDlg::ShowDiskFreeSpace() {
    // With no folder, or a folder whose disk cannot be read, there is nothing to
    // measure: the label keeps its plain caption rather than showing a made-up 0GB.
    const std::optional<int64_t> free = Folder.isEmpty() ? std::nullopt : CaptureDiskFreeBytes(Folder);
    auto* label = control<QLabel>(IDC_CAPTURE_FREE_SPACE);
    // The label shows whole GiB rounded down; 5,500,000,000 bytes shows as 5GB.
    label->setText(free ? QString::fromUtf8(kCaptureFreeSpacePrefix) + QString::number(*free / kBytesPerGiB) +
                              QStringLiteral("GB")
                        : QString::fromUtf8(kCaptureFreeSpaceLabel));
}

// This reads the control, not the member, because the members are only updated when the dialog
// saves.
void CCaptureSettingDlg::EnableEditFromCheck(int checkId, int editId) {
    item(editId)->setEnabled(control<QAbstractButton>(checkId)->isChecked());
}

// OK depends only on a folder being chosen; the ranges and prefix are tested when OK is pressed.
void CCaptureSettingDlg::EnableOk() { item(IDOK)->setEnabled(FolderValid != 0); }

// A busy document returns false without opening anything. The settings start from the struct's
// defaults and Load overwrites both sides. Without a parent, the view owns the dialog.
bool RunCaptureSettingsDialog(CTavrelView& view, CTavrelDoc& doc, QWidget* parent) {
    if (doc.Busy) return false;
    CaptureSettings settings;
    settings.Load(&view, &doc);
    CCaptureSettingDlg dialog(parent ? parent : &view);
    dialog.Fill(settings);
    if (dialog.DoModal() != IDOK) return false;
    dialog.Store(settings);
    settings.Save(&view, &doc);
    return true;
}
