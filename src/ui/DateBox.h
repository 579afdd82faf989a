#pragma once

#include <QLineEdit>

#include "ui/FieldBinding.h"

namespace ui {

// A box typed through an input mask. Delete empties it and stores NULL at once; a box
// the user has not touched keeps the stored value, one with only the mask's separators
// left stores NULL. A text field shows and stores the text as it stands.
class MaskedBox : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

signals:
    void valueChanged();
    void left();

protected:
    MaskedBox(const QString& inputMask, QWidget* parent);

    // A stored value that is not text, as the box shows it.
    virtual QString format(const QVariant& value) const = 0;
    // What the typed text stores in the bound field; false when it is no valid value.
    virtual bool parse(QVariant* value) const = 0;
    // The sentence that refuses a typed text parse() cannot take.
    virtual QString invalidMessage() const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
    // A date or time typed in part or out of the calendar is refused, not dropped.
    QString refusal() const override;
};

// A date typed as day.month.year through an input mask ("__.__.____"). A year of two
// digits is taken as 20yy; dates outside 1900-2099 are refused. Delete empties the box and stores
// NULL at once. The field may be a DATE, a TIMESTAMP (stored at midnight) or a text (dd.MM.yyyy).
class DateBox : public MaskedBox
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date the box shows; invalid when it is empty or incomplete.
    QDate date() const;

protected:
    QString format(const QVariant& value) const override;
    bool parse(QVariant* value) const override;
    QString invalidMessage() const override;
};

// A time of day typed as hours and minutes ("__:__"). Delete empties it (NULL). The
// field may be a TIME, a TIMESTAMP (its date part kept) or a text (HH:mm).
class TimeBox : public MaskedBox
{
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);

    // Invalid when the box is empty or holds no time.
    QTime time() const;

protected:
    QString format(const QVariant& value) const override;
    bool parse(QVariant* value) const override;
    QString invalidMessage() const override;
};

} // namespace ui
