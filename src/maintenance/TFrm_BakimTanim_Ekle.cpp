#include "maintenance/TFrm_BakimTanim_Ekle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "ui/CheckBox.h"
#include "ui/EntryKeys.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace maintenance {

TFrm_BakimTanim_Ekle::TFrm_BakimTanim_Ekle(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(ctx.dm.Tbl_BakimTanim)
{
    setWindowTitle(QStringLiteral("Bakım Onarım Tanım"));
    // The face and size of the program's other windows (the main window sets its own).
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // No title-bar buttons: the window is left by its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_bakimOnarim = new ui::TextBox(this);
    m_bakimOnarim->bind(&m_tbl, QStringLiteral("BAKIM_ONARIM"));
    m_periyodik = new ui::CheckBox(QString(), this);
    m_periyodik->bind(&m_tbl, QStringLiteral("PERIYODIK"));
    m_kmSaat = new ui::NumberBox(this);
    m_kmSaat->setPictures(QStringLiteral(",0 ;-,0"));
    m_kmSaat->bind(&m_tbl, QStringLiteral("KM_SAAT"));
    m_kmSaat->setFixedWidth(110);
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->bind(&m_tbl, QStringLiteral("ACIKLAMA"));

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

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    for (QPushButton* b : {m_kaydet, m_iptal}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(85);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_iptal);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 10);
    box->addLayout(fields);
    box->addLayout(buttons);

    setTabOrder(m_bakimOnarim, m_periyodik);
    setTabOrder(m_periyodik, m_kmSaat);
    setTabOrder(m_kmSaat, m_aciklama);
    setTabOrder(m_aciklama, m_kaydet);
    setTabOrder(m_kaydet, m_iptal);
    ui::EntryKeys::install(this);
    setFixedSize(430, 250);
    m_bakimOnarim->setFocus();

    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_BakimTanim_Ekle::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_BakimTanim_Ekle::iptal);
}

TFrm_BakimTanim_Ekle::~TFrm_BakimTanim_Ekle()
{
    // The editors stop listening before they go: the focused one loses the focus
    // while half destroyed, and its binding must neither ask it for its value nor put
    // the row into edit after the window is done with it.
    for (ui::FieldBinding* binding : findChildren<ui::FieldBinding*>()) {
        if (auto* editor = qobject_cast<QWidget*>(binding->parent()))
            editor->removeEventFilter(binding);
    }
}

void TFrm_BakimTanim_Ekle::kaydet()
{
    ui::FieldBinding::commitFocused(this);
    try {
        if (!m_tbl.isEditing())
            m_tbl.edit();
        m_tbl.post();
        m_tbl.refreshRow();
        if (m_bakimOnarim->text().trimmed().isEmpty()) {
            ui::MessageBox::warning(this,
                                    QStringLiteral("\"Bakım Onarım\" Bölümünü Boş Bıraktınız!"));
            m_bakimOnarim->setFocus();
            return;
        }
        m_ctx.dm.Tr_Edit1.commitRetaining();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    accept();
}

void TFrm_BakimTanim_Ekle::iptal()
{
    try {
        m_tbl.cancel();
        m_ctx.dm.Tr_Edit1.rollbackRetaining();
        m_tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    reject();
}

} // namespace maintenance
