#pragma once

// What every scale benchmark shares: the two databases it compares and the line
// it is judged by.
//
// The databases are made by the set-up tool at the same density per day:
//   one year   100,000 fuel issues over the last year,
//   ten years  1,000,000 fuel issues over the last ten years.
// A benchmark takes their folders as --bir-yil DIR --on-yil DIR (by default
// bench-veri/bir-yil and bench-veri/on-yil beside the build's bin folder); a folder
// that holds no company database yet is made by running vek-kurulum from the
// benchmark's own folder, which takes minutes for the ten years. Made once, a
// folder is used as it is by every later run.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace bench {

struct ScaleArgs
{
    QString oneYearDir;
    QString tenYearsDir;
    QStringList rest; // the arguments this did not read, for the benchmark's own
    QString error;    // Turkish; empty when the arguments were read
};

// Reads --bir-yil DIR and --on-yil DIR (also as --bir-yil=DIR) from a program's
// arguments, the first one being the program itself.
ScaleArgs parseScaleArgs(const QStringList& arguments);

struct ScaleDatabases
{
    QString oneYear; // company database files
    QString tenYears;
};

// The company database of an installation's data folder: its biggest database
// besides the directory (FIRMA.FDB); empty when it holds none.
QString companyDatabaseIn(const QString& dir);

// The company database in dir, made first with vek-kurulum (issues spread over
// years) when there is none. Progress goes to stdout; empty and a reason in
// *error when the set-up tool fails.
QString ensureDatabase(const QString& dir, int issues, int years, QString* error);

// Both databases of the arguments, made where missing. On a fault prints the reason
// to stderr and returns false.
bool prepareScaleDatabases(const ScaleArgs& args, ScaleDatabases* databases);

// Brings a benchmark database made by an earlier program up to the program's schema,
// saying so when it did.
void bringToSchema(db::Database& database);

// Milliseconds since the timer started, to the fraction.
double elapsedMs(const QElapsedTimer& timer);

// The middle one of a benchmark's runs (0 without runs).
double median(QVector<double> values);

// The number of runs of "--tekrar N" among the arguments the scale arguments left
// (fallback without it); -1, with the reason on stderr, for anything else there.
int readRunCount(const QStringList& rest, int fallback);

// The line a benchmark is judged by: "oran: X.XX".
void printRatio(double ratio);

} // namespace bench
