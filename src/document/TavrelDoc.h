// CTavrelDoc: the program's one document. It holds the three images, the outline and
// its colours, the settings the panes and commands share, the busy flag of long
// operations, the editor's state history with its temp folder, and the data of the
// photo mosaic and the timed capture. Nothing is read from or written to a document
// file: its path only names it in the title and the recent-file list. What changes is
// announced to the windows that subscribed (DocumentEvents.h), and what it asks the
// user goes to the dialogs installed for it (DocumentDialogs.h); the document calls no
// window itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/DocumentEvents.h"
#include "document/Globals.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "platform/Rect.h"
#include "platform/Region.h"

class ZOvUrize;
class CCaptureFrameDlg;
// Deletes the floating frame window (defined beside the window: the document knows no
// window class).
struct CaptureFrameDeleter {
    void operator()(CCaptureFrameDlg* window) const;
};
class CFillDlg;

class CTavrelDoc {
public:
    // Reads the settings from the profile and makes the temp folder.
    CTavrelDoc();
    // Removes the files this run left in the temp folder, then the folder when empty;
    // frees the images; clears TheDoc.
    virtual ~CTavrelDoc();
    CTavrelDoc(const CTavrelDoc&) = delete;
    CTavrelDoc& operator=(const CTavrelDoc&) = delete;

    // The parent folder of the temp folder: the system temp location unless a test
    // sets another. Takes effect for documents made afterwards.
    static void SetTempFolderParent(const std::string& parent);

    // The template's new-document step: the document keeps everything.
    bool OnNewDocument();
    // Document files carry no data.
    void Serialize() {}

    // Path of state file n (n = -1: the base-rows scratch file). Every name handed out
    // is removed at exit when its file exists.
    std::string MakeTempFileName(int n);
    // The photo mosaic's before (0) and after (1) images; kept apart from the editor's
    // state files so that neither overwrites the other.
    std::string MakeMosaicFileName(int n) const;

    // The editor's history step, around the effect of an editing command:
    // CutRedoTail before it (deletes the newer states' files and rows), then
    // CommitHistoryStep after it (the counters go up, the photo's current buffer is
    // written as the new state, its row is inserted and selected). A state that cannot
    // be written is reported, and the counters stay where they were.
    void CutRedoTail();
    bool CommitHistoryStep(const std::string& caption);
    // withRow false: the state is written and the counters advance, but the step gets
    // no history row (undo and redo to it then select no row).
    bool CommitHistoryStep(const std::string& caption, bool withRow);

    // The windows that show the document: each subscribes when it is made and
    // unsubscribes when it goes; announcements reach those subscribed at that moment,
    // in the order they subscribed.
    void Subscribe(DocumentObserver* observer);
    void Unsubscribe(DocumentObserver* observer);
    void Announce(const DocEvent& event);
    void Announce(DocChange change, int index = -1) { Announce(DocEvent{change, index, false, {}}); }
    // After an editing command changed the photo: the left pane shows the current
    // pixels again; with a size change it also refits its scale and scroll range.
    void AnnouncePhotoChanged(bool sizeChanged);

    // Compositing mode (document/Compositing.cpp). Entering with state `state`, once
    // the chooser confirmed it: the state is read whole from its file into a picture of
    // its own, and only when it could be read and has the photo's size does it become
    // the photo's base; then the mask is 128 everywhere, the over layer a copy of the
    // current buffer (the image as it is) and the current buffer the blend, shown in the
    // photo pane. The state shown now, a state that cannot be read and one of another
    // size are refused with a message, changing nothing. False when refused, without a
    // photo or while compositing already.
    bool EnterComposite(int state);
    // Leaving: the current buffer := the over layer (the image as it was on entering,
    // with any change made to the over layer since), the base, over layer and mask
    // released, the pane showing the current buffer. Nothing when not compositing.
    void CancelComposite();

    // Undo (32884) and redo (32885). The state file is read first; CurrentState moves
    // only when that succeeded.
    void OnEditUndo();
    void OnEditRedo();

    // Back to 1:1 in the left pane when it shows the photo reduced.
    void EnsureActualSize();
    // Deletes the photo mosaic's tile files that can be opened.
    void DeleteTileTempFiles();
    // Commands bound here stay enabled and do nothing.
    void DoNothing() {}

    // The document's command target: undo, redo and the enabling rules below.
    CommandMap& Commands() { return commands_; }

    // Enabling rules of the document's commands.
    // The effect commands and the compositing mode (32886): a photo, not compositing.
    bool CanRunFilterCommand() const;
    // 32887, 32898, 32901, 32781: compositing.
    bool IsCompositing() const { return CompositeMode != 0; }
    // 32899, 33098, 33099, 33100: not busy and no timed capture.
    bool CanOpenFiles() const;
    // 32900 save image as.
    bool CanSaveImageAs() const;
    bool CanUndo() const;
    bool CanRedo() const;

