#include "fuel/IssueComputations.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <cmath>

#include "data/CompanyModule.h"
#include "data/NumberFormat.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace fuel {

namespace {

// The look-ups, each reading one value. Those of the books run in Tr_Edit with the
// issue's own row left out (:ID). The counter is read as the first row of a descending
// index walk (IX_CIKIS_TANKER_SAYAC) instead of MAX over every issue of the tanker; a
// descending order puts empty values last, so the first row is the highest value, or an
// empty one when the tanker's issues hold no counter at all - as MAX gives. The previous
// reading walks the plate's issues up to the issue's date (IX_CIKIS_PLAKA_ZAMAN) back
// from its moment, first over the two months before it (a range of the index whose
// size does not grow with the years of issues) and over all of them only when those
// hold no reading; an issue without a reading is passed over, and only when every
// earlier issue is without one does an empty reading come back (as MAX gives it).
enum Lookup
{
    PreviousKm,
    PreviousHours,
    RecentKm, // the same over the last two months before the issue's date
    RecentHours,
    LastCounter,
    TankerStock,
    VehicleCapacity,
    VehicleMode, // km or hours, of the first vehicle entered under the plate
    SavedTanker, // the tanker of the issue's committed version (Tr_List)
    SavedLitres, // and its litres
    LookupCount
};

#define VEK_PREVIOUS(COLUMN, SINCE)                                                                \
    "SELECT FIRST 1 C." COLUMN " FROM AKARYAKIT_CIKIS C WHERE C.ARACPLAKANO = :PLAKA "             \
    "AND C.ID <> :ID AND C.TARIH <= :TARIH " SINCE                                                 \
    "AND (C.TARIH < :TARIH OR COALESCE(C.SAAT, TIME '00:00') < :SAAT "                             \
    "OR (COALESCE(C.SAAT, TIME '00:00') = :SAAT AND C.ID < :ID)) "                                 \
    "PLAN SORT (C INDEX (IX_CIKIS_PLAKA_ZAMAN)) "                                                  \
    "ORDER BY IIF(C." COLUMN " IS NULL, 1, 0), C.TARIH DESC, "                                     \
    "COALESCE(C.SAAT, TIME '00:00') DESC, C.ID DESC"

const char* const kLookupSql[LookupCount] = {
    VEK_PREVIOUS("ARACKM", ""),
    VEK_PREVIOUS("SON_SAAT", ""),
    VEK_PREVIOUS("ARACKM", "AND C.TARIH >= :DONEM "),
    VEK_PREVIOUS("SON_SAAT", "AND C.TARIH >= :DONEM "),
    "SELECT FIRST 1 C.SAYAC_SON FROM AKARYAKIT_CIKIS C WHERE C.CIKISYAPILANTANKER = :TANKER "
    "AND C.ID <> :ID ORDER BY C.CIKISYAPILANTANKER DESC, C.SAYAC_SON DESC",
    "SELECT S.MEVCUTLT FROM SP_RAPOR4(NULL, NULL, :TANKER) S",
    // Of two vehicles with one plate, the first one entered (as the consumption figures take it).
    "SELECT FIRST 1 A.DEPO_KAPASITE FROM AKARYAKIT_ARACLAR A WHERE A.PLAKANO = :PLAKA "
    "ORDER BY A.ID",
    "SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A WHERE A.PLAKANO = :PLAKA ORDER BY A.ID",
    "SELECT C.CIKISYAPILANTANKER FROM AKARYAKIT_CIKIS C WHERE C.ID = :ID",
    "SELECT C.ALINANLITRE FROM AKARYAKIT_CIKIS C WHERE C.ID = :ID",
};

#undef VEK_PREVIOUS

bool inEditTransaction(int which)
{
    return which <= TankerStock;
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

QString IssueComputations::caption(const QString& field)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ONCEKIKM"), QStringLiteral("Araç Km (Önceki)")},
        {QStringLiteral("ARACKM"), QStringLiteral("Araç Km (Şimdiki)")},
        {QStringLiteral("KMFARK"), QStringLiteral("Araç Km Farkı")},
        {QStringLiteral("ILK_SAAT"), QStringLiteral("Araç Saat (Önceki)")},
        {QStringLiteral("SON_SAAT"), QStringLiteral("Araç Saat (Şimdiki)")},
        {QStringLiteral("FARK_SAAT"), QStringLiteral("Araç Saat Farkı")},
        {QStringLiteral("ALINANLITRE"), QStringLiteral("Alınan Litre")},
        {QStringLiteral("LITREFIYATI"), QStringLiteral("Litre Fiyatı")},
        {QStringLiteral("TUTARI"), QStringLiteral("Tutarı")},
        {QStringLiteral("SAYAC_ILK"), QStringLiteral("Pompa Sayaç (Önceki)")},
        {QStringLiteral("SAYAC_SON"), QStringLiteral("Pompa Sayaç (Şimdiki)")},
        {QStringLiteral("TANKER_MEVCUT"), QStringLiteral("Tanker Mevcut")},
        {QStringLiteral("TANKER_KALAN"), QStringLiteral("Tanker Kalan")},
    };
    return captions.value(field, field);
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

void IssueComputations::setNumber(const QString& field, double value)
{
    setFigure(m_dm.Tbl_Cikis, field, caption(field), value);
}

bool IssueComputations::lookup(int which, const QVariant& param, QVariant& result)
{
    db::Query& q = *m_lookups->queries[which];
    if (!q.isPrepared()) {
        const QString sql = QString::fromUtf8(kLookupSql[which]);
        try {
            q.prepare(sql);
        } catch (const db::DbError&) {
            // The plan names the plate, date and time index, which statistics made on empty
            // tables would pass over for the date index alone (every vehicle's issues of
            // the period); a database without that index runs the look-up as planned by
            // the engine.
            const int plan = sql.indexOf(QLatin1String("PLAN "));
            if (plan < 0)
                throw;
            q.prepare(sql.left(plan) + sql.mid(sql.indexOf(QLatin1String("ORDER BY"), plan)));
        }
    }
    const db::Dataset& issue = m_dm.Tbl_Cikis;
    for (const QString& name : q.paramNames()) {
        if (name == QLatin1String("ID")) {
            q.setParam(name, issue.value(QStringLiteral("ID")));
        } else if (name == QLatin1String("TARIH")) {
            // An issue without a date stands after every dated one.
            const QVariant day = issue.value(name);
            q.setParam(name, day.isNull() ? QVariant(QDate(9999, 12, 31)) : day);
        } else if (name == QLatin1String("DONEM")) {
            const QVariant day = issue.value(QStringLiteral("TARIH"));
            q.setParam(name, (day.isNull() ? QDate(9999, 12, 31) : day.toDate()).addDays(-62));
        } else if (name == QLatin1String("SAAT")) {
            const QVariant time = issue.value(name);
            if (issue.value(QStringLiteral("TARIH")).isNull())
                q.setParam(name, QTime(23, 59, 59, 999));
            else
                q.setParam(name, time.isNull() ? QVariant(QTime(0, 0)) : time);
        } else {
            q.setParam(name, param);
        }
    }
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

bool IssueComputations::previousSetByHand() const
{
    const db::Dataset& issue = m_dm.Tbl_Cikis;
    const QString mark = QStringLiteral("ONCEKI_ELLE");
    return isOpen() && issue.hasField(mark) && issue.value(mark).toInt() == 1;
}

void IssueComputations::markPreviousByHand()
{
    const QString mark = QStringLiteral("ONCEKI_ELLE");
    if (isOpen() && m_dm.Tbl_Cikis.hasField(mark))
        m_dm.Tbl_Cikis.setValue(mark, 1);
}

bool IssueComputations::previousReading(int mode, const QString& plate, QVariant& reading)
{
    if (lookup(mode == 0 ? RecentKm : RecentHours, plate, reading) && !reading.isNull())
        return true;
    return lookup(mode == 0 ? PreviousKm : PreviousHours, plate, reading);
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
    const bool byHand = previousSetByHand();
    QVariant last;
    if (result.mode == 0) {
        if (byHand) {
            // The previous reading the user gave stays.
        } else if (previousReading(0, plate, last)) {
            setNumber(QStringLiteral("ONCEKIKM"), wholeNumber(last.toDouble()));
        } else {
            setZero(QStringLiteral("ONCEKIKM"));
            setZero(QStringLiteral("ARACKM"));
            setZero(QStringLiteral("KMFARK"));
        }
        result.fields = ReadingFields::Kilometres;
    } else if (result.mode == 1) {
        if (byHand) {
        } else if (previousReading(1, plate, last)) {
            setNumber(QStringLiteral("ILK_SAAT"), wholeNumber(last.toDouble()));
        } else {
            setZero(QStringLiteral("ILK_SAAT"));
            setZero(QStringLiteral("SON_SAAT"));
            setZero(QStringLiteral("FARK_SAAT"));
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

void IssueComputations::timeChanged()
{
    if (!isOpen())
        return;
    postAndReread();
    const QString plate = m_dm.Tbl_Cikis.value(kPlate).toString();
    if (plate.isEmpty() || previousSetByHand())
        return;
    const int mode = workingMode(plate);
    if (mode != 0 && mode != 1)
        return;
    QVariant last;
    const bool found = previousReading(mode, plate, last);
    const qint64 previous = found ? wholeNumber(last.toDouble()) : 0;
    if (mode == 0) {
        setNumber(QStringLiteral("ONCEKIKM"), previous);
        // The distance follows a current reading already given.
        if (!m_dm.Tbl_Cikis.value(QStringLiteral("ARACKM")).isNull())
            kmfarkhesapla();
    } else {
        setNumber(QStringLiteral("ILK_SAAT"), previous);
        if (!m_dm.Tbl_Cikis.value(QStringLiteral("SON_SAAT")).isNull())
            saatFarkHesapla();
    }
}

void IssueComputations::tankerFigures(const QVariant& tanker, qint64* counter, bool* counterFound,
                                      double* stock)
{
    QVariant value;
    *counterFound = lookup(LastCounter, tanker, value);
    *counter = *counterFound && !value.isNull() ? wholeNumber(value.toDouble()) : 0;
    // The stock as this transaction sees it holds this issue as posted: its litres are
    // added back when it is posted out of this tanker, so the stock is what the tanker
    // holds before it.
    *stock = 0.0;
    lookup(TankerStock, tanker, value);
    if (!value.isNull()) {
        *stock = value.toDouble();
        const QVariant posted = m_dm.Tbl_Cikis.value(QStringLiteral("CIKISYAPILANTANKER"));
        if (!posted.isNull() && posted.toLongLong() == tanker.toLongLong())
            *stock += number(QStringLiteral("ALINANLITRE"));
    }
}

bool IssueComputations::tankerChosen()
{
    if (!isOpen())
        return false;
    postAndReread();
    const qint64 tanker = wholeNumber(number(QStringLiteral("CIKISYAPILANTANKER")));
    qint64 counter = 0;
    bool counterFound = false;
    double stock = 0;
    tankerFigures(tanker, &counter, &counterFound, &stock);
    if (counterFound) {
        setNumber(QStringLiteral("SAYAC_ILK"), counter);
    } else {
        setZero(QStringLiteral("SAYAC_ILK"));
        setZero(QStringLiteral("SAYAC_SON"));
    }
    setNumber(QStringLiteral("TANKER_MEVCUT"), stock);
    tanker_kalan();
    m_looked.issue = m_dm.Tbl_Cikis.value(QStringLiteral("ID"));
    m_looked.tanker = m_dm.Tbl_Cikis.value(QStringLiteral("CIKISYAPILANTANKER"));
    m_looked.counter = counter;
    m_looked.stock = stock;
    if (m_looked.tanker.isNull())
        m_looked.issue = QVariant();
    return true;
}

QString IssueComputations::recheckTanker()
{
    if (!isOpen() || !m_looked.issue.isValid())
        return QString();
    db::Dataset& issue = m_dm.Tbl_Cikis;
    const QVariant tanker = issue.value(QStringLiteral("CIKISYAPILANTANKER"));
    if (issue.value(QStringLiteral("ID")) != m_looked.issue || tanker.isNull() ||
        tanker.toLongLong() != m_looked.tanker.toLongLong())
        return QString();

    qint64 counter = 0;
    bool counterFound = false;
    double stock = 0;
    tankerFigures(tanker, &counter, &counterFound, &stock);
    auto same = [](double a, double b) { return std::fabs(a - b) < 0.00005; };
    const double litres = number(QStringLiteral("ALINANLITRE"));
    const double startNow = number(QStringLiteral("SAYAC_ILK"));
    const double stockNow = number(QStringLiteral("TANKER_MEVCUT"));
    // A figure that is not what the look-up (and the computations after it) gave was
    // typed by the user and stays.
    const bool startLooked = same(startNow, double(m_looked.counter));
    const bool stockLooked = same(stockNow, m_looked.stock);
    const bool endComputed = same(number(QStringLiteral("SAYAC_SON")), startNow + litres) ||
                             startNow == 0 || litres == 0;
    const bool restComputed = same(number(QStringLiteral("TANKER_KALAN")), stockNow - litres) ||
                              stockNow == 0 || litres == 0;

    QStringList changes;
    if (startLooked && counter != m_looked.counter) {
        setNumber(QStringLiteral("SAYAC_ILK"), counter);
        if (endComputed)
            sayac_hesapla();
        changes << QStringLiteral("%1: %2 yerine %3")
                       .arg(caption(QStringLiteral("SAYAC_ILK")),
                            data::formatNumber(double(m_looked.counter), data::pictures::Whole),
                            data::formatNumber(double(counter), data::pictures::Whole));
    }
    if (stockLooked && !same(stock, m_looked.stock)) {
        setNumber(QStringLiteral("TANKER_MEVCUT"), stock);
        if (restComputed)
            tanker_kalan();
        changes << QStringLiteral("%1: %2 yerine %3")
                       .arg(caption(QStringLiteral("TANKER_MEVCUT")),
                            data::formatNumber(m_looked.stock, data::pictures::TwoDecimals),
                            data::formatNumber(stock, data::pictures::TwoDecimals));
    }
    m_looked.counter = counter;
    m_looked.stock = stock;
    if (changes.isEmpty())
        return QString();
    postAndReread();
    return QStringLiteral("Bu çıkış girilirken tankere başka bir kayıt işlendi; tankerin "
                          "rakamları yeniden okundu:\n\n%1\n\nYeni rakamları kontrol edip "
                          "yeniden \"Kaydet\"e basınız.")
        .arg(changes.join(QLatin1Char('\n')));
}

bool IssueComputations::takesTankerBelowZero(double* stock)
{
    if (!isOpen())
        return false;
    const QVariant tanker = m_dm.Tbl_Cikis.value(QStringLiteral("CIKISYAPILANTANKER"));
    const double litres = number(QStringLiteral("ALINANLITRE"));
    if (tanker.isNull() || litres <= 0)
        return false;
    // What the saved version of the issue already took from this tanker is on the books.
    double drawn = 0;
    QVariant savedTanker;
    if (lookup(SavedTanker, QVariant(), savedTanker) && !savedTanker.isNull() &&
        savedTanker.toLongLong() == tanker.toLongLong()) {
        QVariant savedLitres;
        lookup(SavedLitres, QVariant(), savedLitres);
        drawn = savedLitres.isNull() ? 0.0 : savedLitres.toDouble();
    }
    if (litres <= drawn)
        return false;
    qint64 counter = 0;
    bool counterFound = false;
    double before = 0;
    tankerFigures(tanker, &counter, &counterFound, &before);
    *stock = before;
    return before - litres < 0;
}

QString IssueComputations::belowZeroQuestion(double stock)
{
    return tankerBelowZeroQuestion(stock);
}

QString IssueComputations::readingBelowPrevious(bool* hours) const
{
    if (!isOpen())
        return QString();
    const db::Dataset& issue = m_dm.Tbl_Cikis;
    for (const auto& [previous, current] :
         {std::pair{QStringLiteral("ONCEKIKM"), QStringLiteral("ARACKM")},
          std::pair{QStringLiteral("ILK_SAAT"), QStringLiteral("SON_SAAT")}}) {
        const QVariant now = issue.value(current);
        if (now.isNull() || !(now.toDouble() < number(previous)))
            continue;
        *hours = current == QLatin1String("SON_SAAT");
        return QStringLiteral("\"%1\" (%2), \"%3\" (%4) değerinden küçük. Yine de kaydedilsin "
                              "mi ?")
            .arg(caption(current), data::formatNumber(now.toDouble(), data::pictures::Whole),
                 caption(previous), data::formatNumber(number(previous), data::pictures::Whole));
    }
    return QString();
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
    setNumber(field, double(wholeNumber(number(QStringLiteral("SON_SAAT"))) -
                            wholeNumber(number(QStringLiteral("ILK_SAAT")))));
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
