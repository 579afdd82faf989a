/*
 * Ties an editor widget to one column of a dataset's current row. Dataset signals drive reload(),
 * which calls the editor's showValue. Focus events caught by eventFilter drive accept(), which
 * asks editedValue and writes through write(). Per-binding flags track the stay in the editor, a
 * refusal on leaving that pulls the focus back, and a failed write, so left() comes once per stay.
 * The static helpers search a window's bindings for the one whose editor holds the focus.
 */
#include "ui/FieldBinding.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <exception>

#include "db/DbError.h"
#include "ui/MessageBox.h"

namespace ui {

namespace {

// Two NULLs (invalid variants) count as equal; a NULL and any valid value always differ.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b;
}

} // namespace

BoundEditor::~BoundEditor()
{
    if (m_binding)
        m_binding->detachEditor();
}

void FieldBinding::detachEditor()
{
    if (m_editor)
        m_editor->removeEventFilter(this);
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_boundEditor = nullptr;
}

FieldBinding::FieldBinding(QWidget* editor, BoundEditor* boundEditor)
    : QObject(editor), m_editor(editor), m_boundEditor(boundEditor)
{
    // The binding registers itself with the editor here, so binding() is already set when a
    // CheckBox or MaskedBox constructor connects to it.
    boundEditor->m_binding = this;
    editor->installEventFilter(this);
}

void FieldBinding::bind(db::Dataset* dataset, const QString& field)
{
    // Rebinding drops the previous dataset's connections first, so no reloads keep coming from a
    // former dataset.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field.toUpper();
    connectDataset();
    reload();
}

void FieldBinding::connectDataset()
{
    if (!m_dataset)
        return;
    db::Dataset* ds = m_dataset;
    m_connections << connect(ds, &db::Dataset::rowsReset, this, &FieldBinding::reload)
                  << connect(ds, &db::Dataset::currentRowChanged, this, &FieldBinding::reload)
                  << connect(ds, &db::Dataset::rowChanged, this,
                             [this](int row) {
                                 // Only a change to the row being shown reloads; changes to other
                                 // rows are ignored.
                                 if (m_dataset && row == m_dataset->currentRow())
                                     reload();
                             })
                  << connect(ds, &db::Dataset::fieldChanged, this,
                             [this](int c) {
                                 if (c == column())
                                     reload();
                             })
                  // Going into edit changes no value; leaving it (post, cancel, close) may.
                  << connect(ds, &db::Dataset::stateChanged, this, [this](db::Dataset::State s) {
                         if (s == db::Dataset::State::Browse || s == db::Dataset::State::Inactive)
                             reload();
                     });
}

int FieldBinding::column() const
{
    return m_dataset ? m_dataset->fieldIndex(m_field) : -1;
}

db::FieldType FieldBinding::fieldType() const
{
    const int c = column();
    return c >= 0 ? m_dataset->fields().at(c).type : db::FieldType::Text;
}

QVariant FieldBinding::value() const
{
    const int c = column();
    // With no current row the value is NULL unless the dataset is editing, as for a row being
    // inserted, whose buffer is then read.
    if (c < 0 || !m_dataset->isOpen() || (m_dataset->currentRow() < 0 && !m_dataset->isEditing()))
        return QVariant();
    return m_dataset->value(c);
}

bool FieldBinding::canWrite() const
{
    return column() >= 0 && m_dataset->isOpen() &&
           (m_dataset->currentRow() >= 0 || m_dataset->isEditing());
}

bool FieldBinding::write(const QVariant& v)
{
    if (!canWrite())
        return false;
    // The value before the write decides valueChanged: writing 5 over a stored 5 emits nothing and
    // returns false.
    const QVariant before = value();
    m_writeFailed = false;
    try {
        m_dataset->setValue(column(), v);
    } catch (const db::DbError& e) {
        m_writeFailed = true;
        // Reloading before the message shows the stored value again while the box is up.
        reload();
        MessageBox::databaseError(m_editor, e);
        return false;
    } catch (const std::exception& e) {
        m_writeFailed = true;
        reload();
        MessageBox::error(m_editor,
                          QStringLiteral("Değer kaydedilemedi.\n\n") + QString::fromUtf8(e.what()));
        return false;
    }
    if (sameValue(before, value()))
        return false;
    // A new value is to be left again, whatever left the stay before.
    m_leftAlready = false;
    emit valueChanged();
    return true;
}

