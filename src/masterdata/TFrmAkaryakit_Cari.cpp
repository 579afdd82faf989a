#include "masterdata/TFrmAkaryakit_Cari.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "grid/DataGrid.h"
#include "grid/ListActions.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace masterdata {

namespace {

void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

TFrmAkaryakit_Cari::TFrmAkaryakit_Cari(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(&ctx.dm.tr_Alim)
{
    setWindowTitle(QStringLiteral("Cari Hesap Listesi"));
    // The face and size of the program's other windows (the main window sets its own).
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // No key generator here: the insert leaves ID empty and the database's trigger
    // fills it; RETURNING brings it back so the row can be read again at once.
    m_tbl.setSelectSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI "));
    m_tbl.setInsertSql(QStringLiteral(
        "INSERT INTO AKARYAKIT_CARI (ID, CARIKODU, ADI, ISTEL, CEPTEL, ADRES, OZELALAN) "
        "VALUES (:ID, :CARIKODU, :ADI, :ISTEL, :CEPTEL, :ADRES, :OZELALAN) RETURNING ID"));
    m_tbl.setUpdateSql(QStringLiteral(
        "UPDATE AKARYAKIT_CARI SET CARIKODU = :CARIKODU, ADI = :ADI, ISTEL = :ISTEL, "
        "CEPTEL = :CEPTEL, ADRES = :ADRES, OZELALAN = :OZELALAN WHERE ID = :OLD_ID"));
    m_tbl.setDeleteSql(QStringLiteral("DELETE FROM AKARYAKIT_CARI WHERE ID = :OLD_ID"));
    m_tbl.setRefreshSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI WHERE ID = :OLD_ID"));

    // Title strip: picture, heading and "KAPAT".
    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("cariTitle"));
    title->setStyleSheet(QStringLiteral("#cariTitle { background: white; border-bottom: 1px "
                                        "solid #b0b0b0; }"));
    auto* picture = new QLabel(title);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/firma.png")).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("CARİ HESAP LİSTESİ"), title);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 4);
    heading->setFont(headingFont);
    m_kapat = new QPushButton(QStringLiteral("KAPAT"), title);
    makeBold(m_kapat);
    auto* titleBox = new QHBoxLayout(title);
    titleBox->setContentsMargins(8, 4, 8, 4);
    titleBox->addWidget(picture);
    titleBox->addWidget(heading);
    titleBox->addStretch();
    titleBox->addWidget(m_kapat);

    auto* bar = new ui::ButtonBar(this);
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    m_excel = new QPushButton(QStringLiteral("Excel'e Aktar"), bar);
    if (auto* barBox = qobject_cast<QHBoxLayout*>(bar->layout())) {
        barBox->addStretch();
        barBox->addWidget(m_excel);
    }
    makeBold(m_ekle);
    makeBold(m_ara);
    for (QPushButton* b : {m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kapat})
        b->setAutoDefault(false);

    m_grid = new grid::DataGrid(this);
    m_grid->setBanded(false);
    m_grid->setReadOnly(true);
    // The designed widths fill the window.
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setHeaderHeight(23);
    m_grid->setFilterRowVisible(true);
    m_grid->setFilterHint(QStringLiteral("Arama ve filtreleme için tıklayınız ..."));
    auto column = [](const char* field, const QString& caption, int width) {
        grid::GridColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        c.width = width;
        return c;
    };
    grid::GridColumn kod = column("CARIKODU", QStringLiteral("Cari Kodu"), 80);
    kod.visible = false;
    grid::GridColumn adres = column("ADRES", QStringLiteral("Adres"), 226);
    adres.kind = grid::ColumnKind::Memo;
    m_grid->setColumns({kod, column("ADI", QStringLiteral("Adı/Ünvanı"), 220),
                        column("OZELALAN", QStringLiteral("Özel Alan"), 120),
                        column("ISTEL", QStringLiteral("Telefonu"), 130),
                        column("CEPTEL", QStringLiteral("Cep Telefonu"), 130), adres});
    m_grid->setDataset(&m_tbl);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(title);
    box->addWidget(bar);
    box->addWidget(m_grid);
    setFixedSize(850, 500);

    connect(m_ekle, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::kopyala);
    connect(m_ara, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::kayitAra);
    connect(m_excel, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::excelAktar);
    connect(m_kapat, &QPushButton::clicked, this, &TFrmAkaryakit_Cari::reject);
    connect(m_grid, &grid::DataGrid::doubleClicked, this, &TFrmAkaryakit_Cari::duzenle);
}

void TFrmAkaryakit_Cari::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        if (!m_tbl.isOpen())
            m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_grid->setFocus();
}

void TFrmAkaryakit_Cari::done(int result)
{
    m_grid->clearFilter();
    QDialog::done(result);
}

void TFrmAkaryakit_Cari::openEntry()
{
    TFrmAkaryakit_CariGiris entry(m_ctx, m_tbl, this);
    entry.exec();
    m_grid->setFocus();
}

void TFrmAkaryakit_Cari::kayitEkle()
{
    m_grid->clearFilter();
    // The whole station table again, so the new row has every column to fill.
    try {
        m_tbl.close();
        m_tbl.setSelectSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI"));
        m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    if (grid::listactions::startNew(this, m_tbl))
        openEntry();
}

void TFrmAkaryakit_Cari::duzenle()
{
    if (grid::listactions::startEdit(this, m_tbl))
        openEntry();
}

void TFrmAkaryakit_Cari::kopyala()
{
    if (grid::listactions::startCopy(this, m_tbl))
        openEntry();
}

void TFrmAkaryakit_Cari::sil()
{
    grid::listactions::removeCurrent(this, m_tbl, m_ctx.dm.tr_Alim);
}

void TFrmAkaryakit_Cari::kayitAra()
{
    grid::listactions::search(m_grid, QStringLiteral("ADI"));
}

void TFrmAkaryakit_Cari::excelAktar()
{
    grid::listactions::exportToSpreadsheet(this, m_grid);
}

} // namespace masterdata
