// The editor command frame. Every form is written once here; a command is a row of
// the table in CommandTable.h.
#include "commands/CommandFrame.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "commands/CommandSteps.h"
#include "document/FillDlg.h"
#include "document/TavrelDoc.h"
#include "effects/DialogFactory.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"
#include "views/LimitDistanceDlg.h"

namespace {

CommandDialogRunner& DialogRunner() {
    static CommandDialogRunner runner;
    return runner;
}

int RunDialog(TemplateDialog& dialog) { return RunCommandDialog(dialog); }

// A new dialog from the factory's row previewing `picture` (nullptr: the document's
// photo), in a mode, preset as the row says.
std::unique_ptr<ParameterDialog> MakeParameterDialog(const ParameterDialogEntry& row, int mode, ZOvUrize* picture) {
    std::unique_ptr<ParameterDialog> dialog = row.create(picture);
    dialog->Mode = mode;
    if (row.preset) row.preset(*dialog);
    return dialog;
}

// Its values after OK.
std::optional<DialogValues> AskParameterDialog(const ParameterDialogEntry& row, int mode) {
    std::unique_ptr<ParameterDialog> dialog = MakeParameterDialog(row, mode, nullptr);
    if (RunDialog(*dialog) != IDOK) return std::nullopt;
    return row.read(*dialog);
}

// What OK reads from a dialog opened without showing it and confirmed at once: the
// exchange OK runs, whose messages (a value out of range) go to the message box hook
// in force.
void ConfirmUnshown(TemplateDialog& dialog) {
    dialog.EnsureInitialized();
    dialog.UpdateData(true);
}

// The document's own dialog, run again as it stands: no member is preset.
std::optional<DialogValues> AskDocumentFill(CTavrelDoc& doc, int) {
    if (!doc.FillDlg) return std::nullopt;
    if (RunDialog(*doc.FillDlg) != IDOK) return std::nullopt;
    return ColourValues{doc.FillDlg->Color};
}

// A fill dialog as the document's opens: its colour from the profile.
DialogValues DocumentFillStart(int) {
    CFillDlg dialog;
    ConfirmUnshown(dialog);
    return ColourValues{dialog.Color};
}

// The reduced-image factor keeps a profile value of its own: the line-click sensitivity
// it borrows the dialog from is another setting.
constexpr const char* kFactorSection = "reduced_image";
constexpr const char* kFactorKey = "factor";
constexpr int kDefaultFactor = 10;

int ProfileFactor() {
    return GetProfileIntIn(kFactorSection, kFactorKey, kDefaultFactor, kMinLimitDistance, kMaxLimitDistance);
}

std::unique_ptr<TemplateDialog> OpenReducedImageFactor(int mode) {
    auto dialog = std::make_unique<CLimitDistanceDlg>();
    dialog->Mode = mode;
    dialog->Distance = ProfileFactor();
    return dialog;
}

DialogValues ReducedImageFactorRead(const TemplateDialog& dialog) {
    return ReducedImageFactorValues{static_cast<const CLimitDistanceDlg&>(dialog).Distance};
}

std::optional<DialogValues> AskReducedImageFactor(CTavrelDoc&, int mode) {
    const std::unique_ptr<TemplateDialog> dialog = OpenReducedImageFactor(mode);
    if (RunDialog(*dialog) != IDOK) return std::nullopt;
    const DialogValues values = ReducedImageFactorRead(*dialog);
    WriteProfileInt(kFactorSection, kFactorKey, values.As<ReducedImageFactorValues>().factor);
    return values;
}

DialogValues ReducedImageFactorStart(int) { return ReducedImageFactorValues{ProfileFactor()}; }

// The two dialogs a command asks that the factory does not make: how each is asked,
// the values it starts with, and, where they hold a number a user sets, the dialog as
// it is asked (not yet shown) and its values as OK reads them.
struct OwnDialog {
    int templateId;
    std::optional<DialogValues> (*ask)(CTavrelDoc& doc, int mode);
    DialogValues (*start)(int mode);
    std::unique_ptr<TemplateDialog> (*open)(int mode);
    DialogValues (*read)(const TemplateDialog& dialog);
};
constexpr OwnDialog kOwnDialogs[] = {
    {kDocumentFillDialog, AskDocumentFill, DocumentFillStart, nullptr, nullptr},
    {kReducedImageFactorDialog, AskReducedImageFactor, ReducedImageFactorStart, OpenReducedImageFactor,
     ReducedImageFactorRead},
};

const OwnDialog* FindOwnDialog(int templateId) {
    for (const OwnDialog& own : kOwnDialogs)
        if (own.templateId == templateId) return &own;
    return nullptr;
}

// The values of the row's dialog, nothing on Cancel; no values for a template nobody
// makes.
std::optional<DialogValues> AskDialog(CTavrelDoc& doc, const EditorCommand& c) {
    if (const OwnDialog* own = FindOwnDialog(c.dialog)) return own->ask(doc, c.mode);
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

void Status(const std::string& text) { progressHost().SetStatusText(text); }

void ReportFileError(const CFileException& e) { MessageBox(QString::fromUtf8(e.what())); }

// The guarded, open, actual-size and colour-keyed forms.
void RunFrame(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values, EffectScope& scope) {
    doc.CutRedoTail();
    RunCommandSteps(*doc.PhotoImage, c, values, std::string());
    if (!doc.CommitHistoryStep(c.caption)) return;
    if (c.repaint != Repaint::None) doc.AnnouncePhotoChanged(c.repaint == Repaint::SizeChanging);
    if (IsActualSize(c.form)) scope.AfterEnable([&doc] { doc.EnsureActualSize(); });
}

// The scratch forms: the base rows the image holds (the background of compositing
// mode) wait in the scratch file while the effect borrows the base buffer.
void RunScratch(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values) {
    doc.CutRedoTail();
    try {
        RunCommandSteps(*doc.PhotoImage, c, values, doc.MakeTempFileName(-1));
    } catch (const CFileException& e) {
        ReportFileError(e);
        EnableMainFrame();
        return;
    }
    if (doc.CommitHistoryStep(c.caption, AddsHistoryRow(c))) doc.AnnouncePhotoChanged(false);
    if (const std::string after = StatusAfterSteps(c); !after.empty()) Status(after);
    EnableMainFrame();
}

}  // namespace

void setCommandDialogRunner(CommandDialogRunner runner) { DialogRunner() = std::move(runner); }

int RunCommandDialog(TemplateDialog& dialog) {
    return DialogRunner() ? DialogRunner()(dialog) : dialog.DoModal();
}

RgbBytes ProfileColour(const std::string& key) {
    return GetProfileColor("color", QString::fromStdString(key), 0xFFFFFF);
}

DialogValues DialogStartValues(int templateId, int mode, ZOvUrize* picture) {
    const ParameterDialogEntry* row = FindParameterDialog(templateId);
    if (!row) return DialogValues{};
    std::unique_ptr<ParameterDialog> dialog = MakeParameterDialog(*row, mode, picture);
    ConfirmUnshown(*dialog);
    return row->read(*dialog);
}

namespace {

// A user can reach the control: neither it nor a control around it is hidden or
// disabled.
bool Reachable(const QWidget* w, const QWidget& dialog) { return w && w->isVisibleTo(&dialog) && w->isEnabled(); }

// While it lives, message boxes are answered OK unseen: a value the dialog refuses on
// OK has been said once, when it opened, and a probe's exchanges say nothing to a user.
class UnseenMessages {
public:
    UnseenMessages() : said_(messageBoxHook()) {
        setMessageBoxHook([](const QString&, MsgButtons) { return IDOK; });
    }
    ~UnseenMessages() { setMessageBoxHook(said_); }
    UnseenMessages(const UnseenMessages&) = delete;
    UnseenMessages& operator=(const UnseenMessages&) = delete;

private:
    MessageBoxHook said_;
};

// A button's or list item's text as the user reads it: without the accelerator mark.
std::string Caption(QString text) { return text.remove(QLatin1Char('&')).toStdString(); }

// Collects the values the choice fields of one dialog take.
class ChoiceProbe {
public:
    ChoiceProbe(const ParameterDialogEntry& row, ParameterDialog& dialog) : row_(row), dialog_(dialog) {
        start_ = row.read(dialog);
        for (const ValueField& f : ValueFieldsOf(start_))
            if (f.choice) choices_.push_back({f.name, {}});
    }

