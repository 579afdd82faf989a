#include "DemoData.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace setup {

namespace {

// ---------------------------------------------------------------------------------
// Master data of a mid-sized construction company. Vehicles refer to these tables by
// position.

struct VehicleType
{
    const char* name;
    bool hours;          // measured by engine hours (KM_SAAT = 1)
    double rate;         // litres per kilometre, or litres per engine hour
    double tank;         // tank capacity in litres
    double stationShare; // share of its fills bought at a station
    bool petrol;
    int periodic[2];        // periodic maintenance kinds (index into kKinds, -1 for none)
    bool trips;             // counts trips (SEFER_SAYISI)
    int startMin, startMax; // reading when the books begin
    double perDay;          // km or engine hours of an ordinary working day
    double maxPerDay;       // the most it does in one day
};

const VehicleType kTypes[] = {
    {"DAMPERLİ KAMYON", false, 0.40, 350, 0.12, false, {1, -1}, true, 60000, 420000, 220, 450},
    {"TRANSMİKSER", false, 0.45, 300, 0.10, false, {1, -1}, true, 50000, 300000, 150, 350},
    {"ÇEKİCİ (LOWBED)", false, 0.38, 600, 0.30, false, {1, -1}, true, 150000, 600000, 250, 550},
    {"PİKAP", false, 0.11, 80, 0.60, false, {0, -1}, false, 20000, 180000, 120, 400},
    {"BİNEK", false, 0.07, 50, 1.00, true, {0, -1}, false, 10000, 90000, 80, 400},
    {"EKSKAVATÖR", true, 17.0, 400, 0.0, false, {2, 3}, false, 2000, 14000, 8, 12},
    {"LASTİKLİ YÜKLEYİCİ", true, 13.0, 300, 0.0, false, {2, 3}, false, 1500, 12000, 8, 12},
    {"GREYDER", true, 11.0, 280, 0.0, false, {2, 3}, false, 3000, 16000, 7, 11},
    {"SİLİNDİR", true, 8.0, 200, 0.0, false, {2, -1}, false, 1000, 9000, 6, 10},
    {"DOZER", true, 22.0, 450, 0.0, false, {2, 3}, false, 4000, 18000, 8, 12},
    {"BEKOLODER", true, 7.0, 130, 0.0, false, {2, -1}, false, 800, 7000, 6, 10},
};
enum
{
    Truck,
    Mixer,
    Lowbed,
    Pickup,
    Car,
    Excavator,
    Loader,
    Grader,
    Roller,
    Dozer,
    Backhoe
};

struct VehicleDef
{
    const char* plate;
    int type;
    int subcontractor; // index into kSubcontractors, -1 for the company's own
};

const VehicleDef kVehicles[] = {
    {"34 KLM 482", Truck, -1},  {"34 HBR 217", Truck, -1},  {"41 ADF 903", Truck, -1},
    {"34 TEK 615", Truck, -1},  {"54 RS 338", Truck, 0},    {"34 NYV 774", Truck, 0},
    {"41 KC 129", Truck, 1},    {"59 ACN 250", Truck, 1},   {"34 DGZ 861", Truck, -1},
    {"16 BMT 407", Truck, 3},   {"34 BTN 552", Mixer, -1},  {"41 AFR 318", Mixer, -1},
    {"34 FKS 906", Mixer, 2},   {"34 LWB 100", Lowbed, -1}, {"34 PKP 311", Pickup, -1},
    {"34 GHT 208", Pickup, -1}, {"41 ZR 745", Pickup, -1},  {"34 MDK 593", Pickup, -1},
    {"54 AE 128", Pickup, -1},  {"34 VKL 660", Car, -1},    {"34 YEN 025", Car, -1},
    {"EKS-01", Excavator, -1},  {"EKS-02", Excavator, -1},  {"EKS-03", Excavator, 0},
    {"EKS-04", Excavator, 3},   {"YKL-01", Loader, -1},     {"YKL-02", Loader, -1},
    {"YKL-03", Loader, 2},      {"GRY-01", Grader, -1},     {"GRY-02", Grader, -1},
    {"SLN-01", Roller, -1},     {"SLN-02", Roller, 3},      {"DZR-01", Dozer, -1},
    {"BKL-01", Backhoe, -1},    {"BKL-02", Backhoe, -1},
};

const char* const kDrivers[] = {
    "MEHMET YILMAZ", "AHMET KAYA",     "MUSTAFA DEMİR",  "HÜSEYİN ÇELİK",  "ALİ ŞAHİN",
    "HASAN YILDIZ",  "İBRAHİM ÖZTÜRK", "MURAT AYDIN",    "RAMAZAN ARSLAN", "OSMAN DOĞAN",
    "YUSUF KILIÇ",   "EMRE ASLAN",     "SERKAN ÇETİN",   "KEMAL KOÇ",      "BURAK KURT",
    "FATİH ÖZDEMİR", "ÖMER ŞİMŞEK",    "ERKAN POLAT",    "SELİM GÜNEŞ",    "CENGİZ AKSOY",
    "GÖKHAN ACAR",   "UĞUR TEKİN",     "İSMAİL BOZKURT", "RECEP KARA",     "VOLKAN ERDEM",
};

struct TankerDef
{
    const char* name;
    double capacity;
    qint64 counter; // pump counter when the books begin
};

const TankerDef kTankers[] = {
    {"TANKER 1 (34 ABC 123)", 20000, 125040}, {"TANKER 2 (34 TNK 456)", 15000, 84310},
    {"TANKER 3 (41 YKT 789)", 12000, 56215},  {"TANKER 4 (54 AKR 321)", 10000, 230455},
    {"TANKER 5 (16 MZT 654)", 8000, 10980},
};

struct StationDef
{
    const char* code;
    const char* name;
    const char* phone;
    const char* mobile;
    const char* address;
};

const StationDef kStations[] = {
    {"320.01.001", "KUZEY PETROL AKARYAKIT LTD. ŞTİ.", "0216 444 12 34", "0532 411 27 90",
     "Yakacık Mah. E-5 Yanyol No:12 Kartal / İSTANBUL"},
    {"320.01.002", "ANADOLU ENERJİ PETROL A.Ş.", "0262 335 40 41", "0533 602 18 44",
     "Gebze OSB 3. Cadde No:7 Gebze / KOCAELİ"},
    {"320.01.003", "YILDIZ AKARYAKIT İSTASYONU", "0264 291 55 60", "0542 780 31 12",
     "Adapazarı Çevre Yolu Üzeri No:88 Erenler / SAKARYA"},
    {"320.01.004", "EGE MADENİ YAĞ VE AKARYAKIT", "0282 262 73 19", "0505 214 66 03",
     "Çorlu Yolu 5. km Süleymanpaşa / TEKİRDAĞ"},
    {"320.01.005", "MERKEZ PETROL ÜRÜNLERİ TİC.", "0224 441 08 08", "0530 917 45 26",
     "Nilüfer Sanayi Sitesi 14. Sokak No:3 Nilüfer / BURSA"},
};

// Site i is served by tanker i.
const char* const kSites[] = {
    "HAVALİMANI BAĞLANTI YOLU", "GEBZE OSB ALTYAPI",      "SAKARYA BARAJI DERİVASYON",
    "TEKİRDAĞ TOPLU KONUT",     "BURSA KUZEY ÇEVRE YOLU",
};

const char* const kSubcontractors[] = {
    "ÖZTÜRK HAFRİYAT NAKLİYE",
    "KAYA NAKLİYAT LTD. ŞTİ.",
    "YILMAZ BETON İNŞAAT",
    "DEMİR İŞ MAKİNELERİ KİRALAMA",
};

const char* const kFuelTypes[] = {"MOTORİN", "BENZİN"};
enum
{
    Diesel,
    Petrol
};

struct PartDef
{
    const char* name;
    double price;
};

const PartDef kParts[] = {
    {"MOTOR YAĞ FİLTRESİ", 650},    {"HAVA FİLTRESİ", 1450},     {"YAKIT FİLTRESİ", 780},
    {"MOTOR YAĞI 15W40 (LT)", 210}, {"HİDROLİK YAĞI (LT)", 185}, {"HİDROLİK FİLTRE", 1900},
    {"FREN BALATASI TAKIMI", 4200}, {"DEBRİYAJ SETİ", 18500},    {"AKÜ 12V 180AH", 7400},
    {"LASTİK 315/80 R22.5", 16800}, {"KEPÇE TIRNAĞI", 2350},     {"V KAYIŞI", 540},
    {"ANTİFRİZ (LT)", 120},         {"MARŞ MOTORU", 12600},      {"İŞÇİLİK (SAAT)", 750},
};
// Workshops bill their labour as a line of the invoice, by the hour.
const int kLabour = 14;

struct PartUse
{
    int part;
    double quantity;
};

struct KindDef
{
    const char* name;
    int period; // 0: not periodic
    const char* description;
    double labourHours;
    QVector<PartUse> parts;
    const char* reason;  // GELIS_NEDENI
    const char* finding; // TESBIT_EDILEN_ARIZA
};

const QVector<KindDef>& kinds()
{
    static const QVector<KindDef> k = {
        {"PERİYODİK BAKIM (10.000 KM)",
         10000,
         "Yağ, yağ filtresi, hava ve yakıt filtresi.",
         2,
         {{0, 1}, {1, 1}, {2, 1}, {3, 7}},
         "PERİYODİK BAKIM",
         ""},
        {"PERİYODİK BAKIM (15.000 KM)",
         15000,
         "Ağır vasıta periyodik bakımı.",
         4,
         {{0, 2}, {1, 1}, {2, 2}, {3, 32}},
         "PERİYODİK BAKIM",
         ""},
        {"PERİYODİK BAKIM (250 SAAT)",
         250,
         "İş makinesi 250 saat bakımı.",
         3,
         {{0, 1}, {2, 1}, {3, 28}},
         "PERİYODİK BAKIM",
         ""},
        {"HİDROLİK YAĞ DEĞİŞİMİ (1.000 SAAT)",
         1000,
         "Hidrolik yağ ve filtre değişimi.",
         5,
         {{4, 180}, {5, 1}},
         "PERİYODİK BAKIM",
         ""},
        {"FREN BAKIMI", 0, "", 3, {{6, 1}}, "FRENLERDEN SES GELİYOR", "BALATALAR BİTMİŞ"},
        {"LASTİK DEĞİŞİMİ", 0, "", 1, {{9, 2}}, "LASTİK PATLADI", "LASTİK ONARILAMAZ"},
        {"MOTOR ARIZASI", 0, "", 12, {{7, 1}, {11, 2}}, "ÇEKİŞ DÜŞÜK", "DEBRİYAJ SETİ AŞINMIŞ"},
        {"ELEKTRİK ARIZASI", 0, "", 2.5, {{8, 1}, {13, 1}}, "ÇALIŞMIYOR", "AKÜ VE MARŞ ARIZALI"},
        {"HİDROLİK SİSTEM ONARIMI",
         0,
         "",
         8,
         {{4, 40}, {5, 1}},
         "HİDROLİK KAÇAĞI",
         "HORTUM VE KEÇE DEĞİŞTİ"},
        {"KEPÇE TIRNAK DEĞİŞİMİ", 0, "", 1.5, {{10, 5}}, "TIRNAKLAR AŞINDI", ""},
    };
    return k;
}
const int kRepairKinds[] = {4, 5, 6, 7, 8};
const int kMachineRepairKinds[] = {6, 7, 8, 9};

const char* const kWorkshops[] = {"MERKEZ ATÖLYE", "YETKİLİ SERVİS", "ŞANTİYE SAHA EKİBİ"};
const char* const kRoutes[] = {"OCAK - ŞANTİYE", "ŞANTİYE - DÖKÜM SAHASI",
                               "BETON SANTRALİ - ŞANTİYE", "ŞANTİYE - MERKEZ DEPO"};

template <typename T, size_t N> constexpr int count(const T (&)[N])
{
    return static_cast<int>(N);
}

// ---------------------------------------------------------------------------------

// A fixed-seed generator with its own arithmetic, so that the same seed gives the
// same books with any standard library.
class Rng
{
public:
    explicit Rng(quint32 seed) : m_engine(seed) {}
    double uniform() { return static_cast<double>(m_engine()) / 4294967296.0; } // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int between(int lo, int hi) // inclusive
    {
        return lo + static_cast<int>(m_engine() % static_cast<quint32>(hi - lo + 1));
    }
    bool chance(double p) { return uniform() < p; }

private:
    std::mt19937 m_engine;
};

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// One prepared insert kept for the whole run; the key comes from the table's
// generator inside the statement, so a row costs one round trip.
class Inserter
{
public:
    Inserter(db::Transaction& t, const QString& table, const QStringList& columns, bool returnKey)
        : m_query(t), m_columns(columns), m_set(columns.size(), false), m_returnKey(returnKey)
    {
        QStringList params;
        for (const QString& c : columns)
            params << QLatin1Char(':') + c;
        QString sql =
            QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (NEXT VALUE FOR GEN_%1_ID, %3)")
                .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        if (returnKey)
            sql += QStringLiteral(" RETURNING ID");
        m_query.prepare(sql);
    }

