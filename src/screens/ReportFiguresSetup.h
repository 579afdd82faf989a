#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>

#include "db/Query.h"
#include "screens/ReportSetup.h"

namespace data {
class FormatItem;
}

namespace screens {

// One figure of a one-row report, declared like a grid column: its field, its caption
// and how it reads (a shared format item that follows the settings, a fixed picture, or
// text). Shown in a read-only box after its caption.
struct ReportFigure
{
    QString field;
    QString caption;
    bool isNumber = true;
    const data::FormatItem* format = nullptr; // wins over the pictures
    QString picture;                          // shown
    QString editPicture;                      // while the box has the focus
    bool emphasised = false;                  // red, bold: what the figures are of
    bool ownRow = false;                      // a row to itself, before the pairs

    static ReportFigure text(const QString& field, const QString& caption);
    static ReportFigure number(const QString& field, const QString& caption,
                               const data::FormatItem& format);
    static ReportFigure number(const QString& field, const QString& caption, const QString& picture,
                               const QString& editPicture = QString());

    ReportFigure stressed() const; // red and bold, on a row of its own
    ReportFigure rightAligned() const;
    Qt::Alignment alignment = {};
};

// One field of the table a one-row report prints from, and where its value comes from:
// a figure's value, the figure as shown (its picture's text), or a panel date as shown.
struct ReportPrintField
{
    enum class From
    {
        Value,
        Shown,
        PanelDate
    };
    QString name;
    db::FieldType type = db::FieldType::Double;
    int length = 0;
    QString source; // the figure's field, or the panel value's name
    From from = From::Value;

    static ReportPrintField value(const QString& name, const QString& figure);
    static ReportPrintField text(const QString& name, const QString& figure, int length);
    static ReportPrintField shown(const QString& name, const QString& figure, int length);
    static ReportPrintField panelDate(const QString& name, const QString& value, int length);
};

// A report of one row of figures ("Araç Analiz"): its panel and source, the figures in
// pairs under a group, and its own template with "Yazdır" and "Çıktı Tasarla".
struct ReportFiguresSetup
{
    QString caption;
    FilterPanelSetup filters; // see reportPanel()
    ReportRequired required;
    ReportSource source;
    // Read when the screen is first shown (false: on "Sorgula" alone).
    bool readOnShow = false;

    QString resultsTitle = QStringLiteral(" Sonuçlar ");
    QVector<ReportFigure> figures; // in reading order, in pairs
    // Figures the panel gives when the query starts (the plate queried): figure -> value.
    QMap<QString, QString> fromPanel;
    // Figures worked out from the row read and the panel's values (per-day figures);
    // returns them by field. A figure the row has and nothing works out is the row's.
    std::function<QVariantMap(const QVariantMap& row, const QVariantMap& panel)> workOut;

    // The template in Rapor and the one-row table it prints from.
    QString templateName;
    QVector<ReportPrintField> printFields;
    // "Yazdır" does nothing while this figure is empty (nothing queried yet).
    QString printNeeds;
};

} // namespace screens
