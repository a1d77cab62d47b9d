#include "platform/Profile.h"

#include <QSettings>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// A fresh object per call: QSettings objects of one file share their data, and a
// location set later (QSettings::setPath, tests) takes effect at the next call.
std::unique_ptr<QSettings> Settings() {
    return std::make_unique<QSettings>(QString::fromUtf8(kProfileOrganization),
                                       QString::fromUtf8(kProfileApplication));
}

ProfileReadHook& ReadHook() {
    static ProfileReadHook hook;
    return hook;
}

QVariant Read(const QString& section, const QString& key) {
    if (ReadHook()) ReadHook()(section, key);
    return Settings()->value(KeyPath(section, key));
}

// The stored integer, read through its text: the settings file holds text, and a value
// of another type (a floating-point number, a list) counts only when its text is an
// integer, so no conversion on the way can overflow.
std::optional<long long> StoredInteger(const QString& section, const QString& key) {
    const QVariant v = Read(section, key);
    if (!v.isValid() || v.typeId() == QMetaType::QStringList) return std::nullopt;
    bool ok = false;
    const long long value = v.toString().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

int GetProfileIntIn(const QString& section, const QString& key, int defaultValue, int low, int high) {
    const std::optional<long long> stored = StoredInteger(section, key);
    if (!stored) return defaultValue;
    return static_cast<int>(std::clamp<long long>(*stored, low, high));
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue) {
    return GetProfileIntIn(section, key, defaultValue, INT_MIN, INT_MAX);
}

bool WriteProfileInt(const QString& section, const QString& key, int value) {
    const std::unique_ptr<QSettings> s = Settings();
    s->setValue(KeyPath(section, key), value);
    s->sync();
    return s->status() == QSettings::NoError;
}

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue) {
    const QVariant v = Read(section, key);
    return v.isValid() ? v.toString() : defaultValue;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
    const std::unique_ptr<QSettings> s = Settings();
    s->setValue(KeyPath(section, key), value);
    s->sync();
    return s->status() == QSettings::NoError;
}

uint32_t GetProfileColorRef(const QString& section, const QString& key, uint32_t defaultColorRef) {
    const std::optional<long long> stored = StoredInteger(section, key);
    // Two's complement: a colour written as a negative int keeps its low bytes.
    return (stored ? static_cast<uint32_t>(static_cast<unsigned long long>(*stored)) : defaultColorRef) & 0xFFFFFFu;
}

RgbBytes GetProfileColor(const QString& section, const QString& key, uint32_t defaultColorRef) {
    return SplitColorRef(GetProfileColorRef(section, key, defaultColorRef));
}

bool WriteProfileColor(const QString& section, const QString& key, RgbBytes color) {
    return WriteProfileInt(section, key, static_cast<int>(MakeColorRef(color)));
}

void setProfileReadHook(ProfileReadHook hook) { ReadHook() = std::move(hook); }