    void set(const QString& column, const QVariant& value)
    {
        const int i = m_columns.indexOf(column);
        if (i < 0)
            throw db::DbError::usage(QStringLiteral("Bilinmeyen sütun: %1").arg(column));
        m_set[i] = true;
        m_query.setParam(column, value);
    }

    // Every column must have been set for this row: a value left over from the
    // previous row would go in silently otherwise.
    qint64 insert()
    {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!m_set[i])
                throw db::DbError::usage(
                    QStringLiteral("Sütuna değer verilmedi: %1").arg(m_columns[i]));
        }
        m_set.fill(false);
        m_query.execute();
        qint64 id = 0;
        if (m_returnKey && m_query.next())
            id = m_query.value(0).toLongLong();
        m_query.close();
        return id;
    }

private:
    db::Query m_query;
    QStringList m_columns;
    QVector<bool> m_set;
    bool m_returnKey;
};

// Days of the year nobody works unless they must (the fixed public holidays).
bool holiday(const QDate& day)
{
    static const int days[][2] = {{1, 1}, {4, 23}, {5, 1}, {5, 19}, {7, 15}, {8, 30}, {10, 29}};
    for (const auto& d : days)
        if (day.month() == d[0] && day.day() == d[1])
            return true;
    return false;
}

// Share of the fleet at work on a day: nearly all of it on weekdays, most on Saturdays,
// a few on Sundays and holidays. Fills come in the same proportion.
double workShare(const QDate& day)
{
    if (holiday(day) || day.dayOfWeek() == 7)
        return 0.2;
    return day.dayOfWeek() == 6 ? 0.7 : 0.95;
}

