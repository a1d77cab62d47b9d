// Dialog templates: a dialog is data (caption, size in dialog units, font and its
// controls), and TemplateDialog turns it into a QDialog with absolutely placed child
// widgets reachable by control id. Dialog units follow the dialog font's base units:
// x pixels = du * baseX / 4, y pixels = du * baseY / 8, where baseX is the average
// width of the 52 letters "A".."Z", "a".."z" and baseY the font's height.
//
// Value exchange (DoDataExchange) runs when the dialog opens and again on OK; a value
// that does not parse or lies out of range shows the class library's message, puts
// the focus on the control and keeps the dialog open.
#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QSlider>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/MessageBox.h"  // IDOK, IDCANCEL

class QButtonGroup;
class QPainter;
class QStyleOptionSlider;
class QRadioButton;
class QLineEdit;
class QToolButton;

// The id of controls that code never addresses (static texts, group boxes).
inline constexpr int kStaticId = -1;

enum class ControlKind {
    PushButton,
    DefPushButton,
    Text,        // static text; alignment from the style
    GroupBox,
    Edit,
    CheckBox,    // automatic check box
    RadioButton, // automatic radio button; a group starts at a control with GroupStart
    Slider,      // trackbar, range 0..100 until set
    Progress,    // progress bar, range 0..100
    ListBox,
    ComboBox,    // drop-down list; editable with ComboEditable
    Picture,     // frame static painted by code (thumbnails, previews, colour chips)
    Icon,        // static showing an image (the text names the image file or resource)
    Spin,        // up-down arrows; with SpinAutoBuddy it drives the preceding edit
};

// Style flags of a control (any combination that makes sense for the kind).
enum ControlStyle : uint32_t {
    GroupStart = 1u << 0,     // starts a group (radio groups end at the next one)
    ReadOnly = 1u << 1,       // edit
    AlignRight = 1u << 2,     // edit, static text
    AlignCenter = 1u << 3,    // static text
    Number = 1u << 4,         // edit accepting digits only
    Hidden = 1u << 5,
    Disabled = 1u << 6,
    Border = 1u << 7,         // static, picture: a sunken border
    BlackFrame = 1u << 8,     // picture: a black frame (painted over by its owner)
    Multiline = 1u << 9,      // edit
    Sort = 1u << 10,          // list box, combo box
    ComboEditable = 1u << 11, // combo box with an edit field
    Vertical = 1u << 12,      // slider, progress bar
    TicksBoth = 1u << 13,     // slider: ticks on both sides
    NoTicks = 1u << 14,       // slider
    Smooth = 1u << 15,        // progress bar (Qt's is always smooth)
    SpinAutoBuddy = 1u << 16, // spin: attach to the preceding control (an edit)
    Password = 1u << 17,      // edit
    PointsUp = 1u << 18,      // horizontal slider: the thumb points up (ticks, if any, above)
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Text;
    int id = kStaticId;
    QString text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t style = 0;
};

inline constexpr const char* kDialogFontFamily = "Noto Sans CJK JP";
inline constexpr int kDialogFontPointSize = 9;

struct DialogTemplate {
    int id = 0;
    QString caption;
    int cx = 0, cy = 0;  // client size in dialog units
    std::vector<ControlTemplate> controls;
    QString fontFamily = QString::fromUtf8(kDialogFontFamily);
    int fontPointSize = kDialogFontPointSize;
};

// A template row with its text in UTF-8.
inline ControlTemplate DialogControl(ControlKind kind, int id, const char* text, int x, int y, int cx, int cy,
                                     uint32_t style = 0) {
    return ControlTemplate{kind, id, QString::fromUtf8(text), x, y, cx, cy, style};
}

// How a slider's position reads in its echo edit: a signed decimal, tenths (5 reads
// "0.5", 25 "2.5") or whole percent of 255 (position x 100 / 255 truncated: 128 reads
// "50"), of the position plus `offset`, followed by a suffix; or, where `names`
// covers the position, its name (names[position - namesFrom]) alone.
enum class EchoStyle { Decimal, Tenths, PercentOf255 };