    bool Reachable(const QWidget* w) const { return ::Reachable(w, dialog_); }

    // Makes the choice, exchanges the values as OK does and notes each choice field it
    // changed, with the caption of the choice and that of the choice it replaced.
    void Try(const std::function<void()>& choose, const std::string& caption, const std::string& startCaption) {
        choose();
        dialog_.UpdateData(true);
        const DialogValues chosen = row_.read(dialog_);
        for (FieldChoices& c : choices_) {
            const std::string now = ValueFieldText(chosen, c.field), was = ValueFieldText(start_, c.field);
            if (now == was) continue;
            Offer(c, was, startCaption);
            Offer(c, now, caption);
        }
    }

    // What was found, each field's values in increasing order; a field no reachable
    // control changed takes its opening value.
    std::vector<FieldChoices> Result() {
        for (FieldChoices& c : choices_) {
            if (c.offered.empty()) Offer(c, ValueFieldText(start_, c.field), {});
            std::sort(c.offered.begin(), c.offered.end(), [](const auto& a, const auto& b) {
                return std::strtol(a.first.c_str(), nullptr, 10) < std::strtol(b.first.c_str(), nullptr, 10);
            });
        }
        return std::move(choices_);
    }

private:
    static void Offer(FieldChoices& c, const std::string& value, const std::string& caption) {
        for (const auto& offered : c.offered)
            if (offered.first == value) return;
        c.offered.emplace_back(value, caption);
    }

