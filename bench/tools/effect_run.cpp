// effect_run: runs one catalogued effect, or one command as the program runs it, on a
// photo and writes the result as PNG, for benchmarks and comparisons with outside
// references.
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
//   effect_run [--outline POINTS.pts] --command ID IN OUT [FIELD=VALUE...]
//                                           the command ID of --commands on IN,
//                                           result to OUT
//
// Before any of the runs: --threads N runs the row-band runner on N threads (1 to
// 256; 0, the default, every processor), and --time prints the effect call's own wall
// time ("time\tSECONDS"), without loading and saving the picture; for a command, its
// frame's steps.
//
// NAME: the picture is loaded as the image's current buffer and copied to the base, as
// the editor commands do; effects that write the over layer start from an over layer
// holding the picture. Missing values take the parameter's default. Values are given
// in the member's parameter order (--list); one outside the parameter's range there is
// refused, as no command passes it. A region member run without --outline acts inside
// the picture's sample outline.
//
// --command: an editor command runs the steps of its frame (commands/CommandSteps.h)
// on the picture as the program opens it, with the values a user gets who presses OK
// in its dialog at once (its colour dialog, for the colour-keyed forms), changed by
// the FIELD=VALUE pairs: the dialog member's name, in any case (Strength=5,
// Color=0x00FF00 with colours 0x00BBGGRR, the custom filter's Kernel as 121 numbers
// with commas). A value the dialog cannot give is refused: a choice it does not offer,
// a number outside the range its slider or spin box holds in the row's mode (a point
// placed by a click, on the picture), a typed number its OK refuses. The program's
// profile is read, never written. It prints the command, the values it runs with,
// every status text and progress range the frame sets and the history row it leaves;
// a refusal is printed and changes nothing. A photo tool runs its member on the
// picture as the work image with the photo in its base; a region tool inside the
// outline (the picture's sample outline without --outline). The result is the current
// buffer: a reduced scratch command that writes the over layer leaves the picture as
// it was. A layer row (a direct row that names the layer the photo pane shows after
// it: the mask and over-layer commands) runs on the layers compositing mode holds on
// entering with the picture as both states (base and over layer copies of it, mask
// 128), and the layer it shows is written ("shows\tMODE": 1 base, 2 over layer, 3
// mask, 4 the blend). The rows that ask for files or keep a window open are the
// program's alone.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/CommandSteps.h"
#include "commands/CommandTable.h"
#include "effects/Catalogue.h"
#include "effects/DialogValueFields.h"
#include "effects/Parallel.h"
#include "hair/PointSet.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/FileProblem.h"
#include "platform/Progress.h"
#include "tools/MosaicCommandTable.h"
#include "tools/PhotoToolTable.h"

#ifdef SORVANE_EFFECT_RUN_GUI
#include <QApplication>
#include <QString>

#include "commands/CommandFrame.h"
#include "platform/MessageBox.h"
#include "tools/PhotoToolFrame.h"
#endif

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

// One command's line: id, caption ("-" for none), form, and every member it may call
// ("-" for none).
void PrintCommand(int id, const std::string& caption, const char* form, const std::vector<std::string>& members) {
    std::string joined;
    for (const std::string& m : members) joined += (joined.empty() ? "" : ",") + m;
    std::printf("%d\t%s\t%s\t%s\n", id, caption.empty() ? "-" : caption.c_str(), form,
                joined.empty() ? "-" : joined.c_str());
}

void Commands() {
    for (const EditorCommand& c : EditorCommands()) PrintCommand(c.id, c.caption, FormName(c.form), c.Members());
    for (const PhotoToolCommand& c : PhotoToolCommands()) PrintCommand(c.id, c.caption, "photo tool", {c.effect});
    for (const CompareCommand& c : CompareCommands()) PrintCommand(c.id, c.caption, "compare", {});
    for (const MosaicCommand& c : PhotoMosaicCommands()) PrintCommand(c.id, c.prompt, "photo mosaic", c.members);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: effect_run --list | --commands\n"
                 "       effect_run [OPTIONS] [--outline POINTS.pts] NAME IN OUT [VALUE...]\n"
                 "       effect_run [OPTIONS] [--outline POINTS.pts] --command ID IN OUT [FIELD=VALUE...]\n"
                 "options: --threads N (0 to 256, 0 every processor), --time\n"
                 "values outside the range --list gives a parameter, or the dialog gives a field, are refused\n");
    return 2;
}

