// The timed capture's settings as one value: what the settings dialog edits and the
// capture engine runs with. They live on the left pane (the initial update resets
// them) and the work folder on the document; nothing of them is kept in the profile,
// so Load/Save copy between this struct and those two owners.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Rect.h"

class CTavrelView;
class CTavrelDoc;

struct CaptureSettings {
    // Ranges tested when the dialog is confirmed.
    static constexpr int32_t kMinIntervalMs = 100;
    static constexpr int32_t kMaxIntervalMs = 600000;
    static constexpr int32_t kMinMaxFrames = 1;
    static constexpr int32_t kMaxMaxFrames = 20000;
    static constexpr int32_t kMinMaxMinutes = 1;
    static constexpr int32_t kMaxMaxMinutes = 180;
    static constexpr int32_t kMinMinFreeGB = 1;
    static constexpr int32_t kMaxMinFreeGB = 100;
    // Characters (not bytes) of the file-name prefix.
    static constexpr int kMaxFileNameChars = 20;

    // Document side.
    std::string WorkFolder;
    int32_t WorkFolderChosen = 0;
    // Left-pane side, with the initial update's values.
    std::string CaptureFileName = "pic_";
    int32_t CaptureStopAtTime = 1;
    int32_t CaptureStopAtCount = 1;
    int32_t CaptureStopOnLowDisk = 1;
    int32_t CaptureMaxMinutes = 10;
    int32_t CaptureMaxFrames = 1000;
    int32_t CaptureMinFreeGB = 1;
    int32_t CaptureInterval = 1000;
    CRect CaptureRect{0, 0, 300, 240};

    // From the pane's settings and the document's work folder (either may be null:
    // that side then keeps its current values).
    void Load(const CTavrelView* view, const CTavrelDoc* doc);
    // Back to them; the capture rectangle is not written (the dialog does not edit it).
    void Save(CTavrelView* view, CTavrelDoc* doc) const;

    // Every number inside its range and the prefix acceptable.
    bool Valid() const;
};

// A prefix may not leave the work folder: no path separator, no "..", at most
// kMaxFileNameChars characters (UTF-8 counted as characters).
bool IsValidCapturePrefix(const std::string& prefix);
