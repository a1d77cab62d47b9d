// What the four glow dialogs share: the warning their templates carry, the angle
// sliders' echo and the degrees-to-radians turn the commands and previews use.
#pragma once

#include "platform/DialogTemplate.h"

namespace light {

inline constexpr const char* kSlowWarning =
    "このフィルタは条件により処理時間が非常に長くかかる場合があります。\n"
    "プレビューに要する時間から類推し、注意して実行してください。";

// Whole degrees in radians, with the program's value of pi.
constexpr double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

// An angle slider: -90..90 degrees, its edit showing the signed position and "°".
inline SliderRow AngleSlider(int slider, int start) { return {slider, -90, 90, start, nullptr, SliderEcho("°")}; }

}  // namespace light
