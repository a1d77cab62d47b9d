#include "platform/Profile.h"

#include <QSettings>
#include <memory>

namespace {

QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// A fresh object per call: QSettings objects of one file share their data, and a
// location set later (QSettings::setPath, tests) takes effect at the next call.
std::unique_ptr<QSettings> Settings() {
    return std::make_unique<QSettings>(QString::fromUtf8(kProfileOrganization),
                                       QString::fromUtf8(kProfileApplication));
}

}  // namespace

int GetProfileInt(const QString& section, const QString& key, int defaultValue) {
    const QVariant v = Settings()->value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& key, int value) {
    const std::unique_ptr<QSettings> s = Settings();
    s->setValue(KeyPath(section, key), value);
    s->sync();
    return s->status() == QSettings::NoError;
}

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue) {
    const QVariant v = Settings()->value(KeyPath(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
    const std::unique_ptr<QSettings> s = Settings();
    s->setValue(KeyPath(section, key), value);
    s->sync();
    return s->status() == QSettings::NoError;
}

RgbBytes GetProfileColor(const QString& section, const QString& key, uint32_t defaultColorRef) {
    return SplitColorRef(static_cast<uint32_t>(
        GetProfileInt(section, key, static_cast<int>(defaultColorRef))));
}

bool WriteProfileColor(const QString& section, const QString& key, RgbBytes color) {
    return WriteProfileInt(section, key, static_cast<int>(MakeColorRef(color)));
}