// A tank is filled up when it is about this far down, on the average.
constexpr double kFillAt = 0.75;
// ... and never runs drier than this: a vehicle that gets there waits for fuel.
constexpr double kDriest = 0.97;
// The fleet works at most this much harder than its ordinary day before the books
// add more vehicles of each kind.
constexpr double kBusiest = 1.15;

// What the warning screens and reports have to show at the end of the books: one
// tanker left to run down (nobody has ordered its fuel yet), a pump counter that jumps
// once (fuel gone without a receipt), a truck burning far more than it should in its
// last weeks, and periodic maintenance left undone on a few vehicles.
constexpr int kLowTanker = 4;
constexpr int kGapTanker = 0;
constexpr qint64 kGapLitres = 240;
constexpr int kThirstyVehicle = 8;
constexpr double kThirst = 1.4;
constexpr int kThirstyDays = 60;
constexpr int kOverdueVehicles = 3;

struct Tanker
{
    qint64 id = 0;
    double capacity = 0;
    double stock = 0;
    qint64 counter = 0;
    double costPrice = 0;
    double issued = 0; // litres issued from it so far
};

struct Due
{
    int kind = -1;
    double next = 0;
    bool deferred = false; // falls due and is left undone
};

struct Vehicle
{
    QString plate;
    const VehicleType* type = nullptr;
    int site = 0;
    QVariant subcontractorId;
    QString driver;
    double reading = 0;  // at the start of the day
    double today = 0;    // what it does today, spread over the working hours 07:00 to 19:00
    qint64 lastFill = 0; // reading at its last fill
    int lastFillDay = -1;
    double thirst = 1.0; // consumption over its type's rate
    QVector<Due> dues;
};

struct FleetEntry
{
    QString plate;
    int type;
    int subcontractor;
};

// The vehicles of kVehicles, and copies of them under plates of their own for books
// busier than that fleet can fuel plausibly.
QVector<FleetEntry> fleet(int copies, Rng& rng)
{
    QVector<FleetEntry> out;
    QSet<QString> plates;
    QHash<QString, int> numbered; // machine codes: prefix -> highest number
    for (const VehicleDef& d : kVehicles) {
        const QString plate = QString::fromUtf8(d.plate);
        out << FleetEntry{plate, d.type, d.subcontractor};
        plates << plate;
        const int dash = plate.indexOf(QLatin1Char('-'));
        if (dash > 0)
            numbered[plate.left(dash)] =
                qMax(numbered.value(plate.left(dash)), plate.mid(dash + 1).toInt());
    }
    const QString letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVYZ");
    for (int c = 1; c < copies; ++c) {
        for (const VehicleDef& d : kVehicles) {
            const QString original = QString::fromUtf8(d.plate);
            const int dash = original.indexOf(QLatin1Char('-'));
            QString plate;
            if (dash > 0) {
                const QString prefix = original.left(dash);
                plate = QStringLiteral("%1-%2").arg(prefix).arg(++numbered[prefix], 2, 10,
                                                                QLatin1Char('0'));
            } else {
                do {
                    QString l;
                    for (int i = 0; i < 3; ++i)
                        l += letters[rng.between(0, letters.size() - 1)];
                    plate = QStringLiteral("%1 %2 %3")
                                .arg(original.left(2), l)
                                .arg(rng.between(100, 999));
                } while (plates.contains(plate));
            }
            plates << plate;
            out << FleetEntry{plate, d.type, d.subcontractor};
        }
    }
    return out;
}

QVariant nullValue()
{
    return QVariant();
}

class Generator
{
public:
    Generator(db::Database& database, const DemoOptions& options)
        : m_options(options), m_rng(options.seed),
          m_t(database, db::Transaction::EndAction::Rollback)
    {
        m_end = options.endDate.isValid() ? options.endDate : QDate::currentDate();
        m_start = m_end.addYears(-qMax(1, options.years)).addDays(1);
        m_days = static_cast<int>(m_start.daysTo(m_end)) + 1;
    }

    DemoSummary run()
    {
        QElapsedTimer timer;
        timer.start();
        plan();
        insertMasters();
        insertMovements();
        m_t.commit();
        m_summary.milliseconds = timer.elapsed();
        return m_summary;
    }

private:
    void say(const QString& text)
    {
        if (m_options.progress)
            m_options.progress(text);
    }

    // Counts a written row and commits a slice when it is full.
    void written()
    {
        if (++m_rowsInSlice >= m_options.rowsPerCommit) {
            m_t.commit();
            m_rowsInSlice = 0;
        }
    }

    // Diesel pump price of a day: rising through the last year to about today's
    // price, with a small wave; years before that a quarter lower each year back.
    double dieselPrice(const QDate& day) const
    {
        const double x = static_cast<double>(m_start.daysTo(day));
        const double lastYear = static_cast<double>(m_end.addYears(-1).daysTo(day)) - 1;
        if (lastYear >= 0)
            return round2(44.0 + 15.0 * lastYear / 365.0 + 0.6 * std::sin(x / 17.0));
        return round2(44.0 * std::pow(0.75, -lastYear / 365.0) * (1.0 + std::sin(x / 17.0) / 75));
    }

