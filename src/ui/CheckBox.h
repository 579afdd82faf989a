#pragma once

#include <QCheckBox>

#include "ui/FieldBinding.h"

namespace ui {

// A tick over a stored flag. What is stored for ticked and not ticked follows the
// column unless set: true/false for a BOOLEAN, 1/0 for a number, "1"/"0" for a text.
// A stored value is ticked when it equals the ticked value (texts without regard to
// case, so "true" reads as "True"); anything else, NULL included, is not ticked.
class CheckBox : public QCheckBox, public BoundEditor
{
    Q_OBJECT
public:
    explicit CheckBox(const QString& text = QString(), QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

    // Invalid values give back the column's own.
    void setStoredValues(const QVariant& checked, const QVariant& unchecked);
    QVariant checkedValue() const;
    QVariant uncheckedValue() const;

signals:
    void valueChanged();
    void left();

protected:
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;

private:
    QVariant m_checked;
    QVariant m_unchecked;
};

} // namespace ui
