#pragma once

#include <QString>
#include <QVariant>

#include "fuel/FigureBounds.h"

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
// the window's error box (the step stops there); a computed figure its column cannot
// hold is thrown as FigureRefused (FigureBounds.h) and left empty.
//
// Look-ups (a vehicle's previous reading, a tanker's last counter and stock) run in
// Tr_Edit with the issue's own row left out, whether it is new or saved before: the
// issues this window posted before it with "Yeni" count, so a run of issues from one
// tanker follows on from each other's counters and stock before they are committed
// together, and an edited issue never counts against itself. Being read committed,
// they see what other users committed up to the moment they run.
//
// The previous reading of an issue is the one in force at its date and time: that of
// the vehicle's latest issue before it (by TARIH, SAAT, then ID; an empty time counts as
// midnight; an issue without a date stands after every dated one) that holds a reading.
// A previous reading the user set by hand (ONCEKI_ELLE = 1) is never looked up again.
// The tanker's counter is the highest saved counter end, read off a descending index.
// The vehicle's working mode and the tank capacity are read in Tr_List.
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

    // The plate (ARACPLAKANO) changed: post and re-read, the vehicle's working mode, the
    // reading in force at the issue's date and time as the previous one (none: previous,
    // current and difference become 0; set by hand: left alone), and the tank capacity
    // label.
    // An empty plate changes no reading and gives "lt". A plate without a vehicle row
    // counts as a kilometre vehicle, as the consumption figures count it.
    PlateChoice plateChosen();

    // The date or the time (TARIH, SAAT) changed: post and re-read, then the previous
    // reading in force at the new moment (none: 0), unless it was set by hand, and the
    // distance or hour difference from it where a current reading is given.
    void timeChanged();

    // The user typed a previous km or hour reading after "Önceki KM/SAAT Değiştir": the
    // row is marked (ONCEKI_ELLE = 1), so neither this window nor the database looks
    // it up again.
    void markPreviousByHand();
    bool previousSetByHand() const;

    // The tanker (CIKISYAPILANTANKER) changed: post and re-read, the tanker's highest
    // saved counter end as SAYAC_ILK (none: both counters 0), its stock before this issue
    // as TANKER_MEVCUT, then tanker_kalan. Returns false when the dataset was closed;
    // otherwise the window disables "Pompa Sayaç (Önceki)".
    bool tankerChosen();

    // At "Kaydet" (the row posted): the counter and the stock looked up for the issue's
    // tanker in this window are looked up again. Where another user committed a movement
    // of the tanker meanwhile, the new counter start, stock and, computed from them,
    // counter end and remainder are put in (figures the user typed by hand stay as
    // typed), the row is posted again and the text returned says what changed: the save
    // stops there and the next "Kaydet" saves. Empty when nothing changed, or when the
    // figures were not looked up in this window (an issue opened and saved as it was).
    QString recheckTanker();

    // At "Kaydet" (the row posted): whether the issue takes its tanker below zero on the
    // books, drawing more from it than its saved version did; *stock is what the books
    // hold before this issue. belowZeroQuestion() is the question to ask.
    bool takesTankerBelowZero(double* stock);
    static QString belowZeroQuestion(double stock);

    // At "Kaydet": a current reading given and below the previous one (km, or hours) is
    // asked about with the question returned; *hours says which reading. Empty: none.
    QString readingBelowPrevious(bool* hours) const;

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

    // The caption of a column of the issue as the entry window shows it.
    static QString caption(const QString& field);

    // A whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static qint64 wholeNumber(double value);

private:
    struct Lookups;
    // What the last tanker look-up of this window found, for the issue it was made for.
    struct TankerFigures
    {
        QVariant issue;  // the issue's ID; invalid: no look-up made
        QVariant tanker; // the tanker looked up
        qint64 counter = 0;
        double stock = 0;
    };
    bool isOpen() const;
    double number(const QString& field) const;
    // A figure computed or looked up, checked against its column first (FigureRefused).
    void setNumber(const QString& field, double value);
    void setZero(const QString& field) { setNumber(field, 0); }
    // The first row's first column of a look-up for the given parameter (the issue's ID
    // and moment are given where the statement asks for them); false when none.
    bool lookup(int which, const QVariant& param, QVariant& result);
    int workingMode(const QString& plate);
    QVariant capacity(const QString& plate, bool& found);
    // The previous reading in force for mode 0 (km) or 1 (hours): false when the
    // vehicle has no earlier issue with a reading.
    bool previousReading(int mode, const QString& plate, QVariant& reading);
    // The tanker's highest counter end (0: none) and its stock before this issue.
    void tankerFigures(const QVariant& tanker, qint64* counter, bool* counterFound, double* stock);

    data::CompanyModule& m_dm;
    std::unique_ptr<Lookups> m_lookups;
    TankerFigures m_looked;
};

} // namespace fuel
