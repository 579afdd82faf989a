#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {

// What a setting of 0 to 6 decimals (PARA_ONDALIK, MIKTAR_ONDALIK) stands for.
struct DecimalFormats
{
    int decimals;
    QString displayFormat; // ",0.00 ;-,0.00 " for 2
    QString editFormat;    // the same, except ",0;-,0" for 0
};
// Nothing for a setting outside 0 to 6: the item is then left as it was.
std::optional<DecimalFormats> decimalFormats(int setting);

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

    // Emits changed() when any of the three differs from before.
    void set(int decimals, const QString& displayFormat, const QString& editFormat);

    // The picture display() and edit() fall back on while no format is set:
    // thousands grouping and the item's decimals (",0.000" for 3).
    QString defaultPicture() const;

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
