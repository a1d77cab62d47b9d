// CCaptureSettingDlg (template 202, "コマ撮り設定"): the timed capture's interval,
// file-name prefix, stop conditions and work folder. The opener fills every field and
// copies them back after OK; Cancel writes nothing back.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/DialogTemplate.h"

class CTavrelDoc;
class CTavrelView;
struct CaptureSettings;

inline constexpr int IDC_CAPTURE_INTERVAL = 1233;
inline constexpr int IDC_CAPTURE_STOP_LOW_DISK = 1234;
inline constexpr int IDC_CAPTURE_BROWSE = 1235;
inline constexpr int IDC_CAPTURE_FOLDER = 1236;
inline constexpr int IDC_CAPTURE_MAX_FRAMES = 1237;
inline constexpr int IDC_CAPTURE_MAX_MINUTES = 1238;
inline constexpr int IDC_CAPTURE_MIN_FREE_GB = 1239;
inline constexpr int IDC_CAPTURE_STOP_AT_COUNT = 1240;
inline constexpr int IDC_CAPTURE_STOP_AT_TIME = 1241;
inline constexpr int IDC_CAPTURE_FREE_SPACE = 1245;
inline constexpr int IDC_CAPTURE_FILE_NAME = 1246;

inline constexpr const char* kCaptureFolderBrowseTitle = "コマ画像を保存するフォルダを指定してください。";
inline constexpr const char* kCaptureFreeSpaceLabel = "ディスクドライブの空き容量・・・＞";
inline constexpr const char* kCaptureFreeSpacePrefix = "ディスクドライブの空き容量　・・・＞　";

const DialogTemplate& CaptureSettingsTemplate();

// Bytes available to the user on the file system that holds `folder`; nothing when
// it cannot be read. Tests install a source; an empty function restores the real one.
using DiskFreeSpaceSource = std::function<std::optional<int64_t>(const QString& folder)>;
void setCaptureDiskFreeSpaceSource(DiskFreeSpaceSource source);
std::optional<int64_t> CaptureDiskFreeBytes(const QString& folder);

class CCaptureSettingDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CCaptureSettingDlg(QWidget* parent = nullptr);

    int32_t FolderValid = 0;  // OK is enabled only while a work folder is chosen
    int32_t MinFreeGB = 0;
    int32_t MaxFrames = 0;
    int32_t MaxMinutes = 0;
    QString Folder;
    int32_t Interval = 0;
    int32_t StopOnLowDisk = 0;
    int32_t StopAtCount = 0;
    int32_t StopAtTime = 0;
    QString FileName;

    void Fill(const CaptureSettings& settings);
    // Writes the dialog's fields over the ones it edits (the capture rectangle stays).
    void Store(CaptureSettings& settings) const;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnBrowse();
    void ShowDiskFreeSpace();
    void EnableEditFromCheck(int checkId, int editId);
    void EnableOk();
};

// The settings command: nothing while the document is busy; otherwise the dialog
// filled from the pane's capture settings and the document's work folder, written
// back on OK. True when the user confirmed.
bool RunCaptureSettingsDialog(CTavrelView& view, CTavrelDoc& doc, QWidget* parent = nullptr);
