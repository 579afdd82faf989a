#include "masterdata/TFrmAkaryakit_CariGiris.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "ui/EntryKeys.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

namespace masterdata {

TFrmAkaryakit_CariGiris::TFrmAkaryakit_CariGiris(data::AppContext& ctx, db::Dataset& cari,
                                                 QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(cari)
{
    setWindowTitle(QStringLiteral("Cari Hesap Girişi"));
    // The face and size of the program's other windows (the main window sets its own).
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // No title-bar buttons: the window is left by its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto text = [this](const QString& field) {
        auto* box = new ui::TextBox(this);
        box->bind(&m_tbl, field);
        return box;
    };
    m_adi = text(QStringLiteral("ADI"));
    m_ozelAlan = text(QStringLiteral("OZELALAN"));
    m_isTel = text(QStringLiteral("ISTEL"));
    m_cepTel = text(QStringLiteral("CEPTEL"));
    m_adres = new ui::MemoBox(this);
    m_adres->bind(&m_tbl, QStringLiteral("ADRES"));
    // The account code is carried along but never entered here.
    m_cariKodu = text(QStringLiteral("CARIKODU"));
    m_cariKodu->hide();
    for (ui::TextBox* phone : {m_isTel, m_cepTel})
        phone->setFixedWidth(160);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    int row = 0;
    auto add = [&](const QString& caption, QWidget* editor) {
        auto* l = new QLabel(caption, this);
        l->setAlignment(Qt::AlignRight |
                        (qobject_cast<ui::MemoBox*>(editor) ? Qt::AlignTop : Qt::AlignVCenter));
        fields->addWidget(l, row, 0);
        fields->addWidget(editor, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    add(QStringLiteral("Adı/Ünvanı"), m_adi);
    add(QStringLiteral("Özel Alan"), m_ozelAlan);
    add(QStringLiteral("İş Telefonu"), m_isTel);
    add(QStringLiteral("Cep Telefonu"), m_cepTel);
    add(QStringLiteral("Adres"), m_adres);
    for (QWidget* wide : {static_cast<QWidget*>(m_adi), static_cast<QWidget*>(m_ozelAlan),
                          static_cast<QWidget*>(m_adres)})
        wide->setFixedWidth(320);
    m_adres->setFixedHeight(70);
    fields->setColumnStretch(1, 1);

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
    box->addStretch();
    box->addLayout(buttons);

    setTabOrder(m_adi, m_ozelAlan);
    setTabOrder(m_ozelAlan, m_isTel);
    setTabOrder(m_isTel, m_cepTel);
    setTabOrder(m_cepTel, m_adres);
    setTabOrder(m_adres, m_kaydet);
    setTabOrder(m_kaydet, m_iptal);
    ui::EntryKeys::install(this);
    setFixedSize(440, 225);
    m_adi->setFocus();

    connect(m_kaydet, &QPushButton::clicked, this, &TFrmAkaryakit_CariGiris::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrmAkaryakit_CariGiris::iptal);
}

TFrmAkaryakit_CariGiris::~TFrmAkaryakit_CariGiris()
{
    // The editors stop listening before they go: the focused one loses the focus
    // while half destroyed, and its binding must neither ask it for its value nor put
    // the row into edit after the window is done with it.
    for (ui::FieldBinding* binding : findChildren<ui::FieldBinding*>()) {
        if (auto* editor = qobject_cast<QWidget*>(binding->parent()))
            editor->removeEventFilter(binding);
    }
}

void TFrmAkaryakit_CariGiris::kaydet()
{
    ui::FieldBinding::commitFocused(this);
    try {
        if (!m_tbl.isEditing())
            m_tbl.edit();
        m_tbl.post();
        m_tbl.refreshRow();
        if (m_adi->text().trimmed().isEmpty()) {
            ui::MessageBox::warning(this, QStringLiteral("\"Adı\" Bölümünü Boş Bıraktınız!"));
            m_adi->setFocus();
            return;
        }
        m_ctx.dm.tr_Alim.commitRetaining();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    accept();
}

void TFrmAkaryakit_CariGiris::iptal()
{
    try {
        m_tbl.cancel();
        m_ctx.dm.tr_Alim.rollbackRetaining();
        m_tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    reject();
}

} // namespace masterdata
