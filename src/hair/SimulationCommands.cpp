// The simulation commands and their registration.
#include <utility>
#include <vector>

#include "document/Busy.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "hair/HairCommands.h"
#include "hair/HairSimulation.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"

namespace {

// The work image's base buffer as it was before a run, held aside while the run backs
// the photo up into the base, and put back when the run changes nothing (the base is
// also the backup that undoing a confirmed retouch returns to).
class KeptBase {
public:
    explicit KeptBase(ZOvUrize& image) : image_(image), pixels_(std::exchange(image.basePixels, nullptr)) {}
    ~KeptBase() { ReleaseBuffer(pixels_); }
    KeptBase(const KeptBase&) = delete;
    KeptBase& operator=(const KeptBase&) = delete;

    // The backup keeps the image's size, so the old base still fits it.
    void PutBack() {
        image_.FreeBase();
        image_.basePixels = std::exchange(pixels_, nullptr);
    }

private:
    ZOvUrize& image_;
    uint8_t* pixels_;
};

struct PointColours {
    std::vector<uint8_t> r, g, b;
};

enum class RunKind { Simulation, FlatFill };

bool CanRun(const CTavrelDoc& doc) { return !doc.Busy && doc.PhotoImage && doc.Points.size() >= 3; }

void RunOnWorkImage(CTavrelDoc& doc, RunKind kind) {
    if (!CanRun(doc) || !doc.WorkImage) return;
    const FrameStateGuard frame;
    ZOvUrize& work = *doc.WorkImage;
    // The engine works on its own copy of the outline: the panes may repaint while it
    // runs, and the user's points must end as they were.
    const std::vector<CPoint> outline = doc.Points;
    const PointColours before{doc.PointR, doc.PointG, doc.PointB};
    const RgbBytes colour = doc.HairColor;

    HairResult result = HairResult::NoArea;
    {
        BusyScope busy;
        if (!busy) return;
        KeptBase kept(work);
        // A photo and work image of different sizes are refused (the copy says so).
        if (!doc.BackupPhoto()) {
            kept.PutBack();
            return;
        }
        const OutlineRegion shape = BuildOutlineRegion(outline, work.height, work.GetRect());
        if (kind == RunKind::Simulation) {
            // The points show the colours under them while the run lasts.
            SampleOutlineColours(work, outline, doc.PointR, doc.PointG, doc.PointB);
            doc.Announce(DocChange::WholeImage);
            result = work.SimulateHairColor(shape.region, shape.box, outline, colour.r, colour.g, colour.b);
        } else {
            result = work.RegionPaintFlat(shape.region, shape.box, colour.r, colour.g, colour.b);
        }
        if (result == HairResult::NothingToAverage || result == HairResult::NoArea) kept.PutBack();
    }

    switch (result) {
    case HairResult::Done:
        if (kind == RunKind::Simulation) {
            const RgbBytes base = doc.PointBaseColor;
            doc.PointR.assign(doc.Points.size(), base.r);
            doc.PointG.assign(doc.Points.size(), base.g);
            doc.PointB.assign(doc.Points.size(), base.b);
        }
        doc.MosaicBackShown = 0;
        doc.RetouchState = 1;
        doc.HasResult = 1;
        break;
    case HairResult::Aborted:
        // Both panes go back to the photo; the point colours keep the samples.
        doc.RestoreWorkImage();
        work.CopyToOver();
        doc.HasResult = 0;
        break;
    case HairResult::NothingToAverage:
    case HairResult::NoArea:
        doc.PointR = before.r;
        doc.PointG = before.g;
        doc.PointB = before.b;
        break;
    }
    doc.Announce(DocChange::WholeImage);
    doc.Announce(DocChange::CommandStates);
    if (result == HairResult::NothingToAverage) MessageBox(QString::fromUtf8(kMsgNoHairColour));
}

}  // namespace

void OnRunHairSimulation(CTavrelDoc& doc) { RunOnWorkImage(doc, RunKind::Simulation); }

void OnFillHairRegion(CTavrelDoc& doc) { RunOnWorkImage(doc, RunKind::FlatFill); }

void OnSetHairColor(CTavrelDoc& doc) {
    if (doc.Busy) return;
    const FrameStateGuard frame;
    // The dialog starts from the profile; HairColor is written with it, so they agree.
    const std::optional<RgbBytes> chosen = ChooseColor(GetProfileColor("color", "back_color", 0xFFFFFF));
    if (!chosen) return;
    doc.HairColor = *chosen;
    WriteProfileColor("color", "back_color", *chosen);
}

void OnFineAdjustMode(CTavrelDoc& doc) {
    if (doc.Busy) return;
    doc.HasResult = 1;
    doc.Announce(DocChange::CommandStates);
}

void RegisterHairCommands(CTavrelDoc& doc) {
    CommandMap& m = doc.Commands();
    CTavrelDoc* d = &doc;
    const auto idle = [d](CommandUi& ui) { ui.enabled = !d->Busy; };
    const auto canRun = [d](CommandUi& ui) { ui.enabled = CanRun(*d); };
    const auto hasResult = [d](CommandUi& ui) { ui.enabled = !d->Busy && d->HasResult; };

    m.On(ID_RUN_HAIR_SIMULATION, [d] { OnRunHairSimulation(*d); }, canRun);
    m.On(ID_FILL_HAIR_REGION, [d] { OnFillHairRegion(*d); }, canRun);
    m.On(ID_SET_HAIR_COLOR, [d] { OnSetHairColor(*d); }, idle);
    m.On(ID_FINE_ADJUST_MODE, [d] { OnFineAdjustMode(*d); }, idle);

    m.On(ID_SAVE_POINTS, [d] { OnSavePoints(*d); },
         [d](CommandUi& ui) { ui.enabled = !d->Busy && !d->Points.empty(); });
    m.On(ID_LOAD_POINTS, [d] { OnLoadPoints(*d); },
         [d](CommandUi& ui) { ui.enabled = !d->Busy && d->PhotoImage; });

    m.On(ID_SAVE_RIGHT_JPEG, [d] { OnSaveRightJpeg(*d); }, hasResult);
    m.On(ID_SAVE_RIGHT_PNG, [d] { OnSaveRightPng(*d); }, hasResult);
    m.On(ID_SAVE_CENTER_JPEG, [d] { OnSaveCenterJpeg(*d); }, hasResult);
    m.On(ID_SAVE_CENTER_PNG, [d] { OnSaveCenterPng(*d); }, hasResult);
    m.On(ID_CUT_OUT_JPEG, [d] { OnCutOutJpeg(*d); }, hasResult);
    m.On(ID_CUT_OUT_PNG, [d] { OnCutOutPng(*d); }, hasResult);
    m.On(ID_CUT_OUT_TEST, [d] { OnCutOutTest(*d); }, idle);
}
