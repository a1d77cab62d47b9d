/*
 * Dialogs built from templates measured in dialog units, and the exchange of values between their
 * controls and the caller's variables. Units become pixels through the dialog font's average
 * letter width and line height. Build creates one widget per control entry and registers it under
 * its id. It also gathers each run of radio buttons into its own exclusive QButtonGroup.
 * DataExchange moves values in one direction, chosen by saveAndValidate, and stops at the first
 * failed field. OnInitDialog loads the controls on the first show, and OnOK saves and validates
 * before closing. ModeRow and DialogModes describe per-mode slider ranges, visibility, checks and
 * captions, which ApplyMode applies.
 */
#include "platform/DialogTemplate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>
#include <limits>

#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ValueRange.h"
#include "resources/Strings.h"

namespace {

// Multiply, then divide rounding to the nearest integer (halves away from zero).
int MulDivRound(int value, int mul, int div) {
    // The 64-bit product keeps large values from overflowing. Adding div / 2 to the magnitude
    // rounds halves away from zero, so div must be positive. Example: (5, 7, 4) gives 35 + 2 = 37,
    // and 37 / 4 = 9 (8.75 rounds to 9); (-5, 7, 4) gives -9.
    const long long p = static_cast<long long>(value) * mul;
    return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}

// A static text's "&" marks a mnemonic and "&&" a literal ampersand; labels here take
// no mnemonics, so keep the text as it would read.
QString StaticCaption(const QString& text) {
    // A lone "&" is dropped and "&&" becomes "&": "Save && &Quit" reads "Save & Quit". A trailing
    // "&" disappears.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// Strict integer parsing as the class library's exchange does it: blanks around an
// optional sign and decimal digits, nothing else; values beyond 32 bits fail too.
bool ParseInt(const QString& text, int& value) {
    // Only ASCII digits pass, so "1e3", "0x10" and "12,5" fail. A sign with no digits fails too. "
    // -42 " parses to -42.
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
        // The bound is INT_MAX + 1 so that "-2147483648" is accepted and then negated. It also
        // stops the accumulator from growing over long digit runs.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    return true;
}

// On failure the value is left untouched, as with ParseInt.
bool ParseReal(const QString& text, double& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return false;
    value = v;
    return true;
}

// Falls back to the window title for widget kinds it does not know.
QString WindowText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return w->windowTitle();
}

// For a widget kind it does not know this does nothing, so loading into such a control is silently
// dropped.
void SetWindowText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

}  // namespace

// The 52 letters' advance divided by 26 is twice the average letter width. Adding 1 and halving
// rounds it to the nearest pixel. Example: 312 pixels gives 12, then (12 + 1) / 2 = 6.
DialogBaseUnits DialogBaseUnits::Of(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits u;
    u.x = (letters / 26 + 1) / 2;
    u.y = fm.height();
    return u;
}

// A horizontal dialog unit is a quarter of the base width, so with x = 6, 40 units are 60 pixels.
int DialogBaseUnits::ToPixelsX(int du) const { return MulDivRound(du, x, 4); }

// A vertical unit is an eighth of the line height, so with y = 16, 14 units are 28 pixels.
int DialogBaseUnits::ToPixelsY(int du) const { return MulDivRound(du, y, 8); }

QRect DialogBaseUnits::ToPixels(int dx, int dy, int cx, int cy) const {
    return QRect(ToPixelsX(dx), ToPixelsY(dy), ToPixelsX(cx), ToPixelsY(cy));
}

QFont DialogFont(const DialogTemplate& t) {
    QFont font(t.fontFamily);
    font.setPointSize(t.fontPointSize);
    return font;
}

// ---------------------------------------------------------------------------------

