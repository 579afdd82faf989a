#pragma once

#include <QObject>
#include <QString>

namespace data {

// A shared number-format setting that editors and grid columns attach to
// (para_ondalik_format, miktar_ondalik_format, para_liste_format, miktar_liste_format).
// Whoever shows a number asks the item at paint time and listens to changed(),
// so a new setting shows at once everywhere.
class FormatItem : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Editor,
        ListDisplay
    };

    FormatItem(Kind kind, int decimals, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    int decimals() const { return m_decimals; }
    // Picture formats such as ",0.00 ;-,0.00 "; empty means plain number text.
    const QString& displayFormat() const { return m_displayFormat; }
    const QString& editFormat() const { return m_editFormat; }
    bool readOnly() const { return m_kind == Kind::ListDisplay; }

    void set(int decimals, const QString& displayFormat, const QString& editFormat);

    // The value as the item shows it (display format; decimals when no format is set).
    QString display(const QVariant& value) const;
    QString edit(const QVariant& value) const;

signals:
    void changed();

private:
    Kind m_kind;
    int m_decimals;
    QString m_displayFormat;
    QString m_editFormat;
};

} // namespace data
