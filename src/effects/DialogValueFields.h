// The fields of each dialog's values struct by the name of the dialog member they carry
// (BlurValues::strength is "Strength", SprayValues::value1 "Value1"), so that values can
// be read and set as text: effect_run --command takes NAME=VALUE pairs and prints the
// values a command runs with. Names match without regard to case. Every struct that
// DialogValues can hold has its list here; a dialog's struct without one has no fields
// to set (the core tests walk DialogValues::Held and catch it).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/DialogValues.h"

enum class ValueFieldType {
    Int,
    Colour,  // 0x00BBGGRR, written in hex (0x00FF00) or decimal, at most 0xFFFFFF
    Float,
    Double,
    Text,    // UTF-8
    Kernel,  // the custom filter's 11 x 11 grid, top row first, as 121 numbers with commas
};

struct ValueField {
    const char* name;
    ValueFieldType type;
    // The field carries the dialog's choice of a radio group or a list: one of a few
    // values (DialogChoices in commands/CommandFrame.h says which).
    bool choice = false;
};

// A name the values have no field of, or a value the field cannot take; the message
// names the field, and for an unknown name every field the values have.
class ValueFieldError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The name of the struct the values hold ("BlurValues"), "no values" when empty.
const char* ValuesName(const DialogValues& values);
// The fields of the struct the values hold, in its member order; none when empty.
std::vector<ValueField> ValueFieldsOf(const DialogValues& values);

// Sets the field `name` from `text`. Throws ValueFieldError.
void SetValueField(DialogValues& values, std::string_view name, std::string_view text);
// The same from "NAME=VALUE".
void SetValueField(DialogValues& values, std::string_view assignment);

// Every field as "Name=value", separated by spaces, as SetValueField reads them back
// (colours as 0x followed by six hex digits).
std::string ValueFieldsText(const DialogValues& values);
// The field `name` as SetValueField reads it back; empty when the values have no such
// field.
std::string ValueFieldText(const DialogValues& values, std::string_view name);

// A choice field's values that the dialog offers, each with the caption of its button
// or list item (empty where it has none).
struct FieldChoices {
    std::string field;
    std::vector<std::pair<std::string, std::string>> offered;  // (value as text, caption)
};
// The message refusing the first choice field of `values` that holds none of the
// values `choices` offers for it, naming them; empty when every one holds an offered
// value (a field without an entry in `choices` is not checked).
std::string ChoiceRefusal(const DialogValues& values, const std::vector<FieldChoices>& choices);

// The field holds a number a user sets: an Int, Float or Double that is not a choice.
bool IsNumberField(const ValueField& field);

// The numbers a number field (IsNumberField) can take in its dialog: from `low` to
// `high`, each as the field's text.
struct FieldRange {
    std::string field;
    std::string low, high;
};
// The message refusing the first field of `values` that holds a number outside its
// range in `ranges`, naming the range; empty when every one holds a number inside (a
// field without an entry in `ranges` is not checked).
std::string RangeRefusal(const DialogValues& values, const std::vector<FieldRange>& ranges);
