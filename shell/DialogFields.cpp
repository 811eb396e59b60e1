/*
 * Moves values between the settings dialogs' number fields and their members. TakeDouble,
 * TakeDoubleIfUsed and TakeInt each parse one field, and when a field is refused they go through
 * Refuse, which reports the message, focuses the field and selects its text. TakeNumberFields runs
 * them over a page's fields. NumberText and DisplayText give a field's text, and SetRadio sets a
 * button group from a stored id.
 */
#include "DialogFields.h"

#include "Numbers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <vector>

namespace bresk {

QString NumberText(double v) {
    std::string s;
    // Tries 15, 16, then 17 digits and keeps the first text that ParseDouble reads back as exactly
    // v; when none does, s keeps the 17-digit text.
    for (int digits = 15; digits <= 17; ++digits) {
        s = Format("%.*g", digits, v);
        double back = 0;
        if (ParseDouble(s, back) && back == v) break;
    }
    return QString::fromStdString(s);
}

QString DisplayText(double v) { return QString::fromStdString(Format("%.15g", v)); }

namespace {

// Returns false so each caller can return its result directly; error may be null, and then only
// the focus and selection change.
bool Refuse(QLineEdit* edit, const QString& message, QString* error) {
    if (error) *error = message;
    edit->setFocus();
    edit->selectAll();
    return false;
}

// lo > hi means no range, so TakeInt's defaults of 1 and 0 accept any whole number.
bool InRange(int v, int lo, int hi) { return lo > hi || (v >= lo && v <= hi); }

// A null range accepts every value, which is why TakeDouble dereferences range only after InRange
// has returned false.
bool InRange(double v, const DoubleRange* r) {
    return !r || ((r->minExcluded ? v > r->min : v >= r->min) && v <= r->max);
}

}  // namespace

QString DoubleRangeMessage(const QString& name, const DoubleRange& r) {
    const QString lo = DisplayText(r.min), hi = DisplayText(r.max);
    if (r.minExcluded) return QStringLiteral("“%1”必须大于 %2，且不大于 %3，请重新输入！").arg(name, lo, hi);
    return QStringLiteral("“%1”必须是 %2 到 %3 之间的数，请重新输入！").arg(name, lo, hi);
}

bool TakeDouble(QLineEdit* edit, const char* label, double& value, QString* error, const DoubleRange* range) {
    bool taken = false;
    double v = value;
    if (!TakeDoubleIfUsed(edit, label, true, v, &taken, error)) return false;
    if (!InRange(v, range)) return Refuse(edit, DoubleRangeMessage(QString::fromUtf8(label), *range), error);
    value = v;
    return true;
}

bool TakeDoubleIfUsed(QLineEdit* edit, const char* label, bool used, double& value, bool* taken, QString* error) {
    double v = 0;
    *taken = ParseDouble(edit->text().toStdString(), v);
    if (*taken) {
        value = v;
        return true;
    }
    if (!used) return true;
    return Refuse(edit, QStringLiteral("“%1”必须是一个数，请重新输入！").arg(QString::fromUtf8(label)), error);
}

QString IntRangeMessage(const QString& name, int lo, int hi) {
    return QStringLiteral("“%1”必须是 %2 到 %3 之间的整数，请重新输入！").arg(name).arg(lo).arg(hi);
}

bool TakeInt(QLineEdit* edit, const char* label, int& value, QString* error, int lo, int hi) {
    int v = 0;
    const QString name = QString::fromUtf8(label);
    if (!ParseInt(edit->text().toStdString(), v)) {
        // With a range, text that is not a whole number gets the range message, so the user sees
        // the allowed values at once.
        if (lo <= hi)
            return Refuse(edit, IntRangeMessage(name, lo, hi), error);
        return Refuse(edit, QStringLiteral("“%1”必须是一个整数，请重新输入！").arg(name), error);
    }
    if (!InRange(v, lo, hi))
        return Refuse(edit, IntRangeMessage(name, lo, hi), error);
    value = v;
    return true;
}

bool TakeNumberFields(std::span<const NumberField> fields, bool validate, QString* error) {
    std::vector<double> doubles(fields.size());
    std::vector<int> ints(fields.size());
    std::vector<char> held(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) {
        const NumberField& f = fields[k];
        if (validate) {
            held[k] = f.d ? TakeDouble(f.edit, f.label, doubles[k], error, f.range)
                          : TakeInt(f.edit, f.label, ints[k], error, f.lo, f.hi);
            // Returning here, before the second loop runs, is what leaves every member unchanged
            // when any field is refused.
            if (!held[k]) return false;
        } else {
            const std::string text = f.edit->text().toStdString();
            held[k] = f.d ? ParseDouble(text, doubles[k]) && InRange(doubles[k], f.range)
                          : ParseInt(text, ints[k]) && InRange(ints[k], f.lo, f.hi);
        }
    }
    for (size_t k = 0; k < fields.size(); ++k) {
        if (!held[k]) continue;
        // Each field needs d, or else i, to be non-null, because this loop writes through
        // whichever one it uses.
        if (fields[k].d)
            *fields[k].d = doubles[k];
        else
            *fields[k].i = ints[k];
    }
    return true;
}

void SetRadio(QButtonGroup* group, int value) {
    if (QAbstractButton* b = group->button(value)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked, so unchecking all of them needs exclusivity
    // switched off for the moment.
    group->setExclusive(false);
    for (QAbstractButton* r : group->buttons()) r->setChecked(false);
    group->setExclusive(true);
}

}  // namespace bresk
