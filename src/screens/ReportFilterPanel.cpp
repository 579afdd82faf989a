/*
 * Builds a report's filter panel as one row of widgets bound to a one-row dataset. That row holds
 * every value: the start date, the end date for a range, then one text field per filter, all named
 * in upper case. The date boxes and combos write into the row. values(), conditions(), emptyOf()
 * and filterLines() read it back, treating empty text as no value. Return in a date box or a click
 * on the button emits queryRequested.
 */
#include "screens/ReportFilterPanel.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "data/NumberFormat.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"

namespace screens {

namespace {

db::FieldInfo valueField(const QString& name, db::FieldType type)
{
    db::FieldInfo f;
    // Upper-cased names become the keys values() returns, so callers look values up by the
    // upper-case parameter name.
    f.name = name.toUpper();
    f.type = type;
    f.length = 250;
    return f;
}

} // namespace

ReportFilterPanel::ReportFilterPanel(const ReportFilterSetup& setup, QWidget* parent)
    : QFrame(parent), m_setup(setup)
{
    setFrameShape(QFrame::StyledPanel);
    using P = ReportFilterSetup::Period;
    QVector<db::FieldInfo> fields;
    if (setup.period != P::None)
        fields.append(valueField(setup.startParam, db::FieldType::Date));
    if (setup.period == P::Range)
        fields.append(valueField(setup.endParam, db::FieldType::Date));
    for (const ReportFilter& f : setup.filters)
        fields.append(valueField(f.name, db::FieldType::Text));
    // The row is appended and posted at once, so the bindings and setValue() always have a row to
    // write to.
    m_values.createFields(fields);
    m_values.append();
    m_values.post();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    auto dateBox = [this](const QString& name) {
        auto* box = new ui::DateBox(this);
        box->setObjectName(name.toUpper());
        box->bind(&m_values, name.toUpper());
        // Wide enough for the text "00.00.00000" plus 16 pixels.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) +
                           16);
        connect(box, &QLineEdit::returnPressed, this, &ReportFilterPanel::queryRequested);
        return box;
    };
    if (setup.period != P::None) {
        row->addWidget(new QLabel(setup.periodLabel, this));
        m_start = dateBox(setup.startParam);
        row->addWidget(m_start);
    }
    if (setup.period == P::Range) {
        m_end = dateBox(setup.endParam);
        row->addWidget(m_end);
    }
    for (const ReportFilter& f : setup.filters) {
        row->addSpacing(12);
        row->addWidget(new QLabel(f.label, this));
        auto* combo = new ui::LookupCombo(this);
        combo->setObjectName(f.name.toUpper());
        combo->setList(f.list, f.listField, f.keyField);
        combo->bind(&m_values, f.name.toUpper());
        combo->setMinimumWidth(f.width);
        row->addWidget(combo);
        // m_editors keeps the filters' order, and editor() and filterLines() rely on this when
        // they index it by a filter's position.
        m_editors.append(combo);
    }
    row->addStretch();
    m_query = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              setup.buttonText, this);
    // Kept from acting as the dialog's default button, so Return pressed elsewhere does not click
    // it.
    m_query->setAutoDefault(false);
    m_query->setMinimumWidth(100);
    row->addWidget(m_query);
    connect(m_query, &QPushButton::clicked, this, &ReportFilterPanel::queryRequested);
}

void ReportFilterPanel::openLists()
{
    // Several filters may share one list dataset, so each dataset is opened or reopened only once.
    QVector<db::Dataset*> done;
    for (const ReportFilter& f : m_setup.filters) {
        if (!f.list || done.contains(f.list))
            continue;
        done.append(f.list);
        if (f.list->isOpen())
            f.list->reopen();
        else
            f.list->open();
    }
}

