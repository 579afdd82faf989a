/*
 * Builds a scrollable two-column grid of captions and line editors over the current row of a
 * dataset, and moves text between those editors and that row. setRows creates one label and one
 * QLineEdit per Row and fills them with reload, which calls loadRow for each row; the dataset
 * signals connected in setDataset call reload or loadRow again. Edits go back through accept,
 * which is reached from focus-out, Enter and Tab (seen by the event filter installed on every
 * editor), from setText and from commitEditors; it checks the text against the field's length and
 * calls setValue. m_loading and m_refusing stop loading, and a refusal message on screen, from
 * running accept again. Memo rows keep their full text in a dynamic property, show it on one line
 * and are edited in a popup.
 */
#include "ui/PropertyGrid.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/MessageBox.h"
#include "ui/TextBox.h"

namespace ui {

namespace {

// The full text of a memo row; its line edit shows it on one line.
const char* const kMemoText = "vekMemoText";

// "(999)000-0000" with three optional area digits: in Qt's masks "0" is the optional
// digit and "9" the required one.
const QString kPhoneMask = QStringLiteral("(000)999-9999;_");

// Replacing "\r\n" before a lone "\n" turns each Windows line break into one space, so "a\r\nb"
// becomes "a b" and not two spaces.
QString oneLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// A phone edit that holds no digit holds nothing.
QString phoneValue(const QString& text)
{
    // One digit is enough for the text to count; a phone editor showing only the mask's brackets,
    // hyphen and blanks has none and reads as empty, which accept then stores as NULL.
    for (const QChar c : text)
        if (c.isDigit())
            return text;
    return QString();
}

} // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(m_scroll);

    // The scroll area takes this widget at the end of the constructor and owns it from then on.
    m_body = new QWidget;
    // The 1-pixel gaps between the cells show this colour: the grid lines.
    QPalette lines = m_body->palette();
    lines.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    m_body->setPalette(lines);
    m_body->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The 1-pixel spacing leaves gaps through which m_body's grey shows as the grid lines; the
    // bottom margin of 1 draws the line under the last row.
    m_layout = new QGridLayout;
    m_layout->setContentsMargins(0, 0, 0, 1);
    m_layout->setHorizontalSpacing(1);
    m_layout->setVerticalSpacing(1);
    // Only the editor column stretches; captions keep the fixed header width.
    m_layout->setColumnStretch(1, 1);
    column->addLayout(m_layout);
    // Rows keep their height; the space left over stays below the last one, empty.
    auto* rest = new QWidget(m_body);
    rest->setAutoFillBackground(true);
    QPalette empty = rest->palette();
    // The filler below the rows is painted in the base colour, so the grey of m_body shows only
    // between cells.
    empty.setColor(QPalette::Window, palette().color(QPalette::Base));
    rest->setPalette(empty);
    column->addWidget(rest, 1);
    m_scroll->setWidget(m_body);
}

void PropertyGrid::setDataset(db::Dataset* dataset)
{
    // Drops every connection from the old dataset to the grid, so its signals no longer reload
    // rows.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &db::Dataset::rowsReset, this, &PropertyGrid::reload);
        connect(dataset, &db::Dataset::currentRowChanged, this, &PropertyGrid::reload);
        // Only a change to the current row matters; unbound rows are skipped so their typed text
        // survives.
        connect(dataset, &db::Dataset::rowChanged, this, [this](int row) {
            if (m_dataset && row == m_dataset->currentRow())
                for (int r = 0; r < m_rows.size(); ++r)
                    if (!m_rows[r].field.isEmpty())
                        loadRow(r);
        });
        // Each bound row's field is looked up by name, and only the rows on the changed column are
        // reloaded.
        connect(dataset, &db::Dataset::fieldChanged, this, [this](int column) {
            for (int r = 0; r < m_rows.size(); ++r)
                if (!m_rows[r].field.isEmpty() && m_dataset->fieldIndex(m_rows[r].field) == column)
                    loadRow(r);
        });
    }
    // With no dataset, this reload empties every editor, because datasetText returns empty text.
    reload();
}

