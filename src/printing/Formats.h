#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace data {
class FormatItem;
}

namespace printing {

// How the columns of a report's rows read: which columns are money or quantities
// (shown through the program's format items or a fixed picture) and, for a dataset,
// whether only its current row prints. Free of the report library, so a screen can
// say how its data prints without knowing the engine.
struct Formats
{
    // Column name (any case) -> the format item its numbers are shown with.
    QHash<QString, const data::FormatItem*> formats;
    // Column name (any case) -> a fixed picture (data/NumberFormat.h), for a column
    // whose screen shows it in one; a format item of the same column wins.
    QHash<QString, QString> pictures;
    // The dataset's current row alone (a receipt), instead of every row.
    bool currentRowOnly = false;

    // Shows the columns through the item: options.format({"TUTAR"}, &dm.para_liste_format).
    Formats& format(const QStringList& columns, const data::FormatItem* item)
    {
        for (const QString& c : columns)
            formats.insert(c, item);
        return *this;
    }
    // Shows the columns in a fixed picture: options.picture({"ARACKM"}, pictures::WholeSpaced).
    Formats& picture(const QStringList& columns, const QString& picture)
    {
        for (const QString& c : columns)
            pictures.insert(c, picture);
        return *this;
    }

    // The item of a column (any case), or null.
    const data::FormatItem* formatOf(const QString& column) const
    {
        for (auto it = formats.begin(); it != formats.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return nullptr;
    }
    // The fixed picture of a column (any case), or empty.
    QString pictureOf(const QString& column) const
    {
        for (auto it = pictures.begin(); it != pictures.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return QString();
    }
};

} // namespace printing
