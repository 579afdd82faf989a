/*
 * Runs one report statement through a ReportReader and shows the figures of the first returned row
 * in read-only boxes bound to a one-row dataset, m_result. query() checks the panel, merges the
 * panel values into the statement's parameters, shows the busy strip after its delay and starts
 * the reader. On finish, failure or cancel the strip hides and readEnded is emitted. readFinished
 * fills m_result by column name, letting workOut override any figure. Printing and designing fill
 * a second one-row table, m_print, from printFields and pass it with the figures' number formats
 * to the printing functions.
 */
#include "screens/ReportFiguresScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/DbError.h"
#include "printing/Printing.h"
#include "screens/FilterPanel.h"
#include "screens/ReportBusy.h"
#include "screens/ReportReader.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace screens {

namespace {

// Builds a field description; the length stays 0 for the double fields, and text figures pass 100.
db::FieldInfo field(const QString& name, db::FieldType type, int length = 0)
{
    db::FieldInfo f;
    f.name = name;
    f.type = type;
    f.length = length;
    return f;
}

} // namespace

ReportFiguresScreen::ReportFiguresScreen(const ReportFiguresSetup& setup, data::AppContext& ctx,
                                         QWidget* parent)
    : QDialog(parent), m_setup(setup), m_ctx(ctx)
{
    setWindowTitle(setup.caption);

    // The result dataset gets one field per figure, doubles for numbers and 100-character text
    // otherwise.
    QVector<db::FieldInfo> fields;
    for (const ReportFigure& f : setup.figures)
        fields.append(f.isNumber ? field(f.field, db::FieldType::Double)
                                 : field(f.field, db::FieldType::Text, 100));
    m_result.createFields(fields);
    // One row is appended and posted here, so the bound boxes have a row before any query.
    m_result.append();
    m_result.post();

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_panel = new FilterPanel(reportPanel(setup.filters), this);
    top->addWidget(m_panel, 1);
    m_kapat = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("Kapat"), this);
    m_kapat->setAutoDefault(false);
    m_kapat->setMinimumWidth(90);
    m_kapat->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    top->addWidget(m_kapat);
    outer->addLayout(top);
    m_busy = new ReportBusy(this);
    outer->addWidget(m_busy);
    buildResults();
    outer->addWidget(m_results);
    // The dialog takes the size its contents need and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The reader gets the parameters of the application's database connection, not the connection
    // object.
    m_reader = new ReportReader(ctx.dm.IBDatabase.params(), this);
    connect(m_reader, &ReportReader::finished, this, &ReportFiguresScreen::readFinished);
    // A failure shows the reader's database error when it has one; in every outcome the strip
    // hides and readEnded is emitted.
    connect(m_reader, &ReportReader::failed, this, [this] {
        m_busy->end();
        if (m_reader->error())
            ui::MessageBox::databaseError(this, *m_reader->error());
        emit readEnded();
    });
    connect(m_reader, &ReportReader::cancelled, this, [this] {
        m_busy->end();
        emit readEnded();
    });
    connect(m_busy, &ReportBusy::cancelRequested, this, &ReportFiguresScreen::cancelRead);
    connect(m_panel, &FilterPanel::queryRequested, this, &ReportFiguresScreen::query);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    // m_yazdir and m_tasarla are created in buildResults, so buildResults must run before these
    // connects.
    connect(m_yazdir, &QPushButton::clicked, this, &ReportFiguresScreen::print);
    connect(m_tasarla, &QPushButton::clicked, this, &ReportFiguresScreen::design);
}

ReportFiguresScreen::~ReportFiguresScreen() = default;

