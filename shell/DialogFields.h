// Data exchange of the settings dialogs' number fields, radio groups and lists: numbers shown and read
// in the C locale, a field that is not a number (or not in its range) refused with a message naming the
// field.
#pragma once
#include <QString>
#include <QStringList>
#include <cstddef>
#include <span>

class QButtonGroup;
class QLineEdit;

namespace bresk {

// A double as a number field shows it: 15 significant digits, or 16 or 17 where fewer would not read
// back as the same value, so that confirming a dialog never changes a value the user did not touch.
QString NumberText(double v);

// A double as a read-only field shows it: 15 significant digits ("%.15g").
QString DisplayText(double v);

// The values a number field of doubles accepts: from min to max, min itself excluded where it says so.
struct DoubleRange {
    double min;
    double max;
    bool minExcluded = false;
};
// The refusal of a field that must hold a number of that range.
QString DoubleRangeMessage(const QString& name, const DoubleRange& range);

// Reads a number field. On failure the field gets the focus with its text selected, *error the message
// naming the field ("“label”必须是一个数，请重新输入！", or the range's when the number is outside it) and
// the value stays untouched.
bool TakeDouble(QLineEdit* edit, const char* label, double& value, QString* error, const DoubleRange* range = nullptr);
// Reads a number field that has to hold a number only while it is in use: *taken tells whether it holds
// one (value is then that number). A field in use that holds none is refused as TakeDouble refuses it;
// one not in use only leaves *taken false. The value stays untouched unless taken.
bool TakeDoubleIfUsed(QLineEdit* edit, const char* label, bool used, double& value, bool* taken, QString* error);
// Reads a whole-number field within [lo, hi] (no range when lo > hi), as TakeDouble does.
bool TakeInt(QLineEdit* edit, const char* label, int& value, QString* error, int lo = 1, int hi = 0);
// The refusal of a field that must hold a whole number from lo to hi.
QString IntRangeMessage(const QString& name, int lo, int hi);

// A number field of a settings page: its edit, its label (named in messages) and its member, a double (d)
// within its range (none when null) or a whole number (i) within [lo, hi] (no range when lo > hi).
struct NumberField {
    QLineEdit* edit;
    const char* label;
    double* d;
    int* i;
    int lo, hi;
    const DoubleRange* range = nullptr;
};
// Takes the fields into their members. validate: every field is read before any member changes; the first
// that does not hold its number is refused as TakeDouble and TakeInt refuse it, and nothing changes.
// Without validate, each field that holds its number sets its member and the others keep theirs.
bool TakeNumberFields(std::span<const NumberField> fields, bool validate, QString* error);

// The texts of a list of UTF-8 names, as a combo box takes them.
template <std::size_t N>
QStringList NameList(const char* const (&names)[N]) {
    QStringList list;
    for (const char* n : names) list << QString::fromUtf8(n);
    return list;
}

// Checks the radio button of the group whose id is value; any other value leaves none checked, as a
// radio group does for a value outside it.
void SetRadio(QButtonGroup* group, int value);

}  // namespace bresk
