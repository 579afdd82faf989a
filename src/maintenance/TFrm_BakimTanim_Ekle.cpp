#include "maintenance/TFrm_BakimTanim_Ekle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "ui/CheckBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace maintenance {

TFrm_BakimTanim_Ekle::TFrm_BakimTanim_Ekle(data::AppContext& ctx, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Bakım Onarım Tanım"), ctx.dm.Tbl_BakimTanim,
                           ctx.dm.Tr_Edit1, parent)
{
    db::Dataset* row = &rows();
    m_bakimOnarim = new ui::TextBox(this);
    m_bakimOnarim->bind(row, QStringLiteral("BAKIM_ONARIM"));
    m_periyodik = new ui::CheckBox(QString(), this);
    m_periyodik->bind(row, QStringLiteral("PERIYODIK"));
    m_kmSaat = new ui::NumberBox(this);
    m_kmSaat->setPictures(data::pictures::WholeSpaced);
    m_kmSaat->bind(row, QStringLiteral("KM_SAAT"));
    m_kmSaat->setFixedWidth(110);
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->bind(row, QStringLiteral("ACIKLAMA"));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    fields->addWidget(label(QStringLiteral("Bakım Onarım")), 0, 0);
    fields->addWidget(m_bakimOnarim, 0, 1);
    fields->addWidget(label(QStringLiteral("Periyodik Bakım")), 1, 0);
    fields->addWidget(m_periyodik, 1, 1);
    fields->addWidget(label(QStringLiteral("Bakım Periyodu")), 2, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_kmSaat);
    period->addWidget(new QLabel(QStringLiteral("Km/Saat"), this));
    period->addStretch();
    fields->addLayout(period, 2, 1);
    auto* aciklamaLabel = label(QStringLiteral("Açıklama"));
    aciklamaLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(aciklamaLabel, 3, 0);
    fields->addWidget(m_aciklama, 3, 1);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(3, 1);

    finish(fields, true, {m_bakimOnarim, m_periyodik, m_kmSaat, m_aciklama}, QSize(430, 250));
    setRequired(m_bakimOnarim, QStringLiteral("\"Bakım Onarım\" Bölümünü Boş Bıraktınız!"));
}

} // namespace maintenance
