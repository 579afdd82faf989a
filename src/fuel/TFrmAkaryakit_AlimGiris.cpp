/*
 * Runs the purchase entry window over Tbl_Giris in Tr_Edit: it builds controls bound to that row,
 * opens its look-up lists on the first show, recomputes the amount whenever litres, price or
 * discount are left, and checks the row before EntryWindow saves it. amount() records whether the
 * last computation was refused, and validate() stops the save on that flag, a document number
 * already in use, the configured bounds, or litres of 0 or below. saved() keeps the purchase's ID
 * for the list to read back.
 */
#include "fuel/TFrmAkaryakit_AlimGiris.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/NumberFormat.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "fuel/FigureBounds.h"
#include "fuel/FuelRowRules.h"
#include "fuel/PurchaseComputations.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "screens/CaptionRows.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace fuel {

TFrmAkaryakit_AlimGiris::TFrmAkaryakit_AlimGiris(data::AppContext& ctx, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Akaryakıt Alış"), ctx.dm.Tbl_Giris, ctx.dm.Tr_Edit,
                           parent),
      m_ctx(ctx), m_purchase(ctx.dm.Tbl_Giris), m_tankerler(&ctx.dm.tr_Alim)
{
    data::choicelists::declare(m_tankerler, data::choicelists::tankers());
    setEscDiscards(true);
    build();
}

TFrmAkaryakit_AlimGiris::~TFrmAkaryakit_AlimGiris() = default;