PictureControl::PictureControl(QWidget* parent, uint32_t style) : QWidget(parent), style_(style) {
    // Mouse events pass through to whatever lies beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The repaint shows the new handler at once.
void PictureControl::SetPaintHandler(PaintHandler handler) {
    paint_ = std::move(handler);
    update();
}

// A paint handler replaces the frame drawing entirely. BlackFrame takes precedence over Border for
// the pen colour. The rectangle shrinks by one so the right and bottom lines stay inside the
// widget.
void PictureControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (paint_) {
        paint_(p, *this);
        return;
    }
    if (style_ & (BlackFrame | Border)) {
        p.setPen(style_ & BlackFrame ? QColor(Qt::black) : palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

TrackBar::TrackBar(uint32_t style, QWidget* parent)
    // The style names are qualified: QSlider has a NoTicks of its own.
    : QSlider(style & ControlStyle::Vertical ? Qt::Vertical : Qt::Horizontal, parent),
      ticksShown_(!(style & ControlStyle::NoTicks)) {
    // The defaults of a fresh trackbar: range 0..100 and a page of 20.
    setRange(0, 100);
    setPageStep(20);
    // TicksBoth wins over PointsUp; with neither the marks sit below (or to the right when
    // vertical).
    setTickPosition(style & ControlStyle::TicksBoth  ? QSlider::TicksBothSides
                    : style & ControlStyle::PointsUp ? QSlider::TicksAbove
                                                     : QSlider::TicksBelow);
}

QStyleOptionSlider TrackBar::PaintOption() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // The styles shape the thumb after the tick position, so the position stays in the
    // option even when the marks themselves are left out.
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (ticksShown_) opt.subControls |= QStyle::SC_SliderTickmarks;
    return opt;
}

// Painting goes through PaintOption so that ticksShown_ can drop the marks alone.
void TrackBar::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    p.drawComplexControl(QStyle::CC_Slider, PaintOption());
}

SpinControl::SpinControl(QWidget* parent) : QWidget(parent) {
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // The buttons never take focus, so a buddy edit keeps the caret while the arrows repeat.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

// Swapped bounds are put in order, and the current value is re-clamped, which may emit
// valueChanged.
void SpinControl::SetRange(int lo, int hi) {
    lo_ = std::min(lo, hi);
    hi_ = std::max(lo, hi);
    SetValue(value_);
}

// The buddy's text is rewritten even when the value is unchanged, so an out-of-range entry is
// shown clamped. valueChanged fires only on a real change.
void SpinControl::SetValue(int v) {
    v = std::clamp(v, lo_, hi_);
    const bool changed = v != value_;
    value_ = v;
    if (buddy_) buddy_->setText(QString::number(v));
    if (changed) emit valueChanged(v);
}

void SpinControl::StepBy(int steps) { SetValue(value_ + steps); }

// The lambda reads buddy_ when it runs. Text that does not parse leaves both the value and the
// text as they are.
void SpinControl::SetBuddy(QLineEdit* edit) {
    buddy_ = edit;
    if (!edit) return;
    edit->setText(QString::number(value_));
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        int v = 0;
        if (ParseInt(buddy_->text(), v)) SetValue(v);
    });
}

// ---------------------------------------------------------------------------------