void PropertyGrid::clearRows()
{
    // The widgets are deleted here because their parent m_body would otherwise keep them; deleting
    // also takes them out of the grid layout.
    for (RowWidgets& w : m_widgets) {
        delete w.caption;
        delete w.editor;
    }
    m_widgets.clear();
    m_rows.clear();
}

void PropertyGrid::setRows(const QVector<Row>& rows)
{
    clearRows();
    m_rows = rows;
    // m_widgets is sized like m_rows up front, so both are indexed by the same row number.
    m_widgets.resize(rows.size());
    QWidget* previous = nullptr;
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        auto* caption = new QLabel(row.caption, m_body);
        caption->setFixedWidth(m_headerWidth);
        caption->setContentsMargins(4, 0, 2, 0);
        caption->setAutoFillBackground(true);
        QPalette p = caption->palette();
        p.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        const bool readOnly = row.editor == Editor::ReadOnly;
        // An explicit caption colour wins over the grey of a read-only row; a read-only row is
        // bold either way.
        if (row.captionColor.isValid())
            p.setColor(QPalette::WindowText, row.captionColor);
        else if (readOnly)
            p.setColor(QPalette::WindowText, Qt::gray);
        caption->setPalette(p);
        if (row.boldCaption || readOnly) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
        // makeEditor reads m_rows[r], which is why m_rows is assigned before this loop.
        QWidget* editor = makeEditor(r);
        // The editor's height (of the font it ends up with) makes the row's.
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        caption->setBuddy(editor);
        m_layout->addWidget(caption, r, 0);
        m_layout->addWidget(editor, r, 1);
        m_widgets[r] = {caption, editor};
        // The tab chain links only editable rows; read-only editors are skipped since they take no
        // focus.
        if (editable(r)) {
            if (previous)
                setTabOrder(previous, editor);
            previous = editor;
        }
    }
    // Fills the new editors from the dataset's current row.
    reload();
}

QWidget* PropertyGrid::makeEditor(int row)
{
    const Row& def = m_rows[row];
    // Every kind of row gets a QLineEdit; text, setText, focusRow and the event filter all rely on
    // that cast.
    auto* edit = new QLineEdit(m_body);
    edit->setFrame(false);
    QFont f = edit->font();
    f.setBold(true);
    edit->setFont(f);
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, Qt::blue);
    // A disabled grid keeps its values readable in a darker blue instead of the style's faded
    // text.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0xA0));
    edit->setPalette(p);
    edit->setPlaceholderText(def.placeholder);
    // Routes focus-out and key presses of the editor to eventFilter, where values are accepted and
    // focus moves.
    edit->installEventFilter(this);

    switch (def.editor) {
    case Editor::Text:
        break;
    case Editor::Password:
        edit->setEchoMode(QLineEdit::Password);
        break;
    case Editor::Phone:
        edit->setInputMask(kPhoneMask);
        break;
    case Editor::ReadOnly:
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        break;
    case Editor::Memo: {
        // The line shows the notes on one line; the full text is edited in a box
        // that drops down from the button, F4 or Alt+Down, or as soon as one types.
        edit->setReadOnly(true);
        QAction* drop = edit->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                        QLineEdit::TrailingPosition);
        drop->setToolTip(QStringLiteral("Notları aç"));
        // The row is found from the editor when the button is clicked.
        connect(drop, &QAction::triggered, this,
                [this, edit] { openMemo(rowOfEditor(edit), QString()); });
        break;
    }
    }
    return edit;
}

void PropertyGrid::openMemo(int row, const QString& typed)
{
    auto* edit = qobject_cast<QLineEdit*>(editorWidget(row));
    // Read-only rows, and a disabled grid, get no popup.
    if (!edit || !editable(row) || !isEnabled())
        return;
    // As a Qt::Popup it closes on any click outside, which discards the text like Cancel;
    // WA_DeleteOnClose frees it and its children on every close.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(popup);
    box->setContentsMargins(2, 2, 2, 2);
    auto* text = new QPlainTextEdit(popup);
    // The typed character is added to the stored full text: notes "abc" with "d" typed open as
    // "abcd", with the cursor moved to the end.
    text->setPlainText(edit->property(kMemoText).toString() + typed);
    text->setFont(edit->font());
    box->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"), popup);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), popup);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    // OK goes through setText, so the notes are stored, shown on one line and accepted just like a
    // typed value.
    connect(ok, &QPushButton::clicked, popup, [this, popup, text, row] {
        setText(row, text->toPlainText());
        popup->close();
    });
    connect(cancel, &QPushButton::clicked, popup, &QWidget::close);
    // At least 250 pixels wide, placed directly under the editor.
    popup->resize(qMax(edit->width(), 250), 140);
    popup->move(edit->mapToGlobal(QPoint(0, edit->height())));
    popup->show();
    text->setFocus();
    text->moveCursor(QTextCursor::End);
}

