#pragma once

#include <QObject>
#include <QVector>

class QAbstractItemView;
class QComboBox;
class QCompleter;
class QStringListModel;

namespace ui {

// Makes a drop-down list wide enough for content `contentWidth` wide (besides its frame
// and scroll bar), so long names read whole; never narrower than the box it drops from.
void widenList(QAbstractItemView* list, int contentWidth, const QWidget* box);

// The list that drops down under an editable combo box while the user types: the
// items whose text begins with what is typed, compared the Turkish way (I/ı, İ/i),
// the first one highlighted. Up and Down move in it, Enter and Tab take the
// highlighted item (Tab then moves on to the next field, Enter is handed to the
// window's keys), Esc closes it. Tab in the combo's own drop-down takes its
// highlighted item as well.
class TypingList : public QObject
{
    Q_OBJECT
public:
    explicit TypingList(QComboBox* combo);

    // Items of the combo offered for the typed text (their indexes).
    QVector<int> matches(const QString& typed) const;
    bool isShown() const;
    // The completion list itself (tests and screenshots).
    QWidget* popup() const;

signals:
    // The user took the combo item at index.
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void take(int row, bool fromCompletion);

    QComboBox* m_combo;
    QCompleter* m_completer;
    QStringListModel* m_model;
    QVector<int> m_rows; // combo index of each offered row
};

} // namespace ui
