#include "ui/FieldBinding.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

namespace {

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
    boundEditor->m_binding = this;
    editor->installEventFilter(this);
}

void FieldBinding::bind(db::Dataset* dataset, const QString& field)
{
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
    const QVariant before = value();
    m_dataset->setValue(column(), v);
    if (sameValue(before, value()))
        return false;
    emit valueChanged();
    return true;
}

void FieldBinding::accept()
{
    if (!m_boundEditor)
        return;
    QVariant v;
    if (!canWrite() || !m_boundEditor->editedValue(&v)) {
        reload();
        return;
    }
    // An unchanged value is shown again in its stored form (a rounded number, say).
    if (!write(v))
        reload();
}

void FieldBinding::reload()
{
    if (!m_boundEditor)
        return;
    m_loading = true;
    m_boundEditor->showValue(value());
    m_loading = false;
}

void FieldBinding::commitFocused(QWidget* root)
{
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus)
        return;
    for (FieldBinding* b : root->findChildren<FieldBinding*>())
        if (b->m_editor == focus || b->m_editor->isAncestorOf(focus))
            b->accept();
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor || !m_boundEditor)
        return false;
    if (event->type() == QEvent::FocusIn) {
        m_entered = true;
    } else if (event->type() == QEvent::FocusOut) {
        // A drop-down or completion list, or another window, is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_entered) {
            m_entered = false;
            accept();
            emit left();
        }
    }
    return false;
}

} // namespace ui