struct SliderEcho {
    EchoStyle style = EchoStyle::Decimal;
    QString suffix;
    int offset = 0;
    int namesFrom = 0;
    std::vector<const char*> names = {};  // UTF-8

    SliderEcho() = default;
    // Plain decimal with a suffix (UTF-8).
    SliderEcho(const char* suffixUtf8) : suffix(QString::fromUtf8(suffixUtf8)) {}
    SliderEcho(const QString& suffixText) : suffix(suffixText) {}
    SliderEcho(EchoStyle s, const char* suffixUtf8 = "") : style(s), suffix(QString::fromUtf8(suffixUtf8)) {}

    // The decimal of position + offset.
    static SliderEcho Shifted(int offset) {
        SliderEcho e;
        e.offset = offset;
        return e;
    }
    // One name per position from `first` on.
    static SliderEcho Named(int first, std::vector<const char*> names) {
        SliderEcho e;
        e.namesFrom = first;
        e.names = std::move(names);
        return e;
    }

    QString Format(int position) const;
};

// The controls that go with a slider in every mode: the edit echoing its position and
// its label (0: none).
struct SliderControls {
    int slider = 0;
    int edit = 0;
    int label = 0;
};

// A slider in one mode: range, start position, label text (nullptr keeps the
// template's) and echo format.
struct SliderRow {
    int slider = 0;
    int low = 0, high = 0, start = 0;
    const char* label = nullptr;
    SliderEcho echo = {};
};

// A profile value a mode reads: section, key, the value when there is none, and the
// slider whose start it is. A slider's value is read within that slider's range in the
// mode; a key with no slider (0) holds a colour, read as 0x00BBGGRR.
struct ProfileKey {
    const char* section = "";
    const char* key = "";
    int fallback = 0;
    int slider = 0;
};

// What one mode of a dialog sets up when it opens. Texts are UTF-8.
struct ModeRow {
    int mode = 0;
    const char* caption = nullptr;  // nullptr keeps the template's caption
    std::vector<SliderRow> sliders = {};
    std::vector<int> hidden = {};                   // controls hidden in this mode
    std::vector<int> radios = {};                   // radio buttons checked
    std::vector<std::pair<int, bool>> checks = {};  // check boxes and their states
    std::vector<ProfileKey> profileKeys = {};
    std::vector<int> shown = {};  // controls the template hides, shown in this mode

    // The profile value of profileKeys[index], within its slider's range or as a colour
    // (0 when the row has no such key).
    int ProfileValue(size_t index) const;
};

// The modes of a dialog as data. A mode value without a row leaves the template as it
// is; a dialog with one form only (`single`) applies its one row whatever the value.
struct DialogModes {
    std::vector<SliderControls> sliders = {};
    std::vector<ModeRow> modes = {};
    bool single = false;

    const ModeRow* Find(int mode) const;
    const SliderControls* Controls(int sliderId) const;
};

// Base units of a dialog font and the conversion of dialog units to pixels (rounded
// as a multiply-then-divide with rounding to nearest).
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
    static DialogBaseUnits Of(const QFont& font);
    int ToPixelsX(int du) const;
    int ToPixelsY(int du) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

QFont DialogFont(const DialogTemplate& t);

// A trackbar: which way its thumb points is set apart from whether tick marks are drawn
// (QSlider ties the two). A horizontal one points down unless it has the PointsUp
// style; with ticks on both sides its thumb is plain; NoTicks only leaves the marks out.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    TrackBar(uint32_t style, QWidget* parent);
    bool TicksShown() const { return ticksShown_; }
    // The style option the bar is drawn with.
    QStyleOptionSlider PaintOption() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool ticksShown_;
};

// A picture control: a frame static whose content the dialog paints. Mouse input
// passes through to the dialog, as for a static control without notification.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter&, PictureControl&)>;
    explicit PictureControl(QWidget* parent, uint32_t style);
    void SetPaintHandler(PaintHandler handler);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PaintHandler paint_;
    uint32_t style_;
};