// The wall time of one call, printed after it when --time asked for it.
class CallTimer {
public:
    explicit CallTimer(bool print) : print_(print) {}
    template <class Call>
    decltype(auto) operator()(Call&& call) {
        const auto start = std::chrono::steady_clock::now();
        struct Report {
            const CallTimer& timer;
            std::chrono::steady_clock::time_point start;
            ~Report() {
                if (!timer.print_) return;
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                std::printf("time\t%.6f\n", spent.count());
            }
        } report{*this, start};
        return call();
    }

private:
    bool print_;
};

bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool LoadOutline(const char* path, PointSet& outline) {
    try {
        LoadPointSetFile(path, outline);
        return true;
    } catch (const CFileException& error) {
        const std::string why = FileProblemWords(error.problem());
        std::fprintf(stderr, "effect_run: cannot read the outline %s: %s%s%s\n", path, error.what(),
                     why.empty() ? "" : ": ", why.c_str());
        return false;
    }
}

bool LoadPicture(const char* path, ZOvUrize& image) {
    std::string refusal;
    FileProblem problem;
    if (image.LoadFile(path, &refusal, &problem)) return true;
    // Why the file was not read; a refusal of the picture it holds (its size) as the
    // program says it; else it does not decode.
    const std::string why = problem             ? FileProblemWords(problem)
                            : !refusal.empty() ? refusal
                                               : "damaged: it does not decode";
    std::fprintf(stderr, "effect_run: cannot read %s: %s\n", path, why.c_str());
    return false;
}

// Why OUT was not written, when the file was the cause.
void SayUnwritten(const char* path, const FileProblem& problem) {
    std::fprintf(stderr, "effect_run: cannot write %s%s%s\n", path, problem ? ": " : "",
                 FileProblemWords(problem).c_str());
}

bool SaveCurrent(ZOvUrize& image, const char* path) {
    FileProblem problem;
    if (image.SavePng(path, &problem)) return true;
    SayUnwritten(path, problem);
    return false;
}

// Prints what the frame's steps show: the status texts, the progress ranges and the
// members' messages, one line each.
class PrintingHost : public ProgressHost {
public:
    void SetProgressRange(int, int high) override { std::printf("progress\t%d\n", high); }
    void SetStatusText(const std::string& text) override { std::printf("status\t%s\n", text.c_str()); }
    void ShowMessage(const std::string& text) override { std::printf("message\t%s\n", text.c_str()); }
};

// The start values of a row with a dialog need the dialog's widgets: a QApplication
// on the offscreen platform unless another is set, made once, and message boxes
// printed instead of shown.
class DialogSupport {
public:
    explicit DialogSupport(const char* program) : argv_{const_cast<char*>(program), nullptr} {}
    bool Available() const {
#ifdef SORVANE_EFFECT_RUN_GUI
        return true;
#else
        return false;
#endif
    }
    void Start() {
#ifdef SORVANE_EFFECT_RUN_GUI
        if (app_) return;
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        setMessageBoxHook([](const QString& text, MsgButtons) {
            std::printf("message\t%s\n", text.toUtf8().constData());
            return IDOK;
        });
#endif
    }

private:
    int argc_ = 1;
    char* argv_[2];
#ifdef SORVANE_EFFECT_RUN_GUI
    std::unique_ptr<QApplication> app_;
#endif
};

// A file name of our own in the temp folder for the scratch form's base rows, removed
// when the run ends.
class ScratchFile {
public:
    ScratchFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "effect_run-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
    }
    ~ScratchFile() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The FIELD=VALUE pairs over the start values; false, having said why, on the first
// that does not fit.
bool ApplyPairs(DialogValues& values, int count, char** pairs) {
    for (int i = 0; i < count; ++i) {
        try {
            SetValueField(values, pairs[i]);
        } catch (const ValueFieldError& e) {
            std::fprintf(stderr, "effect_run: %s\n", e.what());
            return false;
        }
    }
    return true;
}

// A refusal of the values: printed, nothing run, nothing written.
int Refused(const std::string& message) {
    std::printf("refused\t%s\n", message.c_str());
    return 1;
}

void PrintValues(const DialogValues& values) {
    if (!values.Empty()) std::printf("values\t%s\t%s\n", ValuesName(values), ValueFieldsText(values).c_str());
}

struct CommandArgs {
    int id;
    const char* in;
    const char* out;
    int pairCount;
    char** pairs;
    const char* pointsPath;  // nullptr without --outline
    CallTimer& timer;
};

