#include "fuel/IssueComputations.h"

#include <cmath>

#include "data/CompanyModule.h"
#include "db/Query.h"

namespace fuel {

namespace {

// The look-ups, each reading one value. The highest reading and counter are read as the
// first row of a descending index walk (IX_CIKIS_PLAKA_KM, IX_CIKIS_PLAKA_SAAT,
// IX_CIKIS_TANKER_SAYAC) instead of MAX over every issue of the plate or tanker. A
// descending order puts empty values last, so the first row is the highest value, or an
// empty one when the plate's issues hold no reading at all - as MAX gives.
enum Lookup
{
    LastKm,
    LastHours,
    LastCounter,
    TankerStock,
    VehicleCapacity,
    // The same for an issue not saved yet, in Tr_Edit beside the issues this window
    // posted before it ("Yeni"), the issue itself left out.
    PendingLastKm,
    PendingLastHours,
    PendingLastCounter,
    PendingTankerStock,
    Saved,       // whether the issue has a committed version (Tr_List)
    VehicleMode, // km or hours, of the first vehicle entered under the plate
    LookupCount
};

const char* const kLookupSql[LookupCount] = {
    "SELECT FIRST 1 C.ARACKM FROM AKARYAKIT_CIKIS C WHERE C.ARACPLAKANO = :PLAKA "
    "ORDER BY C.ARACPLAKANO DESC, C.ARACKM DESC",
    "SELECT FIRST 1 C.SON_SAAT FROM AKARYAKIT_CIKIS C WHERE C.ARACPLAKANO = :PLAKA "
    "ORDER BY C.ARACPLAKANO DESC, C.SON_SAAT DESC",
    "SELECT FIRST 1 C.SAYAC_SON FROM AKARYAKIT_CIKIS C WHERE C.CIKISYAPILANTANKER = :TANKER "
    "ORDER BY C.CIKISYAPILANTANKER DESC, C.SAYAC_SON DESC",
    "SELECT S.MEVCUTLT FROM SP_RAPOR4(NULL, NULL, :TANKER) S",
    // Of two vehicles with one plate, the first one entered (as the consumption figures take it).
    "SELECT FIRST 1 A.DEPO_KAPASITE FROM AKARYAKIT_ARACLAR A WHERE A.PLAKANO = :PLAKA "
    "ORDER BY A.ID",
    "SELECT FIRST 1 C.ARACKM FROM AKARYAKIT_CIKIS C WHERE C.ARACPLAKANO = :PLAKA "
    "AND C.ID <> :ID ORDER BY C.ARACPLAKANO DESC, C.ARACKM DESC",
    "SELECT FIRST 1 C.SON_SAAT FROM AKARYAKIT_CIKIS C WHERE C.ARACPLAKANO = :PLAKA "
    "AND C.ID <> :ID ORDER BY C.ARACPLAKANO DESC, C.SON_SAAT DESC",
    "SELECT FIRST 1 C.SAYAC_SON FROM AKARYAKIT_CIKIS C WHERE C.CIKISYAPILANTANKER = :TANKER "
    "AND C.ID <> :ID ORDER BY C.CIKISYAPILANTANKER DESC, C.SAYAC_SON DESC",
    "SELECT S.MEVCUTLT FROM SP_RAPOR4(NULL, NULL, :TANKER) S",
    "SELECT 1 FROM AKARYAKIT_CIKIS C WHERE C.ID = :ID",
    "SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A WHERE A.PLAKANO = :PLAKA ORDER BY A.ID",
};

bool inEditTransaction(int which)
{
    return which >= PendingLastKm && which <= PendingTankerStock;
}

const QString kPlate = QStringLiteral("ARACPLAKANO");

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// A number as its text, the way a stored value reads: no thousands, decimal comma, no
// trailing zeros (60 -> "60", 60.5 -> "60,5").
QString numberText(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// "60 lt" for a vehicle's capacity; "lt" alone without a vehicle row or a capacity.
QString labelFor(bool found, const QVariant& capacity)
{
    if (!found || capacity.isNull())
        return QStringLiteral("lt");
    return numberText(capacity.toDouble()) + QStringLiteral(" lt");
}

} // namespace

struct IssueComputations::Lookups
{
    Lookups(db::Transaction& list, db::Transaction& edit)
    {
        for (int i = 0; i < LookupCount; ++i)
            queries[i] = std::make_unique<db::Query>(inEditTransaction(i) ? edit : list);
    }
    std::unique_ptr<db::Query> queries[LookupCount];
};

IssueComputations::IssueComputations(data::CompanyModule& dm)
    : m_dm(dm), m_lookups(std::make_unique<Lookups>(dm.Tr_List, dm.Tr_Edit))
{
}

IssueComputations::~IssueComputations() = default;

bool IssueComputations::saved()
{
    QVariant unused;
    return lookup(Saved, m_dm.Tbl_Cikis.value(QStringLiteral("ID")), unused);
}

qint64 IssueComputations::wholeNumber(double value)
{
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<qint64>(whole);
}

QString IssueComputations::capacityWarningText()
{
    return QStringLiteral("\"Alınan Litre\" Depo Kapasitesinden Fazla Olamaz !");
}

bool IssueComputations::isOpen() const
{
    return m_dm.Tbl_Cikis.isOpen() && m_dm.Tbl_Cikis.currentRow() >= 0;
}

double IssueComputations::number(const QString& field) const
{
    const QVariant v = m_dm.Tbl_Cikis.value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

void IssueComputations::setNumber(const QString& field, const QVariant& value)
{
    m_dm.Tbl_Cikis.setValue(field, value);
}

bool IssueComputations::lookup(int which, const QVariant& param, QVariant& result)
{
    db::Query& q = *m_lookups->queries[which];
    if (!q.isPrepared())
        q.prepare(QString::fromUtf8(kLookupSql[which]));
    const QStringList names = q.paramNames();
    q.setParam(names.constFirst(), param);
    if (names.size() > 1)
        q.setParam(names.at(1), m_dm.Tbl_Cikis.value(QStringLiteral("ID")));
    q.execute();
    const bool found = q.next();
    result = found ? q.value(0) : QVariant();
    q.close();
    return found;
}

void IssueComputations::postAndReread()
{
    if (!isOpen())
        return;
    db::Dataset& issue = m_dm.Tbl_Cikis;
    if (!issue.isEditing())
        issue.edit();
    // Posting re-reads the row through the refresh statement (in Tr_Edit), so the
    // consumption figures the trigger derived are on the row afterwards.
    issue.post();
    issue.edit();
}

int IssueComputations::workingMode(const QString& plate)
{
    // An open vehicle list (a screen showing it) is looked through, its current row left
    // where it is; otherwise the vehicle is looked up by its plate alone.
    db::Dataset& vehicles = m_dm.tblAraclar;
    QVariant mode;
    if (vehicles.isOpen()) {
        const int plateColumn = vehicles.fieldIndex(QStringLiteral("PLAKANO"));
        const int modeColumn = vehicles.fieldIndex(QStringLiteral("KM_SAAT"));
        const int idColumn = vehicles.fieldIndex(QStringLiteral("ID"));
        int found = -1;
        for (int row = 0; row < vehicles.rowCount(); ++row) {
            if (vehicles.value(row, plateColumn).toString() != plate)
                continue;
            if (found < 0 || vehicles.value(row, idColumn).toLongLong() <
                                 vehicles.value(found, idColumn).toLongLong())
                found = row;
        }
        if (found >= 0)
            mode = vehicles.value(found, modeColumn);
    } else {
        lookup(VehicleMode, plate, mode);
    }
    return mode.isNull() ? 0 : static_cast<int>(wholeNumber(mode.toDouble()));
}

QVariant IssueComputations::capacity(const QString& plate, bool& found)
{
    QVariant value;
    found = lookup(VehicleCapacity, plate, value);
    return value;
}

QString IssueComputations::capacityLabel()
{
    if (!isOpen())
        return QStringLiteral("lt");
    const QString plate = m_dm.Tbl_Cikis.value(kPlate).toString();
    bool found = false;
    const QVariant cap = plate.isEmpty() ? QVariant() : capacity(plate, found);
    return labelFor(found, cap);
}

PlateChoice IssueComputations::plateChosen()
{
    PlateChoice result;
    if (!isOpen())
        return result;
    result.ran = true;
    postAndReread();

    const QString plate = m_dm.Tbl_Cikis.value(kPlate).toString();
    if (plate.isEmpty()) {
        // Emptied with Delete: no vehicle, nothing to look up; what was typed stays.
        result.capacityLabel = QStringLiteral("lt");
        return result;
    }

    const QVariant kmBefore = m_dm.Tbl_Cikis.value(QStringLiteral("KMFARK"));
    const QVariant hoursBefore = m_dm.Tbl_Cikis.value(QStringLiteral("FARK_SAAT"));
    result.mode = workingMode(plate);
    const bool isSaved = saved();
    QVariant last;
    if (result.mode == 0) {
        if (lookup(isSaved ? LastKm : PendingLastKm, plate, last)) {
            setNumber(QStringLiteral("ONCEKIKM"), last.isNull() ? 0 : wholeNumber(last.toDouble()));
        } else {
            setNumber(QStringLiteral("ONCEKIKM"), 0);
            setNumber(QStringLiteral("ARACKM"), 0);
            setNumber(QStringLiteral("KMFARK"), 0);
        }
        result.fields = ReadingFields::Kilometres;
    } else if (result.mode == 1) {
        if (lookup(isSaved ? LastHours : PendingLastHours, plate, last)) {
            setNumber(QStringLiteral("ILK_SAAT"), last.isNull() ? 0 : wholeNumber(last.toDouble()));
        } else {
            setNumber(QStringLiteral("ILK_SAAT"), 0);
            setNumber(QStringLiteral("SON_SAAT"), 0);
            setNumber(QStringLiteral("FARK_SAAT"), 0);
        }
        result.fields = ReadingFields::Hours;
    }
    // A distance or hour difference that changed here changes the consumption figures.
    if (!sameValue(kmBefore, m_dm.Tbl_Cikis.value(QStringLiteral("KMFARK"))) ||
        !sameValue(hoursBefore, m_dm.Tbl_Cikis.value(QStringLiteral("FARK_SAAT"))))
        postAndReread();

    bool found = false;
    const QVariant cap = capacity(plate, found);
    result.capacityLabel = labelFor(found, cap);
    return result;
}

bool IssueComputations::tankerChosen()
{
    if (!isOpen())
        return false;
    postAndReread();
    const qint64 tanker = wholeNumber(number(QStringLiteral("CIKISYAPILANTANKER")));
    const bool isSaved = saved();
    QVariant value;
    if (lookup(isSaved ? LastCounter : PendingLastCounter, tanker, value)) {
        setNumber(QStringLiteral("SAYAC_ILK"), value.isNull() ? 0 : wholeNumber(value.toDouble()));
    } else {
        setNumber(QStringLiteral("SAYAC_ILK"), 0);
        setNumber(QStringLiteral("SAYAC_SON"), 0);
    }
    double stock = 0.0;
    if (isSaved) {
        lookup(TankerStock, tanker, value);
        stock = value.isNull() ? 0.0 : value.toDouble();
    } else {
        // Tr_Edit's stock holds this issue's own litres as posted: added back, so the
        // stock is what the tanker holds before it.
        lookup(PendingTankerStock, tanker, value);
        if (!value.isNull())
            stock = value.toDouble() + number(QStringLiteral("ALINANLITRE"));
    }
    setNumber(QStringLiteral("TANKER_MEVCUT"), stock);
    tanker_kalan();
    return true;
}

void IssueComputations::tutarhesapla()
{
    if (!isOpen())
        return;
    const double price = number(QStringLiteral("LITREFIYATI"));
    const double litres = number(QStringLiteral("ALINANLITRE"));
    if (price <= 0 || litres <= 0)
        return;
    const QString amount = QStringLiteral("TUTARI");
    setNumber(amount, price * litres);
    const QVariant discount = m_dm.Tbl_Cikis.value(QStringLiteral("ISKONTO"));
    if (!discount.isNull()) {
        // The amount as the column holds it (its decimals), less the discount.
        const double stored = number(amount);
        setNumber(amount, stored - (discount.toDouble() / 100.0) * stored);
    }
}

void IssueComputations::sayac_hesapla()
{
    if (!isOpen())
        return;
    const double start = number(QStringLiteral("SAYAC_ILK"));
    const double litres = number(QStringLiteral("ALINANLITRE"));
    if (start != 0 && litres != 0)
        setNumber(QStringLiteral("SAYAC_SON"), start + litres);
}

void IssueComputations::tanker_kalan()
{
    if (!isOpen())
        return;
    const double stock = number(QStringLiteral("TANKER_MEVCUT"));
    const double litres = number(QStringLiteral("ALINANLITRE"));
    if (stock != 0 && litres != 0)
        setNumber(QStringLiteral("TANKER_KALAN"), stock - litres);
}

void IssueComputations::kmfarkhesapla()
{
    if (!isOpen())
        return;
    const QString field = QStringLiteral("KMFARK");
    const QVariant before = m_dm.Tbl_Cikis.value(field);
    setNumber(field, number(QStringLiteral("ARACKM")) - number(QStringLiteral("ONCEKIKM")));
    if (!sameValue(before, m_dm.Tbl_Cikis.value(field)))
        postAndReread();
}

void IssueComputations::saatFarkHesapla()
{
    if (!isOpen())
        return;
    const QString field = QStringLiteral("FARK_SAAT");
    const QVariant before = m_dm.Tbl_Cikis.value(field);
    setNumber(field, wholeNumber(number(QStringLiteral("SON_SAAT"))) -
                         wholeNumber(number(QStringLiteral("ILK_SAAT"))));
    if (!sameValue(before, m_dm.Tbl_Cikis.value(field)))
        postAndReread();
}

bool IssueComputations::capacityExceeded()
{
    if (!m_dm.Tbl_Cikis.isOpen())
        return false;
    postAndReread();
    if (!isOpen())
        return false;
    const QString plate = m_dm.Tbl_Cikis.value(kPlate).toString();
    bool found = false;
    const QVariant cap = plate.isEmpty() ? QVariant() : capacity(plate, found);
    if (!found)
        return false;
    // An empty capacity is below any amount.
    return cap.isNull() || number(QStringLiteral("ALINANLITRE")) > cap.toDouble();
}

void IssueComputations::litresLeft()
{
    tutarhesapla();
    sayac_hesapla();
    tanker_kalan();
}

void IssueComputations::previousReadingLeft()
{
    kmfarkhesapla();
    sayac_hesapla();
}

} // namespace fuel
