// Message boxes with the program's caption, the answers numbered as the class
// library numbers them. Tests (and anything headless) may install a hook that answers
// in place of the modal box.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Default: exclamation for Ok/OkCancel/RetryCancel, question for YesNo/YesNoCancel.
enum class MsgIcon { Default, None, Information, Warning, Error, Question };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDRETRY = 4;

// Shows `text` modally over the active window (or `parent`) with the caption
// "Sorvane"; returns IDOK (1), IDCANCEL (2), IDRETRY (4), IDYES (6) or IDNO (7).
// Closing the box without a button answers IDCANCEL, or IDNO for a Yes/No box, or
// IDOK for an OK box.
int MessageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
               MsgIcon icon = MsgIcon::Default, QWidget* parent = nullptr);

// An OK box of a UTF-8 text, the form the core library's messages come in.
inline void Say(std::string_view utf8) {
    MessageBox(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// A hook answering every message box; an empty function restores the real boxes.
using MessageBoxHook = std::function<int(const QString& text, MsgButtons buttons)>;
void setMessageBoxHook(MessageBoxHook hook);
// The hook in force (empty for the real boxes).
MessageBoxHook messageBoxHook();
