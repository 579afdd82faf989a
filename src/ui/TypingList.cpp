/*
 * Replaces an editable combo box's own completion with a list of the combo items whose folded text
 * begins with the folded typed text. Each edit of the line edit runs offer, which fills a string
 * model with the matching item texts, remembers in m_rows the combo index behind each popup row,
 * widens the popup and highlights its first row. take maps a popup row back through m_rows before
 * emitting chosen. The event filter on both the completer's popup and the combo's own view turns
 * Tab and Enter into a take, then hands the key on to the combo.
 */
#include "ui/TypingList.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyle>

#include "data/TurkishText.h"

namespace ui {

void widenList(QAbstractItemView* list, int contentWidth, const QWidget* box)
{
    // For example, content 300 wide with a frame of 1 and a scroll bar of 16 gives 300 + 2 + 16 +
    // 8 = 326. A box 400 wide then keeps the list at 400.
    const int wanted = contentWidth + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    list->setMinimumWidth(std::max(box->width(), wanted));
}

TypingList::TypingList(QComboBox* combo)
    : QObject(combo), m_combo(combo), m_completer(new QCompleter(this)),
      m_model(new QStringListModel(this))
{
    // The combo's own completion compares case the Unicode way; ours replaces it.
    combo->setCompleter(nullptr);
    m_completer->setModel(m_model);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(combo);
    m_completer->setMaxVisibleItems(combo->maxVisibleItems());
    // Ours sees the keys before the completer's own filter (installed with the popup).
    m_completer->popup()->installEventFilter(this);
    combo->view()->installEventFilter(this);
    connect(m_completer, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            [this](const QModelIndex& index) { take(index.row(), true); });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, &TypingList::offer);
}

QVector<int> TypingList::matches(const QString& typed) const
{
    QVector<int> rows;
    // An empty text gives no rows, so offer hides the list instead of offering every item.
    if (typed.isEmpty())
        return rows;
    const QString folded = data::foldTurkish(typed);
    for (int i = 0; i < m_combo->count(); ++i)
        if (data::foldTurkish(m_combo->itemText(i)).startsWith(folded))
            rows << i;
    return rows;
}

bool TypingList::isShown() const
{
    return m_completer->popup()->isVisible();
}

QWidget* TypingList::popup() const
{
    return m_completer->popup();
}

void TypingList::offer(const QString& typed)
{
    // m_rows is replaced before the model, because take reads it to turn a popup row into a combo
    // index.
    m_rows = matches(typed);
    if (m_rows.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    QStringList texts;
    for (int i : m_rows)
        texts << m_combo->itemText(i);
    m_model->setStringList(texts);
    // Read again on each offer, so a change to the combo's limit made after construction carries
    // over.
    m_completer->setMaxVisibleItems(m_combo->maxVisibleItems());
    QAbstractItemView* list = m_completer->popup();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
    widenList(list, widest + 4, m_combo); // the item's own padding besides the text
    m_completer->complete();
    // Row 0 is made current so Enter or Tab takes the first match without pressing Down.
    m_completer->popup()->setCurrentIndex(m_model->index(0, 0));
}

void TypingList::take(int row, bool fromCompletion)
{
    // For a row past the end of m_rows, value gives -1, which the bound check then drops. A
    // combo-view row is already a combo index.
    const int index = fromCompletion ? m_rows.value(row, -1) : row;
    if (index >= 0 && index < m_combo->count())
        emit chosen(index);
}

bool TypingList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_completer->popup() && (tab || enter)) {
        const QModelIndex current = m_completer->popup()->currentIndex();
        m_completer->popup()->hide();
        if (current.isValid())
            take(current.row(), true);
    } else if (watched == m_combo->view() && tab) {
        const QModelIndex current = m_combo->view()->currentIndex();
        m_combo->hidePopup();
        if (current.isValid())
            take(current.row(), false);
    } else {
        // Up, Down, Esc and every other key go on unchanged to the completer's or the view's own
        // handling.
        return false;
    }
    // The key goes on to the field: Tab moves on, Enter reaches the window's keys.
    QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QApplication::sendEvent(m_combo, &forwarded);
    return true;
}

} // namespace ui
