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

// The profile values a row writes, a function of its dialog's struct (read through
// DialogValues::As, so a row that names another dialog's struct is caught); none when
// empty.
class ProfileWrites {
public:
    ProfileWrites() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ProfileWrites>)
    ProfileWrites(F f) {
        using Values = typename command_detail::ValuesParameter<F>::type;
        f_ = [f = std::move(f)](const DialogValues& v) { return f(v.As<Values>()); };
    }
    std::vector<ProfileSetting> operator()(const DialogValues& v) const {
        return f_ ? f_(v) : std::vector<ProfileSetting>{};
    }

private:
    std::function<std::vector<ProfileSetting>(const DialogValues&)> f_;
};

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
};

// Every photo tool command, in id order: the twelve region tools.
const std::vector<PhotoToolCommand>& PhotoToolCommands();
// The row of an id, or nullptr.
const PhotoToolCommand* FindPhotoToolCommand(int id);
