#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace data {

// A list the screens offer to choose from: the statement it is read with, the field
// the user sees and the key the row stores.
struct ChoiceList
{
    QString select;
    QString shownField;
    QString keyField; // the same as shownField where the shown text is stored
};

// The choice lists declared once for every screen that offers them.
namespace choicelists {

// The tankers by name, with their capacity; the key is the tanker's ID.
const ChoiceList& tankers();
// The fuel stations by name; the key is the station's ID.
const ChoiceList& stations();
// The vehicles by plate; the plate itself is stored.
const ChoiceList& vehicles();
// The sites and the subcontractors by name; the key is the ID.
const ChoiceList& sites();
const ChoiceList& subcontractors();

// Gives the dataset the list's statement (it is read when the screen opens it).
void declare(db::Dataset& list, const ChoiceList& choice);

} // namespace choicelists
} // namespace data
