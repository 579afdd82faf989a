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

bool isText(db::FieldType type)
{
    return type == db::FieldType::Text || type == db::FieldType::Memo;
}

} // namespace

// --- MaskedBox ----------------------------------------------------------------------

MaskedBox::MaskedBox(const QString& inputMask, QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    setInputMask(inputMask);
    connect(binding(), &FieldBinding::valueChanged, this, &MaskedBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &MaskedBox::left);
}

void MaskedBox::keyPressEvent(QKeyEvent* event)
{
    // The plain QLineEdit Delete would take out one digit; these boxes empty instead.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !isReadOnly()) {
        clear();
        binding()->write(QVariant());
        setCursorPosition(0); // typing starts again at the first digit
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A box reached by the keyboard or opened with the window takes typing from its
    // first digit; typed over a mask, digits after the last one would go nowhere.
    if (event->reason() != Qt::MouseFocusReason && !hasSelectedText())
        setCursorPosition(0);
}

void MaskedBox::showValue(const QVariant& value)
{
    if (value.type() == QVariant::String)
        setText(value.toString());
    else
        setText(format(value));
}

bool MaskedBox::editedValue(QVariant* value) const
{
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    if (blank(text())) {
        *value = QVariant();
        return true;
    }
    return parse(value);
}

QString MaskedBox::refusal() const
{
    QVariant v;
    if (!isModified() || blank(text()) || parse(&v))
        return QString();
    return invalidMessage();
}

// --- DateBox ------------------------------------------------------------------------

namespace {
// The books hold the dates of working life: a year such as 0001 or 9999 is a typing
// slip that would otherwise be kept and sort the row to either end of every list.
const QDate kFirstDate(1900, 1, 1);
const QDate kLastDate(2099, 12, 31);
} // namespace

DateBox::DateBox(QWidget* parent) : MaskedBox(QStringLiteral("99.99.9999;_"), parent)
{
}

QDate DateBox::date() const
{
    const QVector<int> p = numbers(text(), QLatin1Char('.'));
    if (p.size() != 3 || p[0] < 0 || p[1] < 0 || p[2] < 0)
        return QDate();
    // Two digits typed are a year of this century; four are the year as written (0001 is
    // the year 1, not 2001).
    const int yearDigits = text().section(QLatin1Char('.'), 2).trimmed().size();
    const int year = yearDigits <= 2 ? 2000 + p[2] : p[2];
    return QDate(year, p[1], p[0]);
}

QString DateBox::format(const QVariant& value) const
{
    return data::formatDate(value);
}

bool DateBox::parse(QVariant* value) const
{
    const QDate d = date();
    if (!d.isValid() || d < kFirstDate || d > kLastDate)
        return false;
    const db::FieldType type = binding()->fieldType();
    if (type == db::FieldType::Timestamp)
        *value = QDateTime(d, QTime(0, 0));
    else if (isText(type))
        *value = d.toString(QStringLiteral("dd.MM.yyyy"));
    else
        *value = d;
    return true;
}

QString DateBox::invalidMessage() const
{
    if (date().isValid())
        return QStringLiteral("\"%1\" kabul edilen tarihlerin dışında.\n\n"
                              "Tarih %2 ile %3 arasında olmalıdır.")
            .arg(text(), kFirstDate.toString(QStringLiteral("dd.MM.yyyy")),
                 kLastDate.toString(QStringLiteral("dd.MM.yyyy")));
    return QStringLiteral("\"%1\" geçerli bir tarih değil.\n\n"
                          "Tarihi gün.ay.yıl olarak yazınız (örnek: 05.03.2024).")
        .arg(text());
}

// --- TimeBox ------------------------------------------------------------------------

TimeBox::TimeBox(QWidget* parent) : MaskedBox(QStringLiteral("99:99;_"), parent)
{
}

QTime TimeBox::time() const
{
    const QVector<int> p = numbers(text(), QLatin1Char(':'));
    if (p.size() != 2 || p[0] < 0)
        return QTime();
    return QTime(p[0], qMax(p[1], 0));
}

QString TimeBox::format(const QVariant& value) const
{
    return data::formatTime(value);
}

bool TimeBox::parse(QVariant* value) const
{
    const QTime t = time();
    if (!t.isValid())
        return false;
    const db::FieldType type = binding()->fieldType();
    if (type == db::FieldType::Timestamp) {
        // The date part of the stored moment stays.
        const QDateTime stored = binding()->value().toDateTime();
        *value = QDateTime(stored.isValid() ? stored.date() : QDate::currentDate(), t);
    } else if (isText(type)) {
        *value = t.toString(QStringLiteral("HH:mm"));
    } else {
        *value = t;
    }
    return true;
}

QString TimeBox::invalidMessage() const
{
    return QStringLiteral("\"%1\" geçerli bir saat değil.\n\n"
                          "Saati saat:dakika olarak yazınız (örnek: 14:30).")
        .arg(text());
}

} // namespace ui