TemplateDialog::TemplateDialog(const DialogTemplate& t, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      templateId_(t.id) {
    Build(t);
}

TemplateDialog::~TemplateDialog() = default;

// The dialog takes a fixed size from the template: cx 200 with x = 6 is 300 pixels wide.
void TemplateDialog::Build(const DialogTemplate& t) {
    setWindowTitle(t.caption);
    const QFont font = DialogFont(t);
    setFont(font);
    units_ = DialogBaseUnits::Of(font);
    setFixedSize(units_.ToPixelsX(t.cx), units_.ToPixelsY(t.cy));

    // radios is the group of the current radio run. Only GroupStart ends it, so radio buttons
    // separated by other controls still share one group. previous is the widget made just before,
    // for the spin auto-buddy.
    QButtonGroup* radios = nullptr;
    QWidget* previous = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const ControlTemplate& c : t.controls) {
        if (c.style & GroupStart) radios = nullptr;
        QWidget* w = nullptr;
        QRect geometry = units_.ToPixels(c.x, c.y, c.cx, c.cy);
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(c.text, this);
            b->setDefault(c.kind == ControlKind::DefPushButton);
            const int id = c.id;
            // Only IDOK and IDCANCEL are wired here; other buttons need OnClicked.
            if (id == IDOK)
                connect(b, &QPushButton::clicked, this, [this] { OnOK(); });
            else if (id == IDCANCEL)
                connect(b, &QPushButton::clicked, this, [this] { OnCancel(); });
            w = b;
            break;
        }
        case ControlKind::Text: {
            auto* l = new QLabel(StaticCaption(c.text), this);
            l->setTextFormat(Qt::PlainText);
            // Only left-aligned text wraps; right and centred labels stay on one line.
            l->setWordWrap(!(c.style & (AlignRight | AlignCenter)));
            Qt::Alignment a = Qt::AlignTop;
            a |= c.style & AlignRight ? Qt::AlignRight : c.style & AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            l->setAlignment(a);
            if (c.style & Border) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = l;
            break;
        }
        case ControlKind::GroupBox: {
            auto* g = new QGroupBox(StaticCaption(c.text), this);
            // The frame never takes clicks meant for the controls inside it.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            groupBoxes.push_back(g);
            w = g;
            break;
        }
        case ControlKind::Edit: {
            // A multiline edit is a QPlainTextEdit and gets none of the single-line options below.
            if (c.style & Multiline) {
                auto* e = new QPlainTextEdit(c.text, this);
                e->setReadOnly(c.style & ReadOnly);
                w = e;
                break;
            }
            auto* e = new QLineEdit(c.text, this);
            e->setReadOnly(c.style & ReadOnly);
            if (c.style & AlignRight) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only digits are accepted, so no sign can be typed.
            if (c.style & Number)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            if (c.style & Password) e->setEchoMode(QLineEdit::Password);
            w = e;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(c.text, this);
            break;
        case ControlKind::RadioButton: {
            auto* r = new QRadioButton(c.text, this);
            // One exclusive group per run of radio buttons; the buttons of a dialog are
            // siblings, so Qt's own sibling exclusivity would join every group.
            r->setAutoExclusive(false);
            if (!radios) {
                radios = new QButtonGroup(this);
                radios->setExclusive(true);
                // The group is keyed by the id of the run's first radio button, which RadioGroup
                // and DataExchange::Radio look up.
                radioGroups_.insert(c.id, radios);
            }
            // A button's id in the group is its position in the run, from 0. RadioGroup and the
            // exchanged value both rely on that order.
            radios->addButton(r, static_cast<int>(radios->buttons().size()));
            w = r;
            break;
        }
        case ControlKind::Slider:
            w = new TrackBar(c.style, this);
            break;
        case ControlKind::Progress: {
            auto* p = new QProgressBar(this);
            p->setOrientation(c.style & Vertical ? Qt::Vertical : Qt::Horizontal);
            p->setRange(0, 100);
            p->setValue(0);
            p->setTextVisible(false);
            w = p;
            break;
        }
        case ControlKind::ListBox: {
            auto* l = new QListWidget(this);
            l->setSortingEnabled(c.style & Sort);
            w = l;
            break;
        }
        case ControlKind::ComboBox: {
            auto* b = new QComboBox(this);
            b->setEditable(c.style & ComboEditable);
            if (c.style & Sort) b->setInsertPolicy(QComboBox::InsertAlphabetically);
            // The template's height includes the dropped list.
            geometry.setHeight(std::min(geometry.height(), b->sizeHint().height()));
            w = b;
            break;
        }
        case ControlKind::Picture:
            w = new PictureControl(this, c.style);
            break;
        case ControlKind::Icon: {
            auto* l = new QLabel(this);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The control text is taken as the pixmap's path. A loaded pixmap replaces the
            // template size with its own; a failed load leaves an empty label.
            const QPixmap pm(c.text);
            if (!pm.isNull()) {
                l->setPixmap(pm);
                geometry.setSize(pm.deviceIndependentSize().toSize());
            }
            w = l;
            break;
        }
        case ControlKind::Spin: {
            auto* s = new SpinControl(this);
            // The buddy is the previous control only if it is a QLineEdit; otherwise none is set.
            if (c.style & SpinAutoBuddy) s->SetBuddy(qobject_cast<QLineEdit*>(previous));
            w = s;
            break;
        }
        }
        w->setGeometry(geometry);
        // Controls with kStaticId are not registered, so item and DataExchange cannot reach them.
        if (c.id != kStaticId) {
            w->setObjectName(QStringLiteral("ctl%1").arg(c.id));
            controls_.insert(c.id, w);
        }
        if (c.style & Hidden) w->setVisible(false);
        if (c.style & Disabled) w->setEnabled(false);
        // Recorded so that a following spin control can find its buddy.
        previous = w;
    }
    // Frames stay behind the controls they surround and never take their clicks.
    for (QWidget* g : groupBoxes) g->lower();
}

