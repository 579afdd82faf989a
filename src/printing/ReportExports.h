#pragma once

#include <QString>
#include <QStringList>

#include "printing/ReportEngine.h"

namespace printing {

// The preview's exports besides PDF and the spreadsheet, each false with a Turkish
// reason in *error.

// The report's data rows: the column names, then one line a row, ";" between fields,
// numbers with a decimal comma and no grouping, dates dd.MM.yyyy, a field holding ";",
// a quote or a line break quoted.
bool writeCsv(const ReportTable& table, const QString& fileName, QString* error);
// The pages' lines (their text boxes, a tab between boxes of a line), a form feed
// between pages.
bool writeText(const PreparedReport& prepared, const QString& fileName, QString* error);
// One PNG a page at the screen's resolution: the file itself for one page, else
// name-1.png, name-2.png, ... beside it; the files written go into *written.
bool writePictures(const PreparedReport& prepared, const QString& fileName, QStringList* written,
                   QString* error);
// Each page a table of its lines, a page break between pages, as HTML (html) or as an
// OpenDocument text.
bool writeDocument(const PreparedReport& prepared, const QString& title, bool html,
                   const QString& fileName, QString* error);

} // namespace printing