    const ParameterDialogEntry& row_;
    ParameterDialog& dialog_;
    DialogValues start_;
    std::vector<FieldChoices> choices_;
};

void ProbeRadioGroup(ChoiceProbe& probe, ParameterDialog& dialog, int firstId) {
    const std::vector<QRadioButton*> buttons = dialog.RadioGroup(firstId);
    const auto checked = std::find_if(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); });
    QRadioButton* opened = checked == buttons.end() ? nullptr : *checked;
    const std::string openedCaption = opened ? Caption(opened->text()) : kChoiceNone;
    for (QRadioButton* b : buttons)
        if (b != opened && probe.Reachable(b))
            probe.Try([b] { b->setChecked(true); }, Caption(b->text()), openedCaption);
    // Back as the dialog opened.
    if (opened) {
        opened->setChecked(true);
    } else if (!buttons.empty()) {
        QButtonGroup* group = buttons.front()->group();
        if (group) group->setExclusive(false);
        for (QRadioButton* b : buttons) b->setChecked(false);
        if (group) group->setExclusive(true);
    }
}

void ProbeList(ChoiceProbe& probe, QComboBox* list) {
    const int opened = list->currentIndex();
    const std::string openedCaption = opened >= 0 ? Caption(list->itemText(opened)) : kChoiceNone;
    for (int k = 0; k < list->count(); ++k)
        if (k != opened) probe.Try([list, k] { list->setCurrentIndex(k); }, Caption(list->itemText(k)), openedCaption);
    list->setCurrentIndex(opened);
}

}  // namespace

std::vector<FieldChoices> DialogChoices(int templateId, int mode, ZOvUrize* picture) {
    const ParameterDialogEntry* row = FindParameterDialog(templateId);
    if (!row) return {};
    std::unique_ptr<ParameterDialog> dialog = MakeParameterDialog(*row, mode, picture);
    ConfirmUnshown(*dialog);
    const UnseenMessages unseen;
    ChoiceProbe probe(*row, *dialog);
    const DialogTemplate& t = row->dialogTemplate();
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.kind == ControlKind::RadioButton &&
            ((c.style & GroupStart) || i == 0 || t.controls[i - 1].kind != ControlKind::RadioButton))
            ProbeRadioGroup(probe, *dialog, c.id);
        else if (c.kind == ControlKind::ComboBox)
            if (auto* list = dialog->control<QComboBox>(c.id); probe.Reachable(list)) ProbeList(probe, list);
    }
    return probe.Result();
}

namespace {

// The row's values come from a parameter dialog: not from the colour dialog, and the
// direct and empty forms read none.
bool ReadsParameterDialog(const EditorCommand& c) {
    return c.dialog && !IsColourKeyed(c.form) && c.form != CommandForm::Direct && c.form != CommandForm::Empty;
}

}  // namespace

std::string CommandChoiceRefusal(const EditorCommand& c, ZOvUrize* picture, const DialogValues& values) {
    const bool factoryDialog = ReadsParameterDialog(c) && !FindOwnDialog(c.dialog);
    return factoryDialog ? ChoiceRefusal(values, DialogChoices(c.dialog, c.mode, picture)) : std::string();
}

