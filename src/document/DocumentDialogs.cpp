/*
 * Keeps the installed dialogs in a file-local pointer and hands out either them or a lazily built
 * set that answers every question as a cancel.
 */
#include "document/DocumentDialogs.h"

namespace {

class NoDialogs final : public DocumentDialogs {
public:
    std::optional<RgbBytes> ChooseColor(RgbBytes, QWidget*) override { return std::nullopt; }
    QString ChooseOpenFile(const QString&) override { return QString(); }
    std::optional<int32_t> ChooseLimitDistance(int32_t) override { return std::nullopt; }
};

DocumentDialogs* installed = nullptr;

}  // namespace

// Replaces any earlier installation; passing nullptr returns to the cancelling set.
void setDocumentDialogs(DocumentDialogs* dialogs) { installed = dialogs; }

DocumentDialogs& documentDialogs() {
    static NoDialogs none;
    return installed ? *installed : none;
}
