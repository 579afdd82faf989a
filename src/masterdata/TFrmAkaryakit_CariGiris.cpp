/*
 * Builds the station entry form over the dataset the list hands in. Each box is bound to one field
 * of that dataset's current row, captioned rows lay the boxes out, and the name box is marked
 * required with its message.
 */
#include "masterdata/TFrmAkaryakit_CariGiris.h"

#include <QGridLayout>
#include <QLabel>

#include "data/AppContext.h"
#include "screens/CaptionRows.h"
#include "ui/TextBox.h"

namespace masterdata {

TFrmAkaryakit_CariGiris::TFrmAkaryakit_CariGiris(data::AppContext& ctx, db::Dataset& cari,
                                                 QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Cari Hesap Girişi"), cari, ctx.dm.tr_Alim, parent)
{
    // Every text box is made the same way: owned by this window and bound to one field of cari, so
    // what it shows and what is typed belong to that dataset's current row.
    auto text = [this, &cari](const QString& field) {
        auto* box = new ui::TextBox(this);
        box->bind(&cari, field);
        return box;
    };
    m_adi = text(QStringLiteral("ADI"));
    m_ozelAlan = text(QStringLiteral("OZELALAN"));
    m_isTel = text(QStringLiteral("ISTEL"));
    m_cepTel = text(QStringLiteral("CEPTEL"));
    m_adres = new ui::MemoBox(this);
    m_adres->bind(&cari, QStringLiteral("ADRES"));
    // The account code is carried along but never entered here.
    m_cariKodu = text(QStringLiteral("CARIKODU"));
    m_cariKodu->hide();
    for (ui::TextBox* phone : {m_isTel, m_cepTel})
        phone->setFixedWidth(160);

    screens::CaptionRows rows(this);
    rows.add(QStringLiteral("Adı/Ünvanı"), m_adi);
    rows.add(QStringLiteral("Özel Alan"), m_ozelAlan);
    rows.add(QStringLiteral("İş Telefonu"), m_isTel);
    rows.add(QStringLiteral("Cep Telefonu"), m_cepTel);
    rows.add(QStringLiteral("Adres"), m_adres);
    for (QWidget* wide : {static_cast<QWidget*>(m_adi), static_cast<QWidget*>(m_ozelAlan),
                          static_cast<QWidget*>(m_adres)})
        wide->setFixedWidth(320);
    m_adres->setFixedHeight(70);

    // The hidden account-code box is left out of the widget list given to finish, unlike the five
    // visible boxes.
    finish(rows.layout(), false, {m_adi, m_ozelAlan, m_isTel, m_cepTel, m_adres}, QSize(440, 225));
    setRequired(m_adi, QStringLiteral("\"Adı\" Bölümünü Boş Bıraktınız!"));
}

} // namespace masterdata
