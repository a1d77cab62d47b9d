// The editor command frame. Every form is written once here; a command is a row of
// the table in CommandTable.h.
#include "commands/CommandFrame.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/MainFrame.h"
#include "document/FillDlg.h"
#include "document/TavrelDoc.h"
#include "effects/DialogFactory.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "views/CommonDialogs.h"
#include "views/LimitDistanceDlg.h"

namespace {

CommandDialogRunner& DialogRunner() {
    static CommandDialogRunner runner;
    return runner;
}

int RunDialog(TemplateDialog& dialog) { return DialogRunner() ? DialogRunner()(dialog) : dialog.DoModal(); }

// A new dialog from the factory's row, in a mode, preset as the row says; its values
// after OK.
std::optional<DialogValues> AskParameterDialog(const ParameterDialogEntry& row, int mode) {
    std::unique_ptr<ParameterDialog> dialog = row.create(nullptr);
    dialog->Mode = mode;
    if (row.preset) row.preset(*dialog);
    if (RunDialog(*dialog) != IDOK) return std::nullopt;
    return row.read(*dialog);
}

// The document's own dialog, run again as it stands: no member is preset.
std::optional<DialogValues> AskDocumentFill(CTavrelDoc& doc, int) {
    if (!doc.FillDlg) return std::nullopt;
    if (RunDialog(*doc.FillDlg) != IDOK) return std::nullopt;
    return ColourValues{doc.FillDlg->Color};
}

// The reduced-image factor keeps a profile value of its own: the line-click sensitivity
// it borrows the dialog from is another setting.
constexpr const char* kFactorSection = "reduced_image";
constexpr const char* kFactorKey = "factor";
constexpr int kDefaultFactor = 10;

std::optional<DialogValues> AskReducedImageFactor(CTavrelDoc&, int mode) {
    CLimitDistanceDlg dialog;
    dialog.Mode = mode;
    dialog.Distance = GetProfileIntIn(kFactorSection, kFactorKey, kDefaultFactor, kMinLimitDistance, kMaxLimitDistance);
    if (RunDialog(dialog) != IDOK) return std::nullopt;
    WriteProfileInt(kFactorSection, kFactorKey, dialog.Distance);
    return ReducedImageFactorValues{dialog.Distance};
}

// The two dialogs a command asks that the factory does not make.
struct OwnDialog {
    int templateId;
    std::optional<DialogValues> (*ask)(CTavrelDoc& doc, int mode);
};
constexpr OwnDialog kOwnDialogs[] = {
    {kDocumentFillDialog, AskDocumentFill},
    {kReducedImageFactorDialog, AskReducedImageFactor},
};

// The values of the row's dialog, nothing on Cancel; no values for a template nobody
// makes.
std::optional<DialogValues> AskDialog(CTavrelDoc& doc, const EditorCommand& c) {
    for (const OwnDialog& own : kOwnDialogs)
        if (own.templateId == c.dialog) return own.ask(doc, c.mode);
    return AskCommandDialog(c.dialog, c.mode);
}

// The main window is enabled again at the end of every command that ran an effect:
// the effects' progress steps disable it and leave it so.
void EnableMainFrame() {
    if (TheMainFrame) TheMainFrame->setEnabled(true);
}

// Steps 3 and 16 of the frame: the wait cursor and the disabled main window while the
// command lives, both put back on every path.
class EffectScope {
public:
    EffectScope() {
        BeginWaitCursor();
        if (TheMainFrame) TheMainFrame->setEnabled(false);
    }
    ~EffectScope() {
        EnableMainFrame();
        if (afterEnable_) afterEnable_();
        EndWaitCursor();
    }
    EffectScope(const EffectScope&) = delete;
    EffectScope& operator=(const EffectScope&) = delete;