void ReportFiguresScreen::buildResults()
{
    m_results = new QGroupBox(m_setup.resultsTitle, this);
    auto* grid = new QGridLayout(m_results);
    for (const ReportFigure& f : m_setup.figures) {
        QLineEdit* box;
        if (f.isNumber) {
            auto* number = new ui::NumberBox(m_results);
            number->bind(&m_result, f.field);
            // A format item wins over a picture; with neither, the box keeps its default display.
            if (f.format)
                number->setFormatItem(f.format);
            else if (!f.picture.isEmpty())
                number->setPictures(f.picture, f.editPicture);
            box = number;
        } else {
            auto* text = new ui::TextBox(m_results);
            text->bind(&m_result, f.field);
            box = text;
        }
        box->setObjectName(f.field);
        box->setReadOnly(true);
        box->setMinimumWidth(150);
        if (f.alignment)
            box->setAlignment(f.alignment);
        if (f.emphasised) {
            QFont bold = box->font();
            bold.setBold(true);
            box->setFont(bold);
            QPalette red = box->palette();
            red.setColor(QPalette::Text, Qt::red);
            box->setPalette(red);
        }
        // Boxes are kept by field name; the layout below and figureText look them up here.
        m_boxes.insert(f.field, box);
    }

    m_yazdir = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Yazdır"),
                               m_results);
    m_tasarla = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                QStringLiteral("Çıktı Tasarla"), m_results);
    for (QPushButton* b : {m_yazdir, m_tasarla})
        b->setAutoDefault(false);

    // The figures on rows of their own first (the first beside the buttons), then the
    // rest in pairs: a total on the left, what goes with it on the right.
    int row = 0;
    // As an example, take A marked ownRow followed by B, C and D. A goes in row 0, columns 0–1,
    // with the buttons at columns 2–3, and row becomes 1. B fills columns 0–1 and C fills columns
    // 2–3 of row 1. D starts row 2. If the first figure is not ownRow, the buttons take row 0
    // alone.
    int side = 0;
    bool buttonsPlaced = false;
    auto placeButtons = [&](int at) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_yazdir);
        buttons->addWidget(m_tasarla);
        grid->addLayout(buttons, at, 2, 1, 2);
        buttonsPlaced = true;
    };
    for (const ReportFigure& f : m_setup.figures) {
        auto* label = new QLabel(f.caption, m_results);
        if (f.ownRow) {
            // An ownRow figure after an unpaired figure starts a new row instead of sharing it.
            if (side != 0) {
                ++row;
                side = 0;
            }
            grid->addWidget(label, row, 0);
            grid->addWidget(m_boxes.value(f.field), row, 1);
            if (!buttonsPlaced)
                placeButtons(row);
            ++row;
            continue;
        }
        if (!buttonsPlaced) {
            placeButtons(row);
            ++row;
        }
        grid->addWidget(label, row, side * 2);
        grid->addWidget(m_boxes.value(f.field), row, side * 2 + 1);
        if (++side == 2) {
            side = 0;
            ++row;
        }
    }
    // With no figures at all, the buttons still land in row 0.
    if (!buttonsPlaced)
        placeButtons(row);
    grid->setColumnMinimumWidth(2, 110);
    grid->setHorizontalSpacing(10);
}

QPushButton* ReportFiguresScreen::sorgulaButton() const
{
    return m_panel->sorgulaButton();
}

bool ReportFiguresScreen::isReading() const
{
    return m_reader->isReading();
}

// Linear search that returns the first figure with the field, or null when none matches.
const ReportFigure* ReportFiguresScreen::figure(const QString& field) const
{
    for (const ReportFigure& f : m_setup.figures)
        if (f.field == field)
            return &f;
    return nullptr;
}

QVariant ReportFiguresScreen::figureValue(const QString& field) const
{
    return m_result.value(field);
}

QString ReportFiguresScreen::figureText(const QString& field) const
{
    const QVariant value = m_result.value(field);
    // Number boxes give the text of their display picture with padding trimmed; any other figure
    // is the value's plain string.
    if (auto* box = qobject_cast<ui::NumberBox*>(m_boxes.value(field)))
        return data::formatNumber(value, box->displayPicture()).trimmed();
    return value.toString();
}

// Only print fields of kind Value lead to a figure; Shown and PanelDate fields give null.
const ReportFigure* ReportFiguresScreen::printFigure(const QString& printField) const
{
    for (const ReportPrintField& p : m_setup.printFields)
        if (p.name == printField && p.from == ReportPrintField::From::Value)
            return figure(p.source);
    return nullptr;
}

void ReportFiguresScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Lists open and defaults apply only on the first show; a database error while opening lists
    // is reported, and defaults still apply.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    try {
        m_panel->openLists();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_panel->applyDefaults();
    if (m_setup.readOnShow)
        query();
}