    // The outline (document/Outline.cpp): one closed polygon of Points in list order,
    // with a display colour per point and one selected point. Indices are 0-based;
    // an index that names no point changes nothing.
    // Appends the point and selects it; the new count.
    int32_t AddPoint(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
    // Inserts the point at index (0..count; count appends) and selects it; the new count.
    int32_t InsertPoint(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, int32_t index);
    // Removes the point; the selection follows the points that move down and is cleared
    // with the point itself. The new count.
    int32_t DeletePoint(int32_t index);
    // Nothing is clamped to the photo.
    void MovePoint(int32_t index, int32_t x, int32_t y);
    void SetPointColor(int32_t index, uint8_t r, uint8_t g, uint8_t b);
    void RemoveAllPoints();
    // SegmentBand := the band of half-width about w + 1 around segment i; with
    // makeRegion, SegmentRegion := its polygon region too.
    void BuildSegmentRegion(int32_t i, int32_t w, bool makeRegion);
    // The point nearest to point i other than itself, i when none is near enough.
    int32_t FindNearestOtherPoint(int32_t i) const;
    static double LineSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static double PerpendicularSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static double LineIntercept(double slope, int32_t x, int32_t y);
    // Outline edits are refused while an abortable operation runs: the simulation
    // reads the outline while it lets events through.
    bool CanEditOutline() const { return Busy == 0; }

    // Outline commands: 33128 "全削除", 33133 "ポイント色", 33132 "ライン色の設定",
    // 33126/33159/33160 "色変更", 33124 (copy of the selected point), 33154
    // "ポイント追加の感度".
    void OnDeleteAllPoints();
    void OnPointColor();
    void OnLineColor();
    void OnChangePointColor();
    void OnDuplicatePoint();
    void OnPointSensitivity();

    // The photo and the image slots (document/PhotoSlots.cpp).
    // 33098 "写真を開く": the file dialog, then OpenPhotoFile.
    void OnOpenPhoto();
    // Opens the chosen photo; on success the history gains "ファイルを開く ( name )".
    bool OpenPhotoFile(const QString& path);
    // Decodes the file once; only when that succeeds are the three slots replaced and
    // the outline, the result, the photo mosaic's files and the editor's states of the
    // previous photo cleared. A file that does not decode is reported and changes
    // nothing.
    bool LoadPhoto(const std::string& path);
    // The copies between the photo and the work image. They need both images of one
    // size (opening a photo makes them so; the photo mosaic may leave the work image at
    // another): otherwise each says so and changes nothing, so no copy reads or writes
    // beyond either buffer. Without both images or with a missing source buffer they
    // copy nothing, silently. True when the copy was made.
    // WorkImage's base := PhotoImage's current buffer (the backup before a work edit).
    bool BackupPhoto();
    // WorkImage's current := PhotoImage's current buffer.
    bool RestoreWorkImage();
    // PhotoImage's current := WorkImage's current buffer.
    bool CommitWorkImage();
    // PhotoImage's current := WorkImage's base buffer (the backup).
    bool RevertCommit();
    // Confirming the right pane's picture: the photo as it is goes to the work image's
    // base (BackupPhoto) and to PhotoBeforeConfirm, then becomes a copy of the work
    // image's current buffer (CommitWorkImage). Refused as those copies are.
    bool ConfirmWorkImage();
    // Undoing the last confirmation: the photo := PhotoBeforeConfirm, byte for byte,
    // whatever ran on the work image since, and the kept picture is given up. False,
    // changing nothing, without a kept picture, and with a message when the photo, the
    // work image and the kept picture are not all of one size.
    bool RevertConfirmation();
    // Whether the copies may run between these images, saying so when they may not.
    static bool SameSizeOrSay(const ZOvUrize& a, const ZOvUrize& b);
    // SpareImage := PhotoImage's size with only a copy of its current buffer.
    void ResetSpareImage();
    // Deletes every state file of the editor's history and its rows.
    void ClearStateHistory();

    // Fields, in declaration order.
    std::string CaptureTempFolder;
    std::string WorkFolder;
    int32_t LimitDistance = 25;
    int32_t SegmentRepaintWidth = 30;
    int32_t HasResult = 0;
    Region SegmentRegion;
    RgbBytes PointBaseColor{255, 255, 255};
    RgbBytes LineColor{0, 0, 0};
    std::array<CPoint, 6> SegmentBand{};
    int32_t SelectedPoint = -1;
    std::vector<CPoint> Points;
    std::vector<uint8_t> PointR, PointG, PointB;
    std::vector<CPoint> ScratchPoints;
    std::vector<uint8_t> ScratchR, ScratchG, ScratchB;
    std::vector<int32_t> TileCandidates;
    std::vector<double> TileCosts;
    std::vector<int32_t> CellTiles;
    std::vector<std::string> FrameNames, FrameTempPaths, FramePaths;
    std::vector<double> TileMeanR, TileMeanG, TileMeanB;
    std::vector<int32_t> FrameEnabled;
    std::vector<int32_t> FrameUseCount;
    // One frame onto the five frame lists (enabled, not used yet), announced.
    void AppendFrame(const std::string& path, const std::string& name, const std::string& tempPath);
    // Empties the five frame lists, and nothing else.
    void ResetMosaicLists();
    // The tile means of the enabled frames (a nonzero FrameEnabled at the same index),
    // one channel each: their mean (0 when no frame is enabled), the largest (0 when
    // none) and the smallest (255 when none).
    double MeanTileRed() const;
    double MeanTileGreen() const;
    double MeanTileBlue() const;
    double MaxTileRed() const;
    double MaxTileGreen() const;
    double MaxTileBlue() const;
    double MinTileRed() const;
    double MinTileGreen() const;
    double MinTileBlue() const;
    std::vector<double> CellMeanR, CellMeanG, CellMeanB;
    int32_t MosaicRows = 0;
    int32_t MosaicCols = 0;
    int32_t EnabledFrameCount = 0;
    int32_t TileChoice = 0;
    int32_t KeepMosaicAspect = 1;
    int32_t KeepCellAspect = 1;
    int32_t CorrectBackground = 1;
    int32_t CorrectTiles = 0;
    int32_t Busy = 0;
    uint8_t NewImageSizeEditable = 1;
    // The new-image and fill dialog, made with the document and kept for its life so
    // that its values carry from one run to the next.
    std::unique_ptr<CFillDlg> FillDlg;
    ZOvUrize* PhotoImage = nullptr;
    ZOvUrize* WorkImage = nullptr;
    ZOvUrize* SpareImage = nullptr;
    // While the photo mosaic fills its cells: the picture they go into, which the right
    // pane shows in place of the work image; null otherwise.
    ZOvUrize* MosaicInProgress = nullptr;
    // The picture the right pane shows: the mosaic being filled, else the work image.
    ZOvUrize* ShownWorkImage() const { return MosaicInProgress ? MosaicInProgress : WorkImage; }
    // The photo as it was before the last confirmation (current buffer only), until
    // undo confirm puts it back or another photo is opened; null when none is kept.
    std::unique_ptr<ZOvUrize> PhotoBeforeConfirm;
    uint8_t CompositeMode = 0;
    RgbBytes HairColor{255, 255, 255};
    int32_t RetouchState = 0;
    int32_t RedWeight = 50;
    int32_t GreenWeight = 50;
    int32_t BlueWeight = 50;
    int32_t CandidateCount = 20;
    int32_t TileCorrectStrength = 100;
    int32_t BackgroundCorrectStrength = 100;
    int32_t WorkFolderChosen = 0;
    int32_t MosaicSettingsDone = 0;
    int32_t MosaicBackShown = 1;
    int32_t TempFile0Saved = 0;
    int32_t TempFile1Saved = 0;
    int32_t MosaicWidth = 0;
    int32_t MosaicHeight = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t SavedWorkWidth = 0;
    int32_t SavedWorkHeight = 0;
    uint8_t TestCapturePaused = 0;
    uint8_t TestCaptureStop = 0;
    // The floating frame window of compositing mode and of 33078; made by the window
    // side, kept until the next one is made (its window only hides when it closes).
    std::unique_ptr<CCaptureFrameDlg, CaptureFrameDeleter> CaptureFrameWnd;
    std::string TempFolder;
    int32_t LastState = -1;
    int32_t CurrentState = -1;

private:
    // Reads state n into the photo; the photo is untouched when that fails.
    bool ReloadState(int n);
    void ShowReloadedState();
    void RemoveOwnTempFiles();
    std::string StatePath(int n) const;
    void RegisterCommands();
    void RegisterOutlineCommands();
    void RegisterPhotoCommands();
    // One of the copies between the photo and the work image: the target's `to`
    // buffer := the other image's `from` buffer.
    enum class SlotCopy { IntoWork, IntoPhoto };
    bool CopyPhotoWorkBuffer(SlotCopy direction, uint8_t* ZOvUrize::*to, uint8_t* ZOvUrize::*from);

    std::set<int> namedStates_;  // state numbers whose names this run handed out
    std::vector<DocumentObserver*> observers_;
    CommandMap commands_;
};