void TFrmAkaryakit_AlimGiris::build()
{
    // Every control binds to this one row, so what is typed goes straight into Tbl_Giris.
    db::Dataset* row = &m_purchase;
    auto number = [&](const QString& field) {
        auto* box = new ui::NumberBox(this);
        box->setObjectName(field);
        box->bind(row, field);
        box->setFixedWidth(120);
        return box;
    };
    auto lookup = [&](const QString& field, db::Dataset* list, const QString& shown,
                      const QString& key) {
        auto* c = new ui::LookupCombo(this);
        c->setObjectName(field);
        c->setList(list, shown, key);
        c->setDeleteEmpties(false);
        c->bind(row, field);
        c->setFixedWidth(200);
        return c;
    };

    m_tarih = new ui::DateBox(this);
    m_tarih->setObjectName(QStringLiteral("TARIH"));
    m_tarih->bind(row, QStringLiteral("TARIH"));
    m_tarih->setFixedWidth(86);
    m_belgeNo = new ui::TextBox(this);
    m_belgeNo->setObjectName(QStringLiteral("BELGENO"));
    m_belgeNo->bind(row, QStringLiteral("BELGENO"));
    m_belgeNo->setFixedWidth(200);
    m_istasyon = lookup(QStringLiteral("ALINDIGIYER"), &m_ctx.dm.tblCariler, QStringLiteral("ADI"),
                        QStringLiteral("ID"));
    m_istasyonlar = new QPushButton(QStringLiteral("..."), this);
    m_istasyonlar->setAutoDefault(false);
    m_istasyonlar->setFocusPolicy(Qt::NoFocus);
    m_istasyonlar->setFixedWidth(26);
    m_yakit = lookup(QStringLiteral("AKARYAKITTURU"), &m_ctx.dm.Tbl_Akaryakit_Turu,
                     QStringLiteral("AKARYAKIT_TURU"), QString());
    m_litre = number(QStringLiteral("ALINANLITRE"));
    m_litre->setFormatItem(&m_ctx.dm.miktar_ondalik_format);
    m_fiyat = number(QStringLiteral("LITREFIYATI"));
    m_fiyat->setFormatItem(&m_ctx.dm.para_ondalik_format);
    m_iskonto = number(QStringLiteral("ISKONTO"));
    m_iskonto->setPictures(data::pictures::TwoDecimals);
    m_iskonto->setFixedWidth(70);
    m_tutar = number(QStringLiteral("TUTARI"));
    m_tutar->setPictures(data::pictures::TwoDecimals);
    // The amount is the window's: not typed into, so Enter passes it by.
    m_tutar->setReadOnly(true);
    m_tutar->setFocusPolicy(Qt::ClickFocus);
    {
        QFont f = m_tutar->font();
        f.setBold(true);
        m_tutar->setFont(f);
    }
    m_tanker = lookup(QStringLiteral("DOKULENTANKER"), &m_tankerler, QStringLiteral("TANKERADI"),
                      QStringLiteral("ID"));
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->setObjectName(QStringLiteral("ACIKLAMALAR"));
    m_aciklama->bind(row, QStringLiteral("ACIKLAMALAR"));
    m_aciklama->setFixedSize(250, 70);

    screens::CaptionRows rows(this, 10);
    rows.add(QStringLiteral("Tarih :"), m_tarih);
    rows.add(QStringLiteral("Belge No :"), m_belgeNo);
    rows.add(QStringLiteral("Alındığı Yer :"), m_istasyon, {m_istasyonlar});
    rows.add(QStringLiteral("Akaryakıt Türü :"), m_yakit);
    rows.add(QStringLiteral("Alınan Litre :"), m_litre);
    rows.add(QStringLiteral("Litre Fiyatı :"), m_fiyat);
    rows.add(QStringLiteral("İskonto % :"), m_iskonto);
    rows.add(QStringLiteral("Tutarı :"), m_tutar);
    rows.add(QStringLiteral("Dökülen Tanker :"), m_tanker);
    rows.add(QStringLiteral("Açıklamalar :"), m_aciklama);

    kaydetButton()->setText(QStringLiteral("&Kaydet"));
    iptalButton()->setText(QStringLiteral("İ&ptal"));
    // The control order lists every field except the amount, which is never typed into.
    finish(rows.layout(), false,
           {m_tarih, m_belgeNo, m_istasyon, m_yakit, m_litre, m_fiyat, m_iskonto, m_tanker,
            m_aciklama},
           QSize(400, 385));
    // Neither button takes focus, so running through the fields with Enter never lands on Kaydet
    // or İptal.
    for (QPushButton* b : {kaydetButton(), iptalButton()})
        b->setFocusPolicy(Qt::NoFocus);
    // Enter leaves the remarks too, so a clerk can run through the whole window.
    m_aciklama->setKeepsEnter(false);

    addRequired(m_istasyon, QStringLiteral("\"Alındığı Yer\" Bölümünü Boş Bıraktınız!"));
    // Empty litres are missing; litres of 0 or below are refused by validate(), saying
    // what is wrong with the figure.
    addRequired(m_litre, QStringLiteral("\"Alınan Litre\" Bölümünü Boş Bıraktınız!"));
    addRequired(m_tanker, QStringLiteral("\"Dökülen Tanker\" Bölümünü Boş Bıraktınız!"));

    // Leaving any of the three recomputes TUTARI, and a refused result keeps m_amountRefused set
    // until a later computation succeeds.
    for (ui::NumberBox* b : {m_litre, m_fiyat, m_iskonto})
        connect(b, &ui::NumberBox::left, this, &TFrmAkaryakit_AlimGiris::amount);
    // Litres and prices beyond the bounds of the general settings are refused as typed.
    m_litre->setLimit([this](double v) {
        return litresBeyondBound(QStringLiteral("Alınan Litre"), v, figureBounds(m_ctx.dm));
    });
    m_fiyat->setLimit([this](double v) {
        return priceBeyondBound(QStringLiteral("Litre Fiyatı"), v, figureBounds(m_ctx.dm));
    });
    connect(m_istasyonlar, &QPushButton::clicked, this, &TFrmAkaryakit_AlimGiris::istasyonlar);
}

bool TFrmAkaryakit_AlimGiris::amount()
{
    // Set before computing, so that an exception leaves it raised and validate() blocks the save.
    m_amountRefused = true;
    try {
        tutarhesapla(m_purchase);
        m_amountRefused = false;
        return true;
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    } catch (const FigureRefused& e) {
        ui::MessageBox::warning(this, e.text());
    }
    return false;
}