namespace {

// A dialog opened for the range probe as its command opens it, initialised and
// confirmed but not shown, and its values as OK reads them.
struct ProbedDialog {
    std::unique_ptr<TemplateDialog> dialog;
    std::function<DialogValues()> read;
};

// Every choice a user can make in `dialog` besides those it opens with, each as a call
// that makes it as a click or a selection does: each radio button not checked and each
// item not selected of a list, that a user can reach. The same dialog opened again
// lists them in the same order.
std::vector<std::function<void()>> OtherChoices(TemplateDialog& dialog) {
    std::vector<std::function<void()>> choices;
    for (QObject* child : dialog.children()) {
        if (auto* button = qobject_cast<QRadioButton*>(child)) {
            if (!button->isChecked() && Reachable(button, dialog)) choices.push_back([button] { button->click(); });
        } else if (auto* list = qobject_cast<QComboBox*>(child); list && Reachable(list, dialog)) {
            for (int k = 0; k < list->count(); ++k)
                if (k != list->currentIndex()) choices.push_back([list, k] { list->setCurrentIndex(k); });
        }
    }
    return choices;
}

// Moves every slider and spin box a user can reach to the lowest or the highest value
// it holds, in the dialog's order, calling `moved` after each: a control whose range
// follows another's position (the rank's the radius's) comes after it and is moved
// within the range that position gives.
void MoveToEnds(TemplateDialog& dialog, bool highest, const std::function<void()>& moved) {
    for (QObject* child : dialog.children()) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(child); slider && Reachable(slider, dialog)) {
            slider->setValue(highest ? slider->maximum() : slider->minimum());
            moved();
        } else if (auto* spin = qobject_cast<SpinControl*>(child); spin && Reachable(spin, dialog)) {
            spin->SetValue(highest ? spin->Maximum() : spin->Minimum());
            moved();
        }
    }
}

// The picture pane of a dialog where a click places a point (a light, the centre of a
// spray), when a user can reach it.
QWidget* PlacingPane(TemplateDialog& dialog) {
    const auto* parameters = qobject_cast<ParameterDialog*>(&dialog);
    if (!parameters || !parameters->Table().clickToPlace) return nullptr;
    QWidget* pane = parameters->item(parameters->Table().thumbnailPane);
    return Reachable(pane, dialog) ? pane : nullptr;
}

// A click of the left button at `at` (dialog coordinates): pressed and let go there.
void Click(TemplateDialog& dialog, QPoint at) {
    const QPointF local(at), global(dialog.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &release);
}

// The fields of numbers a user types into an edit of the dialog (the new size, the
// custom filter's weight, the noise's block): each edit a user can reach and write in
// is given its number plus one, or minus one where OK refuses that, and the fields the
// exchange then changes are these. The dialog judges them on OK with its own message,
// and the row's refusal judges them alike, so they take no range from here.
std::vector<std::string> TypedFields(ProbedDialog& probed, const DialogValues& start) {
    std::vector<std::string> typed;
    for (QObject* child : probed.dialog->children()) {
        auto* edit = qobject_cast<QLineEdit*>(child);
        if (!edit || edit->isReadOnly() || !Reachable(edit, *probed.dialog)) continue;
        const QString was = edit->text();
        for (const int step : {1, -1}) {
            edit->setText(QString::number(was.toLongLong() + step));
            if (!probed.dialog->UpdateData(true)) continue;
            const DialogValues now = probed.read();
            for (const ValueField& f : ValueFieldsOf(start))
                if (ValueFieldText(now, f.name) != ValueFieldText(start, f.name)) typed.push_back(f.name);
            break;
        }
        edit->setText(was);
    }
    return typed;
}

// Collects the lowest and highest number each numeric field takes over the states a
// probe puts the dialog in.
class RangeProbe {
public:
    explicit RangeProbe(const DialogValues& start) {
        for (const ValueField& f : ValueFieldsOf(start))
            if (IsNumberField(f)) {
                const std::string text = ValueFieldText(start, f.name);
                ranges_.push_back({f.name, text, text});
            }
    }

    void Note(const DialogValues& values) {
        const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
        for (FieldRange& r : ranges_) {
            const std::string text = ValueFieldText(values, r.field);
            if (number(text) < number(r.low)) r.low = text;
            if (number(text) > number(r.high)) r.high = text;
        }
    }

    // What was found, without the fields a user types.
    std::vector<FieldRange> Result(const std::vector<std::string>& typed) {
        std::erase_if(ranges_, [&](const FieldRange& r) {
            return std::find(typed.begin(), typed.end(), r.field) != typed.end();
        });
        return std::move(ranges_);
    }

private:
    std::vector<FieldRange> ranges_;
};