// The buttons come back in run order, so index i matches exchanged value i. An unknown id gives an
// empty list.
std::vector<QRadioButton*> TemplateDialog::RadioGroup(int firstId) const {
    std::vector<QRadioButton*> out;
    if (QButtonGroup* g = radioGroups_.value(firstId, nullptr))
        for (int i = 0; i < static_cast<int>(g->buttons().size()); ++i)
            out.push_back(qobject_cast<QRadioButton*>(g->button(i)));
    return out;
}

// Any result other than Accepted, including closing the window, maps to IDCANCEL.
int TemplateDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

// A fresh exchange each call, so a failure never carries over to the next call.
bool TemplateDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

// Runs once per dialog, however often it is shown.
void TemplateDialog::EnsureInitialized() {
    if (initialized_) return;
    initialized_ = true;
    OnInitDialog();
}

bool TemplateDialog::OnInitDialog() {
    // Loads the caller's values into the controls.
    UpdateData(false);
    return true;
}

void TemplateDialog::OnOK() {
    // A failed validation keeps the dialog open with the offending control focused.
    if (UpdateData(true)) done(QDialog::Accepted);
}

void TemplateDialog::OnCancel() { done(QDialog::Rejected); }

// Escape and the close button go through OnCancel as well.
void TemplateDialog::reject() { OnCancel(); }

void TemplateDialog::showEvent(QShowEvent* e) {
    // The controls hold their loaded values before the dialog first appears.
    EnsureInitialized();
    QDialog::showEvent(e);
}

void TemplateDialog::EchoSlider(int sliderId, int editId, const SliderEcho& echo) {
    auto* slider = control<QSlider>(sliderId);
    QWidget* edit = item(editId);
    if (!slider || !edit) return;
    // The echo is copied into the lambda, which shows the position at once and again on every
    // change.
    auto show = [edit, echo](int v) { SetWindowText(edit, echo.Format(v)); };
    connect(slider, &QSlider::valueChanged, edit, show);
    show(slider->value());
}

// Hidden ids are handled before shown ones, so an id in both lists ends up visible. The label of a
// paired slider changes only when both the row and the pairing name one. Without a row only the
// echoes are wired, with default formatting.
const ModeRow* TemplateDialog::ApplyMode(const DialogModes& modes, int mode) {
    const ModeRow* row = modes.Find(mode);
    if (row) {
        for (const SliderRow& r : row->sliders) {
            if (auto* slider = control<QSlider>(r.slider)) {
                slider->setRange(r.low, r.high);
                slider->setValue(r.start);
            }
            const SliderControls* paired = modes.Controls(r.slider);
            if (r.label && paired && paired->label)
                if (QWidget* label = item(paired->label)) SetWindowText(label, QString::fromUtf8(r.label));
        }
        for (int id : row->hidden)
            if (QWidget* w = item(id)) w->hide();
        for (int id : row->shown)
            if (QWidget* w = item(id)) w->show();
        for (int id : row->radios)
            if (auto* b = control<QAbstractButton>(id)) b->setChecked(true);
        for (const auto& [id, checked] : row->checks)
            if (auto* b = control<QAbstractButton>(id)) b->setChecked(checked);
        if (row->caption) setWindowTitle(QString::fromUtf8(row->caption));
    }
    for (const SliderControls& c : modes.sliders) {
        SliderEcho echo;
        if (row)
            for (const SliderRow& r : row->sliders)
                if (r.slider == c.slider) echo = r.echo;
        if (c.edit) EchoSlider(c.slider, c.edit, echo);
    }
    return row;
}

