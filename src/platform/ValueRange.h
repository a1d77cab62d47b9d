// The range a dialog's integer edit must hold when OK is pressed, and the class
// library's message for a value outside it. A command whose values come from
// elsewhere than its dialog (effect_run) refuses the same values with the same text.
#pragma once

#include <cstdint>

struct IntRange {
    int min;
    int max;
    bool Holds(int64_t value) const { return value >= min && value <= max; }
};

// "MIN から MAX までの整数を入力してください。"; the text lives as long as the program.
const char* IntRangeMessage(IntRange range);
// nullptr when the range holds `value`, else its message.
const char* OutsideRange(int64_t value, IntRange range);
