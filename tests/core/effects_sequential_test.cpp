// Which catalogued members use the cores: every member runs its rows through the
// row-band runner or the wavefront, except those in the table below, each held to one
// thread by a rule of its own. A member that walks its rows alone and is not in the
// table fails here, and so does a table row whose member has since gone on the cores
// or left the catalogue.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/Catalogue.h"
#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// The members that stay on one thread, and the rule that keeps them there.
const std::string kDiffusion =
    "error diffusion: each pixel gathers the errors of the twelve pixels printed before it (two to its left, "
    "five in each of the two rows below), so pixels go in print order, row after row";
const std::string kTileSized = "a picture under 4 MiB is one tile of the photo mosaic: one thread";
const std::map<std::string, std::string> kSequential = {
    {"HalftoneGrayErrorDiffusion", kDiffusion},
    {"HalftoneGrayThreeLevel", kDiffusion},
    {"HalftoneSingleColorErrorDiffusion", kDiffusion},
    {"HalftoneSingleColorThreeLevel", kDiffusion},
    {"HalftoneTwoColorErrorDiffusion", kDiffusion},
    {"HalftoneTwoColorThreeLevel", kDiffusion},
    // Below 4 MiB the photo mosaic's tile members keep to the calling thread: a run puts
    // hundreds of frames through them, each smaller than the runner's start-up is worth.
    {"ComputeAverageColor", kTileSized},
    {"ResizeAreaAverage", kTileSized},
    {"ResizeBilinearTile", kTileSized},
    {"ShiftTowardColor", kTileSized},
    {"MapChannelLevels", kTileSized},
};

// Wide enough for the wavefront's spans, high enough for every thread's bands. A
// member counts as on the cores when it hands any of its work (rows, bands of cells,
// blocks) to more than one thread.
constexpr int kWidth = 640, kHeight = 96;

// Rows the member handed to more than one thread, on a picture with every layer.
int64_t RowsInParallel(const effect::Entry& e) {
    RecordingHost host;
    auto im = SeededImage(kWidth, kHeight, 21);
    im->currentPixels = NewSeededBuffer(*im, 22);
    im->overPixels = NewSeededBuffer(*im, 23);
    im->maskPixels = NewSeededBuffer(*im, 24);
    const int64_t before = effect::detail::RowsRunInParallel();
    e.call(*im, effect::Defaults(e));
    return effect::detail::RowsRunInParallel() - before;
}

TEST(SequentialMembers, EveryMemberOutsideTheTableRunsItsRowsOnTheCores) {
    effect::SetParallelThreads(4);
    std::set<std::string> catalogued;
    std::vector<std::string> alone;
    for (const effect::Entry& e : effect::Catalogue()) {
        catalogued.insert(e.name);
        const bool parallel = RowsInParallel(e) > 0;
        const bool listed = kSequential.count(e.name) != 0;
        if (!parallel && !listed) alone.push_back(e.name);
        EXPECT_FALSE(parallel && listed) << e.name << " now runs on the cores: take it out of the table";
    }
    effect::SetParallelThreads(0);
    std::string names;
    for (const std::string& n : alone) names += n + "\n";
    EXPECT_TRUE(alone.empty()) << "members that walk their rows alone, with no rule in the table:\n" << names;
    for (const auto& [name, rule] : kSequential) {
        EXPECT_TRUE(catalogued.count(name)) << name << " is no longer catalogued";
        EXPECT_FALSE(rule.empty()) << name;
    }
}

}  // namespace
