// The weave dialog's twelve type buttons, in template order, as the weave member's
// codes and the factors the "陰影" slider is multiplied by: the two saddles ("編目１",
// "編目２") reach dx^2 - dy^2, so their slider runs in 255ths, the others in tenths.
#pragma once

namespace mosaic {

inline constexpr int kWeaveTypes = 12;
inline constexpr double kWeaveSaddleFactor = 0.00392156862745098;  // 1/255

// The code the member takes for a type button (0 .. 11), or 0 for none.
inline int WeaveTypeCode(int type) {
    constexpr int codes[kWeaveTypes] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
    return type >= 0 && type < kWeaveTypes ? codes[type] : 0;
}

// The factor for the "陰影" slider of a type button.
inline double WeaveShadeFactor(int type) { return type == 8 || type == 9 ? kWeaveSaddleFactor : 0.1; }

}  // namespace mosaic
