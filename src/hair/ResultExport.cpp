// Saving the results of the centre and right panes, and the region cut-outs.
#include <functional>
#include <vector>

#include "document/Busy.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "hair/HairCommands.h"
#include "hair/HairSimulation.h"
#include "image/ZOvUrize.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"

namespace {

using Saver = bool (ZOvUrize::*)(const std::string&, FileProblem*);

// Runs a save and says whether it failed: a PNG of a whole photo takes seconds, so it
// runs as an abortable operation (the processing window offers "中止"; the saver
// has then said so itself and the target stays as it was); a JPEG is quick and runs
// uninterrupted.
bool SaveFailed(CTavrelDoc& doc, bool abortable, const std::function<bool()>& save) {
    if (!abortable) {
        const UninterruptibleScope scope(doc);
        return !save();
    }
    const FrameStateGuard frame;
    BusyScope busy;
    if (!busy) return false;
    return !save() && doc.Busy != 0;
}

// The chosen file written by `saver` from the work image, at the photo's full size
// whatever the panes' zoom.
void ExportResult(CTavrelDoc& doc, Saver saver, const char* filter, const char* extension, bool abortable) {
    if (doc.Busy || !doc.HasResult || !doc.WorkImage) return;
    const QString path = AskSavePath(filter, extension, OverwriteQuestion::Replace);
    if (path.isEmpty()) return;
    ZOvUrize& work = *doc.WorkImage;
    FileProblem problem;
    if (SaveFailed(doc, abortable, [&] { return (work.*saver)(LocalPath(path), &problem); }))
        Say(CannotSaveMessage(path, problem));
}

enum class CutOutKind { Jpeg, Png, Test };

// Cuts the outlined part out of a fresh copy of the photo into the spare image, then
// saves it. The JPEG and PNG cut-outs can be aborted and give the spare image back
// its photo afterwards; "test" cannot, and keeps the cut-out in the spare image.
void CutOut(CTavrelDoc& doc, CutOutKind kind) {
    if (doc.Busy || !doc.PhotoImage || !doc.PhotoImage->currentPixels) return;
    const FrameStateGuard frame;
    const ZOvUrize& photo = *doc.PhotoImage;
    const std::vector<CPoint> outline = doc.Points;
    const OutlineRegion shape = BuildOutlineRegion(outline, photo.height, photo.GetRect());
    if (shape.box.IsRectEmpty()) {
        MessageBox(QString::fromUtf8(kMsgCutOutNoArea));
        return;
    }
    const RgbBytes colour = doc.HairColor;
    const auto cut = [&] {
        doc.ResetSpareImage();
        ZOvUrize& spare = *doc.SpareImage;
        spare.CopyToBase();
        const HairResult result = spare.CutOutRegion(shape.region, shape.box, colour.r, colour.g, colour.b);
        spare.FreeBase();
        return result;
    };

    HairResult result = HairResult::NoArea;
    if (kind == CutOutKind::Test) {
        const UninterruptibleScope scope(doc);
        result = cut();
    } else {
        BusyScope busy;
        if (!busy) return;
        result = cut();
    }
    if (result != HairResult::Done) {
        if (kind != CutOutKind::Test) doc.ResetSpareImage();
        if (result == HairResult::NoArea) MessageBox(QString::fromUtf8(kMsgCutOutNoArea));
        return;
    }

    const bool jpeg = kind == CutOutKind::Jpeg;
    const QString path = AskSavePath(jpeg ? kJpegFileFilter : kPngFileFilter,
                                     jpeg ? ".jpg" : kind == CutOutKind::Test ? ".PNG" : ".png",
                                     OverwriteQuestion::Replace);
    bool failed = false;
    FileProblem problem;
    if (!path.isEmpty()) {
        ZOvUrize& spare = *doc.SpareImage;
        failed = SaveFailed(doc, kind == CutOutKind::Png, [&] {
            return jpeg ? spare.SaveJpeg(LocalPath(path), &problem) : spare.SavePng(LocalPath(path), &problem);
        });
    }
    if (kind != CutOutKind::Test) doc.ResetSpareImage();
    if (failed) Say(CannotSaveMessage(path, problem));
}

}  // namespace

void OnSaveRightJpeg(CTavrelDoc& doc) { ExportResult(doc, &ZOvUrize::SaveJpeg, kJpegFileFilter, ".jpg", false); }
void OnSaveRightPng(CTavrelDoc& doc) { ExportResult(doc, &ZOvUrize::SavePng, kPngFileFilter, ".PNG", true); }
void OnSaveCenterJpeg(CTavrelDoc& doc) {
    ExportResult(doc, &ZOvUrize::SaveOverJpeg, kJpegFileFilter, ".jpg", false);
}
void OnSaveCenterPng(CTavrelDoc& doc) { ExportResult(doc, &ZOvUrize::SaveOverPng, kPngFileFilter, ".png", true); }

void OnCutOutJpeg(CTavrelDoc& doc) { CutOut(doc, CutOutKind::Jpeg); }
void OnCutOutPng(CTavrelDoc& doc) { CutOut(doc, CutOutKind::Png); }
void OnCutOutTest(CTavrelDoc& doc) { CutOut(doc, CutOutKind::Test); }