bool PropertyGrid::editable(int row) const
{
    // Also serves as the bounds check: a row outside the grid is not editable.
    return row >= 0 && row < m_rows.size() && m_rows[row].editor != Editor::ReadOnly;
}

int PropertyGrid::rowOfEditor(const QObject* object) const
{
    for (int r = 0; r < m_widgets.size(); ++r)
        if (m_widgets[r].editor == object)
            return r;
    return -1;
}

int PropertyGrid::rowOfField(const QString& field) const
{
    // Field names match without regard to case; the first matching row wins.
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].field.compare(field, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

void PropertyGrid::setHeaderWidth(int pixels)
{
    m_headerWidth = pixels;
    // Resizes the existing captions; rows made later read m_headerWidth in setRows.
    for (RowWidgets& w : m_widgets)
        w.caption->setFixedWidth(pixels);
}

QWidget* PropertyGrid::editorWidget(int row) const
{
    return row >= 0 && row < m_widgets.size() ? m_widgets[row].editor : nullptr;
}

void PropertyGrid::focusRow(int row)
{
    auto* edit = qobject_cast<QLineEdit*>(editorWidget(row));
    if (!edit || !editable(row))
        return;
    // Scrolls first so the focused editor is in view.
    m_scroll->ensureWidgetVisible(edit);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

int PropertyGrid::focusedRow() const
{
    // The focus may be outside the grid, in which case rowOfEditor gives -1.
    const QWidget* focus = QApplication::focusWidget();
    return focus ? rowOfEditor(focus) : -1;
}

QString PropertyGrid::text(int row) const
{
    const auto* edit = qobject_cast<const QLineEdit*>(editorWidget(row));
    if (!edit)
        return QString();
    // m_rows[row] is in range here because editorWidget returns an editor only for a valid row,
    // and both vectors have the same size.
    switch (m_rows[row].editor) {
    case Editor::Memo:
        return edit->property(kMemoText).toString();
    case Editor::Phone:
        return phoneValue(edit->text());
    default:
        return edit->text();
    }
}

void PropertyGrid::setText(int row, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(editorWidget(row));
    if (!edit)
        return;
    if (m_rows[row].editor == Editor::Memo) {
        // The property keeps the line breaks; the editor shows them as spaces, from its start.
        edit->setProperty(kMemoText, text);
        edit->setText(oneLine(text));
        edit->setCursorPosition(0);
    } else {
        edit->setText(text);
    }
    // For a bound row this writes into the dataset at once; an unbound row only emits
    // valueAccepted.
    accept(row);
}

QString PropertyGrid::datasetText(int row) const
{
    // Without an open dataset with a current row, every bound row reads empty.
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return QString();
    const QVariant v = m_dataset->value(m_rows[row].field);
    // NULL reads as empty text, so an empty editor and a NULL field compare equal in loadRow and
    // accept.
    return v.isNull() ? QString() : v.toString();
}

void PropertyGrid::loadRow(int row)
{
    auto* edit = qobject_cast<QLineEdit*>(editorWidget(row));
    if (!edit)
        return;
    // Unbound rows load empty text, which is how reload empties them.
    const QString value = m_rows[row].field.isEmpty() ? QString() : datasetText(row);
    // An editor already showing the value is left untouched, keeping its cursor and selection.
    if (text(row) == value)
        return;
    // While m_loading is set, accept returns at once, so text loaded here is never written back as
    // an edit.
    m_loading = true;
    if (m_rows[row].editor == Editor::Memo) {
        edit->setProperty(kMemoText, value);
        edit->setText(oneLine(value));
    } else {
        edit->setText(value);
    }
    edit->setCursorPosition(0);
    m_loading = false;
}

void PropertyGrid::reload()
{
    for (int r = 0; r < m_rows.size(); ++r)
        loadRow(r);
}

bool PropertyGrid::accept(int row)
{
    // While the refusal message is up, focus leaves the editor; the FocusOut that follows would
    // call accept again and show a second message, so it returns here.
    if (m_loading || m_refusing || !editable(row))
        return true;
    const Row& def = m_rows[row];
    if (!def.field.isEmpty()) {
        // A bound row with no row to write into is treated as accepted.
        if (!m_dataset || !m_dataset->isOpen() || m_dataset->currentRow() < 0)
            return true;
        const QString value = text(row);
        // Unchanged text writes nothing, so leaving an untouched row does not change the dataset.
        if (value == datasetText(row))
            return true;
        const int column = m_dataset->fieldIndex(def.field);
        const QString refusal =
            column >= 0 ? tooLongRefusal(m_dataset->fields().at(column), value) : QString();
        if (!refusal.isEmpty()) {
            // Never cut short: the text stays in its editor for the user to shorten.
            m_refusing = true;
            MessageBox::warning(this, refusal);
            m_refusing = false;
            QPointer<QWidget> editor = editorWidget(row);
            // The focus is given back on the next pass of the event loop, after the message box
            // has closed; the QPointer guards an editor deleted meanwhile, such as by setRows.
            QTimer::singleShot(0, this, [editor] {
                if (editor && editor->isVisible())
                    editor->setFocus(Qt::OtherFocusReason);
            });
            return false;
        }
        // An empty text is stored as NULL.
        m_dataset->setValue(def.field, value.isEmpty() ? QVariant() : QVariant(value));
    }
    emit valueAccepted(row);
    return true;
}

bool PropertyGrid::commitEditors()
{
    // Stops at the first refused row; the rows after it are not written. Unbound rows are skipped
    // and emit nothing here.
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r].field.isEmpty() && !accept(r))
            return false;
    return true;
}

