// Piles, random tiles and brightness piles: each command calls its own direction's
// member darkening (光沢なし) or the opposite direction's lightening (光沢あり, the
// dialog's default), so the picture grows brighter the way the command names either
// way. The random tiles take their band thickness from the second slider and their
// shade from the third; the others a band of one row or column.
#include <cstdint>
#include <string>

#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kPileDlg = 195;

using Member = void (ZOvUrize::*)(int, double, int, int);

// A direction's members, by their catalogue names and as members.
struct Members {
    const char* name;
    Member member;
};

struct Direction {
    const char* item;  // the menu item and the caption's parenthesis
    bool vertical;
    Members pile, brightness;
};

// In opposite pairs: direction i's opposite is i ^ 1.
const Direction kDirections[] = {
    {"左から右へ", false, {"PileLeftToRight", &ZOvUrize::PileLeftToRight},
     {"PileBrightnessLeftToRight", &ZOvUrize::PileBrightnessLeftToRight}},
    {"右から左へ", false, {"PileRightToLeft", &ZOvUrize::PileRightToLeft},
     {"PileBrightnessRightToLeft", &ZOvUrize::PileBrightnessRightToLeft}},
    {"上から下へ", true, {"PileTopToBottom", &ZOvUrize::PileTopToBottom},
     {"PileBrightnessTopToBottom", &ZOvUrize::PileBrightnessTopToBottom}},
    {"下から上へ", true, {"PileBottomToTop", &ZOvUrize::PileBottomToTop},
     {"PileBrightnessBottomToTop", &ZOvUrize::PileBrightnessBottomToTop}},
};

enum class Family { Pile, RandomTile, BrightnessPile };

struct FamilyRow {
    Family family;
    const char* name;
    int ids[4];
};

const FamilyRow kFamilies[] = {
    {Family::Pile, "パイル", {33003, 33008, 33009, 33010}},
    {Family::RandomTile, "ランダムタイル", {33011, 33012, 33013, 33014}},
    {Family::BrightnessPile, "明るさパイル", {33052, 33053, 33054, 33055}},
};

EditorCommand Row(const FamilyRow& f, int index) {
    const Direction& d = kDirections[index];
    const bool brightness = f.family == Family::BrightnessPile;
    const bool tiles = f.family == Family::RandomTile;
    const Members& own = brightness ? d.brightness : d.pile;
    const Members& opposite = brightness ? kDirections[index ^ 1].brightness : kDirections[index ^ 1].pile;
    EditorCommand c;
    c.id = f.ids[index];
    c.menuPath = std::string("フィルタ|") + f.name + "|" + d.item;
    c.caption = std::string(f.name) + "（" + d.item + "）";
    c.form = CommandForm::Open;
    c.dialog = kPileDlg;
    c.mode = int(f.family) * 4 + index;
    c.effect = own.name;
    c.otherEffects = {opposite.name};
    c.call = [own = own.member, opposite = opposite.member, tiles](ZOvUrize& im, const PileValues& v) {
        const double shade = (tiles ? v.value3 : v.value2) * 0.1;
        const int thickness = tiles ? v.value2 : 1;
        if (v.gloss != 0)
            (im.*own)(v.value1, shade, thickness, 0);
        else
            (im.*opposite)(v.value1, shade, thickness, 1);
    };
    // The vertical members step through the columns, yet the range counts one pass
    // over the rows as well.
    const bool vertical = d.vertical;
    c.progressTotal = [vertical](const ZOvUrize& im, const DialogValues&) {
        return vertical ? int64_t(im.width) + im.height : 2 * int64_t(im.height);
    };
    return c;
}

}  // namespace

std::vector<EditorCommand> PileCommands() {
    std::vector<EditorCommand> rows;
    for (const FamilyRow& f : kFamilies)
        for (int i = 0; i < 4; ++i) rows.push_back(Row(f, i));
    return rows;
}
