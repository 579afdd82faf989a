#include "masterdata/TFrmAkaryakit_Araclar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "grid/ListActions.h"
#include "ui/MessageBox.h"

namespace masterdata {

namespace {
MasterListSetup setup(data::AppContext& ctx)
{
    using C = grid::GridColumn;
    MasterListSetup s;
    s.caption = QStringLiteral("Araç Tanımları");
    s.dataset = &ctx.dm.tblAraclar;
    s.columns = {
        C::text("PLAKANO", "Plaka No", 95).coloured(Qt::red, true),
        C::text(QStringLiteral("ARACSAHIBI"), QStringLiteral("Araç Sahibi"), 185),
        C::text(QStringLiteral("ARACIKULLANAN"), QStringLiteral("Aracı Kullanan"), 140),
        C::text(QStringLiteral("KULLANANINTELEFONU"), QStringLiteral("Kulananın Telefonu"), 115),
        C::choice("KM_SAAT", " Çalışma Şekli", {{0, QIcon(), "KM"}, {1, QIcon(), "SAAT"}}, 85)
            .aligned(Qt::AlignLeft | Qt::AlignVCenter),
        C::number(QStringLiteral("ORTALAMA_TUKETIM"), QStringLiteral("Ortalama LT/KM"),
                  ctx.dm.miktar_ondalik_format, 95),
        C::number(QStringLiteral("KAR_ORANI"), QStringLiteral("Pay %"), 60),
        C::number(QStringLiteral("DEPO_KAPASITE"), QStringLiteral("Depo Kapasitesi"), 95),
        C::hiddenKey()};
    s.sortField = QStringLiteral("ID");
    s.sortOrder = Qt::AscendingOrder;
    s.closeOnExit = false;
    s.deleteCommits = false;
    s.filterHint = QStringLiteral("Kayıt arama için tıklayınız.");
    s.size = QSize(880, 440);
    return s;
}
} // namespace

TFrmAkaryakit_Araclar::TFrmAkaryakit_Araclar(data::AppContext& ctx, QWidget* parent)
    : MasterListScreen(ctx, setup(ctx), parent)
{
    QFont bold = ekleButton()->font();
    bold.setBold(true);
    ekleButton()->setFont(bold);

    m_sec = new QPushButton(QStringLiteral("<< KAYIT SEÇ"), this);
    m_sec->setFont(bold);
    m_sec->setAutoDefault(false);
    m_sec->setMinimumWidth(95);
    m_sec->setVisible(false);
    buttonRow()->insertWidget(2, m_sec);
    setTabOrder(silButton(), m_sec);
    setTabOrder(m_sec, kaydetButton());
    connect(m_sec, &QPushButton::clicked, this, &TFrmAkaryakit_Araclar::kayitSec);

    // A plate is the vehicle's identity everywhere else: spaces typed before or after it
    // would make "06 AB 01 " a second vehicle beside "06 AB 01". They go as it is entered.
    db::Dataset* vehicles = dataset();
    connect(vehicles, &db::Dataset::fieldChanged, this, [vehicles](int column) {
        const int plate = vehicles->fieldIndex(QStringLiteral("PLAKANO"));
        if (column != plate || plate < 0)
            return;
        const QVariant typed = vehicles->value(plate);
        const QString trimmed = typed.toString().trimmed();
        if (typed.isNull() || trimmed == typed.toString())
            return;
        vehicles->setValue(plate, trimmed.isEmpty() ? QVariant() : QVariant(trimmed));
    });
}

void TFrmAkaryakit_Araclar::showEvent(QShowEvent* event)
{
    m_sec->setVisible(Form_Giris == 1);
    MasterListScreen::showEvent(event);
}

bool TFrmAkaryakit_Araclar::kayitSec()
{
    if (Form_Giris != 1)
        return false;
    finishCellEdit();
    db::Dataset* vehicles = dataset();
    if (!grid::listactions::haveRow(this, grid(), *vehicles))
        return false;
    // A new row nobody typed into names no vehicle.
    if (vehicles->state() == db::Dataset::State::Insert && !vehicles->isModified()) {
        ui::MessageBox::information(this, QStringLiteral("Kayıt Bulunamadı !"));
        return false;
    }
    // The plate goes back to the opener, which writes it into its own row.
    const QString plate = vehicles->value(QStringLiteral("PLAKANO")).toString();
    if (!kaydet())
        return false;
    m_chosenPlate = plate;
    return true;
}

void TFrmAkaryakit_Araclar::done(int result)
{
    Form_Giris = 0;
    MasterListScreen::done(result);
}

} // namespace masterdata
