/*
 * Builds and drives the fuel issue entry window over the current row of Tbl_Cikis, edited in
 * Tr_Edit: three columns of bound fields, a yellow help band, and buttons for another issue,
 * printing, and adding vehicles or stations. Field events go through run() to m_comp, which
 * recomputes readings, counters, amounts and tanker figures; run() turns database errors and
 * refused figures into messages and a false result. The window is prepared on its first show, and
 * when Form_Giris is 1 the defaults remembered in Yeni.ini are put into the row. "Yeni" checks and
 * posts the issue on screen, remembers its defaults and starts another, gathering each issue's ID
 * in m_ids, which saved() copies to m_committed. validate() refuses a document number already
 * taken, then checks the figures.
 */
#include "fuel/TFrmAkaryakit_CikisGiris.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCodec>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/IniFile.h"
#include "data/InstallPaths.h"
#include "data/NumberFormat.h"
#include "data/TurkishText.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/FuelRowRules.h"
#include "fuel/IssueEntry.h"
#include "fuel/IssueReceipt.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "printing/Printing.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/FieldBinding.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/MruCombo.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace fuel {

namespace {

// The Yeni.ini section that both applyDefaults and rememberDefaults use; the two must agree, or
// the defaults written are never read back.
const char* const kSection = "YENI";

// Caption colour of the kilometre rows, the Lt/Km and Km/Lt consumption rows and the pump counter
// rows.
QColor green()
{
    return QColor(0, 128, 0);
}
// Caption colour of the hour rows and of the hour-based consumption rows.
QColor blue()
{
    return QColor(0, 0, 255);
}

// An invalid colour, the default, leaves the label's palette as it is; bold changes only the
// label's own font.
QLabel* caption(const QString& text, QWidget* parent, const QColor& colour = QColor(),
                bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    if (colour.isValid()) {
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Ayarlar/Yeni.ini holds the texts in the Windows code page; reading it takes UTF-8 written
// by hand as well (data::textOfFile).
QByteArray encode(const QString& text)
{
    // The Turkish Windows code page is used only when the codec exists and can encode the whole
    // text; otherwise the whole text is written as UTF-8, never a mix of the two.
    if (QTextCodec* cp = QTextCodec::codecForName("windows-1254"))
        if (cp->canEncode(text))
            return cp->fromUnicode(text);
    return text.toUtf8();
}

// These buttons are not auto-default and never take focus, so Enter, which walks through the
// fields, can never press one of them.
QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The base window receives Tbl_Cikis and Tr_Edit. The vehicle and tanker lists are this window's
// own datasets in tr_Alim, separate from the list screen's panel lists.
TFrmAkaryakit_CikisGiris::TFrmAkaryakit_CikisGiris(data::AppContext& ctx, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Akaryakıt Çıkış"), ctx.dm.Tbl_Cikis, ctx.dm.Tr_Edit,
                           parent),
      m_ctx(ctx), m_issue(ctx.dm.Tbl_Cikis), m_comp(ctx.dm), m_araclar(&ctx.dm.tr_Alim),
      m_tankerler(&ctx.dm.tr_Alim)
{
    // The lists are declared before build(), because build() hands them to the plate and tanker
    // combos.
    data::choicelists::declare(m_araclar, data::choicelists::vehicles());
    data::choicelists::declare(m_tankerler, data::choicelists::tankers());
    setEscDiscards(true);
    build();
    wire();
    // The row the list prepared is recorded first, so an issue opened for change is among the
    // committed IDs even when "Yeni" is never pressed.
    noteCurrentId();
    // Another issue is an addition: "Yeni" needs the right to add, as the list's
    // "Kayıt Ekle" does.
    if (!mayAdd()) {
        m_yeni->setEnabled(false);
        m_yeni->setToolTip(QStringLiteral("\"Ekle\" yetkiniz yok."));
    }
}

// Checks the same "Ekle" right that enables "Yeni" in the constructor; yeni() checks it again
// before acting.
bool TFrmAkaryakit_CikisGiris::mayAdd() const
{
    return m_ctx.firma.rights().may(data::UserRights::Ekle);
}

TFrmAkaryakit_CikisGiris::~TFrmAkaryakit_CikisGiris() = default;

void TFrmAkaryakit_CikisGiris::build()
{
    // Every field widget below is bound to this row, so what is typed lands directly in Tbl_Cikis.
    db::Dataset* row = &m_issue;
    // A format item, when one is given, takes precedence over the picture; otherwise the picture
    // is used, for example WholeSpaced for the odometer and hour readings.
    auto number = [&](const QString& field, const data::FormatItem* item,
                      const QString& picture = QString()) {
        auto* box = new ui::NumberBox(this);
        box->setObjectName(field);
        if (item)
            box->setFormatItem(item);
        else
            box->setPictures(picture);
        box->bind(row, field);
        box->setFixedWidth(110);
        return box;
    };
    // Read-only figures are still bound, so whatever m_comp writes into the row shows up in them.
    auto shown = [&](const QString& field, const QString& picture) {
        // Read-only figures: not typed into, so Enter passes them by.
        ui::NumberBox* box = number(field, nullptr, picture);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        return box;
    };
    auto lookup = [&](const QString& field, db::Dataset* list, const QString& shownField,
                      const QString& key = QString()) {
        auto* c = new ui::LookupCombo(this);
        c->setObjectName(field);
        c->setList(list, shownField, key);
        c->bind(row, field);
        c->setFixedWidth(180);
        return c;
    };

    m_tarih = new ui::DateBox(this);
    m_tarih->setObjectName(QStringLiteral("TARIH"));
    m_tarih->bind(row, QStringLiteral("TARIH"));
    m_tarih->setFixedWidth(86);
    m_saat = new ui::TimeBox(this);
    m_saat->setObjectName(QStringLiteral("SAAT"));
    m_saat->bind(row, QStringLiteral("SAAT"));
    m_saat->setFixedWidth(50);
    m_belgeNo = new ui::TextBox(this);
    m_belgeNo->setObjectName(QStringLiteral("BELGENO"));
    m_belgeNo->bind(row, QStringLiteral("BELGENO"));
    m_plaka = lookup(QStringLiteral("ARACPLAKANO"), &m_araclar, QStringLiteral("PLAKANO"));
    m_sofor = new ui::MruCombo(this);
    m_sofor->setObjectName(QStringLiteral("SOFOR"));
    m_sofor->bind(row, QStringLiteral("SOFOR"));
    m_guzergah = new ui::MruCombo(this);
    m_guzergah->setObjectName(QStringLiteral("GUZERGAH"));
    m_guzergah->bind(row, QStringLiteral("GUZERGAH"));
    for (QWidget* w : {static_cast<QWidget*>(m_belgeNo), static_cast<QWidget*>(m_sofor),
                       static_cast<QWidget*>(m_guzergah)})
        w->setFixedWidth(180);

    // The current readings are typed here; the previous ones start disabled and open only through
    // their "Değiştir" buttons.
    m_oncekiKm = number(QStringLiteral("ONCEKIKM"), nullptr, data::pictures::WholeSpaced);
    m_aracKm = number(QStringLiteral("ARACKM"), nullptr, data::pictures::WholeSpaced);
    m_kmFark = shown(QStringLiteral("KMFARK"), data::pictures::WholeSpaced);
    m_ilkSaat = number(QStringLiteral("ILK_SAAT"), nullptr, data::pictures::WholeSpaced);
    m_sonSaat = number(QStringLiteral("SON_SAAT"), nullptr, data::pictures::WholeSpaced);
    m_farkSaat = shown(QStringLiteral("FARK_SAAT"), data::pictures::WholeSpaced);

    // Litres use the company's quantity decimal format and the price its money decimal format, so
    // both follow the general settings.
    m_litre = number(QStringLiteral("ALINANLITRE"), &m_ctx.dm.miktar_ondalik_format);
    m_fiyat = number(QStringLiteral("LITREFIYATI"), &m_ctx.dm.para_ondalik_format);
    m_iskonto = number(QStringLiteral("ISKONTO"), nullptr, data::pictures::TwoDecimals);
    m_iskonto->setFixedWidth(60);
    m_depoFull = new ui::CheckBox(QStringLiteral("Depo Full"), this);
    m_depoFull->setObjectName(QStringLiteral("DEPO_FULL"));
    m_depoFull->bind(row, QStringLiteral("DEPO_FULL"));
    // The amount and the four consumption ratios are computed and shown with two decimals.
    m_tutar = shown(QStringLiteral("TUTARI"), data::pictures::TwoDecimals);
    m_ltKm = shown(QStringLiteral("LT_KM"), data::pictures::TwoDecimals);
    m_kmLt = shown(QStringLiteral("KM_LT"), data::pictures::TwoDecimals);
    m_ltSaat = shown(QStringLiteral("LT_SAAT"), data::pictures::TwoDecimals);
    m_saatLt = shown(QStringLiteral("SAAT_LT"), data::pictures::TwoDecimals);
    m_yakit = lookup(QStringLiteral("AKARYAKITTURU"), &m_ctx.dm.Tbl_Akaryakit_Turu,
                     QStringLiteral("AKARYAKIT_TURU"));
    m_istasyon = lookup(QStringLiteral("ALINANCARI"), &m_ctx.dm.tblCariler, QStringLiteral("ADI"),
                        QStringLiteral("ID"));
    m_tanker = lookup(QStringLiteral("CIKISYAPILANTANKER"), &m_tankerler,
                      QStringLiteral("TANKERADI"), QStringLiteral("ID"));
    m_sayacIlk = number(QStringLiteral("SAYAC_ILK"), nullptr, data::pictures::WholeSpaced);
    m_sayacSon = number(QStringLiteral("SAYAC_SON"), nullptr, data::pictures::WholeSpaced);

    m_tankerMevcut = number(QStringLiteral("TANKER_MEVCUT"), &m_ctx.dm.miktar_ondalik_format);
    // The tanker remainder stays typeable; it is only made to stand out, in bold red text.
    m_tankerKalan = number(QStringLiteral("TANKER_KALAN"), &m_ctx.dm.miktar_ondalik_format);
    {
        QFont f = m_tankerKalan->font();
        f.setBold(true);
        m_tankerKalan->setFont(f);
        QPalette p = m_tankerKalan->palette();
        p.setColor(QPalette::Text, Qt::red);
        m_tankerKalan->setPalette(p);
    }
    // Picture "0": the trip count is shown as a whole number.
    m_sefer = number(QStringLiteral("SEFER_SAYISI"), nullptr, QStringLiteral("0"));
    m_santiye = lookup(QStringLiteral("SANTIYE_ID"), &m_ctx.dm.Tbl_Santiye,
                       QStringLiteral("SANTIYE_ADI"), QStringLiteral("ID"));
    m_taseron = lookup(QStringLiteral("TASERON_ID"), &m_ctx.dm.Tbl_Taseron,
                       QStringLiteral("TASERON_ADI"), QStringLiteral("ID"));
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->setObjectName(QStringLiteral("ACIKLAMALAR"));
    m_aciklama->bind(row, QStringLiteral("ACIKLAMALAR"));
    m_aciklama->setFixedSize(200, 90);

    m_aracEkle = button(QStringLiteral("Ekle"), this);
    m_istasyonEkle = button(QStringLiteral("Ekle"), this);
    m_oncekiKmDegistir = button(QStringLiteral("Önceki\nKM\nDeğiştir"), this);
    m_oncekiSaatDegistir = button(QStringLiteral("Önceki\nSAAT\nDeğiştir"), this);
    m_sayacDegistir = button(QStringLiteral("Değiştir"), this);
    m_tankerDurum = button(QStringLiteral("Tanker\nDurum"), this);
    for (QPushButton* b : {m_aracEkle, m_istasyonEkle, m_sayacDegistir})
        b->setFixedWidth(55);
    for (QPushButton* b : {m_oncekiKmDegistir, m_oncekiSaatDegistir})
        b->setFixedSize(60, 66);
    m_tankerDurum->setFixedSize(60, 40);
    // Holds the vehicle's capacity text, set by prepare(), plateChosen() and yeni(); until then it
    // shows only "Lt".
    m_kapasite = new QLabel(QStringLiteral("Lt"), this);
    m_kapasite->setObjectName(QStringLiteral("KAPASITE"));
    // Room for "99.999 lt" from the start, so a capacity shown later never moves the column.
    m_kapasite->setMinimumWidth(
        m_kapasite->fontMetrics().horizontalAdvance(QStringLiteral("99.999 lt")));

    // The left column: 1 to 12.
    auto* left = new QGridLayout;
    int r = 0;
    // Puts a caption in column 0, the field in column 1, an optional companion widget in column 2,
    // then moves to the next row.
    auto addLeft = [&](QLabel* l, QWidget* w, QWidget* beside = nullptr) {
        left->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        left->addWidget(w, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        if (beside)
            left->addWidget(beside, r, 2, Qt::AlignLeft | Qt::AlignVCenter);
        ++r;
    };
    auto* dateTime = new QHBoxLayout;
    dateTime->setSpacing(4);
    dateTime->addWidget(m_tarih);
    dateTime->addWidget(m_saat);
    dateTime->addStretch();
    left->addWidget(caption(QStringLiteral("Tarih / Saat"), this, Qt::red), r, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    left->addLayout(dateTime, r, 1);
    ++r;
    addLeft(caption(QStringLiteral("Belge No"), this), m_belgeNo);
    addLeft(caption(QStringLiteral("Araç Plaka No"), this, Qt::red), m_plaka, m_aracEkle);
    addLeft(caption(QStringLiteral("Şöför Adı"), this), m_sofor, m_kapasite);
    addLeft(caption(QStringLiteral("Güzergah"), this), m_guzergah);
    left->addWidget(caption(QStringLiteral("Araç Km (Önceki)"), this, green()), r, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(m_oncekiKm, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The previous-km button spans three rows, standing beside the previous, current and
    // difference kilometre fields.
    left->addWidget(m_oncekiKmDegistir, r, 2, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++r;
    addLeft(caption(QStringLiteral("Araç Km (Şimdiki)"), this, green()), m_aracKm);
    addLeft(caption(QStringLiteral("Araç Km Farkı"), this, green()), m_kmFark);
    left->addWidget(caption(QStringLiteral("Araç Saat (Önceki)"), this, blue()), r, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(m_ilkSaat, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The previous-hours button likewise spans the three hour rows.
    left->addWidget(m_oncekiSaatDegistir, r, 2, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++r;
    addLeft(caption(QStringLiteral("Araç Saat (Şimdiki)"), this, blue()), m_sonSaat);
    addLeft(caption(QStringLiteral("Araç Saat Farkı"), this, blue()), m_farkSaat);
    // A stretching row after the last field keeps the column packed at the top when the window
    // grows.
    left->setRowStretch(r, 1);

    // The middle column: 13 to 25.
    auto* mid = new QGridLayout;
    r = 0;
    auto addMid = [&](QLabel* l, QWidget* w, QWidget* beside = nullptr) {
        mid->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        mid->addWidget(w, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        if (beside)
            mid->addWidget(beside, r, 2, Qt::AlignLeft | Qt::AlignVCenter);
        ++r;
    };
    addMid(caption(QStringLiteral("Alınan Litre"), this), m_litre);
    addMid(caption(QStringLiteral("Litre Fiyatı"), this), m_fiyat);
    auto* discount = new QHBoxLayout;
    discount->setSpacing(10);
    discount->addWidget(m_iskonto);
    discount->addWidget(m_depoFull);
    discount->addStretch();
    mid->addWidget(caption(QStringLiteral("İskonto %"), this), r, 0,
                   Qt::AlignRight | Qt::AlignVCenter);
    // The discount row spans columns 1 and 2 so that "Depo Full" can sit beside the discount box.
    mid->addLayout(discount, r, 1, 1, 2);
    ++r;
    addMid(caption(QStringLiteral("Tutarı"), this), m_tutar);
    addMid(caption(QStringLiteral("SARFİYAT (Lt/Km)"), this, green()), m_ltKm);
    addMid(caption(QStringLiteral("SARFİYAT (Km/Lt)"), this, green()), m_kmLt);
    addMid(caption(QStringLiteral("SARFİYAT (Lt/Saat)"), this, blue()), m_ltSaat);
    addMid(caption(QStringLiteral("SARFİYAT (Saat/Lt)"), this, blue()), m_saatLt);
    addMid(caption(QStringLiteral("Akaryakıt Türü"), this), m_yakit);
    addMid(caption(QStringLiteral("Akaryakıt İstasyonu"), this), m_istasyon, m_istasyonEkle);
    addMid(caption(QStringLiteral("Çıkış Yapılan Tanker"), this), m_tanker);
    addMid(caption(QStringLiteral("Pompa Sayaç (Önceki)"), this, green()), m_sayacIlk,
           m_sayacDegistir);
    addMid(caption(QStringLiteral("Pompa Sayaç (Şimdiki)"), this, green()), m_sayacSon);
    mid->setRowStretch(r, 1);

    // The right column: 28 to 31 at the top, 26 and 27 lower down.
    auto* right = new QGridLayout;
    r = 0;
    auto addRight = [&](QLabel* l, QWidget* w) {
        right->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(w, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++r;
    };
    addRight(caption(QStringLiteral("Sefer Sayısı"), this), m_sefer);
    addRight(caption(QStringLiteral("Şantiye Adı"), this), m_santiye);
    addRight(caption(QStringLiteral("Taşeron"), this), m_taseron);
    right->addWidget(caption(QStringLiteral("Açıklamalar"), this), r, 0,
                     Qt::AlignRight | Qt::AlignTop);
    right->addWidget(m_aciklama, r, 1, Qt::AlignLeft | Qt::AlignTop);
    ++r;
    // An empty 16-pixel row separates the remarks from the tanker figures below them.
    right->setRowMinimumHeight(r++, 16);
    addRight(caption(QStringLiteral("Tanker Mevcut :"), this), m_tankerMevcut);
    right->addWidget(caption(QStringLiteral("Tanker Kalan :"), this, Qt::red, true), r, 0,
                     Qt::AlignRight | Qt::AlignVCenter);
    auto* kalan = new QHBoxLayout;
    kalan->addWidget(m_tankerKalan);
    kalan->addWidget(m_tankerDurum);
    kalan->addStretch();
    right->addLayout(kalan, r, 1);
    ++r;
    right->setRowStretch(r, 1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    for (QGridLayout* g : {left, mid, right}) {
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(5);
        columns->addLayout(g);
    }

    auto* band = new QLabel(
        QStringLiteral("Akaryakıt çıkışını tankerden yapmak için \"Çıkış yapılan Tanker\"  "
                       "bölümünü , petrolcüden alım yapmak için \"Akaryakıt İstasyonu\" "
                       "bölümünü kullanabilirsiniz. \n"
                       "Araç önceki km giriş için sağındaki \"Önceki KM Değiştir\" butonuna "
                       "tıklayınız."),
        this);
    band->setObjectName(QStringLiteral("YARDIM"));
    band->setAutoFillBackground(true);
    {
        QPalette p = band->palette();
        p.setColor(QPalette::Window, QColor(254, 216, 89));
        band->setPalette(p);
    }
    band->setContentsMargins(8, 5, 8, 5);
    band->setWordWrap(true);
    // The help band tells the clerk to use the tanker field for fuel drawn from a tanker and the
    // station field for fuel bought at a station.
    setBand(band);

    m_yeni = button(QStringLiteral("&Yeni"), this);
    m_yazdir = button(QStringLiteral("Yazdır"), this);
    m_tasarla = button(QStringLiteral("Çıktı Tasarla"), this);
    for (QPushButton* b : {m_yeni, m_yazdir, m_tasarla})
        b->setMinimumWidth(85);
    addButtons({m_yazdir, m_tasarla}, {m_yeni});
    // The ampersands make Alt+K and Alt+P the keys of save and cancel.
    kaydetButton()->setText(QStringLiteral("&Kaydet"));
    iptalButton()->setText(QStringLiteral("İ&ptal"));

    // The order the fields are typed in, whatever column they stand in: the tanker's
    // figures follow its pump counter, and "Depo Full" (placed beside the discount)
    // comes last. The computed figures are not typed into and are passed by.
    finish(columns, false, {m_tarih,    m_saat,     m_belgeNo,  m_plaka,        m_sofor,
                            m_guzergah, m_oncekiKm, m_aracKm,   m_ilkSaat,      m_sonSaat,
                            m_litre,    m_fiyat,    m_iskonto,  m_yakit,        m_istasyon,
                            m_tanker,   m_sayacIlk, m_sayacSon, m_tankerMevcut, m_tankerKalan,
                            m_sefer,    m_santiye,  m_taseron,  m_aciklama,     m_depoFull},
           QSize(1100, 450));
    // Save and cancel take no focus, like the window's other buttons, so Enter never reaches them.
    for (QPushButton* b : {kaydetButton(), iptalButton()})
        b->setFocusPolicy(Qt::NoFocus);
    // Enter leaves the remarks too, so a clerk can run through the whole window.
    m_aciklama->setKeepsEnter(false);

    // The plate is registered before the date, so a row missing both reports the plate first.
    addRequired(m_plaka, QStringLiteral("\"Araç Plaka No\" Bölümünü Boş Bıraktınız!"));
    addRequired(m_tarih, QStringLiteral("\"Tarih\" Bölümünü Boş Bıraktınız!"));

    // Each opening starts with the previous readings closed to typing.
    for (ui::NumberBox* b : {m_oncekiKm, m_ilkSaat, m_sayacIlk})
        b->setEnabled(false);
}

// Returns true only when the step finishes. Database errors and refused figures are shown and give
// false; any other exception passes on to the caller.
template <typename F> bool TFrmAkaryakit_CikisGiris::run(F&& step)
{
    try {
        step();
        return true;
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    } catch (const FigureRefused& e) {
        ui::MessageBox::warning(this, e.text());
        return false;
    }
}

void TFrmAkaryakit_CikisGiris::wire()
{
    // Choosing a plate or a tanker is handled by its own method, because each also changes which
    // fields are enabled.
    connect(m_plaka, &ui::LookupCombo::valueChanged, this, &TFrmAkaryakit_CikisGiris::plateChosen);
    connect(m_tanker, &ui::LookupCombo::valueChanged, this,
            &TFrmAkaryakit_CikisGiris::tankerChosen);
    // The previous reading is the one in force at the issue's moment.
    connect(m_tarih, &ui::DateBox::valueChanged, this,
            [this] { run([this] { m_comp.timeChanged(); }); });
    connect(m_saat, &ui::TimeBox::valueChanged, this,
            [this] { run([this] { m_comp.timeChanged(); }); });
    // Typing into an opened previous reading tells m_comp that the reading was set by hand.
    for (ui::NumberBox* b : {m_oncekiKm, m_ilkSaat})
        connect(b, &ui::NumberBox::valueChanged, this,
                [this] { run([this] { m_comp.markPreviousByHand(); }); });
    // Litres and prices beyond the bounds of the general settings are refused as typed.
    m_litre->setLimit([this](double v) {
        return litresBeyondBound(QStringLiteral("Alınan Litre"), v, figureBounds(m_ctx.dm));
    });
    m_fiyat->setLimit([this](double v) {
        return priceBeyondBound(QStringLiteral("Litre Fiyatı"), v, figureBounds(m_ctx.dm));
    });
    // After litres, tanker stock or tanker remainder change, a warning appears only when the check
    // itself ran and found the capacity exceeded; focus then returns to the litres.
    for (ui::NumberBox* b : {m_litre, m_tankerMevcut, m_tankerKalan})
        connect(b, &ui::NumberBox::valueChanged, this, [this] {
            bool exceeded = false;
            if (run([&] { exceeded = m_comp.capacityExceeded(); }) && exceeded) {
                ui::MessageBox::warning(this, IssueComputations::capacityWarningText());
                m_litre->setFocus();
            }
        });
    // Leaving litres, discount or the tanker remainder all run the same computation as leaving the
    // litres.
    for (ui::NumberBox* b : {m_litre, m_iskonto, m_tankerKalan})
        connect(b, &ui::NumberBox::left, this, [this] { run([this] { m_comp.litresLeft(); }); });
    connect(m_fiyat, &ui::NumberBox::left, this, [this] { run([this] { m_comp.priceLeft(); }); });
    for (ui::NumberBox* b : {m_oncekiKm, m_sayacIlk})
        connect(b, &ui::NumberBox::left, this,
                [this] { run([this] { m_comp.previousReadingLeft(); }); });
    for (ui::NumberBox* b : {m_aracKm, m_sefer, m_sayacSon})
        connect(b, &ui::NumberBox::left, this,
                [this] { run([this] { m_comp.currentReadingLeft(); }); });
    for (ui::NumberBox* b : {m_ilkSaat, m_sonSaat})
        connect(b, &ui::NumberBox::left, this, [this] { run([this] { m_comp.hoursLeft(); }); });
    connect(m_tankerMevcut, &ui::NumberBox::left, this,
            [this] { run([this] { m_comp.tankerStockLeft(); }); });

    // Each "Değiştir" button opens or closes its previous reading; the current reading it is
    // paired with receives focus when the previous one closes.
    connect(m_oncekiKmDegistir, &QPushButton::clicked, this,
            [this] { toggle(m_oncekiKm, m_aracKm); });
    connect(m_oncekiSaatDegistir, &QPushButton::clicked, this,
            [this] { toggle(m_ilkSaat, m_sonSaat); });
    connect(m_sayacDegistir, &QPushButton::clicked, this,
            [this] { toggle(m_sayacIlk, m_sayacSon); });
    connect(m_aracEkle, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::aracEkle);
    connect(m_istasyonEkle, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::istasyonEkle);
    connect(m_tankerDurum, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::tankerDurum);
    connect(m_yeni, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::yeni);
    connect(m_yazdir, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::yazdir);
    connect(m_tasarla, &QPushButton::clicked, this, &TFrmAkaryakit_CikisGiris::ciktiTasarla);
}

// m_prepared is set first, so preparing happens once even when a step below fails. The remembered
// driver and route lists are read from the settings folder.
void TFrmAkaryakit_CikisGiris::prepare()
{
    m_prepared = true;
    const QString dir = m_ctx.paths.settingsDir();
    m_sofor->loadFile(data::InstallPaths::join(dir, QStringLiteral("MruSofor.ini")));
    m_guzergah->loadFile(data::InstallPaths::join(dir, QStringLiteral("MruGuzergah.ini")));
    // Transactions are started only when not already active. The station table is closed and
    // opened so that it is read again, not kept from an earlier screen.
    run([this] {
        data::CompanyModule& dm = m_ctx.dm;
        if (!dm.tr_Alim.isActive())
            dm.tr_Alim.start();
        if (!dm.Tr_Edit1.isActive())
            dm.Tr_Edit1.start();
        m_araclar.open();
        m_tankerler.open();
        dm.tblCariler.close();
        dm.tblCariler.open();
        dm.Tbl_Akaryakit_Turu.open();
        dm.Tbl_Santiye.open();
        dm.Tbl_Taseron.open();
    });
    // A separate run, so the capacity text is still tried when opening a list has failed.
    run([this] { m_kapasite->setText(m_comp.capacityLabel()); });
    // Remembered defaults go only into a new issue; an issue opened for change or copied keeps its
    // own values.
    if (Form_Giris == 1)
        applyDefaults();
}

void TFrmAkaryakit_CikisGiris::showEvent(QShowEvent* event)
{
    // Preparing on the first show, not in the constructor, lets the opener set Form_Giris before
    // the defaults are decided.
    if (!m_prepared)
        prepare();
    screens::EntryWindow::showEvent(event);
}

void TFrmAkaryakit_CikisGiris::done(int result)
{
    // Reset whatever the result, so the next window opened does not take defaults unless its
    // opener asks for them.
    Form_Giris = 0;
    screens::EntryWindow::done(result);
}

void TFrmAkaryakit_CikisGiris::noteCurrentId()
{
    // Nothing is noted while the dataset is closed or has no current row.
    if (!m_issue.isOpen() || m_issue.currentRow() < 0)
        return;
    const QVariant id = m_issue.value(QStringLiteral("ID"));
    // A null ID is skipped and a repeated ID is not added twice, so m_ids lists each issue once,
    // in the order it was first noted.
    if (!id.isNull() && !m_ids.contains(id))
        m_ids.append(id);
}

void TFrmAkaryakit_CikisGiris::plateChosen()
{
    PlateChoice choice;
    // A failed computation, or one that did not run, leaves the fields and the capacity text as
    // they were.
    if (!run([&] { choice = m_comp.plateChosen(); }) || !choice.ran)
        return;
    // For example, a kilometre vehicle enables the current km field and its button, disables the
    // current hours and their button, and closes an opened previous-hours reading.
    const bool km = choice.fields == ReadingFields::Kilometres;
    if (choice.fields != ReadingFields::Unchanged) {
        m_aracKm->setEnabled(km);
        m_oncekiKmDegistir->setEnabled(km);
        m_sonSaat->setEnabled(!km);
        m_oncekiSaatDegistir->setEnabled(!km);
        // A previous reading opened for the other mode closes with its button.
        (km ? m_ilkSaat : m_oncekiKm)->setEnabled(false);
    }
    // The capacity text is set even when the reading fields stay unchanged.
    m_kapasite->setText(choice.capacityLabel);
}

void TFrmAkaryakit_CikisGiris::tankerChosen()
{
    bool ran = false;
    // When the choice is refused or not run, the pump counter keeps its current state.
    if (!run([&] { ran = m_comp.tankerChosen(); }) || !ran)
        return;
    // A new tanker choice closes the previous pump counter again, so it is not left open from the
    // earlier tanker.
    m_sayacIlk->setEnabled(false);
    if (m_issue.value(QStringLiteral("CIKISYAPILANTANKER")).isNull()) {
        // No tanker (emptied for a station's fuel): no tanker figures either, not the
        // remainder of the tanker chosen before.
        run([this] {
            for (const char* f : {"SAYAC_ILK", "SAYAC_SON", "TANKER_MEVCUT", "TANKER_KALAN"})
                m_issue.setValue(QString::fromLatin1(f), QVariant());
            m_comp.postAndReread();
        });
        return;
    }
    // The tanker comes after the litres in the window: its counter end follows the litres
    // already typed, as leaving "Alınan Litre" would give it.
    run([this] { m_comp.sayac_hesapla(); });
}

// Flips the enabled state: an opened previous reading gets focus, and a closed one sends focus to
// its current reading.
void TFrmAkaryakit_CikisGiris::toggle(ui::NumberBox* previous, ui::NumberBox* current)
{
    previous->setEnabled(!previous->isEnabled());
    if (previous->isEnabled())
        previous->setFocus();
    else
        current->setFocus();
}

bool TFrmAkaryakit_CikisGiris::postCurrent()
{
    // The focused field is left first so that its leave computation runs; if leaving is refused,
    // nothing is posted.
    if (!ui::FieldBinding::leaveFocused(this))
        return false;
    return run([this] { m_comp.postAndReread(); });
}

void TFrmAkaryakit_CikisGiris::yeni()
{
    // The button is already disabled without the right; this check also covers other ways of
    // calling yeni().
    if (!mayAdd())
        return;
    // The issue on the screen passes the checks of "Kaydet" before the window moves on:
    // a refused one stays on the screen, posted with the chain before it, none of it lost.
    if (!checkedAndPosted())
        return;
    // From here "İptal" would throw away issues of the chain.
    setPostedUnsaved();
    noteCurrentId();
    Form_Giris = 1;
    // The defaults are remembered before the new row starts, so they come from the issue just
    // posted.
    rememberDefaults();
    // Should starting the new row fail, the window stays on the posted issue without applying
    // defaults.
    const bool ok = run([this] { startNewIssue(m_issue); });
    if (!ok)
        return;
    // Notes the new row's ID when it already has one.
    noteCurrentId();
    // Each issue starts with its previous readings closed to typing, as the window opens.
    for (ui::NumberBox* b : {m_oncekiKm, m_ilkSaat, m_sayacIlk})
        b->setEnabled(false);
    applyDefaults();
    run([this] { m_kapasite->setText(m_comp.capacityLabel()); });
    m_tarih->setFocus();
}

void TFrmAkaryakit_CikisGiris::applyDefaults()
{
    // The file is read again on every call, so defaults saved by another window are seen here.
    data::IniFile ini(
        data::InstallPaths::join(m_ctx.paths.settingsDir(), QStringLiteral("Yeni.ini")));
    ini.load();
    auto text = [&](const char* key) {
        return data::textOfFile(ini.value(kSection, key)).trimmed();
    };
    const QString guzergah = text("GUZERGAH");
    const QString yakit = text("YAKIT");
    const QString istasyon = text("ISTASYON");
    const QString tanker = text("TANKER");
    const QString santiye = text("SANTIYE");
    const QString taseron = text("TASERON");
    const QString fiyat = text("FIYAT");
    const QString sefer = text("SEFER");

    QVariant tankerBefore;
    run([&] {
        tankerBefore = m_issue.value(QStringLiteral("CIKISYAPILANTANKER"));
        auto put = [&](const char* field, const QVariant& value) {
            // An invalid value is written as an empty QVariant, so the field is cleared rather
            // than left unchanged.
            m_issue.setValue(QString::fromLatin1(field), value.isValid() ? value : QVariant());
        };
        // A choice field takes the list row whose shown text is the remembered one.
        auto choose = [&](ui::LookupCombo* box, const QString& shown) {
            // Matching ignores case; an empty text or a text no longer in the list clears the
            // field instead of keeping a stale key.
            const int i = shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchFixedString);
            return i < 0 ? QVariant() : box->keyAt(i);
        };
        put("GUZERGAH", guzergah.isEmpty() ? QVariant() : QVariant(guzergah));
        put("AKARYAKITTURU", choose(m_yakit, yakit));
        put("ALINANCARI", choose(m_istasyon, istasyon));
        put("CIKISYAPILANTANKER", choose(m_tanker, tanker));
        put("SANTIYE_ID", choose(m_santiye, santiye));
        put("TASERON_ID", choose(m_taseron, taseron));
        double price = 0;
        // An empty or unparsable remembered price leaves the price empty, not 0.
        put("LITREFIYATI", data::parseNumber(fiyat, &price) ? QVariant(price) : QVariant());
        double trips = 0;
        put("SEFER_SAYISI",
            data::parseNumber(sefer, &trips) ? QVariant(qRound64(trips)) : QVariant());
    });
    // The remembered tanker counts as a choice: its counter and stock come with it.
    const QVariant tankerNow = m_issue.value(QStringLiteral("CIKISYAPILANTANKER"));
    // Only a tanker that the defaults changed counts as a new choice; the same tanker keeps the
    // counter figures already in the row.
    if (!tankerNow.isNull() && tankerNow != tankerBefore)
        tankerChosen();
}

void TFrmAkaryakit_CikisGiris::rememberDefaults()
{
    // Loading first keeps any other keys in the file; only the keys below are replaced.
    data::IniFile ini(
        data::InstallPaths::join(m_ctx.paths.settingsDir(), QStringLiteral("Yeni.ini")));
    ini.load();
    auto put = [&](const char* key, const QString& text) {
        ini.setValue(kSection, key, encode(text));
    };
    // The shown text is remembered, not the ID, and a combo with nothing chosen writes an empty
    // text.
    auto shownText = [](ui::LookupCombo* box) {
        return box->currentIndex() >= 0 ? box->currentText() : QString();
    };
    put("GUZERGAH", m_guzergah->currentText());
    put("YAKIT", shownText(m_yakit));
    put("ISTASYON", shownText(m_istasyon));
    put("TANKER", shownText(m_tanker));
    put("SANTIYE", shownText(m_santiye));
    put("TASERON", shownText(m_taseron));
    // The price is written as the money format displays it and read back by parseNumber in
    // applyDefaults.
    put("FIYAT",
        m_ctx.dm.para_ondalik_format.display(m_issue.value(QStringLiteral("LITREFIYATI"))));
    put("SEFER",
        data::formatNumber(m_issue.value(QStringLiteral("SEFER_SAYISI")), QStringLiteral("0")));
    QString error;
    // A file that cannot be written is only reported; the issue still goes ahead.
    if (!ini.save(&error))
        ui::MessageBox::warning(this, error);
}

void TFrmAkaryakit_CikisGiris::beforeSave()
{
    // Defaults are remembered only when the issue being saved is a new one.
    if (Form_Giris == 1)
        rememberDefaults();
}

bool TFrmAkaryakit_CikisGiris::validate()
{
    // Another issue entered on this screen with the same number (transfers and
    // purchases do not count), as this transaction sees them.
    if (!fuel::documentNumberFree(this, transaction(), rows(), QStringLiteral("AKARYAKIT_CIKIS"),
                                  m_belgeNo))
        return false;
    return figuresHold();
}

bool TFrmAkaryakit_CikisGiris::figuresHold()
{
    // The plate and the date are asked for first; the figures of an issue that has them.
    if (m_issue.value(QStringLiteral("ARACPLAKANO")).toString().trimmed().isEmpty() ||
        m_issue.value(QStringLiteral("TARIH")).isNull())
        return true;
    auto refuse = [this](const QString& text, QWidget* field) {
        ui::MessageBox::warning(this, text);
        field->setFocus();
        return false;
    };
    const FigureBounds bounds = figureBounds(m_ctx.dm);
    // The litres are refused when empty or not above 0 as well as beyond the bound, with text that
    // says which of these applies.
    const QString litres = litresRefusal(QStringLiteral("Alınan Litre"),
                                         m_issue.value(QStringLiteral("ALINANLITRE")), bounds);
    if (!litres.isEmpty())
        return refuse(litres, m_litre);
    const QString price =
        priceBeyondBound(QStringLiteral("Litre Fiyatı"),
                         m_issue.value(QStringLiteral("LITREFIYATI")).toDouble(), bounds);
    if (!price.isEmpty())
        return refuse(price, m_fiyat);
    // Another user's issue from the same tanker committed since the look-up: the new
    // figures are put in and shown before anything is saved.
    QString changed;
    // A tanker changed by another user puts fresh figures into the row, and saving is refused so
    // that the clerk sees them first.
    if (!run([&] { changed = m_comp.recheckTanker(); }))
        return false;
    if (!changed.isEmpty())
        return refuse(changed, m_tankerMevcut);
    double stock = 0;
    bool below = false;
    if (!run([&] { below = m_comp.takesTankerBelowZero(&stock); }))
        return false;
    // Taking the tanker below zero is allowed when confirmed; the question shows the stock the
    // tanker would be left with.
    if (below && !ui::MessageBox::confirm(this, IssueComputations::belowZeroQuestion(stock))) {
        m_litre->setFocus();
        return false;
    }
    bool hours = false;
    const QString reading = m_comp.readingBelowPrevious(&hours);
    // Focus goes to the reading that is lower: the current hours when hours is set, otherwise the
    // current km.
    if (!reading.isEmpty() && !ui::MessageBox::confirm(this, reading)) {
        (hours ? m_sonSaat : m_aracKm)->setFocus();
        return false;
    }
    return true;
}

void TFrmAkaryakit_CikisGiris::saved()
{
    noteCurrentId();
    // Every issue noted during this window's life is committed together with the chain posted by
    // "Yeni".
    m_committed = m_ids;
    // The remembered lists go back to their files only once the issue is saved.
    QString error;
    // Only lists loaded from a file in prepare() are written back; a failed save is reported and
    // the rest continue.
    for (ui::MruCombo* box : {m_sofor, m_guzergah})
        if (!box->filePath().isEmpty() && !box->saveFile(&error))
            ui::MessageBox::warning(this, error);
}

void TFrmAkaryakit_CikisGiris::yazdir()
{
    // Posting first means the receipt reads the row as it now stands, including figures computed
    // from the last field.
    if (!postCurrent())
        return;
    printing::PrintJob receipt;
    if (run([&] { receipt = issueReceipt(m_ctx, m_issue); }))
        printing::preview(this, m_ctx.paths, receipt);
}

void TFrmAkaryakit_CikisGiris::ciktiTasarla()
{
    if (!postCurrent())
        return;
    printing::PrintJob receipt;
    if (run([&] { receipt = issueReceipt(m_ctx, m_issue); }))
        printing::design(this, m_ctx.paths, receipt);
}

void TFrmAkaryakit_CikisGiris::aracEkle()
{
    QString plate;
    {
        // The vehicle screen is destroyed at the end of this block, before its vehicles are read
        // again.
        masterdata::TFrmAkaryakit_Araclar screen(m_ctx, this);
        screen.Form_Giris = 1;
        screen.exec();
        plate = screen.chosenPlate();
    }
    // The vehicles are read again even when nothing was picked, so vehicles added there appear in
    // the plate list.
    run([this] { m_araclar.reopen(); });
    if (plate.isEmpty())
        return;
    bool ok = run([&] {
        // Edit mode is started only when needed, so a row already being edited keeps its changes.
        if (!m_issue.isEditing())
            m_issue.edit();
        m_issue.setValue(QStringLiteral("ARACPLAKANO"), plate);
    });
    // A plate picked there counts as a plate chosen here.
    if (ok)
        plateChosen();
    m_sofor->setFocus();
}

void TFrmAkaryakit_CikisGiris::istasyonEkle()
{
    QVariant added;
    {
        // As with vehicles, the station screen closes before the stations are read again.
        masterdata::TFrmAkaryakit_Cari screen(m_ctx, this);
        screen.exec();
        added = screen.addedId();
    }
    run([this] {
        m_ctx.dm.tblCariler.close();
        m_ctx.dm.tblCariler.open();
    });
    // A station added there is the one the fuel came from.
    if (added.isValid() && !added.isNull())
        run([&] {
            if (!m_issue.isEditing())
                m_issue.edit();
            m_issue.setValue(QStringLiteral("ALINANCARI"), added);
        });
    m_istasyon->setFocus();
}

namespace {
TFrmAkaryakit_CikisGiris::ScreenOpener& tankerStatusOpener()
{
    // One opener is shared by all windows of this class; it stays empty until
    // setTankerStatusOpener sets it.
    static TFrmAkaryakit_CikisGiris::ScreenOpener opener;
    return opener;
}
} // namespace

void TFrmAkaryakit_CikisGiris::setTankerStatusOpener(ScreenOpener opener)
{
    tankerStatusOpener() = std::move(opener);
}

void TFrmAkaryakit_CikisGiris::tankerDurum()
{
    // With no opener set, "Tanker Durum" does nothing.
    if (tankerStatusOpener())
        tankerStatusOpener()(m_ctx, this);
}

} // namespace fuel
