// The common dialogs of the panes and the document: the colour dialog and the file
// dialogs. Filters are written as the string table holds them,
// "text|patterns|text|patterns||" with patterns separated by ";". Tests (and anything
// headless) may install hooks that answer in place of the modal dialogs.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/Profile.h"

class QWidget;

// The colour dialog, opened at `initial`; the chosen colour, or nothing on Cancel.
std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent = nullptr);

// The file dialog for opening an existing file (no default extension, no initial
// name); the chosen path, or an empty string on Cancel.
QString ChooseOpenFile(const QString& filter, QWidget* parent = nullptr);
// The file dialog for saving, proposing `name`; an existing file is not confirmed
// here (the caller asks). The chosen path, or an empty string on Cancel.
QString ChooseSaveFile(const QString& filter, const QString& name, QWidget* parent = nullptr);

// The filter in the file dialog's own notation: "text (patterns);;text (patterns)",
// each pattern also in capitals, since file names on this system are case-sensitive.
QString DialogFilter(const QString& filter);

// Hooks answering every colour or file dialog; an empty function restores the real
// dialogs. `forSaving` tells the save dialog from the open dialog.
using ColorDialogHook = std::function<std::optional<RgbBytes>(RgbBytes initial)>;
void setColorDialogHook(ColorDialogHook hook);
using FileDialogHook = std::function<QString(bool forSaving, const QString& filter, const QString& name)>;
void setFileDialogHook(FileDialogHook hook);
