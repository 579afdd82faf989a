#pragma once

#include <QDate>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include "data/ChoiceLists.h"
#include "db/Dataset.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class DateBox;
}

namespace screens {

// One filter of a screen's panel: a choice from a list (its key reaches the server), a
// typed text (compared exactly as typed) or a tick.
struct PanelFilter
{
    enum class Kind
    {
        Choice,
        Text,
        Check
    };
    Kind kind = Kind::Choice;
    // The parameter the condition names (":F_TANKER") and the filter's field in the
    // panel's record. It must be no field of the rows (hence "F_"): a one-row re-read
    // fills parameters named like a field from the row.
    QString name;
    // The line added while the filter holds a value (a tick: while ticked):
    // " and santiye_id = :F_SANTIYE". A tick's line names no parameter.
    QString condition;
    // The caption before it; empty when it shares the caption of the filter before it.
    QString label;
    // The caption in the printed filter lines; the label without its colon unless set.
    QString printCaption;
    int row = 0; // the panel row, 0 or 1
    db::Dataset* list = nullptr;
    QString listField; // shown
    QString keyField;  // compared
    int width = 150;
    // A query may not run while the filter is empty.
    bool required = false;

    // A choice showing the list's field and giving its key (ID unless named).
    static PanelFilter choice(const QString& name, const QString& label, int row, db::Dataset* list,
                              const QString& listField, const QString& condition,
                              const QString& keyField = QStringLiteral("ID"));
    // A choice from a list declared once (data/ChoiceLists), read into `list`.
    static PanelFilter choice(const QString& name, const QString& label, int row, db::Dataset* list,
                              const data::ChoiceList& choice, const QString& condition);
    static PanelFilter text(const QString& name, const QString& label, int row,
                            const QString& condition, int width = 120);
    static PanelFilter check(const QString& name, const QString& label, int row,
                             const QString& condition);
};

// The panel's period: two date boxes, bound as dates to :F_BASLANGIC and :F_BITIS.
struct PanelPeriod
{
    bool shown = true;
    QString label = QStringLiteral("Tarih (Başlangıç/Bitiş) :");
    QString printCaption = QStringLiteral("Tarih");
    // The column the period limits (" and <column> >= :F_BASLANGIC"); empty when the
    // source takes the dates as parameters only (a selectable procedure).
    QString column;
    QString startName = QStringLiteral("F_BASLANGIC");
    QString endName = QStringLiteral("F_BITIS");
    // What the boxes hold when the screen first shows.
    enum class Start
    {
        ThisMonth, // the 1st to the last day of the current month
        Today,     // today to today
        Empty
    };
    Start start = Start::ThisMonth;
    // A query may not run without both dates.
    bool required = false;
};

// What a panel holds: the period, the filters, the record-count choice and a note.
struct FilterPanelSetup
{
    PanelPeriod period;
    QVector<PanelFilter> filters;
    // The record-count choice: whether the panel has one, whether it offers "Tümü", its
    // caption, and its place: a column of its own with the caption over it (-1), or
    // after the filters of the panel row 0 or 1.
    bool countChoice = true;
    bool countAll = true;
    QString countLabel = QStringLiteral("Gösterilecek Kayıt");
    int countRow = -1;
    int countDefault = 100;
    // A note beside the filters, right of "Sorgula".
    QString note;
};

// The panel over a list or report: the period, the filters, the record count and
// "Sorgula". Its values are what a query binds: the dates as dates, a choice's key, a
// typed text as typed, each as a named parameter, never pasted into the statement.
// Enter in a date or a typed filter asks for the query as "Sorgula" does.
class FilterPanel : public QFrame
{
    Q_OBJECT
public:
    FilterPanel(const FilterPanelSetup& setup, QWidget* parent);

    // The record-count choice: the values offered (-1 is "Tümü").
    static const QVector<int>& recordCounts();
    static QString recordCountText(int count);
    // The values this panel's choice offers.
    QVector<int> offeredCounts() const;

    const FilterPanelSetup& setup() const { return m_setup; }
    ui::DateBox* startBox() const { return m_start; } // none without a period
    ui::DateBox* endBox() const { return m_end; }
    QComboBox* countChoice() const { return m_count; } // none without a choice
    QWidget* editor(const QString& name) const;        // a filter's editor, by its name
    QPushButton* sorgulaButton() const { return m_sorgula; }
    QLabel* note() const { return m_note; }

    // The values as code sets them.
    void setPeriod(const QDate& start, const QDate& end);
    QDate start() const;
    QDate end() const;
    void setRecordCount(int count);
    int recordCount() const; // -1 without a limit
    void setValue(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    // The period the setup names and the default record count.
    void applyDefaults();
    // Reads the choices' lists afresh (each list once).
    void openLists();

    // A value still being typed in the panel goes into it first; false when an editor
    // refused what was typed (it said why).
    bool acceptTyping();
    // False, after "Sorgulanacak Alanları Boş Bıraktınız!" with the focus on the first
    // empty one, while a required filter or the required period is empty.
    bool checkRequired();

    // The named parameters of the period's dates (as QDate) and of each filled filter.
    QVariantMap values() const;
    // The lines of the period (given its column) and of each filled filter, each
    // starting " and", in the order declared.
    QString conditions() const;
    // What the query was asked for, as printed over a report: "Tarih : 01.06.2025 -
    // 30.06.2025", "Plaka : 34 ABC 12", one line for each filled filter.
    QStringList filterLines() const;

signals:
    void queryRequested();

private:
    bool filled(const PanelFilter& f) const;
    QString shownText(int filter) const;

    FilterPanelSetup m_setup;
    db::Dataset m_values; // one row
    ui::DateBox* m_start = nullptr;
    ui::DateBox* m_end = nullptr;
    QComboBox* m_count = nullptr;
    QLabel* m_note = nullptr;
    QVector<QWidget*> m_editors;
    QPushButton* m_sorgula = nullptr;
};

} // namespace screens