void ReportFilterPanel::setDefaultPeriod()
{
    const QDate today = QDate::currentDate();
    using P = ReportFilterSetup::Period;
    if (m_setup.period == P::None)
        return;
    // A Day period, and any period with periodToday, starts on today. Only Range has an end field
    // to set.
    if (m_setup.period == P::Day || m_setup.periodToday) {
        setValue(m_setup.startParam, today);
        if (m_setup.period == P::Range)
            setValue(m_setup.endParam, today);
        return;
    }
    // Only a Range without periodToday reaches here, and it spans the current month. A day in
    // February of a leap year gives 01.02 to 29.02.
    setValue(m_setup.startParam, QDate(today.year(), today.month(), 1));
    setValue(m_setup.endParam, QDate(today.year(), today.month(), today.daysInMonth()));
}

void ReportFilterPanel::setValue(const QString& name, const QVariant& value)
{
    m_values.setValue(name.toUpper(), value);
    // Posting after each value commits the row, so values() sees the new value at once.
    m_values.post();
}

QWidget* ReportFilterPanel::editor(const QString& name) const
{
    // Names compare without case, so "f_plaka" finds the editor of F_PLAKA.
    if (m_start && name.compare(m_setup.startParam, Qt::CaseInsensitive) == 0)
        return m_start;
    if (m_end && name.compare(m_setup.endParam, Qt::CaseInsensitive) == 0)
        return m_end;
    for (int i = 0; i < m_setup.filters.size(); ++i)
        if (m_setup.filters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_editors[i];
    return nullptr;
}

bool ReportFilterPanel::accept()
{
    return ui::FieldBinding::commitFocused(this);
}

QVariantMap ReportFilterPanel::values() const
{
    QVariantMap out;
    for (const db::FieldInfo& f : m_values.fields()) {
        const QVariant v = m_values.value(f.name);
        // A value whose text is empty, such as an unset date or choice, comes back invalid.
        // emptyOf() and conditions() treat that as not filled.
        out.insert(f.name, v.toString().isEmpty() ? QVariant() : v);
    }
    return out;
}

QStringList ReportFilterPanel::emptyOf(const QStringList& names) const
{
    const QVariantMap v = values();
    QStringList empty;
    // Looping over the fields on the outside keeps the panel's order and returns the stored
    // upper-case name, whatever case or order the caller used.
    for (const db::FieldInfo& f : m_values.fields())
        for (const QString& n : names)
            if (n.compare(f.name, Qt::CaseInsensitive) == 0 && !v.value(f.name).isValid())
                empty.append(f.name);
    return empty;
}

QStringList ReportFilterPanel::conditions() const
{
    QStringList out;
    const QVariantMap v = values();
    for (const ReportFilter& f : m_setup.filters)
        if (!f.condition.isEmpty() && v.value(f.name.toUpper()).isValid())
            out.append(f.condition.trimmed());
    return out;
}

QStringList ReportFilterPanel::filterLines() const
{
    QStringList out;
    const QVariantMap v = values();
    using P = ReportFilterSetup::Period;
    if (m_setup.period != P::None) {
        QString label = m_setup.periodLabel;
        label.remove(QLatin1Char(':'));
        // The period line is written even when its dates are empty, while a filter gets a line
        // only when it is filled.
        QString text = data::formatDate(v.value(m_setup.startParam.toUpper()));
        if (m_setup.period == P::Range)
            text += QStringLiteral(" - ") + data::formatDate(v.value(m_setup.endParam.toUpper()));
        out.append(label.trimmed() + QStringLiteral(" : ") + text);
    }
    for (int i = 0; i < m_setup.filters.size(); ++i) {
        const ReportFilter& f = m_setup.filters[i];
        if (!v.value(f.name.toUpper()).isValid())
            continue;
        QString label = f.label;
        label.remove(QLatin1Char(':'));
        // The combo's shown text is printed, not the key the parameter holds. The cast holds
        // because the constructor puts only LookupCombos in m_editors.
        out.append(label.trimmed() + QStringLiteral(" : ") +
                   static_cast<ui::LookupCombo*>(m_editors[i])->currentText());
    }
    return out;
}

} // namespace screens
