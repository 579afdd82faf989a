#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace setup {

struct DemoOptions
{
    QString companyTitle;      // owner of the company's own vehicles
    int issueCount = 3600;     // fuel issues to vehicles; about a year for 35 vehicles
    QDate endDate;             // the books end with this day; invalid for today
    int years = 1;             // the books span this many years up to endDate
    quint32 seed = 20240917;   // fixed, so that two runs give the same books
    int rowsPerCommit = 50000; // bulk runs commit in slices of this many rows
    std::function<void(const QString&)> progress;
};

struct DemoSummary
{
    int tankers = 0;
    int vehicles = 0; // 35, or more for busier books
    int stations = 0;
    int issues = 0;        // entered issues, from tankers and at stations
    int stationIssues = 0; // of which bought at a station
    int purchases = 0;     // entered purchases into tankers
    int transfers = 0;
    int services = 0;
    int serviceParts = 0;
    qint64 milliseconds = 0;
};

// Fills an empty company database with a year (or years) of a construction company's fuel
// books: master data, purchases into tankers, issues to vehicles from the tankers
// and at stations, transfers between tankers, maintenance records with parts.
// Everything goes in through plain inserts, so the database's own rules derive
// what they derive (consumption figures, a transfer's rows, the next due reading).
//
// The books follow the calendar: each vehicle works a day's kilometres or engine hours
// as its kind does (less at weekends and on holidays) and is filled up, at most once a
// day, when its tank is about three quarters down; more fills than its fleet would take
// come from more vehicles of each kind. Receipts are numbered in order, per kind. At the
// end one tanker stands under the company's low-stock threshold, a few periodic
// maintenances are overdue and others near, one tanker's pump counter has jumped once
// and one truck has lately burnt far more than its reference.
class DemoData
{
public:
    static DemoSummary fill(db::Database& company, const DemoOptions& options);
};

} // namespace setup