void TFrmAkaryakit_AlimGiris::prepare()
{
    // Set first, so that a failed preparation is not tried again on the next show.
    m_prepared = true;
    try {
        data::CompanyModule& dm = m_ctx.dm;
        // Each transaction is started only when it is not already active; an active one is reused.
        if (!dm.tr_Alim.isActive())
            dm.tr_Alim.start();
        if (!dm.Tr_Edit1.isActive())
            dm.Tr_Edit1.start();
        m_tankerler.open();
        // Closed and reopened so the list is read again rather than kept as it was.
        dm.tblCariler.close();
        dm.tblCariler.open();
        if (!dm.Tbl_Akaryakit_Turu.isOpen())
            dm.Tbl_Akaryakit_Turu.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void TFrmAkaryakit_AlimGiris::showEvent(QShowEvent* event)
{
    // The lists are opened once, on the first show, before the base class shows the window.
    if (!m_prepared)
        prepare();
    screens::EntryWindow::showEvent(event);
}

void TFrmAkaryakit_AlimGiris::istasyonlar()
{
    QVariant added;
    {
        // The station screen lives in its own scope, so it is destroyed before the station list is
        // read again.
        masterdata::TFrmAkaryakit_Cari screen(m_ctx, this);
        screen.exec();
        added = screen.addedId();
    }
    try {
        // The list is read again whether or not a station was added, so changes made in that
        // screen appear here.
        m_ctx.dm.tblCariler.close();
        m_ctx.dm.tblCariler.open();
        // A station added there is the one the fuel came from.
        if (added.isValid() && !added.isNull()) {
            // The row is put into edit if it is not, before the new station is written into it.
            if (!m_purchase.isEditing())
                m_purchase.edit();
            m_purchase.setValue(QStringLiteral("ALINDIGIYER"), added);
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    // Focus returns to the station combo in every case.
    m_istasyon->setFocus();
}

bool TFrmAkaryakit_AlimGiris::validate()
{
    // The document number is checked before anything else, and a number already used stops the
    // save.
    if (!fuel::documentNumberFree(this, transaction(), rows(), QStringLiteral("AKARYAKIT_ALIM"),
                                  m_belgeNo))
        return false;
    // An amount that could not be computed is not saved empty behind the user's back.
    if (m_amountRefused) {
        m_litre->setFocus();
        return false;
    }
    // Figures that came in otherwise than typed (a copy) meet the bounds too.
    const FigureBounds bounds = figureBounds(m_ctx.dm);
    // Litres are checked first, then price; the first figure beyond its bound shows its message,
    // focuses its box and stops the save.
    for (const auto& [field, box] : {std::pair{QStringLiteral("ALINANLITRE"), m_litre},
                                     std::pair{QStringLiteral("LITREFIYATI"), m_fiyat}}) {
        // An empty figure reads as 0 here.
        const double value = m_purchase.value(field).toDouble();
        const QString why = box == m_litre
                                ? litresBeyondBound(QStringLiteral("Alınan Litre"), value, bounds)
                                : priceBeyondBound(QStringLiteral("Litre Fiyatı"), value, bounds);
        if (!why.isEmpty()) {
            ui::MessageBox::warning(this, why);
            box->setFocus();
            return false;
        }
    }
    // Litres of 0 or below, in the litres' turn among the required fields: after the
    // station, which is asked for first.
    const QVariant litres = m_purchase.value(QStringLiteral("ALINANLITRE"));
    // Runs only when both station and litres are filled; empty ones are left to the required-field
    // messages.
    if (!m_purchase.value(QStringLiteral("ALINDIGIYER")).isNull() && !litres.isNull()) {
        const QString why = litresRefusal(QStringLiteral("Alınan Litre"), litres, bounds);
        if (!why.isEmpty()) {
            ui::MessageBox::warning(this, why);
            m_litre->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmAkaryakit_AlimGiris::saved()
{
    // m_committed holds just this purchase's ID, replacing whatever it held before.
    m_committed = {m_purchase.value(QStringLiteral("ID"))};
}

} // namespace fuel
