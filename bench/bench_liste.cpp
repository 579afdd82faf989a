// The fuel issue list over every issue, on the 1-year and the 10-year benchmark
// databases in one run:
//   bench-liste [--bir-yil DIR] [--on-yil DIR]
// On each database:
// 1. the list's statement run and every row read with a bare loop over db::Query;
// 2. the same rows loaded into a dataset and a data grid until it is shown with its
//    footer sums;
// 3. one keystroke in the filter row over all rows, and one sort by header;
// 4. the memory held per row;
// 5. the wait before the first screen of rows, as the issue list reads them: "Tümü"
//    (the first screen read, the rest left to stream in) and "Son 100 Kayıt".
// The judged line ("oran: X.XX", goal: at most 1.5) is step 2 over step 1 on the
// ten years' million rows; the 10-year over 1-year time of step 2 is shown beside it
// (the whole list grows with history, so about ten is expected there). Step 5 on the
// ten years prints its own ratio line, "ilk ekran oranı: X.XX" (Tümü over Son 100
// Kayıt, goal: at most 2).
// 6. opening the list with its defaults (the current month, "Son 100 Kayıt") until the
//    grid has painted, printed as 10-year over 1-year (goal: at most 2).
// Both databases are brought to the program's schema first.
// A missing database folder is made with the set-up tool first (see ScaleDatabases.h).

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

#include "ScaleDatabases.h"
#include "data/FormatItem.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/TFrmAkaryakit_Cikis.h"
#include "grid/DataGrid.h"

using namespace grid;

namespace {

const char* const kIssueList =
    "select akaryakit_cikis.*, akaryakit_tankerler.tankeradi, santiye.santiye_adi, "
    "taseron.taseron_adi, akaryakit_cari.adi from akaryakit_cikis "
    "LEFT join akaryakit_tankerler on (akaryakit_cikis.cikisyapilantanker = "
    "akaryakit_tankerler.id) "
    "LEFT join akaryakit_cari on (akaryakit_cikis.alinancari = akaryakit_cari.id) "
    "LEFT join santiye on (akaryakit_cikis.santiye_id = santiye.id) "
    "LEFT join taseron on (akaryakit_cikis.taseron_id = taseron.id) "
    "WHERE 1=1 AND ISLEM_YERI=0 ORDER BY TARIH DESC";

GridColumn column(const char* field, const char* caption, ColumnKind kind, Band band,
                  const data::FormatItem* format = nullptr, FooterKind footer = FooterKind::None)
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.kind = kind;
    c.band = band;
    c.format = format;
    c.footer = footer;
    c.width = 90;
    return c;
}

double ms(const QElapsedTimer& t)
{
    return bench::elapsedMs(t);
}

// The issue list's own statement: the owner from one vehicle row, transfers left out,
// the newest first; " first :p1 skip 0" for a record count, the period when dated.
// The issue list's own statement (its select list and fixed conditions), with its
// record count and period as the screen adds them.
QString screenStatement(bool counted, bool dated = false)
{
    using fuel::TFrmAkaryakit_Cikis;
    const QString period = dated ? QStringLiteral(" and akaryakit_cikis.tarih >= :F_BASLANGIC and "
                                                  "akaryakit_cikis.tarih <= :F_BITIS\n")
                                 : QString();
    return QStringLiteral("select ") + (counted ? QStringLiteral(" first :p1 skip 0") : QString()) +
           QStringLiteral("\n") + TFrmAkaryakit_Cikis::selectList() +
           QStringLiteral("\nwhere 1=1 ") + TFrmAkaryakit_Cikis::fixedConditions() +
           QStringLiteral("\n") + period + QStringLiteral("order by akaryakit_cikis.tarih desc");
}

struct Measured
{
    double bare = 0;         // step 1
    double shown = 0;        // step 2
    double firstAll = 0;     // step 5, "Tümü"
    double firstHundred = 0; // step 5, "Son 100 Kayıt"
    double opening = 0;      // step 6
};