std::vector<FieldRange> ProbeRanges(const std::function<ProbedDialog()>& open) {
    const UnseenMessages unseen;
    ProbedDialog opened = open();
    const DialogValues start = opened.read();
    RangeProbe probe(start);
    const std::vector<std::string> typed = TypedFields(opened, start);
    // The dialog as it opens, then with each other choice made in a dialog opened
    // afresh: a choice can show controls, or give them other ranges.
    const size_t choices = OtherChoices(*opened.dialog).size();
    for (size_t k = 0; k <= choices; ++k) {
        ProbedDialog probed = k == 0 ? std::move(opened) : open();
        if (k > 0) OtherChoices(*probed.dialog)[k - 1]();
        const auto note = [&] {
            if (probed.dialog->UpdateData(true)) probe.Note(probed.read());
        };
        note();
        QWidget* pane = PlacingPane(*probed.dialog);
        for (const bool highest : {false, true}) {
            MoveToEnds(*probed.dialog, highest, note);
            // A point placed at the picture's first and last pixel as the pane shows it.
            if (pane) {
                Click(*probed.dialog, highest ? pane->geometry().bottomRight() : pane->geometry().topLeft());
                note();
            }
        }
    }
    return probe.Result(typed);
}

}  // namespace

std::vector<FieldRange> DialogRanges(int templateId, int mode, ZOvUrize* picture) {
    if (const ParameterDialogEntry* row = FindParameterDialog(templateId))
        return ProbeRanges([row, mode, picture] {
            std::unique_ptr<ParameterDialog> dialog = MakeParameterDialog(*row, mode, picture);
            ConfirmUnshown(*dialog);
            const ParameterDialog* opened = dialog.get();
            return ProbedDialog{std::move(dialog), [row, opened] { return row->read(*opened); }};
        });
    if (const OwnDialog* own = FindOwnDialog(templateId); own && own->open)
        return ProbeRanges([own, mode] {
            std::unique_ptr<TemplateDialog> dialog = own->open(mode);
            ConfirmUnshown(*dialog);
            const TemplateDialog* opened = dialog.get();
            return ProbedDialog{std::move(dialog), [own, opened] { return own->read(*opened); }};
        });
    return {};
}

std::string CommandRangeRefusal(const EditorCommand& c, ZOvUrize* picture, const DialogValues& values) {
    return ReadsParameterDialog(c) ? RangeRefusal(values, DialogRanges(c.dialog, c.mode, picture)) : std::string();
}

DialogValues CommandStartValues(const EditorCommand& c, ZOvUrize* picture) {
    // The direct form never reads its dialog's answer; the empty form shows none.
    if (c.form == CommandForm::Direct || c.form == CommandForm::Empty) return DialogValues{};
    if (IsColourKeyed(c.form)) return ColourValues{MakeColorRef(ProfileColour(c.colourKey))};
    if (const OwnDialog* own = FindOwnDialog(c.dialog)) return own->start(c.mode);
    return DialogStartValues(c.dialog, c.mode, picture);
}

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
        // Without the layers it reads, nothing at all: the pane keeps its display.
        if (!DirectRowApplies(c, *doc.PhotoImage)) return;
        // A direct command's dialog is shown, but its answer is not used.
        if (c.dialog) AskDialog(doc, c);
        RunCommandSteps(*doc.PhotoImage, c, DialogValues{}, std::string());
        // A direct row that asks for a repaint updates every view of the document.
        if (c.repaint != Repaint::None) doc.Announce(DocChange::WholeImage);
        if (c.displayMode) doc.Announce(DocChange::PhotoLayerShown, c.displayMode);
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
    if (IsScratchForm(c.form)) {
        RunScratch(doc, c, values);
        return;
    }

    std::optional<EffectScope> lockedNow;
    if (!lockedEarly) lockedNow.emplace();
    EffectScope& scope = lockedEarly ? *lockedEarly : *lockedNow;
    if (IsColourKeyed(c.form)) {
        const std::optional<RgbBytes> chosen = ChooseColor(ProfileColour(c.colourKey));
        if (!chosen) return;
        // Stored at once, before the effect runs.
        WriteProfileColor("color", QString::fromStdString(c.colourKey), *chosen);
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
        if (c.windowHandler) continue;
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
