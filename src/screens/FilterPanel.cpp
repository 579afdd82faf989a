/*
 * Builds a framed panel of query filters (an optional date period, choice, text and check filters,
 * and a record-count combo) over a one-row in-memory dataset, m_values, whose fields the
 * constructor creates from the setup. Every editor is bound to that row, so start(), end() and
 * value() read what the user entered. Before a query, acceptTyping() pushes the typed text into
 * the row and checkRequired() refuses empty required filters. values() then gives the query
 * parameters, conditions() the matching condition text, and filterLines() the printed summary.
 * "Sorgula", and Enter in any editor that is a line edit, emit queryRequested.
 */
#include "screens/FilterPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "data/NumberFormat.h"
#include "screens/ListLook.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

namespace screens {

namespace {

// Every panel field gets its name upper-cased and a length of 250, whatever its type.
db::FieldInfo panelField(const QString& name, db::FieldType type)
{
    db::FieldInfo f;
    f.name = name.toUpper();
    f.type = type;
    f.length = 250;
    return f;
}

// A choice keyed by "ID" (in any case) holds an integer. A check holds an integer because its box
// stores 1 or 0.
db::FieldType fieldType(const PanelFilter& filter)
{
    switch (filter.kind) {
    case PanelFilter::Kind::Choice:
        // A key number, or a key that is text (a vehicle's plate).
        return filter.keyField.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                   ? db::FieldType::Integer
                   : db::FieldType::Text;
    case PanelFilter::Kind::Text:
        return db::FieldType::Text;
    case PanelFilter::Kind::Check:
        return db::FieldType::Integer;
    }
    return db::FieldType::Text;
}

// Null for any widget that is not a bound editor, including a null widget, so callers skip it.
ui::BoundEditor* boundEditor(QWidget* w)
{
    return dynamic_cast<ui::BoundEditor*>(w);
}

// "Plaka No :" printed as "Plaka No".
QString captionOf(const QString& label)
{
    QString text = label.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

PanelFilter PanelFilter::choice(const QString& name, const QString& label, int row,
                                db::Dataset* list, const QString& listField,
                                const QString& condition, const QString& keyField)
{
    PanelFilter f;
    f.kind = Kind::Choice;
    f.name = name;
    f.label = label;
    f.row = row;
    f.list = list;
    f.listField = listField;
    f.keyField = keyField;
    f.condition = condition;
    return f;
}

// The shown and key fields come from the choice list.
PanelFilter PanelFilter::choice(const QString& name, const QString& label, int row,
                                db::Dataset* list, const data::ChoiceList& choice,
                                const QString& condition)
{
    return PanelFilter::choice(name, label, row, list, choice.shownField, condition,
                               choice.keyField);
}

PanelFilter PanelFilter::text(const QString& name, const QString& label, int row,
                              const QString& condition, int width)
{
    PanelFilter f;
    f.kind = Kind::Text;
    f.name = name;
    f.label = label;
    f.row = row;
    f.condition = condition;
    f.width = width;
    return f;
}

PanelFilter PanelFilter::check(const QString& name, const QString& label, int row,
                               const QString& condition)
{
    PanelFilter f;
    f.kind = Kind::Check;
    f.name = name;
    f.label = label;
    f.row = row;
    f.condition = condition;
    // A width of -1 keeps the constructor from fixing the check box's width, since only widths
    // above 0 are applied.
    f.width = -1;
    return f;
}

const QVector<int>& FilterPanel::recordCounts()
{
    // The last entry, -1, means all records and is shown as "Tümü".
    static const QVector<int> counts{100, 500, 1000, 5000, 10000, 100000, 500000, -1};
    return counts;
}

QString FilterPanel::recordCountText(int count)
{
    return count < 0 ? QStringLiteral("Tümü") : QStringLiteral("Son %1 Kayıt").arg(count);
}

QVector<int> FilterPanel::offeredCounts() const
{
    QVector<int> counts;
    // With countChoice off no count is offered. Without countAll the -1 entry is left out, leaving
    // the seven counts from 100 to 500000.
    if (m_setup.countChoice)
        for (int count : recordCounts())
            if (count >= 0 || m_setup.countAll)
                counts.append(count);
    return counts;
}

FilterPanel::FilterPanel(const FilterPanelSetup& setup, QWidget* parent)
    : QFrame(parent), m_setup(setup)
{
    setFrameShape(QFrame::StyledPanel);
    const PanelPeriod& period = m_setup.period;
    QVector<db::FieldInfo> fields;
    if (period.shown)
        fields << panelField(period.startName, db::FieldType::Date)
               << panelField(period.endName, db::FieldType::Date);
    for (const PanelFilter& f : m_setup.filters)
        fields.append(panelField(f.name, fieldType(f)));
    // One row is appended and posted so the editors have a current row to bind to. Every later
    // setValue() posts it again.
    m_values.createFields(fields);
    m_values.append();
    m_values.post();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    // Each row: a caption and its editors, then the next caption; the period leads
    // the first row.
    QHBoxLayout* rows[2] = {new QHBoxLayout, new QHBoxLayout};
    // Two rows of editors are filled; the period, when shown, comes first on the first row.
    if (period.shown) {
        m_start = new ui::DateBox(this);
        m_start->setObjectName(period.startName);
        m_start->bind(&m_values, period.startName);
        m_end = new ui::DateBox(this);
        m_end->setObjectName(period.endName);
        m_end->bind(&m_values, period.endName);
        for (ui::DateBox* b : {m_start, m_end})
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) +
                             16);
        rows[0]->addWidget(new QLabel(period.label, this));
        rows[0]->addWidget(m_start);
        rows[0]->addWidget(new QLabel(QStringLiteral("/"), this));
        rows[0]->addWidget(m_end);
    }
    for (const PanelFilter& f : m_setup.filters) {
        // Out-of-range row numbers are clamped: 5 goes to the second row and -2 to the first.
        QHBoxLayout* row = rows[qBound(0, f.row, 1)];
        // A check box carries its label as its own text, so it gets no separate caption.
        if (!f.label.isEmpty() && f.kind != PanelFilter::Kind::Check) {
            if (row->count() > 0)
                row->addSpacing(12);
            row->addWidget(new QLabel(f.label, this));
        }
        QWidget* editor;
        if (f.kind == PanelFilter::Kind::Choice) {
            auto* combo = new ui::LookupCombo(this);
            combo->setList(f.list, f.listField, f.keyField);
            combo->bind(&m_values, f.name);
            editor = combo;
        } else if (f.kind == PanelFilter::Kind::Text) {
            auto* text = new ui::TextBox(this);
            text->bind(&m_values, f.name);
            editor = text;
        } else {
            auto* tick = new ui::CheckBox(f.label, this);
            // A ticked box stores 1 and an unticked one 0; filled() counts a check only when its
            // value is 1.
            tick->setStoredValues(1, 0);
            tick->bind(&m_values, f.name);
            if (row->count() > 0)
                row->addSpacing(12);
            editor = tick;
        }
        editor->setObjectName(f.name);
        if (f.width > 0)
            editor->setFixedWidth(f.width);
        row->addWidget(editor);
        // m_editors is kept parallel to m_setup.filters. editor(), checkRequired() and shownText()
        // find a filter's editor by the same index.
        m_editors.append(editor);
    }
    if (m_setup.countChoice) {
        m_count = new QComboBox(this);
        m_count->setObjectName(QStringLiteral("KayitSayisi"));
        for (int count : offeredCounts())
            m_count->addItem(recordCountText(count), count);
        auto* label = new QLabel(m_setup.countLabel, this);
        // A negative countRow stacks the caption and the combo in grid column 1, across both rows.
        // Otherwise they end the chosen row.
        if (m_setup.countRow < 0) {
            grid->addWidget(label, 0, 1);
            grid->addWidget(m_count, 1, 1);
        } else {
            QHBoxLayout* row = rows[qBound(0, m_setup.countRow, 1)];
            row->addSpacing(12);
            row->addWidget(label);
            row->addWidget(m_count);
        }
    }
    for (QHBoxLayout* row : rows)
        row->addStretch();
    grid->addLayout(rows[0], 0, 0);
    grid->addLayout(rows[1], 1, 0);