// Step 5 once: from the query until the grid has painted its first screen.
double firstScreen(QApplication& app, db::Database& db, const QVector<GridColumn>& columns,
                   int count, bool thisMonth = false)
{
    db::Transaction tr(db);
    db::Dataset ds(&tr);
    ds.setSelectSql(screenStatement(count > 0, thisMonth));
    if (count > 0)
        ds.setParam(QStringLiteral("P1"), count);
    if (thisMonth) {
        const QDate today = QDate::currentDate();
        ds.setParam(QStringLiteral("F_BASLANGIC"), QDate(today.year(), today.month(), 1));
        ds.setParam(QStringLiteral("F_BITIS"),
                    QDate(today.year(), today.month(), today.daysInMonth()));
    }
    DataGrid grid;
    grid.setColumns(columns);
    grid.setFillWidth(false);
    grid.setHeaderHeight(23);
    grid.resize(1280, 800);
    grid.setDataset(&ds);
    grid.show();
    app.processEvents();
    QElapsedTimer t;
    t.start();
    ds.startRead(200); // the issue list's first screen
    grid.repaint();
    app.processEvents();
    const double took = ms(t);
    ds.close();
    return took;
}

Measured measure(QApplication& app, const QString& database)
{
    std::printf("veritabanı: %s\n", database.toUtf8().constData());
    Measured m;
    db::Database db;
    db::ConnectionParams p;
    p.databaseName = database;
    db.attach(p);
    bench::bringToSchema(db);

    // 1. Bare loop.
    QElapsedTimer t;
    int rows = 0;
    double bare = 0;
    {
        db::Transaction tr(db);
        t.start();
        db::Query q(tr, QString::fromLatin1(kIssueList));
        q.execute();
        const int fields = q.fieldCount();
        while (q.next()) {
            for (int i = 0; i < fields; ++i)
                q.value(i);
            ++rows;
        }
        bare = ms(t);
    }
    m.bare = bare;
    std::printf("satır: %d\n", rows);
    std::printf("sorgu ve okuma (Query döngüsü): %.0f ms\n", bare);

    // 2. Dataset and grid until shown with footer sums.
    data::FormatItem money(data::FormatItem::Kind::ListDisplay, 2);
    data::FormatItem quantity(data::FormatItem::Kind::ListDisplay, 2);
    db::Transaction tr(db);
    db::Dataset ds(&tr);
    ds.setSelectSql(QString::fromLatin1(kIssueList));
    DataGrid grid;
    const Band L = Band::Left, M = Band::Middle, R = Band::Right;
    const ColumnKind T = ColumnKind::Text, N = ColumnKind::Number;
    const QVector<GridColumn> columns{
        column("TARIH", "İşlem Tarihi", ColumnKind::Date, L, nullptr, FooterKind::Count),
        column("ARACPLAKANO", "Araç Plaka", T, M),
        column("SOFOR", "Şöför Adı", T, M),
        column("GUZERGAH", "Güzergah", T, M),
        column("ONCEKIKM", "Araç Km (Önceki)", N, M),
        column("ARACKM", "Araç Km (Şimdiki)", N, M),
        column("KMFARK", "Araç Km Farkı", N, M),
        column("KM_LT", "KM/LT", N, M),
        column("LT_KM", "LT/KM", N, M),
        column("DEPO_FULL", "Depo Full", ColumnKind::Check, M),
        column("ADI", "Akaryakıt İstasyonu", T, M),
        column("AKARYAKITTURU", "Akaryakıt Türü", T, M),
        column("SANTIYE_ADI", "Şantiye", T, M),
        column("TASERON_ADI", "Taşeron", T, M),
        column("TANKERADI", "Çıkış Yapılan Tanker", T, M),
        column("BELGENO", "Belge No", T, M),
        column("ACIKLAMALAR", "Açıklama", T, M),
        column("KAYITTARIHI", "Kayıt Tarihi", ColumnKind::DateTime, M),
        column("ALINANLITRE", "Alınan Litre", N, R, &quantity, FooterKind::Sum),
        column("LITREFIYATI", "Litre Fiyatı", N, R, &money),
        column("TUTARI", "Tutarı", N, R, &money, FooterKind::Sum)};
    grid.setColumns(columns);
    grid.setFillWidth(false);
    grid.setHeaderHeight(23);
    grid.resize(1280, 800);
    t.restart();
    ds.open();
    grid.setDataset(&ds);
    grid.show();
    grid.repaint();
    app.processEvents();
    const QString sum = grid.footerText(grid.columnIndex("TUTARI"));
    const double shown = ms(t);
    std::printf("veri kümesi ve tablo gösterilene kadar: %.0f ms (toplam tutar %s)\n", shown,
                qPrintable(sum));
    m.shown = shown;
    std::printf("tablo / Query döngüsü: %.2f\n", shown / bare);

    // 3. One keystroke in the filter row, and a sort.
    const int plate = grid.columnIndex("ARACPLAKANO");
    grid.editFilter(plate);
    QWidget* editor = QApplication::focusWidget();
    t.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QApplication::sendEvent(editor ? editor : &grid, &press);
    grid.repaint();
    const double key = ms(t);
    std::printf("filtre satırında bir tuş (%d satır içinde, %d kaldı): %.0f ms\n", rows,
                grid.filteredRowCount(), key);
    grid.clearFilter();
    t.restart();
    grid.sortBy(grid.columnIndex("SOFOR"));
    grid.repaint();
    std::printf("başlıktan sıralama (metin): %.0f ms\n", ms(t));

    // 4. Memory.
    const double perRow = rows ? double(ds.memoryBytes()) / rows : 0;
    std::printf(
        "bellek: satır başına %.0f bayt veri kümesinde, +16 bayt tablonun sıra dizilerinde\n",
        perRow);

    // 5. The first screen, the median of five runs each.
    grid.setDataset(nullptr);
    ds.close();
    QVector<double> all, hundred;
    for (int run = 0; run < 5; ++run) {
        all << firstScreen(app, db, columns, -1);
        hundred << firstScreen(app, db, columns, 100);
    }
    m.firstAll = bench::median(all);
    m.firstHundred = bench::median(hundred);
    std::printf("ilk ekran, Tümü: %.1f ms; Son 100 Kayıt: %.1f ms\n", m.firstAll, m.firstHundred);

    // 5b. "Tümü" streamed to its end in the list's steps, the grid painting between
    // them, against the bare loop of step 1.
    {
        db::Transaction tr2(db);
        db::Dataset streamed(&tr2);
        streamed.setSelectSql(screenStatement(false));
        DataGrid g2;
        g2.setColumns(columns);
        g2.setFillWidth(false);
        g2.resize(1280, 800);
        g2.setDataset(&streamed);
        g2.show();
        app.processEvents();
        t.restart();
        streamed.startRead(200);
        g2.repaint();
        while (streamed.fetchMore(5000))
            app.processEvents();
        app.processEvents();
        const double whole = ms(t);
        std::printf("Tümü akarak sonuna kadar (toplam tutar %s): %.0f ms, Query döngüsünün "
                    "%.2f katı\n",
                    qPrintable(g2.footerText(g2.columnIndex("TUTARI"))), whole, whole / bare);
    }

    // 6. Opening with the defaults.
    QVector<double> opening;
    for (int run = 0; run < 5; ++run)
        opening << firstScreen(app, db, columns, 100, true);
    m.opening = bench::median(opening);
    std::printf("açılış (bu ay, Son 100 Kayıt): %.1f ms\n", m.opening);
    std::fflush(stdout);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::ScaleArgs args = bench::parseScaleArgs(app.arguments());
    if (!args.rest.isEmpty()) {
        std::fprintf(stderr, "Bilinmeyen seçenek: %s\n",
                     args.rest.join(QLatin1Char(' ')).toUtf8().constData());
        return 2;
    }
    bench::ScaleDatabases databases;
    if (!bench::prepareScaleDatabases(args, &databases))
        return 1;
    std::printf("\n-- bir yıl --\n");
    const Measured one = measure(app, databases.oneYear);
    std::printf("\n-- on yıl --\n");
    const Measured ten = measure(app, databases.tenYears);
    std::printf("\non yıl / bir yıl (tablo gösterilene kadar): %.2f\n", ten.shown / one.shown);
    std::printf("on yıl / bir yıl (ilk ekran, Tümü): %.2f\n", ten.firstAll / one.firstAll);
    std::printf("ilk ekran oranı: %.2f\n", ten.firstAll / ten.firstHundred);
    std::printf("açılış oranı (on yıl / bir yıl): %.2f\n", ten.opening / one.opening);
    bench::printRatio(ten.shown / ten.bare);
    return 0;
}