    // A price some lira below the diesel price of the last year, as much lower in
    // proportion in the cheaper years before it.
    static double below(double diesel, double lira)
    {
        return round2(diesel - lira * std::min(1.0, diesel / 44.0));
    }

    // A tanker other than the one left to run down is topped up before it falls
    // this low.
    double reserve(const Tanker& t) const
    {
        return std::min(std::max(0.15 * t.capacity, m_threshold + 200.0), 0.5 * t.capacity);
    }

    // The tanker left to run down gets no full loads once a full load would outlast
    // the books.
    bool runningDown(int tankerIndex, int day) const
    {
        const Tanker& t = m_tankers[tankerIndex];
        return tankerIndex == kLowTanker && day >= 30 &&
               t.issued / (day + 1) * (m_days - day) < 0.8 * t.capacity;
    }

    void plan();
    void insertMasters();
    void insertMovements();
    void startDay(int day);
    int nextToFill(int day, double dayPart) const;
    void insertHistory();
    bool leftUndone(Vehicle& v, Due& due, int day);
    void supply(int tankerIndex, double litres, int day, const QDate& date, const QTime& time);
    void refill(int tankerIndex, const QDate& day, const QTime& time);
    void purchase(int tankerIndex, double litres, const QDate& day, const QTime& time);
    void transfer(int from, int to, double litres, const QDate& day);
    void runDownAtTheEnd();
    void insertService(Vehicle& v, int kind, const QDate& day, bool periodic, qint64 reading);

    DemoOptions m_options;
    Rng m_rng;
    db::Transaction m_t;
    QDate m_start, m_end;
    int m_days = 0;
    DemoSummary m_summary;
    int m_rowsInSlice = 0;

    double m_scale = 1;        // each vehicle's day against the ordinary working day of its kind
    int m_copies = 1;          // of the fleet
    double m_threshold = 1000; // low-stock threshold of the general settings
    bool m_gapDone = false;
    QHash<QString, bool> m_overdue; // plate: a machine

    QVector<Tanker> m_tankers;
    QVector<Vehicle> m_vehicles;
    QVector<qint64> m_stationIds, m_siteIds, m_subcontractorIds, m_partIds, m_kindIds;
    QStringList m_fuelNames;

    std::unique_ptr<Inserter> m_purchase, m_issue, m_transfer, m_service, m_servicePart;
    int m_purchaseNo = 0, m_issueNo = 0, m_stationIssueNo = 0, m_transferNo = 0;
};

// How hard the fleet works, and how large it is, so that the asked number of fills
// comes from tanks that are about three quarters down each time.
void Generator::plan()
{
    double workDays = 0;
    for (int d = 0; d < m_days; ++d)
        workDays += workShare(m_start.addDays(d));
    double tanks = 0; // tanks of fuel the fleet burns at its ordinary pace over the books
    for (const VehicleDef& d : kVehicles) {
        const VehicleType& type = kTypes[d.type];
        tanks += type.perDay * workDays * type.rate / type.tank;
    }
    const double scale = kFillAt * qMax(0, m_options.issueCount) / qMax(1e-9, tanks);
    m_copies = qMax(1, static_cast<int>(std::ceil(scale / kBusiest)));
    m_scale = scale / m_copies;

    const QVariant threshold = db::Query::scalar(
        m_t, QStringLiteral("SELECT FIRST 1 TANKER_UYARI FROM TANIMLAR ORDER BY ID"));
    if (!threshold.isNull())
        m_threshold = threshold.toDouble();
}

