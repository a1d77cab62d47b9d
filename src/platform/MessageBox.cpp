/*
 * Shows a modal QMessageBox with the program's caption unless a hook is installed. It maps the
 * button set and icon to Qt's, then maps Qt's answer back to the ID numbers. The hook lives in a
 * function-local static, answers in place of the box, and sees only the text and the buttons.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "resources/Strings.h"

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void setMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }
MessageBoxHook messageBoxHook() { return Hook(); }

int MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon, QWidget* parent) {
    // With a hook in force, no box is built, and the icon and parent are not passed on.
    if (Hook()) return Hook()(text, buttons);

    QMessageBox::StandardButtons set;
    // Cancel is the escape answer for the OkCancel, YesNoCancel and RetryCancel sets. The Ok and
    // YesNo sets name their own escape button because they have no Cancel.
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    switch (buttons) {
    case MsgButtons::Ok: set = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    // Default is resolved before the mapping: YesNo and YesNoCancel get Question, and Ok, OkCancel
    // and RetryCancel get Warning.
    if (icon == MsgIcon::Default)
        icon = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgIcon::Question
                                                                                    : MsgIcon::Warning;
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    default: break;
    }
    // With no parent given, the box centres on the active window, if there is one.
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(qicon, QString::fromUtf8(kAppTitle), text, set, parent);
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    // Cancel, and any answer not listed above, is reported as IDCANCEL.
    default: return IDCANCEL;
    }
}
