// effect_run: runs one catalogued effect on a photo and writes the result as PNG, for
// benchmarks and comparisons with outside references.
//
//   effect_run --list                       the effect catalogue
//   effect_run --commands                   the editor's command table, then the
//                                           photo tools' (form "photo tool") and
//                                           the compare commands (form "compare")
//   effect_run NAME IN OUT [VALUE...]       NAME on IN (JPEG, PNG, ...), result to OUT
//   effect_run --outline POINTS.pts NAME IN OUT [VALUE...]
//                                           a region member inside the outline of a
//                                           point-set file, as the product saves it
//                                           (points as drawn, y from the top row)
//
// The picture is loaded as the image's current buffer and copied to the base, as the
// editor commands do; effects that write the over layer start from an over layer
// holding the picture. Missing values take the parameter's default. Values are given
// in the member's parameter order (--list). A region member run without --outline
// acts inside the picture's sample outline.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "effects/Catalogue.h"
#include "hair/PointSet.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "tools/PhotoToolTable.h"

namespace {

const char* TypeName(effect::ParamType t) {
    switch (t) {
    case effect::ParamType::Short: return "short";
    case effect::ParamType::Byte: return "byte";
    case effect::ParamType::Int: return "int";
    case effect::ParamType::Float: return "float";
    case effect::ParamType::Double: return "double";
    }
    return "";
}

const char* ProgressName(effect::ProgressKind k) {
    switch (k) {
    case effect::ProgressKind::PerRow: return "per row";
    case effect::ProgressKind::None: return "none";
    case effect::ProgressKind::PerInteriorRow: return "per interior row";
    case effect::ProgressKind::PerInteriorRowPerChannel: return "per interior row and channel";
    case effect::ProgressKind::PerCellBand: return "per band of cells";
    case effect::ProgressKind::PerKernelInteriorRow: return "per row inside the kernel's reach";
    case effect::ProgressKind::PerRowThenColumn: return "per row, then per column";
    case effect::ProgressKind::Formula: return "its own count";
    }
    return "";
}

std::string BufferNames(unsigned set) {
    std::string s;
    for (const auto& [bit, name] : {std::pair{effect::kBase, "base"}, std::pair{effect::kCurrent, "current"},
                                    std::pair{effect::kOver, "over"}, std::pair{effect::kMask, "mask"}})
        if (set & bit) s += (s.empty() ? "" : "+") + std::string(name);
    return s.empty() ? "-" : s;
}

void List() {
    for (const effect::Entry& e : effect::Catalogue()) {
        std::printf("%s\t%s -> %s\t%s", e.name, BufferNames(e.reads).c_str(), BufferNames(e.writes).c_str(),
                    ProgressName(e.progress));
        for (const effect::Param& p : e.params)
            std::printf("\t%s:%s[%.10g..%.10g]=%.10g", p.name, TypeName(p.type), p.min, p.max, p.defaultValue);
        std::printf("%s\n", e.inOutline ? "\tinside an outline (--outline)" : "");
    }
}

// One line per command: id, caption, form, and every member it may call.
void Commands() {
    for (const EditorCommand& c : EditorCommands()) {
        std::string members;
        for (const std::string& m : c.Members()) members += (members.empty() ? "" : ",") + m;
        std::printf("%d\t%s\t%s\t%s\n", c.id, c.caption.empty() ? "-" : c.caption.c_str(), FormName(c.form),
                    members.empty() ? "-" : members.c_str());
    }
    for (const PhotoToolCommand& c : PhotoToolCommands())
        std::printf("%d\t%s\tphoto tool\t%s\n", c.id, c.caption.c_str(), c.effect.c_str());
    for (const CompareCommand& c : CompareCommands()) std::printf("%d\t%s\tcompare\t-\n", c.id, c.caption.c_str());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: effect_run --list | --commands | [--outline POINTS.pts] NAME IN OUT [VALUE...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") return List(), 0;
    if (argc == 2 && std::string(argv[1]) == "--commands") return Commands(), 0;
    // Skip past "--outline POINTS.pts"; the effect's arguments follow.
    int first = 1;
    const char* pointsPath = nullptr;
    if (argc >= 3 && std::string(argv[1]) == "--outline") {
        pointsPath = argv[2];
        first = 3;
    }
    if (argc - first < 3) return Usage();
    const char* name = argv[first];
    const char* in = argv[first + 1];
    const char* out = argv[first + 2];
    const effect::Entry* e = effect::FindEffect(name);
    if (!e) {
        std::fprintf(stderr, "effect_run: no effect named %s (see --list)\n", name);
        return 2;
    }
    if (pointsPath && !e->inOutline) {
        std::fprintf(stderr, "effect_run: %s does not act inside an outline\n", name);
        return 2;
    }
    std::vector<double> values = effect::Defaults(*e);
    for (int i = first + 3; i < argc; ++i) {
        const size_t k = size_t(i - first - 3);
        if (k >= values.size()) return Usage();
        char* end = nullptr;
        values[k] = std::strtod(argv[i], &end);
        if (!end || *end) return Usage();
    }
    PointSet outline;
    if (pointsPath) {
        try {
            LoadPointSetFile(pointsPath, outline);
        } catch (const CFileException& error) {
            std::fprintf(stderr, "effect_run: cannot read the outline %s: %s\n", pointsPath, error.what());
            return 1;
        }
    }
    ZOvUrize image;
    std::string refusal;
    if (!image.LoadFile(in, &refusal)) {
        std::fprintf(stderr, "effect_run: cannot read %s%s%s\n", in, refusal.empty() ? "" : ": ", refusal.c_str());
        return 1;
    }
    image.CopyToBase();
    if (e->reads & effect::kOver) image.CopyToOver();
    if (pointsPath)
        e->inOutline(image, outline.points, values);
    else
        e->call(image, values);
    const bool over = e->writes & effect::kOver;
    if (!(over ? image.SaveOverPng(out) : image.SavePng(out))) {
        std::fprintf(stderr, "effect_run: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