bool ReportFiguresScreen::query()
{
    // Returns false without starting a read when typing is not accepted or a required filter is
    // missing.
    if (!m_panel->acceptTyping() || !m_setup.required.check(this, *m_panel))
        return false;
    m_queried = m_panel->values();
    if (!m_setup.fromPanel.isEmpty()) {
        // fromPanel maps a result field to a panel value name; these are posted before the read,
        // so they show at once.
        for (auto it = m_setup.fromPanel.begin(); it != m_setup.fromPanel.end(); ++it)
            m_result.setValue(it.key(), m_queried.value(it.value()));
        m_result.post();
    }
    QVariantMap params = m_setup.source.params;
    // Panel values override setup parameters of the same name.
    for (auto it = m_queried.begin(); it != m_queried.end(); ++it)
        params.insert(it.key(), it.value());
    m_busy->begin();
    m_reader->start(m_setup.source.statement(m_panel->conditions()), params);
    // True means only that the read started; the result arrives in readFinished.
    return true;
}

void ReportFiguresScreen::cancelRead()
{
    m_reader->cancel();
}

void ReportFiguresScreen::readFinished()
{
    m_busy->end();
    const db::RowStore rows = m_reader->takeRows();
    // Only the first row is used; with no rows the figures keep their previous values and
    // readEnded is still emitted.
    if (rows.rowCount() > 0) {
        QVariantMap row;
        for (int c = 0; c < rows.columnCount(); ++c)
            row.insert(rows.fields()[c].name, rows.value(0, c));
        const QVariantMap worked =
            m_setup.workOut ? m_setup.workOut(row, m_queried) : QVariantMap();
        for (const ReportFigure& f : m_setup.figures) {
            if (worked.contains(f.field))
                m_result.setValue(f.field, worked.value(f.field));
            else if (row.contains(f.field))
                // A figure the procedure left empty reads as 0.
                m_result.setValue(f.field, f.isNumber ? QVariant(row.value(f.field).toDouble())
                                                      : row.value(f.field));
        }
        m_result.post();
    }
    emit readEnded();
}

void ReportFiguresScreen::done(int result)
{
    // A read still running is cancelled before the dialog closes.
    m_reader->cancel();
    QDialog::done(result);
}

void ReportFiguresScreen::fillPrintTable()
{
    QVector<db::FieldInfo> fields;
    for (const ReportPrintField& p : m_setup.printFields)
        fields.append(field(p.name, p.type, p.length));
    // Making the fields again empties the table.
    m_print.createFields(fields);
    m_print.append();
    for (const ReportPrintField& p : m_setup.printFields) {
        QVariant value;
        switch (p.from) {
        case ReportPrintField::From::Value:
            value = m_result.value(p.source);
            break;
        case ReportPrintField::From::Shown: {
            // Shown fields take the figure's formatted text, and empty text becomes null.
            const QString text = figureText(p.source);
            value = text.isEmpty() ? QVariant() : QVariant(text);
            break;
        }
        case ReportPrintField::From::PanelDate: {
            // Dates come from the panel's current values, not from the values of the last query.
            const QVariant date = m_panel->values().value(p.source);
            value = date.isValid() ? QVariant(data::formatDate(date)) : QVariant();
            break;
        }
        }
        m_print.setValue(p.name, value);
    }
    m_print.post();
}

printing::Formats ReportFiguresScreen::printFormats() const
{
    printing::Formats formats;
    for (const ReportPrintField& field : m_setup.printFields) {
        const ReportFigure* figure = printFigure(field.name);
        // Only numeric figures behind Value print fields get a format; a format item wins over a
        // picture.
        if (!figure || !figure->isNumber)
            continue;
        if (figure->format)
            formats.format({field.name}, figure->format);
        else if (!figure->picture.isEmpty())
            formats.picture({field.name}, figure->picture);
    }
    return formats;
}

void ReportFiguresScreen::showPrint(const db::Dataset& table, bool design)
{
    if (design)
        printing::designReport(this, m_ctx.paths, m_setup.templateName, table, printFormats());
    else
        printing::previewReport(this, m_ctx.paths, m_setup.templateName, table, printFormats());
}

void ReportFiguresScreen::print()
{
    // When printNeeds names a result field that is still empty, nothing is printed; design() skips
    // this check.
    if (!m_setup.printNeeds.isEmpty() && m_result.value(m_setup.printNeeds).toString().isEmpty())
        return; // nothing queried yet
    if (!m_panel->acceptTyping())
        return;
    fillPrintTable();
    showPrint(m_print, false);
}

void ReportFiguresScreen::design()
{
    if (!m_panel->acceptTyping())
        return;
    fillPrintTable();
    showPrint(m_print, true);
}

} // namespace screens