int RunEditorRow(const EditorCommand& c, const CommandArgs& a, DialogSupport& dialogs) {
    if (a.pointsPath) {
        std::fprintf(stderr, "effect_run: command %d acts on the whole picture; --outline is for the region tools\n",
                     c.id);
        return 2;
    }
    if (c.updateOnly) {
        std::fprintf(stderr, "effect_run: command %d has a menu item but no handler: nothing runs\n", c.id);
        return 1;
    }
    if (c.windowHandler) {
        // A chooser, a file or a window left open: there is nothing to run without them.
        std::fprintf(stderr, "effect_run: command %d asks for files or keeps a window open: the program runs it\n",
                     c.id);
        return 1;
    }
    const bool asksColour = c.form == CommandForm::ColourKeyed || c.form == CommandForm::ActualSizeColourKeyed;
    const bool readsValues = c.form != CommandForm::Direct && c.form != CommandForm::Empty;
    if (readsValues && (c.dialog || asksColour) && !dialogs.Available()) {
        std::fprintf(stderr, "effect_run: command %d asks its values in a dialog; this build has no GUI library\n",
                     c.id);
        return 1;
    }
    ZOvUrize image;
    if (!LoadPicture(a.in, image)) return 1;
    const bool layerRow = c.form == CommandForm::Direct && c.displayMode != 0;
    if (layerRow) PrepareLayers(image);
    DialogValues values;
#ifdef SORVANE_EFFECT_RUN_GUI
    if (readsValues && c.dialog) dialogs.Start();
    values = CommandStartValues(c, &image);
#endif
    if (!ApplyPairs(values, a.pairCount, a.pairs)) return 2;
    std::printf("command\t%d\t%s\t%s\n", c.id, c.caption.empty() ? "-" : c.caption.c_str(), FormName(c.form));
    PrintValues(values);
#ifdef SORVANE_EFFECT_RUN_GUI
    if (readsValues) {
        if (const std::string offered = CommandChoiceRefusal(c, &image, values); !offered.empty())
            return Refused(offered);
        if (const std::string ranged = CommandRangeRefusal(c, &image, values); !ranged.empty())
            return Refused(ranged);
    }
#endif
    if (c.refusal)
        if (const char* message = c.refusal(image, values)) return Refused(message);
    PrintingHost host;
    setProgressHost(&host);
    const ScratchFile scratch;
    try {
        a.timer([&] { RunCommandSteps(image, c, values, scratch.Path()); });
    } catch (const std::exception& e) {
        setProgressHost(nullptr);
        std::fprintf(stderr, "effect_run: command %d failed: %s\n", c.id, e.what());
        return 1;
    }
    setProgressHost(nullptr);
    if (const std::string after = StatusAfterSteps(c); !after.empty()) std::printf("status\t%s\n", after.c_str());
    if (AddsHistoryRow(c)) std::printf("history\t%s\n", c.caption.c_str());
    if (layerRow) {
        ShowLayer(image, c.displayMode);
        std::printf("shows\t%d\n", c.displayMode);
    }
    return SaveCurrent(image, a.out) ? 0 : 1;
}

int RunPhotoToolRow(const PhotoToolCommand& c, const CommandArgs& a, DialogSupport& dialogs) {
    if (a.pointsPath && !c.inOutline) {
        std::fprintf(stderr, "effect_run: command %d works on the whole picture; --outline is for the region tools\n",
                     c.id);
        return 2;
    }
    if ((c.dialog || !c.colourKey.empty()) && !dialogs.Available()) {
        std::fprintf(stderr, "effect_run: command %d asks its values in a dialog; this build has no GUI library\n",
                     c.id);
        return 1;
    }
    PointSet outline;
    if (a.pointsPath && !LoadOutline(a.pointsPath, outline)) return 1;
    // The photo as the work image: the picture in its current buffer and, as the
    // frame's backup leaves it, in its base.
    ZOvUrize work;
    if (!LoadPicture(a.in, work)) return 1;
    work.CopyToBase();
    if (!a.pointsPath) outline.points = effect::SampleOutline(work.width, work.height);
    if (c.inOutline && outline.points.size() < 3) {
        std::fprintf(stderr, "effect_run: the outline of a region tool needs three points or more\n");
        return 1;
    }
    DialogValues values;
#ifdef SORVANE_EFFECT_RUN_GUI
    if (c.dialog) dialogs.Start();
    values = PhotoToolStartValues(c, &work);
#endif
    if (!ApplyPairs(values, a.pairCount, a.pairs)) return 2;
    std::printf("command\t%d\t%s\tphoto tool\n", c.id, c.caption.c_str());
    PrintValues(values);
#ifdef SORVANE_EFFECT_RUN_GUI
    if (c.dialog) {
        if (const std::string offered = ChoiceRefusal(values, DialogChoices(c.dialog, c.mode, &work));
            !offered.empty())
            return Refused(offered);
        if (const std::string ranged = RangeRefusal(values, DialogRanges(c.dialog, c.mode, &work)); !ranged.empty())
            return Refused(ranged);
    }
#endif
    for (const ProfileSetting& s : c.profile(values))
        std::printf("profile\t%s/%s=%d (not written)\n", s.section.c_str(), s.key.c_str(), s.value);
    PrintingHost host;
    setProgressHost(&host);
    bool finished = false;
    try {
        finished = a.timer([&] { return RunPhotoToolSteps(work, c, values, outline.points); });
    } catch (const std::exception& e) {
        setProgressHost(nullptr);
        std::fprintf(stderr, "effect_run: command %d failed: %s\n", c.id, e.what());
        return 1;
    }
    setProgressHost(nullptr);
    if (!finished) {
        std::fprintf(stderr, "effect_run: command %d did not run to its end (its member refuses these values)\n",
                     c.id);
        return 1;
    }
    if (c.addsHistory) std::printf("history\t%s%s\n", c.caption.c_str(), c.historyDetail(values).c_str());
    return SaveCurrent(work, a.out) ? 0 : 1;
}

