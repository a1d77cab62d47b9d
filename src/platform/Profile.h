// The user's profile: sections of named values, kept with QSettings under the
// organisation "Kestrane" and the application "Sorvane" (a section is a group).
// Colours are stored as 0x00BBGGRR integers, red in the low byte.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

inline constexpr const char* kProfileOrganization = "Kestrane";
inline constexpr const char* kProfileApplication = "Sorvane";

// The integer under section/key held to [low, high]: a stored integer outside the range
// reads as the nearer end, and `defaultValue` stands for a value that is missing or no
// integer (text, or digits beyond 64 bits). The program reads every integer setting
// this way, with the range its reader can use, so that a hand-edited file cannot carry
// a size or a distance into arithmetic that overflows.
int GetProfileIntIn(const QString& section, const QString& key, int defaultValue, int low, int high);
// The stored integer held only to the int range, or `defaultValue`: for looking at
// what was written, not for settings the program uses.
int GetProfileInt(const QString& section, const QString& key, int defaultValue);
bool WriteProfileInt(const QString& section, const QString& key, int value);
// The string under section/key, or `defaultValue` when there is none.
QString GetProfileString(const QString& section, const QString& key,
                         const QString& defaultValue = QString());
bool WriteProfileString(const QString& section, const QString& key, const QString& value);

// A colour as the document holds it.
struct RgbBytes {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const RgbBytes&, const RgbBytes&) = default;
};

constexpr RgbBytes SplitColorRef(uint32_t colorRef) {
    return RgbBytes{static_cast<uint8_t>(colorRef & 0xFF), static_cast<uint8_t>((colorRef >> 8) & 0xFF),
                    static_cast<uint8_t>((colorRef >> 16) & 0xFF)};
}
constexpr uint32_t MakeColorRef(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr uint32_t MakeColorRef(RgbBytes c) { return MakeColorRef(c.r, c.g, c.b); }

// Colour values of the profile (0x00BBGGRR): the stored integer's low 24 bits, the byte
// above them (and any further bits) ignored; `defaultColorRef` when there is none or it
// is no integer.
uint32_t GetProfileColorRef(const QString& section, const QString& key, uint32_t defaultColorRef);
RgbBytes GetProfileColor(const QString& section, const QString& key, uint32_t defaultColorRef);
bool WriteProfileColor(const QString& section, const QString& key, RgbBytes color);

// Called with the section and key of every read (tests: which settings the program
// reads); an empty function removes it.
using ProfileReadHook = std::function<void(const QString& section, const QString& key)>;
void setProfileReadHook(ProfileReadHook hook);
