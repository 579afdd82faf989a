#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace data {
class CompanyModule;
}

namespace fuel {

// Which reading fields of the entry window a chosen plate leaves usable.
enum class ReadingFields
{
    Unchanged, // leave the fields as they are (no plate, or a working mode other than 0 and 1)
    Kilometres, // "Araç Km (Şimdiki)" and "Önceki KM Değiştir" on, the hour field and its button
                // off
    Hours // "Araç Saat (Şimdiki)" and its button on, the km field and its button off
};

// What the window does after a plate was chosen.
struct PlateChoice
{
    bool ran = false; // false: the issue dataset was closed and nothing happened
    int mode = 0;     // the vehicle's KM_SAAT (empty, or no vehicle with this plate: 0)
    ReadingFields fields = ReadingFields::Unchanged;
    QString capacityLabel; // "60 lt"; "lt" when the plate has no vehicle row or no capacity
};

// The computations of a fuel issue while it is typed, on the current row of the shared
// issue dataset Tbl_Cikis (written in Tr_Edit). No widgets: each call says what the
// window must change besides the row, and database errors are thrown as db::DbError for
// the window's error box (the step stops there).
//
// Look-ups (a vehicle's last reading, a tanker's last counter and stock, the tank
// capacity) run on statements of this object's own, prepared once. For an issue that
// has been saved before (edited) they run in Tr_List and see committed issues only, so
// the issue counts with its saved values. For an issue not saved yet they run in Tr_Edit
// with the issue itself left out: the issues this window posted before it with "Yeni"
// count, so a run of issues from one tanker follows on from each other's counters and
// stock before they are committed together. They read the highest reading or counter off the
// descending indexes of AKARYAKIT_CIKIS, so their cost does not grow with the years of
// issues. The vehicle's working mode comes from tblAraclar.
//
// An empty numeric field counts as 0 everywhere. Readings fetched from the books
// (ONCEKIKM, ILK_SAAT, SAYAC_ILK) are whole numbers, a half going to the even neighbour.
class IssueComputations
{
public:
    explicit IssueComputations(data::CompanyModule& dm);
    ~IssueComputations();
    IssueComputations(const IssueComputations&) = delete;
    IssueComputations& operator=(const IssueComputations&) = delete;

    // Puts the row into edit if it is not, posts it (the database derives the four
    // consumption figures), re-reads it and puts it into edit again. Nothing when the
    // issue dataset is closed.
    void postAndReread();

    // The plate (ARACPLAKANO) changed: post and re-read, the vehicle's working mode, its
    // highest saved reading as the previous one (none: previous, current and difference
    // become 0), and the tank capacity label.
    // An empty plate changes no reading and gives "lt". A plate without a vehicle row
    // counts as a kilometre vehicle, as the consumption figures count it.
    PlateChoice plateChosen();

    // The tanker (CIKISYAPILANTANKER) changed: post and re-read, the tanker's highest
    // saved counter end as SAYAC_ILK (none: both counters 0), its stock as TANKER_MEVCUT,
    // then tanker_kalan. Returns false when the dataset was closed; otherwise the window
    // disables "Pompa Sayaç (Önceki)".
    bool tankerChosen();

    // TUTARI := LITREFIYATI x ALINANLITRE less ISKONTO percent when a discount is given
    // (0 and negative ones included); unchanged when the price or the litres are not above 0.
    void tutarhesapla();
    // SAYAC_SON := SAYAC_ILK + ALINANLITRE when neither is 0.
    void sayac_hesapla();
    // TANKER_KALAN := TANKER_MEVCUT - ALINANLITRE when neither is 0 (a negative rest stays).
    void tanker_kalan();
    // KMFARK := ARACKM - ONCEKIKM, no lower bound; posts and re-reads when it changed.
    void kmfarkhesapla();
    // FARK_SAAT := SON_SAAT - ILK_SAAT of the whole readings; posts and re-reads when it changed.
    void saatFarkHesapla();

    // The user changed "Alınan Litre", "Tanker Mevcut :" or "Tanker Kalan :": post and
    // re-read, then whether the litres exceed the vehicle's tank (true: show
    // capacityWarningText() and put the focus back into "Alınan Litre"; the value stays).
    // A vehicle with an empty capacity warns on every change; no vehicle row, no warning.
    bool capacityExceeded();
    static QString capacityWarningText();

    // The capacity label for the plate on the row ("60 lt", "lt"), read when the window opens.
    QString capacityLabel();

    // The events of the window, each running its computations in order:
    // leaving "Alınan Litre", "İskonto %" or "Tanker Kalan :"
    void litresLeft();
    // leaving "Litre Fiyatı"
    void priceLeft() { tutarhesapla(); }
    // leaving "Araç Km (Önceki)" or "Pompa Sayaç (Önceki)"
    void previousReadingLeft();
    // leaving "Araç Km (Şimdiki)", "Sefer Sayısı" or "Pompa Sayaç (Şimdiki)"
    void currentReadingLeft() { kmfarkhesapla(); }
    // leaving "Araç Saat (Önceki)" or "Araç Saat (Şimdiki)"
    void hoursLeft() { saatFarkHesapla(); }
    // leaving "Tanker Mevcut :"
    void tankerStockLeft() { tanker_kalan(); }

    // A whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static qint64 wholeNumber(double value);

private:
    struct Lookups;
    bool isOpen() const;
    double number(const QString& field) const;
    void setNumber(const QString& field, const QVariant& value);
    // The first row's first column of a look-up for the given parameter; false when none.
    bool lookup(int which, const QVariant& param, QVariant& result);
    int workingMode(const QString& plate);
    // Whether the current issue has a committed version.
    bool saved();
    QVariant capacity(const QString& plate, bool& found);

    data::CompanyModule& m_dm;
    std::unique_ptr<Lookups> m_lookups;
};

} // namespace fuel
