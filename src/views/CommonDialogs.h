// The common dialogs of the panes, the commands and the document (which asks them
// through DocumentDialogs.h): the colour dialog and the file dialogs. Filters are written as the string table holds them,
// "text|patterns|text|patterns||" with patterns separated by ";". Tests (and anything
// headless) may install hooks that answer in place of the modal dialogs.
//
// As the platform's common dialogs do, the file dialogs start in the folder last used
// in any of them (one folder for all, kept in the profile as "frame"/"last_folder"),
// unless the caller names a folder; a remembered folder that no longer exists gives
// way to the folder the program started in.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/Profile.h"

class QWidget;

// The colour dialog, opened at `initial`; the chosen colour, or nothing on Cancel.
std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent = nullptr);

// The file dialog for opening an existing file (no default extension, no initial
// name), started in `folder` or, when that is empty, in DialogStartFolder(); the
// chosen path (whose folder is remembered), or an empty string on Cancel.
QString ChooseOpenFile(const QString& filter, QWidget* parent = nullptr, const QString& folder = QString());
// The file dialog for saving, proposing `name`: an absolute path names its folder,
// a bare name is proposed in DialogStartFolder(). An existing file is not confirmed
// here (the caller asks). The chosen path (whose folder is remembered), or an empty
// string on Cancel.
QString ChooseSaveFile(const QString& filter, const QString& name, QWidget* parent = nullptr);

// The open dialog with the image panel (CCustomFileDialog): the file's BMP size and
// depth beside the size of the image being edited. The file hook answers it as an
// open dialog. The chosen path (its folder remembered), or an empty string on Cancel.
QString ChooseImagePanelFile(const QString& filter, QWidget* parent = nullptr);

// The folder browser (file-system folders only) under `title`, started in `folder`
// when it names one; the chosen folder, or an empty string on Cancel.
QString ChooseFolder(const QString& title, QWidget* parent = nullptr, const QString& folder = QString());

// The folder a file dialog starts in when its caller names none: the folder last
// used in a file dialog, or the start folder (CTavrelApp::StartFolder, the working
// directory when that is not set) when none is remembered or it no longer exists.
QString DialogStartFolder();
// Remembers the folder of `chosenPath`, a file chosen in a file dialog, as the one the
// next file dialog starts in; an empty path changes nothing.
void RememberDialogFolder(const QString& chosenPath);
// Where that folder is kept in the profile.
inline constexpr const char* kLastFolderSection = "frame";
inline constexpr const char* kLastFolderKey = "last_folder";

// The filter in the file dialog's own notation: "text (patterns);;text (patterns)",
// each pattern also in capitals, since file names on this system are case-sensitive.
QString DialogFilter(const QString& filter);

// Makes the document ask these dialogs and the line-click sensitivity dialog
// (setDocumentDialogs); called once at start.
void InstallDocumentDialogs();

// Hooks answering every colour or file dialog; an empty function restores the real
// dialogs. `forSaving` tells the save dialog from the open dialog; `name` is the
// caller's proposal as it was given (DialogStartFolder() tells where the dialog would
// start). A path the file hook answers counts as chosen: its folder is remembered.
using ColorDialogHook = std::function<std::optional<RgbBytes>(RgbBytes initial)>;
void setColorDialogHook(ColorDialogHook hook);
using FileDialogHook = std::function<QString(bool forSaving, const QString& filter, const QString& name)>;
void setFileDialogHook(FileDialogHook hook);
// Answers the folder browser; `title` is the browser's title (empty: Cancel).
using FolderDialogHook = std::function<QString(const QString& title)>;
void setFolderDialogHook(FolderDialogHook hook);
