#include "fuel/TFrm_TA_Kart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "fuel/FigureBounds.h"
#include "fuel/TransferEntry.h"
#include "screens/CaptionRows.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace fuel {

TFrm_TA_Kart::TFrm_TA_Kart(data::AppContext& ctx, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Tanker Transfer"), ctx.dm.Tbl_Tanker_Aktar,
                           ctx.dm.Tr_Edit, parent),
      m_ctx(ctx), m_transfer(ctx.dm.Tbl_Tanker_Aktar), m_tankerler(&ctx.dm.tr_Alim)
{
    data::choicelists::declare(m_tankerler, data::choicelists::tankers());
    if (m_transfer.isOpen() && m_transfer.currentRow() >= 0)
        m_key = m_transfer.value(QStringLiteral("ID"));
    setEscDiscards(true);
    setChecksBeforePost(true);
    build();
}

TFrm_TA_Kart::~TFrm_TA_Kart() = default;

void TFrm_TA_Kart::build()
{
    db::Dataset* row = &m_transfer;
    auto tanker = [&](const QString& field) {
        auto* c = new ui::LookupCombo(this);
        c->setObjectName(field);
        c->setList(&m_tankerler, QStringLiteral("TANKERADI"), QStringLiteral("ID"));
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
    m_kaynak = tanker(QStringLiteral("KAYNAK_TANKER"));
    m_hedef = tanker(QStringLiteral("HEDEF_TANKER"));
    m_miktar = new ui::NumberBox(this);
    m_miktar->setObjectName(QStringLiteral("MIKTAR"));
    m_miktar->setFormatItem(&m_ctx.dm.miktar_ondalik_format);
    m_miktar->bind(row, QStringLiteral("MIKTAR"));
    m_miktar->setFixedWidth(120);

    screens::CaptionRows rows(this, 10);
    rows.add(QStringLiteral("Tarih :"), m_tarih);
    rows.add(QStringLiteral("Belge No :"), m_belgeNo);
    rows.add(QStringLiteral("Kaynak Tanker :"), m_kaynak);
    rows.add(QStringLiteral("Hedef Tanker :"), m_hedef);
    rows.add(QStringLiteral("Transfer Miktar :"), m_miktar);

    kaydetButton()->setText(QStringLiteral("&Kaydet"));
    iptalButton()->setText(QStringLiteral("İ&ptal"));
    // The amount right after the document number: a clerk types the figures first and
    // picks the tankers after.
    finish(rows.layout(), false, {m_tarih, m_belgeNo, m_miktar, m_kaynak, m_hedef},
           QSize(360, 205));
    for (QPushButton* b : {kaydetButton(), iptalButton()})
        b->setFocusPolicy(Qt::NoFocus);

    addRequired(m_hedef, QStringLiteral("\"Hedef Tanker\" Bölümünü Boş Bıraktınız!"));
    addRequired(m_kaynak, QStringLiteral("\"Kaynak Tanker\" Bölümünü Boş Bıraktınız!"));
    // An empty amount is missing; one of 0 or below is refused by validate(), saying what
    // is wrong with the figure.
    addRequired(m_miktar, QStringLiteral("\"Transfer Miktar\" Bölümünü Boş Bıraktınız!"));
    // An amount beyond the bound of the general settings is refused as typed.
    m_miktar->setLimit([this](double v) {
        return litresBeyondBound(QStringLiteral("Transfer Miktar"), v, figureBounds(m_ctx.dm));
    });
}

bool TFrm_TA_Kart::validate()
{
    const QString self = selfTransferRefusal(m_transfer);
    if (!self.isEmpty()) {
        ui::MessageBox::warning(this, self);
        m_hedef->setFocus();
        return false;
    }
    try {
        const FigureBounds bounds = figureBounds(m_ctx.dm);
        const QVariant amount = m_transfer.value(QStringLiteral("MIKTAR"));
        QString why =
            litresBeyondBound(QStringLiteral("Transfer Miktar"), amount.toDouble(), bounds);
        // An amount of 0 or below, in its turn among the required fields: after the two
        // tankers, which are asked for first.
        if (why.isEmpty() && !amount.isNull() &&
            !m_transfer.value(QStringLiteral("HEDEF_TANKER")).isNull() &&
            !m_transfer.value(QStringLiteral("KAYNAK_TANKER")).isNull())
            why = litresRefusal(QStringLiteral("Transfer Miktar"), amount, bounds);
        if (!why.isEmpty()) {
            ui::MessageBox::warning(this, why);
            m_miktar->setFocus();
            return false;
        }
        // Asked only of a transfer the required fields let through.
        double stock = 0;
        if (!m_transfer.value(QStringLiteral("HEDEF_TANKER")).isNull() &&
            transferTakesSourceBelowZero(m_ctx.dm, m_transfer, &stock) &&
            !ui::MessageBox::confirm(this, tankerBelowZeroQuestion(stock))) {
            m_miktar->setFocus();
            return false;
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    return true;
}

void TFrm_TA_Kart::showEvent(QShowEvent* event)
{
    if (!m_prepared) {
        m_prepared = true;
        try {
            if (!m_ctx.dm.tr_Alim.isActive())
                m_ctx.dm.tr_Alim.start();
            m_tankerler.open();
        } catch (const db::DbError& e) {
            ui::MessageBox::databaseError(this, e);
        }
    }
    screens::EntryWindow::showEvent(event);
}

void TFrm_TA_Kart::saved()
{
    m_committed = {m_transfer.value(QStringLiteral("ID"))};
}

void TFrm_TA_Kart::reread()
{
    // The transfer the window worked on, as the database holds it now: its old values for
    // an edit, gone for a new row or a copy a refused commit left behind. The rest of the
    // list is untouched by the window.
    if (m_key.isValid() && !m_key.isNull())
        m_transfer.refreshKey(m_key);
}

} // namespace fuel
