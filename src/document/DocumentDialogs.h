// What the document asks of the user: a colour, a photo to open, the line-click
// sensitivity. The dialogs themselves belong to the windows; the program installs them
// at start (InstallDocumentDialogs, views/CommonDialogs.h), as the announcements
// (DocumentEvents.h) let the windows follow the document without the document knowing
// them. With none installed every question is answered as a cancel, so a document runs
// headless as it runs with nobody listening.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Profile.h"

class QWidget;

// The line-click sensitivity's range in pixels: how far from an outline segment a
// click still inserts a point on it.
inline constexpr int kMinLimitDistance = 1;
inline constexpr int kMaxLimitDistance = 50;

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    // The colour dialog opened at `initial`; nothing on Cancel.
    virtual std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent) = 0;
    // The file dialog for opening an existing file of `filter` (the string table's
    // "text|patterns|...||" form); an empty string on Cancel.
    virtual QString ChooseOpenFile(const QString& filter) = 0;
    // The line-click sensitivity dialog opened at `distance`; the distance chosen
    // (kMinLimitDistance..kMaxLimitDistance), nothing on Cancel.
    virtual std::optional<int32_t> ChooseLimitDistance(int32_t distance) = 0;
};

// The dialogs the document asks from now on; nullptr (the default) answers every
// question as a cancel. The caller keeps ownership.
void setDocumentDialogs(DocumentDialogs* dialogs);
// The installed dialogs, or a set that cancels everything: never null.
DocumentDialogs& documentDialogs();