void Generator::insertMasters()
{
    say(QStringLiteral("Örnek veri: tanımlar yazılıyor"));
    const QString ownCompany =
        m_options.companyTitle.isEmpty() ? QStringLiteral("FİRMA") : m_options.companyTitle;

    Inserter fuel(m_t, QStringLiteral("AKARYAKIT_TURU"), {QStringLiteral("AKARYAKIT_TURU")}, false);
    for (const char* name : kFuelTypes) {
        const QString n = QString::fromUtf8(name);
        m_fuelNames << n;
        // The template may carry the common fuel types already.
        const bool present = db::Query::scalar(m_t,
                                               QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_TURU "
                                                              "WHERE AKARYAKIT_TURU = :N"),
                                               {{QStringLiteral("N"), n}})
                                 .toInt() > 0;
        if (!present) {
            fuel.set(QStringLiteral("AKARYAKIT_TURU"), n);
            fuel.insert();
        }
    }

    Inserter tanker(m_t, QStringLiteral("AKARYAKIT_TANKERLER"),
                    {QStringLiteral("TANKERADI"), QStringLiteral("KAPASITESI"),
                     QStringLiteral("BASLANGICMIKTARI")},
                    true);
    for (const TankerDef& d : kTankers) {
        Tanker t;
        t.capacity = d.capacity;
        t.stock = std::round(d.capacity * 0.6 / 100.0) * 100.0;
        t.counter = d.counter;
        t.costPrice = below(dieselPrice(m_start), 1.2);
        tanker.set(QStringLiteral("TANKERADI"), QString::fromUtf8(d.name));
        tanker.set(QStringLiteral("KAPASITESI"), d.capacity);
        tanker.set(QStringLiteral("BASLANGICMIKTARI"), t.stock);
        t.id = tanker.insert();
        m_tankers << t;
    }

    Inserter station(m_t, QStringLiteral("AKARYAKIT_CARI"),
                     {QStringLiteral("CARIKODU"), QStringLiteral("ADI"), QStringLiteral("ISTEL"),
                      QStringLiteral("CEPTEL"), QStringLiteral("ADRES"),
                      QStringLiteral("OZELALAN")},
                     true);
    for (const StationDef& d : kStations) {
        station.set(QStringLiteral("CARIKODU"), QString::fromUtf8(d.code));
        station.set(QStringLiteral("ADI"), QString::fromUtf8(d.name));
        station.set(QStringLiteral("ISTEL"), QString::fromUtf8(d.phone));
        station.set(QStringLiteral("CEPTEL"), QString::fromUtf8(d.mobile));
        station.set(QStringLiteral("ADRES"), QString::fromUtf8(d.address));
        station.set(QStringLiteral("OZELALAN"), nullValue());
        m_stationIds << station.insert();
    }

    Inserter site(m_t, QStringLiteral("SANTIYE"), {QStringLiteral("SANTIYE_ADI")}, true);
    for (const char* name : kSites) {
        site.set(QStringLiteral("SANTIYE_ADI"), QString::fromUtf8(name));
        m_siteIds << site.insert();
    }

    Inserter sub(m_t, QStringLiteral("TASERON"), {QStringLiteral("TASERON_ADI")}, true);
    for (const char* name : kSubcontractors) {
        sub.set(QStringLiteral("TASERON_ADI"), QString::fromUtf8(name));
        m_subcontractorIds << sub.insert();
    }

    Inserter part(m_t, QStringLiteral("PARCALAR"),
                  {QStringLiteral("PARCA_ADI"), QStringLiteral("TUTAR")}, true);
    for (const PartDef& d : kParts) {
        part.set(QStringLiteral("PARCA_ADI"), QString::fromUtf8(d.name));
        part.set(QStringLiteral("TUTAR"), d.price);
        m_partIds << part.insert();
    }

    Inserter kind(m_t, QStringLiteral("SERVIS_TANIM"),
                  {QStringLiteral("BAKIM_ONARIM"), QStringLiteral("PERIYODIK"),
                   QStringLiteral("KM_SAAT"), QStringLiteral("ACIKLAMA")},
                  true);
    for (const KindDef& d : kinds()) {
        kind.set(QStringLiteral("BAKIM_ONARIM"), QString::fromUtf8(d.name));
        kind.set(QStringLiteral("PERIYODIK"), d.period > 0 ? 1 : 0);
        kind.set(QStringLiteral("KM_SAAT"), d.period);
        kind.set(QStringLiteral("ACIKLAMA"),
                 *d.description ? QVariant(QString::fromUtf8(d.description)) : nullValue());
        m_kindIds << kind.insert();
    }

    Inserter vehicle(m_t, QStringLiteral("AKARYAKIT_ARACLAR"),
                     {QStringLiteral("PLAKANO"), QStringLiteral("ARACSAHIBI"),
                      QStringLiteral("ARACIKULLANAN"), QStringLiteral("KULLANANINTELEFONU"),
                      QStringLiteral("ORTALAMA_TUKETIM"), QStringLiteral("KAR_ORANI"),
                      QStringLiteral("DEPO_KAPASITE"), QStringLiteral("KM_SAAT")},
                     false);
    int driver = 0;
    for (const FleetEntry& d : fleet(m_copies, m_rng)) {
        Vehicle v;
        v.plate = d.plate;
        v.type = &kTypes[d.type];
        v.site = m_rng.between(0, count(kSites) - 1);
        v.driver = QString::fromUtf8(kDrivers[driver++ % count(kDrivers)]);
        v.reading = m_rng.between(v.type->startMin, v.type->startMax);
        // Its tank is part way down when the books begin.
        v.lastFill = static_cast<qint64>(v.reading -
                                         m_rng.between(0.0, kFillAt) * v.type->tank / v.type->rate);
        if (d.subcontractor >= 0)
            v.subcontractorId = m_subcontractorIds[d.subcontractor];
        for (int k : v.type->periodic)
            if (k >= 0)
                v.dues << Due{k};
        const QString phone = QStringLiteral("05%1 %2 %3 %4")
                                  .arg(m_rng.between(30, 55))
                                  .arg(m_rng.between(100, 999))
                                  .arg(m_rng.between(10, 99))
                                  .arg(m_rng.between(10, 99));
        vehicle.set(QStringLiteral("PLAKANO"), v.plate);
        vehicle.set(QStringLiteral("ARACSAHIBI"),
                    d.subcontractor >= 0 ? QString::fromUtf8(kSubcontractors[d.subcontractor])
                                         : ownCompany);
        vehicle.set(QStringLiteral("ARACIKULLANAN"), v.driver);
        vehicle.set(QStringLiteral("KULLANANINTELEFONU"), phone);
        // The reference figure is litres per kilometre; a machine has none.
        vehicle.set(QStringLiteral("ORTALAMA_TUKETIM"),
                    v.type->hours ? nullValue() : QVariant(v.type->rate));
        vehicle.set(QStringLiteral("KAR_ORANI"), d.subcontractor >= 0 ? 10.0 : 0.0);
        vehicle.set(QStringLiteral("DEPO_KAPASITE"), v.type->tank);
        vehicle.set(QStringLiteral("KM_SAAT"), v.type->hours ? 1 : 0);
        vehicle.insert();
        m_vehicles << v;
    }

    m_summary.tankers = m_tankers.size();
    m_summary.vehicles = m_vehicles.size();
    m_summary.stations = m_stationIds.size();
}

// Each vehicle's work of a day: whether it works, and how much, within what its kind
// does in a day and what is left in its tank.
void Generator::startDay(int day)
{
    const double share = workShare(m_start.addDays(day));
    for (Vehicle& v : m_vehicles) {
        v.reading += v.today;
        const VehicleType& type = *v.type;
        double work = 0;
        if (m_rng.chance(share))
            work = std::min(type.maxPerDay, type.perDay * m_scale * m_rng.between(0.75, 1.25));
        const double range =
            kDriest * type.tank / (type.rate * v.thirst) - (v.reading - v.lastFill);
        v.today = std::clamp(work, 0.0, std::max(0.0, range));
    }
}

// The vehicle whose tank is the furthest down at this time of the day; a vehicle comes
// once a day at most.
int Generator::nextToFill(int day, double dayPart) const
{
    int best = -1, any = 0;
    double bestDown = -1, anyDown = -1;
    for (int i = 0; i < m_vehicles.size(); ++i) {
        const Vehicle& v = m_vehicles[i];
        const double down =
            (v.reading + v.today * dayPart - v.lastFill) * v.type->rate * v.thirst / v.type->tank;
        if (down > anyDown) {
            any = i;
            anyDown = down;
        }
        if (v.lastFillDay != day && down > bestDown) {
            best = i;
            bestDown = down;
        }
    }
    return best >= 0 ? best : any;
}

// The last periodic maintenance of each kind before the books began, some way back
// in the vehicle's work, so that every vehicle has its maintenance history.
void Generator::insertHistory()
{
    for (Vehicle& v : m_vehicles) {
        const double perDay = std::max(1e-3, v.type->perDay * m_scale * 0.8);
        for (Due& due : v.dues) {
            const int period = kinds()[due.kind].period;
            const double since = m_rng.between(0.0, 1.0) * period;
            const qint64 reading = static_cast<qint64>(v.reading - since);
            const int daysBack = 1 + static_cast<int>(std::min(365.0, since / perDay));
            insertService(v, due.kind, m_start.addDays(-daysBack), true, reading);
            due.next = reading + period;
        }
    }
}

