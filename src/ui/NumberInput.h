#pragma once

#include <QString>

#include "db/Query.h"

namespace ui {

// Reads a number the user typed for a field, as every number editor of the program
// does: dots group thousands, the comma is the decimal separator (data::parseNumber).
// What the field cannot hold is refused rather than wrapped: a whole-number column
// takes what fits its 16, 32 or 64 bits, a NUMERIC what fits its digits at its scale.
// The value is given as typed; the dataset keeps it at the field's own precision.
// False with a Turkish sentence in *refusal for text that is no number or does not
// fit. Without a field (nullptr) only the reading is checked.
bool readTypedNumber(const QString& text, const db::FieldInfo* field, double* value,
                     QString* refusal);

// The smallest and largest value a whole-number or NUMERIC field holds; false for
// other fields.
bool fieldRange(const db::FieldInfo& field, double* lowest, double* highest);
// The same limits exactly, as the program shows numbers ("-2.147.483.648",
// "922.337.203.685.477,5807"); false for other fields.
bool fieldRangeText(const db::FieldInfo& field, QString* lowest, QString* highest);

} // namespace ui