void TemplateDialog::OnClicked(int id, std::function<void()> handler) {
    if (auto* b = control<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, std::move(handler));
}

// ---------------------------------------------------------------------------------

QString SliderEcho::Format(int position) const {
    // Positions namesFrom .. namesFrom + size - 1 show their name. Others show position + offset,
    // with PercentOf255 scaling 128 to 12800 / 255 = 50. Tenths turn 7 into "0.7" and 25 into
    // "2.5".
    const int64_t named = int64_t(position) - namesFrom;
    if (named >= 0 && named < int64_t(names.size())) return QString::fromUtf8(names[size_t(named)]);
    const int value = position + offset;
    QString text = QString::number(style == EchoStyle::PercentOf255 ? value * 100 / 255 : value);
    if (style == EchoStyle::Tenths)
        text = value < 10 ? QStringLiteral("0.") + text
                                           : text.left(1) + QLatin1Char('.') + text.mid(1);
    return text + suffix;
}

int ModeRow::ProfileValue(size_t index) const {
    // An index past the keys reads 0.
    if (index >= profileKeys.size()) return 0;
    const ProfileKey& k = profileKeys[index];
    const QString section = QString::fromUtf8(k.section), key = QString::fromUtf8(k.key);
    // A key with slider 0 is read as a colour; others are read with the range of the row's
    // matching slider.
    if (k.slider == 0) return static_cast<int>(GetProfileColorRef(section, key, static_cast<uint32_t>(k.fallback)));
    for (const SliderRow& s : sliders)
        if (s.slider == k.slider) return GetProfileIntIn(section, key, k.fallback, s.low, s.high);
    // A key for a slider this mode does not set up: nothing safe to read it into.
    return k.fallback;
}

const ModeRow* DialogModes::Find(int mode) const {
    // A single-mode set ignores mode and always answers its first row.
    if (single) return modes.empty() ? nullptr : &modes.front();
    for (const ModeRow& row : modes)
        if (row.mode == mode) return &row;
    return nullptr;
}

const SliderControls* DialogModes::Controls(int sliderId) const {
    for (const SliderControls& c : sliders)
        if (c.slider == sliderId) return &c;
    return nullptr;
}

// ---------------------------------------------------------------------------------

namespace {
QWidget* Find(TemplateDialog& d, int id) {
    QWidget* w = d.item(id);
    // A missing control is reported and skipped, not treated as a validation failure.
    if (!w) qWarning("dialog %d has no control %d", d.TemplateId(), id);
    return w;
}
}  // namespace

