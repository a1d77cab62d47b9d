// Opening a file the user named, for reading. Only a regular file is read: opening a
// named pipe waits until some other program writes to it, with nothing the abort
// button could do, and a folder or a device gives no picture either. The open itself
// never waits, and anything but a regular file is refused at once, as a missing file
// is, so each reader says what it says when a file cannot be opened.
#pragma once

#include <cstdio>
#include <string>

#include "platform/FileProblem.h"

// A descriptor (close-on-exec, blocking reads) of the regular file at `path`; -1 with
// errno set when there is none, and why in `problem` when given (NotRegular for a
// device, pipe or socket).
int OpenRegularFile(const std::string& path, FileProblem* problem = nullptr);

// The same as a stream opened "rb"; null when there is no regular file.
std::FILE* OpenRegularFileStream(const std::string& path, FileProblem* problem = nullptr);

