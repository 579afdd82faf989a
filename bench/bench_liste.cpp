// The fuel issue list over every issue, on the 1-year and the 10-year benchmark
// databases in one run:
//   bench-liste [--bir-yil DIR] [--on-yil DIR]
// On each database:
// 1. the list's statement run and every row read with a bare loop over db::Query;
// 2. the same rows loaded into a dataset and a data grid until it is shown with its
//    footer sums;
// 3. one keystroke in the filter row over all rows, and one sort by header;
// 4. the memory held per row.
// The judged line ("oran: X.XX", goal: at most 1.5) is step 2 over step 1 on the
// ten years' million rows; the 10-year over 1-year time of step 2 is shown beside it
// (the whole list grows with history, so about ten is expected there).
// A missing database folder is made with the set-up tool first (see ScaleDatabases.h).

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>

#include "ScaleDatabases.h"
#include "data/FormatItem.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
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

struct Measured
{
    double bare = 0;  // step 1
    double shown = 0; // step 2
};

Measured measure(QApplication& app, const QString& database)
{
    std::printf("veritabanı: %s\n", database.toUtf8().constData());
    Measured m;
    db::Database db;
    db::ConnectionParams p;
    p.databaseName = database;
    db.attach(p);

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
    grid.setColumns(
        {column("TARIH", "İşlem Tarihi", ColumnKind::Date, L, nullptr, FooterKind::Count),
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
         column("TUTARI", "Tutarı", N, R, &money, FooterKind::Sum)});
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
    bench::printRatio(ten.shown / ten.bare);
    return 0;
}