bool FieldBinding::accept()
{
    m_writeFailed = false;
    if (!m_boundEditor)
        return true;
    QVariant v;
    if (!canWrite()) {
        reload();
        return true;
    }
    // A text that is no value is either refused with a sentence, keeping the text and returning
    // false, or quietly replaced by the stored value and accepted.
    if (!m_boundEditor->editedValue(&v)) {
        const QString refusal = m_boundEditor->refusal();
        if (refusal.isEmpty()) {
            reload();
            return true;
        }
        MessageBox::warning(m_editor, refusal);
        return false;
    }
    // An unchanged value is shown again in its stored form (a rounded number, say).
    if (!write(v)) {
        reload();
        // write() gives false both for an unchanged value and for a failure; only a failure,
        // marked by m_writeFailed, makes accept fail.
        return !m_writeFailed;
    }
    return true;
}

bool FieldBinding::leave()
{
    const bool accepted = accept();
    // left() still comes after a write the dataset refused, since reload has shown the stored
    // value again; only the editor's own refusal holds the user in the field.
    if (accepted || m_writeFailed)
        emitLeft();
    return accepted;
}

void FieldBinding::emitLeft()
{
    if (m_leftAlready)
        return;
    m_leftAlready = true;
    emit left();
}

bool FieldBinding::holdsTypedText() const
{
    if (!m_boundEditor || !canWrite())
        return false;
    QVariant v;
    if (!m_boundEditor->editedValue(&v))
        return !m_boundEditor->refusal().isEmpty();
    return !sameValue(v, value());
}

void FieldBinding::reload()
{
    if (!m_boundEditor)
        return;
    m_loading = true;
    m_boundEditor->showValue(value());
    m_loading = false;
}

bool FieldBinding::commitFocused(QWidget* root)
{
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus)
        return true;
    bool accepted = true;
    for (FieldBinding* b : root->findChildren<FieldBinding*>())
        if (b->m_editor == focus || b->m_editor->isAncestorOf(focus))
            accepted = b->accept() && accepted;
    return accepted;
}

bool FieldBinding::leaveFocused(QWidget* root)
{
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus)
        return true;
    bool accepted = true;
    for (FieldBinding* b : root->findChildren<FieldBinding*>())
        if (b->m_editor == focus || b->m_editor->isAncestorOf(focus))
            accepted = (b->m_entered ? b->leave() : b->accept()) && accepted;
    return accepted;
}

bool FieldBinding::refusedOnLeaving(const QWidget* root)
{
    if (!root)
        return false;
    for (FieldBinding* b : root->findChildren<FieldBinding*>())
        if (b->m_refusedOnLeaving)
            return true;
    return false;
}

bool FieldBinding::focusedHoldsTypedText(const QWidget* root)
{
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus)
        return false;
    for (FieldBinding* b : root->findChildren<FieldBinding*>())
        if ((b->m_editor == focus || b->m_editor->isAncestorOf(focus)) && b->holdsTypedText())
            return true;
    return false;
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor || !m_boundEditor)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Back from a drop-down list or another window is the same stay.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A return from a popup or another window continues the stay and keeps m_leftAlready; any
        // other entry starts a new stay that can give left() again.
        if (!m_entered || (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason))
            m_leftAlready = false;
        m_entered = true;
        m_refusedOnLeaving = false;
    } else if (event->type() == QEvent::FocusOut) {
        // A drop-down or completion list, or another window, is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_entered) {
            m_entered = false;
            if (accept() || m_writeFailed) {
                emitLeft();
            } else {
                // The typed text was refused: the user corrects it where it is.
                m_refusedOnLeaving = true;
                QPointer<QWidget> editor = m_editor;
                // The focus goes back on the next pass of the event loop, after the current focus
                // change completes; until then m_refusedOnLeaving lets EntryKeys stop a button
                // that took the focus.
                QTimer::singleShot(0, this, [this, editor] {
                    m_refusedOnLeaving = false;
                    if (editor && editor->isVisible())
                        editor->setFocus(Qt::OtherFocusReason);
                });
            }
        }
    }
    return false;
}

} // namespace ui