void DataExchange::Fail(int id, const QString& message) {
    // Only the first failure shows a message. Its control is focused, and a line edit's text is
    // selected for retyping.
    if (failed_) return;
    failed_ = true;
    MessageBox(message, MsgButtons::Ok, MsgIcon::Default, &dialog_);
    if (QWidget* w = dialog_.item(id)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
}

void DataExchange::Text(int id, QString& value) {
    // Every exchange stops after a failure, so later variables keep their values.
    if (failed_) return;
    QWidget* w = Find(dialog_, id);
    if (!w) return;
    if (saving_) value = WindowText(w);
    else SetWindowText(w, value);
}

void DataExchange::Text(int id, int& value) {
    if (failed_) return;
    QWidget* w = Find(dialog_, id);
    if (!w) return;
    if (!saving_) {
        SetWindowText(w, QString::number(value));
        return;
    }
    int v = 0;
    // A failed parse leaves value untouched and ends the exchange.
    if (!ParseInt(WindowText(w), v)) return Fail(id, QString::fromUtf8(kMsgParseInt));
    value = v;
}

void DataExchange::Text(int id, double& value) {
    if (failed_) return;
    QWidget* w = Find(dialog_, id);
    if (!w) return;
    if (!saving_) {
        // Fifteen significant digits keep a double's value when it is read back.
        SetWindowText(w, QString::number(value, 'g', 15));
        return;
    }
    double v = 0;
    if (!ParseReal(WindowText(w), v)) return Fail(id, QString::fromUtf8(kMsgParseReal));
    value = v;
}

void DataExchange::MinMax(int id, int value, int min, int max) {
    // Checks only on saving, so it must come after the Text call that filled value.
    if (failed_ || !saving_) return;
    if (const char* message = OutsideRange(value, {min, max})) Fail(id, QString::fromUtf8(message));
}

void DataExchange::MinMax(int id, double value, double min, double max) {
    if (failed_ || !saving_) return;
    if (value < min || value > max)
        Fail(id, QString::fromUtf8(kMsgParseRealRange).arg(QString::number(min, 'g', 15),
                                                           QString::number(max, 'g', 15)));
}

void DataExchange::MaxChars(int id, const QString& value, int maxChars) {
    if (failed_ || !saving_) return;
    // Counts UTF-16 code units, not visible characters.
    if (value.size() > maxChars) Fail(id, QString::fromUtf8(kMsgParseStringSize).arg(maxChars));
}

void DataExchange::Check(int id, int& value) {
    if (failed_) return;
    auto* b = qobject_cast<QAbstractButton*>(Find(dialog_, id));
    if (!b) return;
    auto* box = qobject_cast<QCheckBox*>(b);
    if (saving_) {
        // 2 stands for partially checked, 1 for checked, 0 for clear.
        value = box && box->checkState() == Qt::PartiallyChecked ? 2 : b->isChecked() ? 1 : 0;
    } else if (box && value == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        b->setChecked(value == 1);
    }
}

void DataExchange::Radio(int firstId, int& value) {
    if (failed_) return;
    const std::vector<QRadioButton*> buttons = dialog_.RadioGroup(firstId);
    if (buttons.empty()) {
        qWarning("dialog %d has no radio group at %d", dialog_.TemplateId(), firstId);
        return;
    }
    if (saving_) {
        // -1 means no button was checked; if several are, the last one wins.
        value = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) value = static_cast<int>(i);
        return;
    }
    QButtonGroup* group = buttons.front()->group();
    // An exclusive group cannot clear its checked button; a value of -1 must.
    group->setExclusive(false);
    // A value outside 0..n-1 clears every button.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int>(i) == value);
    group->setExclusive(true);
}

void DataExchange::Slider(int id, int& value) {
    if (failed_) return;
    auto* s = qobject_cast<QAbstractSlider*>(Find(dialog_, id));
    if (!s) return;
    // setValue clamps to the slider's current range.
    if (saving_) value = s->value();
    else s->setValue(value);
}

void DataExchange::Spin(int id, int& value) {
    if (failed_) return;
    QWidget* w = Find(dialog_, id);
    // Only a SpinControl or a QSpinBox takes part; any other widget is left alone.
    if (auto* s = qobject_cast<SpinControl*>(w)) {
        if (saving_) value = s->Value();
        else s->SetValue(value);
    } else if (auto* b = qobject_cast<QSpinBox*>(w)) {
        if (saving_) value = b->value();
        else b->setValue(value);
    }
}

void DataExchange::Index(int id, int& value) {
    if (failed_) return;
    QWidget* w = Find(dialog_, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        // -1 when the list has no selected current item; loading -1 clears the current row.
        if (saving_) value = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
        else l->setCurrentRow(value);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A combo box reports -1 when it is empty.
        if (saving_) value = c->currentIndex();
        else c->setCurrentIndex(value);
    }
}
