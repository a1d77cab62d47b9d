#include "platform/ValueRange.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "resources/Strings.h"

namespace {

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    const size_t at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), by);
}

}  // namespace

const char* IntRangeMessage(IntRange range) {
    // One text per range, kept so that the callers can hand it on as a plain pointer;
    // the map's nodes never move.
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::string> texts;
    const std::scoped_lock held(lock);
    auto [it, made] = texts.try_emplace({range.min, range.max});
    if (made)
        it->second = Replaced(Replaced(kMsgParseIntRange, "%1", std::to_string(range.min)), "%2",
                              std::to_string(range.max));
    return it->second.c_str();
}

const char* OutsideRange(int64_t value, IntRange range) {
    return range.Holds(value) ? nullptr : IntRangeMessage(range);
}