// Periodic maintenance falling due near the end of the books is left undone on a few
// vehicles (at most two of the road vehicles and two of the machines): due so near the
// end that it would not come round again, so that the warnings show it overdue by a
// little.
bool Generator::leftUndone(Vehicle& v, Due& due, int day)
{
    if (m_overdue.contains(v.plate) || m_overdue.size() >= kOverdueVehicles)
        return false;
    int sameKind = 0;
    for (const bool machine : qAsConst(m_overdue))
        sameKind += machine == v.type->hours ? 1 : 0;
    const double ahead = v.type->perDay * m_scale * 0.8 * (m_days - day);
    if (sameKind >= 2 || ahead > 0.3 * kinds()[due.kind].period)
        return false;
    m_overdue.insert(v.plate, v.type->hours);
    due.deferred = true;
    return true;
}

void Generator::insertMovements()
{
    const auto cols = [](std::initializer_list<const char*> names) {
        QStringList l;
        for (const char* n : names)
            l << QString::fromLatin1(n);
        return l;
    };
    m_purchase = std::make_unique<Inserter>(
        m_t, QStringLiteral("AKARYAKIT_ALIM"),
        cols({"TARIH", "ALINDIGIYER", "AKARYAKITTURU", "LITREFIYATI", "ALINANLITRE", "TUTARI",
              "DOKULENTANKER", "ACIKLAMALAR", "KAYITTARIHI", "BELGENO", "ISKONTO"}),
        false);
    m_issue = std::make_unique<Inserter>(
        m_t, QStringLiteral("AKARYAKIT_CIKIS"),
        cols({"TARIH",         "SAAT",        "ARACPLAKANO",        "ALINANLITRE",  "BELGENO",
              "LITREFIYATI",   "TUTARI",      "CIKISYAPILANTANKER", "ALINANCARI",   "KAYITTARIHI",
              "AKARYAKITTURU", "ACIKLAMALAR", "ONCEKIKM",           "ARACKM",       "KMFARK",
              "ISKONTO",       "SOFOR",       "GUZERGAH",           "DEPO_FULL",    "ILK_SAAT",
              "SON_SAAT",      "FARK_SAAT",   "SANTIYE_ID",         "SEFER_SAYISI", "TASERON_ID",
              "SAYAC_ILK",     "SAYAC_SON",   "TANKER_MEVCUT",      "TANKER_KALAN"}),
        false);
    m_transfer = std::make_unique<Inserter>(
        m_t, QStringLiteral("TANKER_AKTARIM"),
        cols({"KAYNAK_TANKER", "HEDEF_TANKER", "MIKTAR", "TARIH", "BELGENO"}), false);
    m_service = std::make_unique<Inserter>(
        m_t, QStringLiteral("SERVIS"),
        cols({"TARIH", "PLAKA", "SERVIS_TANIM_ID", "KM_SAAT", "PERIYOD_KM_SAAT", "TUTAR",
              "ODEME_DURUMU", "ODEME_TARIHI", "ISLEM_YERI", "ACIKLAMA", "PERIYODIK", "GELIS_NEDENI",
              "TESBIT_EDILEN_ARIZA", "AYNI_SIKAYET_SAYISI"}),
        true);
    m_servicePart = std::make_unique<Inserter>(
        m_t, QStringLiteral("SERVIS_PARCA"),
        cols({"SERVIS_ID", "PARCA_ID", "MIKTAR", "TUTAR", "PLAKA"}), false);

    insertHistory();

    // Fills spread over the days as the work is.
    const int days = m_days;
    QVector<double> cumulative(days);
    double total = 0;
    for (int d = 0; d < days; ++d) {
        total += workShare(m_start.addDays(d));
        cumulative[d] = total;
    }
    const int issues = m_options.issueCount;
    QVector<int> perDay(days, 0);
    for (int i = 0, d = 0; i < issues; ++i) {
        const double target = (i + 0.5) / issues * total;
        while (d < days - 1 && cumulative[d] < target)
            ++d;
        ++perDay[d];
    }

    const int thirstyFrom = days > 2 * kThirstyDays ? days - kThirstyDays : -1;
    const int gapFrom = days * 7 / 10;

    const QString dieselName = m_fuelNames[Diesel];
    const QString petrolName = m_fuelNames[Petrol];
    const int step = qMax(1, issues / 10);
    int done = 0;
    for (int d = 0; d < days; ++d) {
        const QDate day = m_start.addDays(d);
        if (d == thirstyFrom)
            m_vehicles[kThirstyVehicle].thirst = kThirst;
        startDay(d);
        const double dieselToday = dieselPrice(day);
        for (int k = 0; k < perDay[d]; ++k) {
            // Working hours 07:00 to 19:00, in order through the day.
            const int secs =
                7 * 3600 +
                static_cast<int>(std::floor((k + m_rng.uniform()) * 12 * 3600 / perDay[d]));
            const QTime time = QTime(0, 0).addSecs(secs);
            const double dayPart = (secs - 7 * 3600) / (12.0 * 3600);

            Vehicle& v = m_vehicles[nextToFill(d, dayPart)];
            const VehicleType& type = *v.type;

            // The reading now, and the fuel burnt since the tank was last filled up.
            const double reading = v.reading + v.today * dayPart;
            qint64 now = static_cast<qint64>(std::floor(reading));
            if (now <= v.lastFill) {
                now = v.lastFill + 1;
                v.reading += now - reading;
            }
            const qint64 before = v.lastFill;
            const qint64 worked = now - before;
            const bool atStation = m_rng.chance(type.stationShare);
            const double burnt =
                std::min(type.tank, worked * type.rate * v.thirst * m_rng.between(0.95, 1.05));
            // Tanker pumps count whole litres; station receipts show two decimals.
            const double litres =
                atStation ? std::max(1.0, round2(burnt)) : std::max(1.0, std::round(burnt));
            v.lastFill = now;
            v.lastFillDay = d;

            m_issue->set(QStringLiteral("TARIH"), day);
            m_issue->set(QStringLiteral("SAAT"), time);
            m_issue->set(QStringLiteral("ARACPLAKANO"), v.plate);
            m_issue->set(QStringLiteral("ALINANLITRE"), litres);
            m_issue->set(QStringLiteral("KAYITTARIHI"),
                         QDateTime(day, time.addSecs(m_rng.between(60, 900))));
            m_issue->set(QStringLiteral("AKARYAKITTURU"), type.petrol ? petrolName : dieselName);
            m_issue->set(QStringLiteral("ACIKLAMALAR"), nullValue());
            m_issue->set(QStringLiteral("SOFOR"), v.driver);
            m_issue->set(QStringLiteral("GUZERGAH"),
                         type.trips   ? QVariant(QString::fromUtf8(
                                            kRoutes[m_rng.between(0, count(kRoutes) - 1)]))
                         : type.hours ? QVariant(QStringLiteral("ŞANTİYE İÇİ"))
                                      : nullValue());
            m_issue->set(QStringLiteral("DEPO_FULL"), true);
            m_issue->set(QStringLiteral("SANTIYE_ID"), m_siteIds[v.site]);
            // A trip there and back is some 30 to 60 km.
            m_issue->set(QStringLiteral("SEFER_SAYISI"),
                         type.trips ? QVariant(qMax(1, static_cast<int>(std::round(
                                                           worked / m_rng.between(30.0, 60.0)))))
                                    : nullValue());
            m_issue->set(QStringLiteral("TASERON_ID"), v.subcontractorId);

            if (type.hours) {
                m_issue->set(QStringLiteral("ONCEKIKM"), nullValue());
                m_issue->set(QStringLiteral("ARACKM"), nullValue());
                m_issue->set(QStringLiteral("KMFARK"), nullValue());
                m_issue->set(QStringLiteral("ILK_SAAT"), before);
                m_issue->set(QStringLiteral("SON_SAAT"), now);
                m_issue->set(QStringLiteral("FARK_SAAT"), worked);
            } else {
                m_issue->set(QStringLiteral("ONCEKIKM"), static_cast<double>(before));
                m_issue->set(QStringLiteral("ARACKM"), static_cast<double>(now));
                m_issue->set(QStringLiteral("KMFARK"), static_cast<double>(worked));
                m_issue->set(QStringLiteral("ILK_SAAT"), nullValue());
                m_issue->set(QStringLiteral("SON_SAAT"), nullValue());
                m_issue->set(QStringLiteral("FARK_SAAT"), nullValue());
            }

            double price = 0;
            double discount = 0;
            if (atStation) {
                price = type.petrol ? below(dieselToday, 2.1) : dieselToday;
                if (m_rng.chance(0.4))
                    discount = m_rng.between(1, 6) * 0.5;
                m_issue->set(
                    QStringLiteral("BELGENO"),
                    QStringLiteral("İST-%1").arg(++m_stationIssueNo, 6, 10, QLatin1Char('0')));
                m_issue->set(QStringLiteral("CIKISYAPILANTANKER"), nullValue());
                m_issue->set(QStringLiteral("ALINANCARI"),
                             m_stationIds[m_rng.between(0, m_stationIds.size() - 1)]);
                m_issue->set(QStringLiteral("SAYAC_ILK"), nullValue());
                m_issue->set(QStringLiteral("SAYAC_SON"), nullValue());
                m_issue->set(QStringLiteral("TANKER_MEVCUT"), nullValue());
                m_issue->set(QStringLiteral("TANKER_KALAN"), nullValue());
                ++m_summary.stationIssues;
            } else {
                const int ti = v.site; // each site has its own tanker
                Tanker& t = m_tankers[ti];
                supply(ti, litres, d, day, time);
                price = t.costPrice;
                m_issue->set(QStringLiteral("BELGENO"),
                             QStringLiteral("ÇF-%1").arg(++m_issueNo, 6, 10, QLatin1Char('0')));
                m_issue->set(QStringLiteral("CIKISYAPILANTANKER"), t.id);
                m_issue->set(QStringLiteral("ALINANCARI"), nullValue());
                if (ti == kGapTanker && d >= gapFrom && !m_gapDone) {
                    t.counter += kGapLitres;
                    m_gapDone = true;
                }
                m_issue->set(QStringLiteral("SAYAC_ILK"), t.counter);
                t.counter += static_cast<qint64>(litres);
                m_issue->set(QStringLiteral("SAYAC_SON"), t.counter);
                m_issue->set(QStringLiteral("TANKER_MEVCUT"), t.stock);
                t.stock -= litres;
                t.issued += litres;
                m_issue->set(QStringLiteral("TANKER_KALAN"), t.stock);
            }
            m_issue->set(QStringLiteral("LITREFIYATI"), price);
            m_issue->set(QStringLiteral("ISKONTO"), discount);
            m_issue->set(QStringLiteral("TUTARI"),
                         round2(price * litres * (1.0 - discount / 100.0)));
            m_issue->insert();
            ++m_summary.issues;
            written();

            for (Due& due : v.dues) {
                if (now < due.next || due.deferred || leftUndone(v, due, d))
                    continue;
                insertService(v, due.kind, day, true, now);
                due.next = now + kinds()[due.kind].period;
            }
            if (m_rng.chance(0.004)) {
                const int kind =
                    type.hours
                        ? kMachineRepairKinds[m_rng.between(0, count(kMachineRepairKinds) - 1)]
                        : kRepairKinds[m_rng.between(0, count(kRepairKinds) - 1)];
                insertService(v, kind, day, false, now);
            }

            if (++done % step == 0)
                say(QStringLiteral("Örnek veri: %1 / %2 yakıt çıkışı").arg(done).arg(issues));
        }
    }
    runDownAtTheEnd();
}

