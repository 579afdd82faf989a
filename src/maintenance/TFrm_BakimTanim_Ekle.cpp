/*
 * One maintenance definition's entry form: four editors bound to fields of the base window's
 * current row, laid out in captioned rows and handed to finish(), with the name field required.
 */
#include "maintenance/TFrm_BakimTanim_Ekle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "screens/CaptionRows.h"
#include "ui/CheckBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace maintenance {

TFrm_BakimTanim_Ekle::TFrm_BakimTanim_Ekle(data::AppContext& ctx, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Bakım Onarım Tanım"), ctx.dm.Tbl_BakimTanim,
                           ctx.dm.Tr_Edit1, parent)
{
    // The dataset pointer is taken first, because the local CaptionRows named rows below hides
    // rows() for the rest of the constructor.
    db::Dataset* row = &rows();
    m_bakimOnarim = new ui::TextBox(this);
    m_bakimOnarim->bind(row, QStringLiteral("BAKIM_ONARIM"));
    m_periyodik = new ui::CheckBox(QString(), this);
    m_periyodik->bind(row, QStringLiteral("PERIYODIK"));
    m_kmSaat = new ui::NumberBox(this);
    // WholeSpaced is applied before binding, so the bound value is displayed with that picture.
    m_kmSaat->setPictures(data::pictures::WholeSpaced);
    m_kmSaat->bind(row, QStringLiteral("KM_SAAT"));
    m_kmSaat->setFixedWidth(110);
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->bind(row, QStringLiteral("ACIKLAMA"));

    screens::CaptionRows rows(this);
    rows.addWide(QStringLiteral("Bakım Onarım"), m_bakimOnarim);
    rows.addWide(QStringLiteral("Periyodik Bakım"), m_periyodik);
    // The unit label follows the number box on the same row.
    rows.add(QStringLiteral("Bakım Periyodu"), m_kmSaat,
             {new QLabel(QStringLiteral("Km/Saat"), this)});
    rows.addWide(QStringLiteral("Açıklama"), m_aciklama);

    finish(rows.layout(), true, {m_bakimOnarim, m_periyodik, m_kmSaat, m_aciklama},
           QSize(430, 250));
    // When the name is empty, this message is shown.
    setRequired(m_bakimOnarim, QStringLiteral("\"Bakım Onarım\" Bölümünü Boş Bıraktınız!"));
}

} // namespace maintenance
