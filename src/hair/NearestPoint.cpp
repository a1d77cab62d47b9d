#include "hair/NearestPoint.h"

#include <algorithm>

#include "hair/HairSimulation.h"

namespace {

// The largest coordinate difference that can stay below the cut-off:
// 3162^2 = 9,998,244 < 10,000,000 <= 3163^2.
constexpr int64_t kReach = 3162;
static_assert(kReach * kReach < kNearestCutOff && (kReach + 1) * (kReach + 1) >= kNearestCutOff);

}  // namespace

RowNearestPoint::RowNearestPoint(std::span<const CPoint> points, std::span<const uint8_t> use, int32_t xLo,
                                 int32_t xHi) {
    // Points farther to the side than the reach never qualify for any queried column,
    // which also keeps every product below in 64 bits.
    const int64_t lo = int64_t{xLo} - kReach;
    const int64_t hi = int64_t{xHi} - 1 + kReach;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!use.empty() && !use[i]) continue;
        if (points[i].x < lo || points[i].x > hi) continue;
        sorted_.push_back({points[i].x, points[i].y, static_cast<int32_t>(i)});
    }
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.x < b.x; });
    hull_.reserve(sorted_.size());
}

void RowNearestPoint::SetRow(int32_t y) {
    hull_.clear();
    at_ = 0;
    for (const Candidate& p : sorted_) {
        const int64_t dy = int64_t{y} - p.y;
        if (dy > kReach || dy < -kReach) continue;
        Push({p.x, p.x * p.x + dy * dy, p.index});
    }
}

void RowNearestPoint::Push(const Line& line) {
    if (!hull_.empty() && hull_.back().slope == line.slope) {
        // Parallel lines never meet: the lower one wins everywhere, and of two equal
        // ones the earlier point (candidates of one column come in index order).
        if (line.c >= hull_.back().c) return;
        hull_.pop_back();
    }
    // Drop the last line when it lies strictly above the envelope of its neighbours
    // everywhere: the crossing with its left neighbour lies right of the crossing with
    // the new line. A line that only touches the envelope at one point stays: it may be
    // the lowest index there.
    while (hull_.size() >= 2) {
        const Line& l = hull_[hull_.size() - 2];
        const Line& m = hull_.back();
        if ((m.c - l.c) * (line.slope - m.slope) > (line.c - m.c) * (m.slope - l.slope)) {
            hull_.pop_back();
        } else {
            break;
        }
    }
    hull_.push_back(line);
}

int32_t RowNearestPoint::Nearest(int32_t x) {
    if (hull_.empty()) return -1;
    const size_t n = hull_.size();
    // Along the envelope the crossings grow, so at a fixed x the values fall and then
    // rise: walk right while the next line is strictly lower.
    while (at_ + 1 < n && hull_[at_ + 1].ValueAt(x) < hull_[at_].ValueAt(x)) ++at_;
    const int64_t value = hull_[at_].ValueAt(x);
    int32_t best = hull_[at_].index;
    for (size_t j = at_ + 1; j < n && hull_[j].ValueAt(x) == value; ++j) best = std::min(best, hull_[j].index);
    if (int64_t{x} * x + value >= kNearestCutOff) return -1;
    return best;
}
