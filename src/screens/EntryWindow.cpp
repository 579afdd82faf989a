#include "screens/EntryWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "screens/ListLook.h"
#include "ui/EntryKeys.h"
#include "ui/FieldBinding.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

namespace screens {

EntryWindow::EntryWindow(const QString& caption, db::Dataset& rows, db::Transaction& transaction,
                         QWidget* parent)
    : QDialog(parent), m_rows(rows), m_transaction(transaction)
{
    setWindowTitle(caption);
    // The face and size of the program's other windows (the main window sets its own).
    setFont(listlook::windowFont());
    // No title-bar buttons: the window is left by its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    for (QPushButton* b : {m_kaydet, m_iptal}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(85);
    }
    // "İptal" throws the typing away: no computations of the field run before it.
    m_iptal->setProperty(ui::EntryKeys::leavesFieldProperty, false);
    connect(m_kaydet, &QPushButton::clicked, this, &EntryWindow::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &EntryWindow::iptal);
}

void EntryWindow::finish(QLayout* fields, bool fieldsGrow, const QVector<QWidget*>& order,
                         const QSize& size)
{
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : m_leftButtons)
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : m_rightButtons)
        buttons->addWidget(b);
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_iptal);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 10);
    box->addLayout(fields);
    if (!fieldsGrow)
        box->addStretch();
    if (m_band)
        box->addWidget(m_band);
    box->addLayout(buttons);

    QVector<QWidget*> chain = order;
    chain << m_kaydet << m_iptal;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    ui::EntryKeys::install(this);
    // Any value the user writes through a field of the window counts as a change.
    for (ui::FieldBinding* b : findChildren<ui::FieldBinding*>())
        connect(b, &ui::FieldBinding::valueChanged, this, [this] { m_userChanged = true; });
    setFixedSize(size);
    if (!order.isEmpty())
        order.first()->setFocus();
}

void EntryWindow::addButtons(const QVector<QPushButton*>& left,
                             const QVector<QPushButton*>& beforeKaydet)
{
    m_leftButtons += left;
    m_rightButtons += beforeKaydet;
}

void EntryWindow::setRequired(ui::TextBox* box, const QString& message)
{
    addRequired(box, message, [box] { return box->text().trimmed().isEmpty(); });
}

void EntryWindow::addRequired(QWidget* field, const QString& message, std::function<bool()> isEmpty)
{
    if (!isEmpty) {
        auto* editor = dynamic_cast<ui::BoundEditor*>(field);
        isEmpty = [editor] {
            if (!editor || !editor->binding())
                return true;
            const QVariant v = editor->binding()->value();
            return v.isNull() || v.toString().trimmed().isEmpty();
        };
    }
    m_required.append({field, message, std::move(isEmpty)});
}

bool EntryWindow::checkedAndPosted()
{
    // The field being typed in is left first, its computations run; a typed value the
    // field refused stops here, its message shown.
    if (!ui::FieldBinding::leaveFocused(this))
        return false;
    try {
        beforeSave();
        if (m_checksBeforePost && !checks())
            return false;
        if (!m_rows.isEditing())
            m_rows.edit();
        m_rows.post();
        m_rows.refreshRow();
        if (!m_checksBeforePost && !checks()) {
            m_postedUnsaved = true;
            return false;
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    return true;
}

void EntryWindow::kaydet()
{
    if (!checkedAndPosted())
        return;
    try {
        m_transaction.commitRetaining();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    saved();
    accept();
}

bool EntryWindow::checks()
{
    if (!validate())
        return false;
    for (const Required& r : m_required)
        if (r.isEmpty()) {
            ui::MessageBox::warning(this, r.message);
            r.field->setFocus();
            return false;
        }
    return true;
}

void EntryWindow::reread()
{
    m_rows.reopen();
}

bool EntryWindow::workWouldBeLost() const
{
    return m_userChanged || m_rows.isModified() || m_postedUnsaved ||
           ui::FieldBinding::focusedHoldsTypedText(this);
}

void EntryWindow::iptal()
{
    // What the user typed (in the row, or still only in the focused field), or a row a
    // refused "Kaydet" or a step of the window posted, goes only when the user says so.
    if (m_iptalAsks && workWouldBeLost() && !askDiscard())
        return;
    discard();
}

bool EntryWindow::askDiscard()
{
    return ui::MessageBox::show(
               this, QStringLiteral("Onay"),
               QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"),
               ui::MessageBox::Icon::Question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

void EntryWindow::discard()
{
    m_rolledBack = true;
    try {
        m_rows.cancel();
        m_transaction.rollbackRetaining();
        reread();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    QDialog::reject();
}

void EntryWindow::reject()
{
    if (m_escDiscards) {
        if (workWouldBeLost() && !askDiscard())
            return;
        discard();
        return;
    }
    if (ui::FieldBinding::focusedHoldsTypedText(this) && !ui::FieldBinding::commitFocused(this))
        return;
    QDialog::reject();
}

} // namespace screens
