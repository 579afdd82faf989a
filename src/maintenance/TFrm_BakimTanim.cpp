#include "maintenance/TFrm_BakimTanim.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "grid/DataGrid.h"
#include "grid/ListActions.h"
#include "maintenance/TFrm_BakimTanim_Ekle.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace maintenance {

namespace {

void makeBold(QPushButton* b)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
}

} // namespace

TFrm_BakimTanim::TFrm_BakimTanim(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(ctx.dm.Tbl_BakimTanim)
{
    setWindowTitle(QStringLiteral("Servis Bakım Onarım Tanımları"));
    // The face and size of the program's other windows (the main window sets its own).
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* bar = new ui::ButtonBar(this);
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
    m_kapat = new QPushButton(QStringLiteral("KAPAT"), bar);
    bar->layout()->addWidget(m_kapat);
    makeBold(m_ekle);
    makeBold(m_ara);
    makeBold(m_kapat);
    for (QPushButton* b : {m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kapat})
        b->setAutoDefault(false);

    m_grid = new grid::DataGrid(this);
    m_grid->setBanded(false);
    m_grid->setReadOnly(true);
    // The designed widths fill the window; the grid's own stretching would give the
    // tick column as much room as the name.
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setHeaderHeight(23);
    m_grid->setFilterRowVisible(true);
    m_grid->setFilterHint(QStringLiteral("Arama ve filtreleme için tıklayınız ..."));
    grid::GridColumn id;
    id.field = QStringLiteral("ID");
    id.caption = QStringLiteral("ID");
    id.visible = false;
    grid::GridColumn ad;
    ad.field = QStringLiteral("BAKIM_ONARIM");
    ad.caption = QStringLiteral("Bakım Onarım");
    ad.width = 215;
    grid::GridColumn km;
    km.field = QStringLiteral("KM_SAAT");
    km.caption = QStringLiteral("Periyod KM/Saat");
    km.kind = grid::ColumnKind::Number;
    km.picture = QStringLiteral(",0;-,0");
    km.width = 140;
    grid::GridColumn per;
    per.field = QStringLiteral("PERIYODIK");
    per.caption = QStringLiteral("Periyodik Bakım");
    per.kind = grid::ColumnKind::Check;
    per.checkedValue = 1;
    per.uncheckedValue = 0;
    per.width = 140;
    per.alignment = Qt::AlignCenter;
    grid::GridColumn acik;
    acik.field = QStringLiteral("ACIKLAMA");
    acik.caption = QStringLiteral("Açıklama");
    acik.kind = grid::ColumnKind::Memo;
    acik.width = 241;
    m_grid->setColumns({id, ad, km, per, acik});
    m_grid->setDataset(&m_tbl);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(bar);
    box->addWidget(m_grid);
    setFixedSize(760, 460);

    connect(m_ekle, &QPushButton::clicked, this, &TFrm_BakimTanim::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &TFrm_BakimTanim::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &TFrm_BakimTanim::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &TFrm_BakimTanim::kopyala);
    connect(m_ara, &QPushButton::clicked, this, &TFrm_BakimTanim::kayitAra);
    connect(m_excel, &QPushButton::clicked, this, &TFrm_BakimTanim::excelAktar);
    connect(m_kapat, &QPushButton::clicked, this, &TFrm_BakimTanim::reject);
    connect(m_grid, &grid::DataGrid::doubleClicked, this, &TFrm_BakimTanim::duzenle);
}

void TFrm_BakimTanim::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        m_tbl.close();
        m_tbl.setSelectSql(QStringLiteral("SELECT * FROM SERVIS_TANIM"));
        m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_grid->setFocus();
}

void TFrm_BakimTanim::done(int result)
{
    m_grid->clearFilter();
    QDialog::done(result);
}

void TFrm_BakimTanim::openEntry()
{
    TFrm_BakimTanim_Ekle entry(m_ctx, this);
    entry.exec();
    m_grid->setFocus();
}

void TFrm_BakimTanim::kayitEkle()
{
    m_grid->clearFilter();
    if (grid::listactions::startNew(this, m_tbl))
        openEntry();
}

void TFrm_BakimTanim::duzenle()
{
    if (grid::listactions::startEdit(this, m_tbl))
        openEntry();
}

void TFrm_BakimTanim::kopyala()
{
    if (grid::listactions::startCopy(this, m_tbl))
        openEntry();
}

void TFrm_BakimTanim::sil()
{
    grid::listactions::removeCurrent(this, m_tbl, m_ctx.dm.Tr_Edit1);
}

void TFrm_BakimTanim::kayitAra()
{
    grid::listactions::search(m_grid, QStringLiteral("BAKIM_ONARIM"));
}

void TFrm_BakimTanim::excelAktar()
{
    grid::listactions::exportToSpreadsheet(this, m_grid);
}

} // namespace maintenance