// An up-down control: arrows that step an integer value; with a buddy edit, the edit
// shows the value and typing in it sets the value.
class SpinControl : public QWidget {
    Q_OBJECT
public:
    explicit SpinControl(QWidget* parent);
    void SetRange(int lo, int hi);
    int Minimum() const { return lo_; }
    int Maximum() const { return hi_; }
    void SetValue(int v);
    int Value() const { return value_; }
    void SetBuddy(QLineEdit* edit);
    QLineEdit* Buddy() const { return buddy_; }
    void StepBy(int steps);

signals:
    void valueChanged(int value);

private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    int lo_ = 0, hi_ = 100, value_ = 0;
};

class TemplateDialog;

// One run of value exchange: loading the controls from the members, or saving (and
// validating) the members from the controls. After a failure the remaining calls do
// nothing.
class DataExchange {
public:
    DataExchange(TemplateDialog& dialog, bool saveAndValidate)
        : dialog_(dialog), saving_(saveAndValidate) {}
    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    // Edits: text, integers and reals; an unparsable entry fails with the class
    // library's message ("整数を入力してください。" / "数値を入力してください。").
    void Text(int id, QString& value);
    void Text(int id, int& value);
    void Text(int id, double& value);
    // Range checks of the value just exchanged (only when saving):
    // "%1 から %2 までの整数を入力してください。" / "... の数値を入力してください。"
    void MinMax(int id, int value, int min, int max);
    void MinMax(int id, double value, double min, double max);
    // Length check of the text just exchanged, in characters (only when saving):
    // "%1 文字以内で入力してください。"
    void MaxChars(int id, const QString& value, int maxChars);
    // Check box: 0 unchecked, 1 checked.
    void Check(int id, int& value);
    // Radio group starting at `firstId`: index of the checked button, −1 for none.
    void Radio(int firstId, int& value);
    // Slider position; spin value; list/combo selected index (−1 none).
    void Slider(int id, int& value);
    void Spin(int id, int& value);
    void Index(int id, int& value);

    // Marks the exchange failed: message box, focus (and selection) on the control.
    void Fail(int id, const QString& message);

private:
    TemplateDialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& t, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    int TemplateId() const { return templateId_; }
    const DialogBaseUnits& BaseUnits() const { return units_; }

    // The widget of control `id` (nullptr when the template has none); control<T>
    // also checks its type.
    QWidget* item(int id) const { return controls_.value(id, nullptr); }
    template <class T>
    T* control(int id) const {
        return qobject_cast<T*>(item(id));
    }
    // The buttons of the radio group that starts at `firstId`, in template order.
    std::vector<QRadioButton*> RadioGroup(int firstId) const;

    // Runs the dialog modally: IDOK (1) or IDCANCEL (2).
    int DoModal();
    // Value exchange in one direction; false when validation failed.
    bool UpdateData(bool saveAndValidate = true);
    // Initialisation, once, before the dialog first shows (DoModal and show() both run
    // it); exposed so that tests can open a dialog without showing it.
    void EnsureInitialized();

    // Mirrors a slider's position into an edit whenever the position changes, as the
    // slider's custom-draw echo does (a signed decimal plus a suffix by default).
    void EchoSlider(int sliderId, int editId, const SliderEcho& echo = {});

    // Sets up the row of `mode` (caption, slider ranges and starts, labels, hidden
    // controls, radios, check boxes) and echoes every slider of `modes` in that row's
    // format. Returns the row, nullptr when the mode has none.
    const ModeRow* ApplyMode(const DialogModes& modes, int mode);

    // Esc, the close box and Cancel all come here (OnCancel).
    void reject() override;

    // A click handler of a push button, check box or radio button.
    void OnClicked(int id, std::function<void()> handler);

protected:
    virtual void DoDataExchange(DataExchange&) {}
    // The standard initialisation loads the controls from the members.
    virtual bool OnInitDialog();
    // The standard OK: save and validate, then close with IDOK.
    virtual void OnOK();
    virtual void OnCancel();

    void showEvent(QShowEvent* e) override;

private:
    void Build(const DialogTemplate& t);

    int templateId_;
    DialogBaseUnits units_;
    QHash<int, QWidget*> controls_;
    QHash<int, QButtonGroup*> radioGroups_;
    bool initialized_ = false;
};