int RunCommand(const CommandArgs& a, const char* program) {
    DialogSupport dialogs(program);
    if (const EditorCommand* c = FindEditorCommand(a.id)) return RunEditorRow(*c, a, dialogs);
    if (const PhotoToolCommand* c = FindPhotoToolCommand(a.id)) return RunPhotoToolRow(*c, a, dialogs);
    for (const CompareCommand& c : CompareCommands())
        if (c.id == a.id) {
            std::fprintf(stderr, "effect_run: command %d compares the photo with the work image; it runs no effect\n",
                         a.id);
            return 2;
        }
    for (const MosaicCommand& c : PhotoMosaicCommands())
        if (c.id == a.id) {
            std::fprintf(stderr, "effect_run: command %d is the photo mosaic's; mosaic_run makes a mosaic\n", a.id);
            return 2;
        }
    std::fprintf(stderr, "effect_run: no command %d (see --commands)\n", a.id);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") return List(), 0;
    if (argc == 2 && std::string(argv[1]) == "--commands") return Commands(), 0;
    // The options, in any order; the effect's or command's arguments follow.
    int first = 1;
    const char* pointsPath = nullptr;
    bool time = false;
    for (;;) {
        const std::string_view option = first < argc ? argv[first] : "";
        if (option == "--time") {
            time = true;
            ++first;
        } else if ((option == "--threads" || option == "--outline") && first + 1 < argc) {
            if (option == "--outline") {
                pointsPath = argv[first + 1];
            } else {
                int threads = -1;
                if (!ParseInt(argv[first + 1], threads) || threads < 0 || threads > 256) {
                    std::fprintf(stderr, "effect_run: --threads takes a count from 0 to 256, not %s\n", argv[first + 1]);
                    return 2;
                }
                effect::SetParallelThreads(threads);
            }
            first += 2;
        } else {
            break;
        }
    }
    CallTimer timer(time);
    if (argc - first >= 4 && std::string(argv[first]) == "--command") {
        int id = 0;
        if (!ParseInt(argv[first + 1], id)) return Usage();
        return RunCommand({id, argv[first + 2], argv[first + 3], argc - first - 4, argv + first + 4, pointsPath, timer},
                          argv[0]);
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
    // The ends in full: --list rounds them to ten digits, which can fall outside.
    if (const effect::Param* p = effect::ParamOutsideRange(*e, values)) {
        std::fprintf(stderr, "effect_run: %s takes %s from %.17g to %.17g, not %.17g\n", name, p->name, p->min, p->max,
                     values[size_t(p - e->params.data())]);
        return 2;
    }
    PointSet outline;
    if (pointsPath && !LoadOutline(pointsPath, outline)) return 1;
    ZOvUrize image;
    if (!LoadPicture(in, image)) return 1;
    image.CopyToBase();
    if (e->reads & effect::kOver) image.CopyToOver();
    timer([&] {
        if (pointsPath)
            e->inOutline(image, outline.points, values);
        else
            e->call(image, values);
    });
    if (e->writes & effect::kOver) {
        FileProblem problem;
        if (image.SaveOverPng(out, &problem)) return 0;
        SayUnwritten(out, problem);
        return 1;
    }
    return SaveCurrent(image, out) ? 0 : 1;
}
