#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "data/FormatItem.h"
#include "ui/FieldBinding.h"

namespace ui {

// A number in a picture format (data/NumberFormat.h): the display format while the
// box is not being edited, the edit format while it has the focus. The formats come
// from a format item of the company module, whose changes show at once, or are fixed
// pictures (",0.00;-,0.00", ",0 ;-,0"). A box left untouched writes nothing, so a
// value with more decimals than the format shows keeps them; a typed value is stored
// at the precision of its field (the dataset rounds it to the field's scale), not at
// the decimals shown. Dots typed are thousands separators wherever they stand. An
// empty box stores NULL; text that is no number, or a number the field cannot hold,
// is refused with a message and stays in the box, which keeps the focus.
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
    // Decimals the edit format shows (-1: as stored).
    int decimals() const;

    // The number shown; false when the box is empty or holds no number.
    bool number(double* value) const;

    // A rule of the screen on a typed number beyond what its column holds (a bound of
    // the general settings): a sentence refuses the number as a number beyond the column
    // is refused; an empty one lets it through.
    void setLimit(std::function<QString(double)> limit) { m_limit = std::move(limit); }

signals:
    void valueChanged();
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
    QString refusal() const override;

private:
    bool editing() const;
    void showStored();
    bool readTyped(double* value, QString* refusal) const;

    QPointer<const data::FormatItem> m_item;
    QMetaObject::Connection m_itemConnection;
    QString m_displayPicture;
    QString m_editPicture;
    std::function<QString(double)> m_limit;
};

} // namespace ui
