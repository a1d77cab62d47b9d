// Gradation and fade-out commands: the editor menu's "グラデーション" popup, all on the
// two-colour dialog. Every row passes the dialog's second colour first and its first
// colour second; points are buffer coordinates of the photo as the command runs
// (x from the left, y from the bottom row, the centre by integer division).
#include <string>

#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// Every gradation and fade row opens this one dialog and differs from the others by its mode.
constexpr int kTwoColorDlg = 187;

using Point = std::pair<int, int>;
using PointOf = Point (*)(const ZOvUrize&);

// Integer division rounds the centre down: a 641 x 481 photo gives (320, 240).
Point Centre(const ZOvUrize& im) { return {im.width / 2, im.height / 2}; }
// Row 0 is the bottom row, so the bottom corners have y 0 and the top ones height - 1.
Point BottomRight(const ZOvUrize& im) { return {im.width - 1, 0}; }
Point BottomLeft(const ZOvUrize&) { return {0, 0}; }
Point TopRight(const ZOvUrize& im) { return {im.width - 1, im.height - 1}; }
Point TopLeft(const ZOvUrize& im) { return {0, im.height - 1}; }

using Straight = void (ZOvUrize::*)(uint32_t, uint32_t, double);
using AroundPoint = void (ZOvUrize::*)(uint32_t, uint32_t, int, int, double);

// A pair of members: the white-base one for base 0, the black-base one for any other;
// the row names both, "<shape>WhiteBase" and "<shape>BlackBase".
EditorCommand Gradation(int id, const char* item, int mode, const std::string& shape, EffectCall call) {
    // Every pair row is captioned "グラデーション" whatever its item; the shape "GradateCircle" names
    // "GradateCircleWhiteBase" as the effect and "GradateCircleBlackBase" as the other one.
    return {.id = id, .menuPath = std::string("グラデーション|グラデーション|") + item, .caption = "グラデーション",
            .form = CommandForm::Open, .dialog = kTwoColorDlg, .mode = mode, .effect = shape + "WhiteBase",
            .otherEffects = {shape + "BlackBase"}, .call = std::move(call)};
}

EditorCommand StraightPair(int id, const char* item, int mode, const char* shape, Straight white, Straight black) {
    // The member is chosen on each call from the dialog's base, so one row serves both; the bias
    // is passed unchanged.
    return Gradation(id, item, mode, shape, [white, black](ZOvUrize& im, const TwoColorValues& v) {
        (im.*(v.base == 0 ? white : black))(v.color2, v.color1, v.bias);
    });
}

EditorCommand PointPair(int id, const char* item, int mode, const char* shape, AroundPoint white, AroundPoint black,
                        PointOf at) {
    return Gradation(id, item, mode, shape, [white, black, at](ZOvUrize& im, const TwoColorValues& v) {
        // The point is taken from the photo as the call runs, so a photo resized since the row was
        // built still gets its own centre or corner.
        const Point p = at(im);
        (im.*(v.base == 0 ? white : black))(v.color2, v.color1, p.first, p.second, v.bias);
    });
}

using Fade = void (ZOvUrize::*)(uint32_t, double);

// The fades take the second colour alone.
EditorCommand FadeRow(int id, const char* item, int mode, const char* effect, EffectCall call) {
    // A fade row names one member only and is captioned "フェードアウト" whatever its direction.
    return {.id = id, .menuPath = std::string("グラデーション|フェードアウト|") + item, .caption = "フェードアウト",
            .form = CommandForm::Open, .dialog = kTwoColorDlg, .mode = mode, .effect = effect, .call = std::move(call)};
}

EditorCommand StraightFade(int id, const char* item, int mode, const char* effect, Fade fade) {
    // The first colour is not passed: only the second colour and the bias reach the fade.
    return FadeRow(id, item, mode, effect,
                   [fade](ZOvUrize& im, const TwoColorValues& v) { (im.*fade)(v.color2, v.bias); });
}

}  // namespace

std::vector<EditorCommand> GradationCommands() {
    using Z = ZOvUrize;
    // Every circle row calls the same GradateCircle pair; the rows differ only in id, item, mode
    // and the centre they pass.
    const auto circle = [](int id, const char* item, int mode, PointOf at) {
        return PointPair(id, item, mode, "GradateCircle", &Z::GradateCircleWhiteBase, &Z::GradateCircleBlackBase, at);
    };
    // Likewise the GradateFromPoint rows differ only in id, item, mode and their starting corner
    // or the centre.
    const auto fromPoint = [](int id, const char* item, int mode, PointOf at) {
        return PointPair(id, item, mode, "GradateFromPoint", &Z::GradateFromPointWhiteBase,
                         &Z::GradateFromPointBlackBase, at);
    };
    // Each row's mode follows its id, from 2 at 33025 to 15 at 33038, except for the swapped pair
    // below; the fades run from 19 to 23.
    return {
        StraightPair(33025, "左から右へ", 2, "GradateLeftToRight", &Z::GradateLeftToRightWhiteBase,
                     &Z::GradateLeftToRightBlackBase),
        StraightPair(33026, "上から下へ", 3, "GradateTopToBottom", &Z::GradateTopToBottomWhiteBase,
                     &Z::GradateTopToBottomBlackBase),
        circle(33027, "中心から円周へ", 4, &Centre),
        circle(33028, "右下中心の円", 5, &BottomRight),
        circle(33029, "左下中心の円", 6, &BottomLeft),
        PointPair(33030, "中心から左右へ", 7, "GradateCenterToSides", &Z::GradateCenterToSidesWhiteBase,
                  &Z::GradateCenterToSidesBlackBase, &Centre),
        PointPair(33031, "中心から上下へ", 8, "GradateCenterToTopBottom", &Z::GradateCenterToTopBottomWhiteBase,
                  &Z::GradateCenterToTopBottomBlackBase, &Centre),
        circle(33032, "右上中心の円", 9, &TopRight),
        circle(33033, "左上中心の円", 10, &TopLeft),
        fromPoint(33034, "右下から上と左へ", 11, &BottomRight),
        fromPoint(33035, "右上から下と左へ", 12, &TopRight),
        // Their ids and modes run in opposite order.
        fromPoint(33036, "左上から下と右へ", 14, &TopLeft),
        fromPoint(33037, "左下から上と右へ", 13, &BottomLeft),
        fromPoint(33038, "中心から上下左右へ", 15, &Centre),
        StraightFade(33073, "右へ", 19, "FadeOutRight", &Z::FadeOutRight),
        StraightFade(33074, "下へ", 20, "FadeOutDown", &Z::FadeOutDown),
        FadeRow(33075, "円周へ", 21, "FadeOutCircle",
                [](ZOvUrize& im, const TwoColorValues& v) {
                    // The circle fade needs a centre, so it cannot go through StraightFade and
                    // builds its call directly.
                    const Point c = Centre(im);
                    im.FadeOutCircle(v.color2, c.first, c.second, v.bias);
                }),
        StraightFade(33076, "左へ", 22, "FadeOutLeft", &Z::FadeOutLeft),
        StraightFade(33077, "上へ", 23, "FadeOutUp", &Z::FadeOutUp),
    };
}