    m_sorgula = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                QStringLiteral("Sorgula"), this);
    m_sorgula->setAutoDefault(false);
    m_sorgula->setMinimumWidth(100);
    m_sorgula->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    listlook::makeBold(m_sorgula);
    // "Sorgula" spans both rows in column 2, and the note, when given, sits in column 3.
    grid->addWidget(m_sorgula, 0, 2, 2, 1);
    if (!m_setup.note.isEmpty()) {
        m_note = new QLabel(m_setup.note, this);
        m_note->setWordWrap(true);
        m_note->setMaximumWidth(420);
        grid->addWidget(m_note, 0, 3, 2, 1);
    }
    // Only the column holding the filter rows takes spare width.
    grid->setColumnStretch(0, 1);

    connect(m_sorgula, &QPushButton::clicked, this, &FilterPanel::queryRequested);
    QVector<QWidget*> lines = m_editors;
    lines << m_start << m_end;
    // With the period hidden, m_start and m_end are null; qobject_cast gives null for them, so
    // they are skipped.
    for (QWidget* editor : lines)
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::returnPressed, this, &FilterPanel::queryRequested);
}

QWidget* FilterPanel::editor(const QString& name) const
{
    // Names match without regard to case. Only filters are searched, never the period boxes, and
    // an unknown name gives null.
    for (int i = 0; i < m_setup.filters.size(); ++i)
        if (m_setup.filters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_editors[i];
    return nullptr;
}

void FilterPanel::setPeriod(const QDate& start, const QDate& end)
{
    if (!m_setup.period.shown)
        return;
    // An invalid date is stored as a null value, which start() and end() read back as an invalid
    // date.
    m_values.setValue(m_setup.period.startName, start.isValid() ? QVariant(start) : QVariant());
    m_values.setValue(m_setup.period.endName, end.isValid() ? QVariant(end) : QVariant());
    m_values.post();
}

QDate FilterPanel::start() const
{
    return m_setup.period.shown ? m_values.value(m_setup.period.startName).toDate() : QDate();
}

QDate FilterPanel::end() const
{
    return m_setup.period.shown ? m_values.value(m_setup.period.endName).toDate() : QDate();
}

void FilterPanel::setRecordCount(int count)
{
    if (!m_count)
        return;
    const int index = m_count->findData(count);
    // A count that is not among the offered items leaves the combo as it was.
    if (index >= 0)
        m_count->setCurrentIndex(index);
}

int FilterPanel::recordCount() const
{
    // Without a count combo the answer is -1, the same value "Tümü" carries.
    return m_count ? m_count->currentData().toInt() : -1;
}

void FilterPanel::setValue(const QString& name, const QVariant& value)
{
    m_values.setValue(name, value);
    m_values.post();
}

QVariant FilterPanel::value(const QString& name) const
{
    return m_values.value(name);
}

void FilterPanel::applyDefaults()
{
    setRecordCount(m_setup.countDefault);
    const QDate today = QDate::currentDate();
    switch (m_setup.period.start) {
    case PanelPeriod::Start::ThisMonth:
        // ThisMonth runs from day 1 to the month's last day, for example day 1 to day 30 in a
        // 30-day month.
        setPeriod(QDate(today.year(), today.month(), 1),
                  QDate(today.year(), today.month(), today.daysInMonth()));
        break;
    case PanelPeriod::Start::Today:
        setPeriod(today, today);
        break;
    case PanelPeriod::Start::Empty:
        setPeriod(QDate(), QDate());
        break;
    }
}

void FilterPanel::openLists()
{
    // A list shared by several filters is opened only once. A list that is already open is
    // reopened so it is read again.
    QVector<db::Dataset*> done;
    for (const PanelFilter& f : m_setup.filters) {
        if (!f.list || done.contains(f.list))
            continue;
        done.append(f.list);
        if (f.list->isOpen())
            f.list->reopen();
        else
            f.list->open();
    }
}

bool FilterPanel::acceptTyping()
{
    QVector<QWidget*> editors{m_start, m_end};
    editors += m_editors;
    // Each bound editor that can write must accept its typed value. The first refusal stops the
    // loop and returns false before anything is posted.
    for (QWidget* editor : editors)
        if (ui::BoundEditor* bound = boundEditor(editor);
            bound && bound->binding()->canWrite() && !bound->binding()->accept())
            return false;
    if (m_values.isEditing())
        m_values.post();
    return true;
}

bool FilterPanel::checkRequired()
{
    // The period's start is checked first, then its end, then the filters in their order. Only the
    // first empty field takes the focus under the single shared message.
    QWidget* empty = nullptr;
    if (m_setup.period.shown && m_setup.period.required)
        empty = !start().isValid() ? m_start : !end().isValid() ? m_end : nullptr;
    for (int i = 0; !empty && i < m_setup.filters.size(); ++i)
        if (m_setup.filters[i].required && !filled(m_setup.filters[i]))
            empty = m_editors[i];
    if (!empty)
        return true;
    ui::MessageBox::warning(this, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
    empty->setFocus();
    return false;
}

bool FilterPanel::filled(const PanelFilter& f) const
{
    const QVariant value = m_values.value(f.name);
    if (f.kind == PanelFilter::Kind::Check)
        return value.toInt() == 1;
    // A value that is only blanks counts as filled here, because the text is not trimmed.
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

QVariantMap FilterPanel::values() const
{
    QVariantMap params;
    if (m_setup.period.shown) {
        if (start().isValid())
            params.insert(m_setup.period.startName, start());
        if (end().isValid())
            params.insert(m_setup.period.endName, end());
    }
    // Unfilled filters give no parameter at all. Check filters never give one; they only add their
    // condition text in conditions().
    for (const PanelFilter& f : m_setup.filters)
        if (f.kind != PanelFilter::Kind::Check && filled(f))
            params.insert(f.name, m_values.value(f.name));
    return params;
}

QString FilterPanel::conditions() const
{
    QString text;
    const PanelPeriod& period = m_setup.period;
    // Each piece starts with a space. A period column X with start name BAS gives " and X >=
    // :BAS".
    if (period.shown && !period.column.isEmpty()) {
        if (start().isValid())
            text += QStringLiteral(" and %1 >= :%2").arg(period.column, period.startName);
        if (end().isValid())
            text += QStringLiteral(" and %1 <= :%2").arg(period.column, period.endName);
    }
    // A filled filter's condition is added trimmed after one space, with no joining word, so any
    // "and" must be part of the condition text itself.
    for (const PanelFilter& f : m_setup.filters)
        if (filled(f))
            text += QLatin1Char(' ') + f.condition.trimmed();
    return text;
}

QString FilterPanel::shownText(int filter) const
{
    const PanelFilter& f = m_setup.filters[filter];
    const QVariant value = m_values.value(f.name);
    // filterLines() calls this only for filled filters, and a filled check always reads "Evet".
    if (f.kind == PanelFilter::Kind::Check)
        return QStringLiteral("Evet");
    // A choice reads as the user saw it, not as its key.
    if (auto* combo = qobject_cast<ui::LookupCombo*>(m_editors[filter])) {
        const int index = combo->indexOfKey(value);
        // A key the combo does not hold falls through to the raw value as text.
        if (index >= 0)
            return combo->itemText(index);
    }
    return value.toString();
}

QStringList FilterPanel::filterLines() const
{
    QStringList lines;
    const PanelPeriod& period = m_setup.period;
    // The period line is printed when at least one of its ends is set.
    if (period.shown && (start().isValid() || end().isValid()))
        lines << QStringLiteral("%1 : %2 - %3")
                     .arg(period.printCaption, data::formatDate(start()), data::formatDate(end()));
    // The caption carries across loop turns. A filter takes its printCaption, else its label
    // without the colon, else the caption before it, and with none of these it is printed under
    // its name.
    QString caption;
    for (int i = 0; i < m_setup.filters.size(); ++i) {
        const PanelFilter& f = m_setup.filters[i];
        // A filter without a caption of its own shares the one before it.
        if (!f.printCaption.isEmpty())
            caption = f.printCaption;
        else if (!f.label.isEmpty())
            caption = captionOf(f.label);
        if (filled(f))
            lines << QStringLiteral("%1 : %2").arg(caption.isEmpty() ? f.name : caption,
                                                   shownText(i));
    }
    return lines;
}

} // namespace screens