// Makes sure a tanker can give an issue its litres: the tanker left to run down buys
// only what its site will draw until the end of the books, the others are topped up.
void Generator::supply(int tankerIndex, double litres, int day, const QDate& date,
                       const QTime& time)
{
    Tanker& t = m_tankers[tankerIndex];
    if (!runningDown(tankerIndex, day)) {
        while (t.stock - litres < reserve(t)) {
            const double before = t.stock;
            refill(tankerIndex, date, time);
            if (t.stock <= before)
                break;
        }
        return;
    }
    if (t.stock - litres >= 0)
        return;
    const double ahead = std::max(litres, t.issued / (day + 1) * (m_days - day));
    const double target = std::floor(m_threshold / 200) * 100;
    const double room = std::floor((0.95 * t.capacity - t.stock) / 100) * 100;
    purchase(tankerIndex, std::min(room, std::ceil((ahead + target - t.stock) / 100) * 100), date,
             time);
}

// Brings a tanker's stock up: sometimes from a tanker with plenty to spare, else by
// buying from a station.
void Generator::refill(int tankerIndex, const QDate& day, const QTime& time)
{
    Tanker& t = m_tankers[tankerIndex];
    if (m_rng.chance(0.6)) {
        int source = -1;
        double spare = 0;
        for (int j = 0; j < m_tankers.size(); ++j) {
            const double s = m_tankers[j].stock - 0.4 * m_tankers[j].capacity;
            if (j != tankerIndex && s > spare) {
                source = j;
                spare = s;
            }
        }
        const double amount = std::floor(std::min(spare, 0.9 * t.capacity - t.stock) / 500) * 500;
        if (source >= 0 && amount >= 1000) {
            transfer(source, tankerIndex, amount, day);
            return;
        }
    }
    const double litres = std::floor((0.95 * t.capacity - t.stock) / 100) * 100;
    if (litres >= 100)
        purchase(tankerIndex, litres, day, time);
}

