#pragma once

#include <QLineEdit>

#include "ui/FieldBinding.h"

namespace ui {

// A date typed as day.month.year through an input mask ("__.__.____"). A year of two
// digits is taken as 20yy. Delete empties the box and stores NULL at once. The field
// may be a DATE, a TIMESTAMP (stored at midnight) or a text (dd.MM.yyyy).
class DateBox : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }
    // The date the box shows; invalid when it is empty or incomplete.
    QDate date() const;

signals:
    void valueChanged();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
};

// A time of day typed as hours and minutes ("__:__"). Delete empties it (NULL). The
// field may be a TIME, a TIMESTAMP (its date part kept) or a text (HH:mm).
class TimeBox : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }
    // Invalid when the box is empty or holds no time.
    QTime time() const;

signals:
    void valueChanged();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
};

} // namespace ui
