// What the document tells the windows that show it. The document announces what
// changed; the image panes and the main frame subscribe and decide what that means for
// them (which client pixels to repaint, which history row to insert). The document
// thus knows no window class, and runs as well with nobody listening (headless tests,
// the time between the document and the frame being made).
#pragma once

#include <string>

enum class DocChange {
    // Point `index`'s box, in every pane.
    PointBox,
    // Segment `index`'s band at twice the document's repaint half-width, in every pane.
    SegmentBand,
    // Every pane whole.
    WholeImage,
    // Every pane's scale and scroll range after an image changed size, and a repaint.
    Refit,
    // The photo pane shows the photo's current buffer (draw mode 4) and repaints the
    // image; with `sizeChanged` it first recomputes its scale, repaints whole and then
    // its scroll range.
    PhotoPixels,
    // The work image's current buffer changed (a photo tool's result, or the photo put
    // back after a stop): the right pane repaints its image.
    WorkPixels,
    // The photo pane whole (its line colour changed).
    PhotoPaneWhole,
    // The photo pane, when it shows the photo reduced in fit mode, says so and goes to
    // 1:1; the other panes then repaint whole.
    ActualSizeNeeded,
    // All points are gone: the panes' outline-editing flags start afresh.
    OutlineCleared,
    // A photo was chosen (or the choice cancelled): insertions on segments no longer
    // keep double clicks from appending.
    OutlineRefinementEnded,
    // History rows: step `index` inserted with caption `text` (not selected), deleted,
    // selected (none selected when the step has no row); a free text row `text`.
    HistoryStepInserted,
    HistoryStepDeleted,
    HistoryStepSelected,
    HistoryText,
    // Something that an enabling rule reads has changed.
    CommandStates,
    // An abortable operation started or ended (the processing window shows or hides).
    BusyStarted,
    BusyEnded,
    // Frame `index` was appended to the frame lists: its row goes to the top.
    FrameAppended,
    // Frame `index`'s row shows its flag and use count again and is selected.
    FrameRowChanged,
    // Every frame row shows its flag and use count again.
    FrameRowsChanged,
    // Frame `index`'s row is selected.
    FrameRowSelected,
    // The right pane fits its picture to the window (which may have changed size) and
    // repaints whole.
    WorkFitted,
    // The photo mosaic filled cell `index` (screen row from the top x columns + column):
    // the right pane repaints that cell.
    MosaicCellPlaced,
    // The photo pane shows the photo's layer `index` (1 base, 2 over layer, 3 mask,
    // 4 current buffer, recomposited first when the mask or over layer changed) and
    // repaints the image.
    PhotoLayerShown,
};

struct DocEvent {
    DocChange change;
    int index = -1;
    bool sizeChanged = false;
    std::string text;

    bool operator==(const DocEvent&) const = default;
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void OnDocumentChanged(const DocEvent& event) = 0;
    // Whether this window runs something that files must not be opened under (the timed
    // capture of the photo pane).
    virtual bool HoldsFileOpening() const { return false; }
};