void Generator::purchase(int tankerIndex, double litres, const QDate& day, const QTime& time)
{
    Tanker& t = m_tankers[tankerIndex];
    const double price = below(dieselPrice(day), m_rng.between(0.8, 1.6));
    const double discount = m_rng.chance(0.5) ? m_rng.between(1, 4) * 0.5 : 0.0;
    m_purchase->set(QStringLiteral("TARIH"), day);
    m_purchase->set(QStringLiteral("ALINDIGIYER"),
                    m_stationIds[m_rng.between(0, m_stationIds.size() - 1)]);
    m_purchase->set(QStringLiteral("AKARYAKITTURU"), m_fuelNames[Diesel]);
    m_purchase->set(QStringLiteral("LITREFIYATI"), price);
    m_purchase->set(QStringLiteral("ALINANLITRE"), litres);
    m_purchase->set(QStringLiteral("TUTARI"), round2(price * litres * (1.0 - discount / 100.0)));
    m_purchase->set(QStringLiteral("DOKULENTANKER"), t.id);
    m_purchase->set(QStringLiteral("ACIKLAMALAR"), nullValue());
    m_purchase->set(QStringLiteral("KAYITTARIHI"), QDateTime(day, time.addSecs(-1800)));
    m_purchase->set(QStringLiteral("BELGENO"),
                    QStringLiteral("İRS-%1").arg(++m_purchaseNo, 6, 10, QLatin1Char('0')));
    m_purchase->set(QStringLiteral("ISKONTO"), discount);
    m_purchase->insert();
    t.stock += litres;
    t.costPrice = round2(price * (1.0 - discount / 100.0));
    ++m_summary.purchases;
    written();
}

void Generator::transfer(int from, int to, double litres, const QDate& day)
{
    m_transfer->set(QStringLiteral("KAYNAK_TANKER"), m_tankers[from].id);
    m_transfer->set(QStringLiteral("HEDEF_TANKER"), m_tankers[to].id);
    m_transfer->set(QStringLiteral("MIKTAR"), litres);
    m_transfer->set(QStringLiteral("TARIH"), day);
    m_transfer->set(QStringLiteral("BELGENO"),
                    QStringLiteral("TRF-%1").arg(++m_transferNo, 5, 10, QLatin1Char('0')));
    m_transfer->insert();
    m_tankers[from].stock -= litres;
    m_tankers[to].stock += litres;
    ++m_summary.transfers;
    written();
}

// Books too thin for their site to draw the tanker down: on the last day its fuel goes
// to the tanker with the most room, and it stands under the threshold all the same.
void Generator::runDownAtTheEnd()
{
    if (kLowTanker >= m_tankers.size())
        return;
    const Tanker& low = m_tankers[kLowTanker];
    if (low.stock <= m_threshold)
        return;
    int to = -1;
    for (int j = 0; j < m_tankers.size(); ++j)
        if (j != kLowTanker && (to < 0 || m_tankers[j].capacity - m_tankers[j].stock >
                                              m_tankers[to].capacity - m_tankers[to].stock))
            to = j;
    const double target = std::floor(m_threshold / 200) * 100;
    const double litres =
        std::floor(std::min(low.stock - target, m_tankers[to].capacity - m_tankers[to].stock) /
                   100) *
        100;
    if (litres >= 100)
        transfer(kLowTanker, to, litres, m_end);
}

void Generator::insertService(Vehicle& v, int kind, const QDate& day, bool periodic, qint64 reading)
{
    const KindDef& k = kinds()[kind];
    // The invoice: the parts and the labour, each line its quantity at the unit price.
    QVector<PartUse> lines = k.parts;
    lines << PartUse{kLabour, k.labourHours};
    double fee = 0;
    for (const PartUse& p : qAsConst(lines))
        fee += round2(kParts[p.part].price * p.quantity);
    const bool paid = m_rng.chance(0.85);

    m_service->set(QStringLiteral("TARIH"), day);
    m_service->set(QStringLiteral("PLAKA"), v.plate);
    m_service->set(QStringLiteral("SERVIS_TANIM_ID"), m_kindIds[kind]);
    m_service->set(QStringLiteral("KM_SAAT"), reading);
    m_service->set(QStringLiteral("PERIYOD_KM_SAAT"), periodic ? QVariant(k.period) : nullValue());
    m_service->set(QStringLiteral("TUTAR"), round2(fee));
    m_service->set(QStringLiteral("ODEME_DURUMU"), paid ? 1 : 0);
    m_service->set(QStringLiteral("ODEME_TARIHI"),
                   paid ? QVariant(std::min(day.addDays(m_rng.between(0, 30)), m_end))
                        : nullValue());
    m_service->set(QStringLiteral("ISLEM_YERI"),
                   QString::fromUtf8(kWorkshops[m_rng.between(0, count(kWorkshops) - 1)]));
    m_service->set(QStringLiteral("ACIKLAMA"),
                   *k.description ? QVariant(QString::fromUtf8(k.description)) : nullValue());
    m_service->set(QStringLiteral("PERIYODIK"), periodic ? 1 : 0);
    m_service->set(QStringLiteral("GELIS_NEDENI"), QString::fromUtf8(k.reason));
    m_service->set(QStringLiteral("TESBIT_EDILEN_ARIZA"),
                   *k.finding ? QVariant(QString::fromUtf8(k.finding)) : nullValue());
    m_service->set(QStringLiteral("AYNI_SIKAYET_SAYISI"), periodic ? 0 : m_rng.between(0, 2));
    const qint64 id = m_service->insert();
    ++m_summary.services;
    written();

    for (const PartUse& p : qAsConst(lines)) {
        m_servicePart->set(QStringLiteral("SERVIS_ID"), id);
        m_servicePart->set(QStringLiteral("PARCA_ID"), m_partIds[p.part]);
        m_servicePart->set(QStringLiteral("MIKTAR"), p.quantity);
        m_servicePart->set(QStringLiteral("TUTAR"), round2(kParts[p.part].price * p.quantity));
        m_servicePart->set(QStringLiteral("PLAKA"), v.plate);
        m_servicePart->insert();
        ++m_summary.serviceParts;
        written();
    }
}

} // namespace

DemoSummary DemoData::fill(db::Database& company, const DemoOptions& options)
{
    Generator g(company, options);
    return g.run();
}

} // namespace setup
