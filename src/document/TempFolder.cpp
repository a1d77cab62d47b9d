#include "document/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

namespace {

bool Private(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    return lstat(p.constData(), &st) == 0 && Private(st);
}

QString TempFolderName(const QString& title) {
    return title + "-" + QString::number(static_cast<qulonglong>(geteuid()));
}

QString MakePrivateFolder(const QString& parent, const QString& name) {
    const QString path = parent + "/" + name;
    const QByteArray p = QFile::encodeName(path);
    if (mkdir(p.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        // lstat, so that a link planted under our name is refused, not followed.
        if (lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
            // Our own folder left with a wider mode (an old umask) is narrowed, not refused.
            if ((st.st_mode & 077) != 0) chmod(p.constData(), 0700);
            if (IsPrivateFolder(path)) return path;
        }
    }
    QByteArray pattern = QFile::encodeName(path + "-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) return QString();
    return QFile::decodeName(pattern);
}
