// The folder that holds the editor's state files, the scratch file and the photo
// mosaic's files while the program runs.
//
// It lives in the system temp location, which every user can write to, so it must be
// ours alone: a real directory (not a link), owned by the running user, mode 0700.
// A folder of that name that fails the test is never used; a fresh private folder
// with a unique suffix takes its place.
#pragma once

#include <QString>

// `parent` + "/" + `name` when that folder exists or can be made and passes the test;
// otherwise a new private folder `parent` + "/" + `name` + "-XXXXXX". Returns "" when
// neither can be had.
QString MakePrivateFolder(const QString& parent, const QString& name);

// True iff `path` is a directory (not a symbolic link) owned by the running user that
// no one else may enter.
bool IsPrivateFolder(const QString& path);

// The folder name for the state files of `title`: title + "-" + the user id, so that
// users sharing the temp location never meet.
QString TempFolderName(const QString& title);
