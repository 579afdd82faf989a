#pragma once

// Reading back the spreadsheets the program writes: the cells of the first worksheet
// as the file holds them.

#include <QProcess>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

namespace testsupport {

// One cell of a worksheet as the file holds it.
struct Cell
{
    QString type;  // the t attribute: empty for numbers, "inlineStr", "b", ...
    QString style; // the s attribute
    QString text;  // <v> or the inline string
    QString ref;   // the r attribute: "B3"
};

// Unpacks one part of an Office Open XML file.
inline QByteArray zipPart(const QString& file, const QString& part)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", file, part});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

inline QVector<QVector<Cell>> readSheet(const QString& file)
{
    QVector<QVector<Cell>> rows;
    QXmlStreamReader xml(zipPart(file, "xl/worksheets/sheet1.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.append(QVector<Cell>());
        } else if (xml.name() == QLatin1String("c")) {
            Cell cell;
            cell.type = xml.attributes().value("t").toString();
            cell.style = xml.attributes().value("s").toString();
            cell.ref = xml.attributes().value("r").toString();
            while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() &&
                    (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
                    cell.text = xml.readElementText();
            }
            rows.last().append(cell);
        }
    }
    return rows;
}

} // namespace testsupport
