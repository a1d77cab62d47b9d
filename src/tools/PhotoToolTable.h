// The photo tools' commands as one table: each row is what a command leaves open in
// the one frame that runs them all (PhotoToolFrame.h): its id, its text (menu item and
// history row alike), its dialog and mode or the colour it asks, the profile values it
// writes from the dialog's values and the member it runs on the work image. The frame
// does the rest: the busy flag and processing window, the photo's backup, the outline's
// region, the history row, the edit state and the right pane. Plain data on the core
// library, as the editor's table is (commands/CommandTable.h), so effect_run lists it
// and tests walk it without a display.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/CommandTable.h"
#include "platform/Rect.h"

class Region;
class ZOvUrize;

// What a photo tool's member runs on: the work image, whose base holds the photo, and
// the outline's region and box in buffer coordinates (the member clips the box in place).
struct PhotoToolTarget {
    ZOvUrize& image;
    const Region& region;
    CRect& box;
};

// The member's call: true when it ran to its end, false when stopped.
using PhotoToolCall = ValuesFunction<PhotoToolTarget, bool>;

// One integer a command writes to the profile from its dialog's values.
struct ProfileSetting {
    std::string section;
    std::string key;
    int value = 0;
    friend bool operator==(const ProfileSetting&, const ProfileSetting&) = default;
};

// A function of a row's dialog values alone, read through DialogValues::As (so a row
// that names another dialog's struct is caught); an empty one gives Result{}.
template <class Result>
class ValuesReader {
public:
    ValuesReader() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ValuesReader>)
    ValuesReader(F f) {
        using Values = typename command_detail::ValuesParameter<F>::type;
        f_ = [f = std::move(f)](const DialogValues& v) { return f(v.As<Values>()); };
    }
    Result operator()(const DialogValues& v) const { return f_ ? f_(v) : Result{}; }

private:
    std::function<Result(const DialogValues&)> f_;
};

// The profile values a row writes, a function of its dialog's struct; none when empty.
using ProfileWrites = ValuesReader<std::vector<ProfileSetting>>;
// What a row's history row adds to its caption, from what its dialog showed.
using HistoryDetail = ValuesReader<std::string>;

struct PhotoToolCommand {
    int id = 0;
    // The menu item's text, which is also the history row a finished run adds at the
    // top of the history list and the caption of its dialog.
    std::string caption{};
    // The parameter dialog's template and mode (effects/DialogFactory.h); 0 for none.
    int dialog = 0;
    int mode = 0;
    // Profile key in section "color" of a command that asks the colour dialog instead:
    // the dialog opens on that colour, the choice is stored at once and reaches the
    // call as ColourValues.
    std::string colourKey{};
    // The catalogue name of the member the call runs.
    std::string effect{};
    // Written after the photo's backup, before the member runs; they stay written when
    // the run is stopped.
    ProfileWrites profile{};
    PhotoToolCall call{};
    // A region tool acts inside the outline and needs three points; a retouch tool
    // works on the whole picture (its call gets an empty region and box).
    bool inOutline = true;
    // Whether a finished run adds its history row, and what the row adds after the
    // caption.
    bool addsHistory = true;
    HistoryDetail historyDetail{};
};

// Every photo tool command, in id order: the eight retouch tools and the twelve region
// tools.
const std::vector<PhotoToolCommand>& PhotoToolCommands();
// The row of an id, or nullptr.
const PhotoToolCommand* FindPhotoToolCommand(int id);
// The rows of each family, in no particular order, gathered by PhotoToolCommands.
std::vector<PhotoToolCommand> RegionToolRows();
std::vector<PhotoToolCommand> RetouchToolRows();

// The row's member on the work image, whose base holds the photo: a region tool inside
// the region of `outline` (picture pixels, y from the top row, in the order drawn), a
// retouch tool on the whole picture (the outline unused). What the frame runs once the
// photo is backed up and the profile written, and effect_run --command on a picture
// from a file. True when the member ran to its end, false when stopped or when it
// refuses the values.
bool RunPhotoToolSteps(ZOvUrize& work, const PhotoToolCommand& command, const DialogValues& values,
                       std::span<const CPoint> outline);

// The commands of the left/right compare that run no member: confirm, undo confirm
// and the saves of the left and the right picture, in id order. Their handlers are the
// frame's (PhotoToolFrame.h).
struct CompareCommand {
    int id = 0;
    // The menu item's text.
    std::string caption{};
};
const std::vector<CompareCommand>& CompareCommands();
