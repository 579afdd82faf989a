#pragma once

#include <QLineEdit>
#include <QPointer>

#include "data/FormatItem.h"
#include "ui/FieldBinding.h"

namespace ui {

// A number in a picture format (data/NumberFormat.h): the display format while the
// box is not being edited, the edit format while it has the focus. The formats come
// from a format item of the company module, whose changes show at once, or are fixed
// pictures (",0.00;-,0.00", ",0 ;-,0"). A typed value is rounded to the decimals of
// the item (of the edit picture for fixed pictures) before it is stored; an empty
// box stores NULL, text that is no number brings the stored value back.
class NumberBox : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

    void setFormatItem(const data::FormatItem* item);
    // Fixed pictures; an empty edit picture means the display picture.
    void setPictures(const QString& displayPicture, const QString& editPicture = QString());
    QString displayPicture() const;
    QString editPicture() const;
    // Decimals a typed value is rounded to (-1: as typed).
    int decimals() const;

    // The number shown; false when the box is empty or holds no number.
    bool number(double* value) const;

signals:
    void valueChanged();
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;

private:
    bool editing() const;
    void showStored();

    QPointer<const data::FormatItem> m_item;
    QMetaObject::Connection m_itemConnection;
    QString m_displayPicture;
    QString m_editPicture;
};

} // namespace ui
