// The desktop's services: opening documents and pages with their associated program,
// starting programs, and enabling windows.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Opens a local file (absolute or relative path) or a URL ("http:", "https:",
// "mailto:", "file:") with the program the desktop associates with it. Returns false
// when the local file does not exist or the desktop reports failure.
bool ShellOpen(const QString& pathOrUrl);

// Starts `program` detached with each argument passed as one argument (never through
// a shell), in `workingDirectory` when given. Returns false when it cannot be started.
bool LaunchProgram(const QString& program, const QStringList& arguments = {},
                   const QString& workingDirectory = QString());

// Enables or disables a window and everything in it (a disabled window takes no input).
void EnableWindow(QWidget* window, bool enable);
bool IsWindowEnabled(const QWidget* window);