    // Runs between enabling the window and ending the cursor (the actual-size forms).
    void AfterEnable(std::function<void()> f) { afterEnable_ = std::move(f); }

private:
    std::function<void()> afterEnable_;
};

bool IsColourKeyed(CommandForm f) {
    return f == CommandForm::ColourKeyed || f == CommandForm::ActualSizeColourKeyed;
}

bool IsActualSize(CommandForm f) {
    return f == CommandForm::ActualSize || f == CommandForm::ActualSizeColourKeyed;
}

void SetRange(const EditorCommand& c, const ZOvUrize& photo, const DialogValues& values, int defaultRows) {
    ProgressHost& host = progressHost();
    host.BeginProgress();
    const int rows = c.progressRows ? c.progressRows : defaultRows;
    const int64_t total = c.progressTotal ? c.progressTotal(photo, values) : int64_t(rows) * photo.height;
    host.SetProgressRange(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

void Status(const std::string& text) { progressHost().SetStatusText(text); }

void ReportFileError(const CFileException& e) { MessageBox(QString::fromUtf8(e.what())); }

// The guarded, open, actual-size and colour-keyed forms.
void RunFrame(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values, EffectScope& scope) {
    ZOvUrize& photo = *doc.PhotoImage;
    doc.CutRedoTail();
    SetRange(c, photo, values, 2);
    if (c.pipeline == Pipeline::Base) photo.CopyToBase();
    Status(c.caption);
    c.call(photo, values);
    if (c.pipeline == Pipeline::Base) photo.FreeBase();
    if (!doc.CommitHistoryStep(c.caption)) return;
    if (c.repaint != Repaint::None) doc.AnnouncePhotoChanged(c.repaint == Repaint::SizeChanging);
    if (IsActualSize(c.form)) scope.AfterEnable([&doc] { doc.EnsureActualSize(); });
}

// The scratch forms: the base rows the image holds (the background of compositing
// mode) wait in the scratch file while the effect borrows the base buffer.
void RunScratch(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values) {
    ZOvUrize& photo = *doc.PhotoImage;
    const bool reduced = c.form == CommandForm::ScratchReduced;
    const std::string scratch = doc.MakeTempFileName(-1);
    // Without a base buffer there are no rows to keep, and none to put back.
    const bool keepBase = !photo.IsBaseEmpty();
    doc.CutRedoTail();
    if (!reduced) {
        SetRange(c, photo, values, 10);
        Status(c.caption + "　：　編集の準備をしています。");
    }
    try {
        if (keepBase) photo.SaveBaseFile(scratch);
        photo.CopyToBase();
        if (!reduced) Status(c.caption + "　：　マスクを初期化しています。");
        photo.SetMask(255);
        if (!reduced) Status(c.caption);
        c.call(photo, values);
        if (keepBase) photo.LoadBaseFile(scratch);
        photo.FreeBase();
    } catch (const CFileException& e) {
        ReportFileError(e);
        EnableMainFrame();
        return;
    }
    if (doc.CommitHistoryStep(c.caption, !reduced)) doc.AnnouncePhotoChanged(false);
    if (!reduced) Status(c.caption + "　：　表示を更新しています。");
    EnableMainFrame();
}

}  // namespace

void setCommandDialogRunner(CommandDialogRunner runner) { DialogRunner() = std::move(runner); }

std::optional<DialogValues> AskCommandDialog(int templateId, int mode) {
    if (const ParameterDialogEntry* row = FindParameterDialog(templateId)) return AskParameterDialog(*row, mode);
    return DialogValues{};
}

void RunEditorCommand(CTavrelDoc& doc, const EditorCommand& c) {
    if (c.form == CommandForm::Empty) return;
    // Every form needs the photo. The guarded ones test for it; the open and
    // colour-keyed ones rely on their enabling rule, which a stale menu or a routed id
    // can pass by, and the direct ones would read nothing: all of them return here.
    if (!doc.PhotoImage) return;

    if (c.form == CommandForm::Direct) {
        // A direct command's dialog is shown, but its answer is not used.
        if (c.dialog) AskDialog(doc, c);
        c.call(*doc.PhotoImage, DialogValues{});
        // A direct row that asks for a repaint updates every view of the document.
        if (c.repaint != Repaint::None) doc.Announce(DocChange::WholeImage);
        EnableMainFrame();
        return;
    }

    // A dialog inside the lock is asked once the scope below has begun; Cancel then
    // gives the window and the cursor back through the scope's end.
    std::optional<EffectScope> lockedEarly;
    if (c.dialogInsideLock) lockedEarly.emplace();
    DialogValues values;
    if (c.dialog) {
        const std::optional<DialogValues> asked = AskDialog(doc, c);
        if (!asked) return;
        values = *asked;
    }
    if (c.refusal)
        if (const char* message = c.refusal(*doc.PhotoImage, values)) {
            MessageBox(QString::fromUtf8(message));
            return;
        }
    if (c.form == CommandForm::Scratch || c.form == CommandForm::ScratchReduced) {
        RunScratch(doc, c, values);
        return;
    }

    std::optional<EffectScope> lockedNow;
    if (!lockedEarly) lockedNow.emplace();
    EffectScope& scope = lockedEarly ? *lockedEarly : *lockedNow;
    if (IsColourKeyed(c.form)) {
        const QString key = QString::fromStdString(c.colourKey);
        const std::optional<RgbBytes> chosen = ChooseColor(GetProfileColor("color", key, 0xFFFFFF));
        if (!chosen) return;
        // Stored at once, before the effect runs.
        WriteProfileColor("color", key, *chosen);
        values = ColourValues{MakeColorRef(*chosen)};
    }
    RunFrame(doc, c, values, scope);
}

void RegisterEditorCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    const auto filterRule = [d](CommandUi& ui) { ui.enabled = d->CanRunFilterCommand(); };
    for (const EditorCommand& c : EditorCommands()) {
        const bool hasRule = !c.noUpdateRule && c.form != CommandForm::Scratch &&
                             c.form != CommandForm::ScratchReduced && c.form != CommandForm::Direct &&
                             (c.form != CommandForm::Empty || !c.menuPath.empty());
        if (c.updateOnly) {
            map.OnUpdate(c.id, filterRule);
            continue;
        }
        const EditorCommand* row = &c;
        map.On(c.id, [d, row] { RunEditorCommand(*d, *row); }, hasRule ? CommandMap::UpdateRule(filterRule)
                                                                        : CommandMap::UpdateRule());
    }
}

MenuData EditorMenu() {
    // Popups are made in the order their first item appears.
    MenuItem dummy = MenuItem::Popup("dummy", {});
    for (const EditorCommand& c : EditorCommands()) {
        if (c.menuPath.empty()) continue;
        const QStringList path = QString::fromStdString(c.menuPath).split('|');
        MenuItem* level = &dummy;
        for (int i = 0; i + 1 < path.size(); ++i) {
            auto it = std::find_if(level->items.begin(), level->items.end(), [&](const MenuItem& m) {
                return m.kind == MenuItem::Kind::Popup && m.text == path[i];
            });
            if (it == level->items.end()) {
                level->items.push_back(MenuItem::Popup(path[i], {}));
                it = level->items.end() - 1;
            }
            level = &*it;
        }
        if (c.separatorBefore) level->items.push_back(MenuItem::Separator());
        level->items.push_back(MenuItem::Command(c.id, path.back()));
    }
    return {dummy};
}

void InstallEditorPrompts(CommandRegistry& registry) {
    for (const EditorCommand& c : EditorCommands())
        if (!c.prompt.empty()) registry.SetPrompt(c.id, QString::fromStdString(c.prompt));
}
