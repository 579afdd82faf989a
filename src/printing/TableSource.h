#pragma once

#include <KReportDataSource>

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

#include "printing/Formats.h"

class QImage;

namespace printing {

// A report's rows given as a table: field names and rows of values, as a report
// screen builds its result (a one-row table of figures, say). Values read as the
// program shows them: numbers through their column's format item, dates dd.MM.yyyy,
// times HH:mm, yes/no as "Evet"/"Hayır", nulls as empty text, text as it is (a figure the screen
// formatted itself goes in as text). Every row given prints. The renderer may step back and forth;
// the pre-renderer deletes its source after one run, so make one per run.
// A picture (a chart drawn by the screen, as a QImage) goes into a column as it is, and
// an image item of the template bound to that column prints it:
//     engine.setSource(TableSource::factory(names, {row}, options));
class TableSource : public KReportDataSource
{
public:
    using Row = QVector<QVariant>;

    TableSource(const QStringList& names, const QVector<Row>& rows, const Formats& options = {});

    // Makes a new source over a copy of the table for each run of the engine.
    static std::function<KReportDataSource*()>
    factory(const QStringList& names, const QVector<Row>& rows, const Formats& options = {});

    bool open() override;
    bool close() override;
    bool moveNext() override;
    bool movePrevious() override;
    bool moveFirst() override;
    bool moveLast() override;
    qint64 at() const override;
    qint64 recordCount() const override;
    int fieldNumber(const QString& field) const override;
    QStringList fieldNames() const override;
    QVariant value(int pos) const override;
    QVariant value(const QString& field) const override;
    QStringList dataSourceNames() const override;
    QString sourceName() const override;

    // The bytes an image item prints a picture from (PNG).
    static QByteArray pictureData(const QImage& image);

    // The text a value shows in a report (for the column's format item, else its
    // fixed picture).
    static QString display(const QVariant& value, const data::FormatItem* format,
                           const QString& picture = QString());

protected:
    TableSource() = default;
    // The columns, each with the format item the options give its name.
    void setColumns(const QStringList& names, const Formats& options);
    // One more row, its values (one per column, missing ones empty) shown as above.
    void addRow(const Row& values);

private:
    QStringList m_names;
    QVector<const data::FormatItem*> m_formats;
    QVector<QString> m_pictures;
    QVector<Row> m_rows;
    int m_at = 0;
};

} // namespace printing
