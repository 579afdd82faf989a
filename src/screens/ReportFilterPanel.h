#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include "db/Dataset.h"

class QPushButton;

namespace ui {
class DateBox;
}

namespace screens {

// One filter of a report's panel: a choice from a list dataset (shown field, key field
// compared) given to the statement as the named parameter; its condition is added when
// it holds a value, or it is an argument of the source itself.
struct ReportFilter
{
    QString name;      // the parameter, "F_PLAKA"
    QString label;     // "Plaka No :"
    QString condition; // " and PLAKA = :F_PLAKA"; empty when the source names it itself
    db::Dataset* list = nullptr;
    QString listField; // shown
    QString keyField;  // given; the shown field when empty
    int width = 180;
};

// The report's filter panel: the period (two dates, or one) and the filters, with
// "Sorgula". Its values reach the statement as named parameters, dates as dates.
struct ReportFilterSetup
{
    enum class Period
    {
        None,
        Day,   // one date, today
        Range, // two dates, the current month
    };
    Period period = Period::Range;
    QString periodLabel = QStringLiteral("Tarih (Başlangıç/Bitiş) :");
    QString startParam = QStringLiteral("F_BASLANGIC");
    QString endParam = QStringLiteral("F_BITIS"); // unused with one date
    // Both ends start on today instead of the month's first and last day.
    bool periodToday = false;
    QVector<ReportFilter> filters;
    QString buttonText = QStringLiteral("Sorgula");
};

// The panel of a report screen until the screens share one filter panel.
class ReportFilterPanel : public QFrame
{
    Q_OBJECT
public:
    ReportFilterPanel(const ReportFilterSetup& setup, QWidget* parent);

    // The values as named parameters (an empty date or choice: invalid).
    QVariantMap values() const;
    // The conditions of the filters that hold a value, in order.
    QStringList conditions() const;
    // "Caption : value" for each filled value, for a printed heading.
    QStringList filterLines() const;
    // Takes what is still being typed; false when it is no value (the editor said so).
    bool accept();
    // The names of empty values among the given ones, in the panel's order.
    QStringList emptyOf(const QStringList& names) const;

    void setValue(const QString& name, const QVariant& value);
    // The editor of a value by its name (the dates by their parameters).
    QWidget* editor(const QString& name) const;
    ui::DateBox* startBox() const { return m_start; }
    ui::DateBox* endBox() const { return m_end; }
    QPushButton* queryButton() const { return m_query; }
    // Puts the period's defaults in (today, or the current month).
    void setDefaultPeriod();
    // Reads the choice lists again.
    void openLists();

signals:
    void queryRequested();

private:
    ReportFilterSetup m_setup;
    db::Dataset m_values; // one row
    ui::DateBox* m_start = nullptr;
    ui::DateBox* m_end = nullptr;
    QVector<QWidget*> m_editors;
    QPushButton* m_query = nullptr;
};

} // namespace screens