bool PropertyGrid::moveFocus(int from, int step)
{
    // Read-only rows are stepped over; past either end there is no row to focus and the result is
    // false.
    for (int r = from + step; r >= 0 && r < m_rows.size(); r += step) {
        if (editable(r)) {
            focusRow(r);
            return true;
        }
    }
    return false;
}

bool PropertyGrid::eventFilter(QObject* watched, QEvent* event)
{
    const int row = rowOfEditor(watched);
    // Events of objects that are not row editors pass on unchanged.
    if (row < 0)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::FocusOut) {
        // The event is not consumed: the editor still loses the focus, and a refused text gets it
        // back through the timer in accept.
        accept(row);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = static_cast<QLineEdit*>(watched);
        const Editor kind = m_rows[row].editor;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A refused text keeps its row.
            if (accept(row))
                moveFocus(row, 1);
            return true; // never the window's default button
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Qt usually sends Shift+Tab as Backtab; Tab with Shift held is checked as well.
            const int step =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
            if (!accept(row))
                return true;
            // Past the last row, on to the window's next control.
            return moveFocus(row, step);
        }
        case Qt::Key_Delete:
            if (kind == Editor::Phone) {
                // Delete empties the whole phone number instead of one digit; the empty value is
                // written when the row is accepted.
                edit->clear();
                return true;
            }
            break;
        case Qt::Key_F4:
        case Qt::Key_Down:
            // Down alone, without Alt, keeps its normal meaning.
            if (kind == Editor::Memo &&
                (key->key() == Qt::Key_F4 || (key->modifiers() & Qt::AltModifier))) {
                openMemo(row, QString());
                return true;
            }
            break;
        default:
            // Keys with no printable text, such as Backspace or Escape, reach the read-only line
            // edit instead of opening the popup.
            if (kind == Editor::Memo && !key->text().isEmpty() && key->text().at(0).isPrint()) {
                // Typing opens the notes box with the character typed.
                openMemo(row, key->text());
                return true;
            }
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
