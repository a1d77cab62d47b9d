/*
 * Copies the capture options between the settings object and where they live, the work folder on
 * the document and the rest on the view, and checks them before use. Load and Save skip a null
 * side. Save writes back everything Load read except CaptureRect, which stays the view's own.
 */
#include "views/CaptureSettings.h"

#include <QString>

#include "document/TavrelDoc.h"
#include "views/TavrelView.h"

void CaptureSettings::Load(const CTavrelView* view, const CTavrelDoc* doc) {
    if (doc) {
        WorkFolder = doc->WorkFolder;
        WorkFolderChosen = doc->WorkFolderChosen;
    }
    if (view) {
        CaptureFileName = view->CaptureFileName;
        CaptureStopAtTime = view->CaptureStopAtTime;
        CaptureStopAtCount = view->CaptureStopAtCount;
        CaptureStopOnLowDisk = view->CaptureStopOnLowDisk;
        CaptureMaxMinutes = view->CaptureMaxMinutes;
        CaptureMaxFrames = view->CaptureMaxFrames;
        CaptureMinFreeGB = view->CaptureMinFreeGB;
        CaptureInterval = view->CaptureInterval;
        CaptureRect = view->CaptureRect;
    }
}

void CaptureSettings::Save(CTavrelView* view, CTavrelDoc* doc) const {
    if (doc) {
        doc->WorkFolder = WorkFolder;
        doc->WorkFolderChosen = WorkFolderChosen;
    }
    if (view) {
        view->CaptureFileName = CaptureFileName;
        view->CaptureStopAtTime = CaptureStopAtTime;
        view->CaptureStopAtCount = CaptureStopAtCount;
        view->CaptureStopOnLowDisk = CaptureStopOnLowDisk;
        view->CaptureMaxMinutes = CaptureMaxMinutes;
        view->CaptureMaxFrames = CaptureMaxFrames;
        view->CaptureMinFreeGB = CaptureMinFreeGB;
        view->CaptureInterval = CaptureInterval;
    }
}

namespace {
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
}  // namespace

// Every limit is inclusive: an interval equal to kMinIntervalMs or to kMaxIntervalMs passes.
bool CaptureSettings::Valid() const {
    return InRange(CaptureInterval, kMinIntervalMs, kMaxIntervalMs) &&
           InRange(CaptureMaxFrames, kMinMaxFrames, kMaxMaxFrames) &&
           InRange(CaptureMaxMinutes, kMinMaxMinutes, kMaxMaxMinutes) &&
           InRange(CaptureMinFreeGB, kMinMinFreeGB, kMaxMinFreeGB) && IsValidCapturePrefix(CaptureFileName);
}

bool IsValidCapturePrefix(const std::string& prefix) {
    const QString text = QString::fromStdString(prefix);
    // Length is counted in code points, so a character outside the basic plane counts once, not as
    // two UTF-16 units.
    if (text.toUcs4().size() > CaptureSettings::kMaxFileNameChars) return false;
    // A prefix containing either slash, or ".." anywhere, is refused; that includes "a..b".
    return !text.contains(u'/') && !text.contains(u'\\') && !text.contains(QStringLiteral(".."));
}
