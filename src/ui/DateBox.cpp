#include "ui/DateBox.h"

#include <QDateTime>
#include <QKeyEvent>

#include "data/NumberFormat.h"

namespace ui {

namespace {

// Only the separators of the mask are left: nothing was typed.
bool blank(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

QVector<int> numbers(const QString& text, QChar separator)
{
    QVector<int> out;
    for (const QString& part : text.split(separator)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        out << (ok ? n : -1);
    }
    return out;
}

// The plain QLineEdit Delete would take out one digit; these boxes empty instead.
bool emptiesOnDelete(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier;
}

} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    setInputMask(QStringLiteral("99.99.9999;_"));
    connect(binding(), &FieldBinding::valueChanged, this, &DateBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &DateBox::left);
}

QDate DateBox::date() const
{
    const QVector<int> p = numbers(text(), QLatin1Char('.'));
    if (p.size() != 3 || p[0] < 0 || p[1] < 0 || p[2] < 0)
        return QDate();
    const int year = p[2] < 100 ? 2000 + p[2] : p[2];
    return QDate(year, p[1], p[0]);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (emptiesOnDelete(event) && !isReadOnly()) {
        clear();
        binding()->write(QVariant());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::showValue(const QVariant& value)
{
    if (value.type() == QVariant::String)
        setText(value.toString());
    else
        setText(data::formatDate(value));
}

bool DateBox::editedValue(QVariant* value) const
{
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    if (blank(text())) {
        *value = QVariant();
        return true;
    }
    const QDate d = date();
    if (!d.isValid())
        return false;
    switch (binding()->fieldType()) {
    case db::FieldType::Timestamp:
        *value = QDateTime(d, QTime(0, 0));
        break;
    case db::FieldType::Text:
    case db::FieldType::Memo:
        *value = d.toString(QStringLiteral("dd.MM.yyyy"));
        break;
    default:
        *value = d;
    }
    return true;
}

TimeBox::TimeBox(QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    setInputMask(QStringLiteral("99:99;_"));
    connect(binding(), &FieldBinding::valueChanged, this, &TimeBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &TimeBox::left);
}

QTime TimeBox::time() const
{
    const QVector<int> p = numbers(text(), QLatin1Char(':'));
    if (p.size() != 2 || p[0] < 0)
        return QTime();
    return QTime(p[0], qMax(p[1], 0));
}

void TimeBox::keyPressEvent(QKeyEvent* event)
{
    if (emptiesOnDelete(event) && !isReadOnly()) {
        clear();
        binding()->write(QVariant());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeBox::showValue(const QVariant& value)
{
    if (value.type() == QVariant::String)
        setText(value.toString());
    else
        setText(data::formatTime(value));
}

bool TimeBox::editedValue(QVariant* value) const
{
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    if (blank(text())) {
        *value = QVariant();
        return true;
    }
    const QTime t = time();
    if (!t.isValid())
        return false;
    switch (binding()->fieldType()) {
    case db::FieldType::Timestamp: {
        // The date part of the stored moment stays.
        const QDateTime stored = binding()->value().toDateTime();
        *value = QDateTime(stored.isValid() ? stored.date() : QDate::currentDate(), t);
        break;
    }
    case db::FieldType::Text:
    case db::FieldType::Memo:
        *value = t.toString(QStringLiteral("HH:mm"));
        break;
    default:
        *value = t;
    }
    return true;
}

} // namespace ui
