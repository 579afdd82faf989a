/*
 * Shows the periodic maintenance warnings. It reads the rows of SP_SERVIS joined to their
 * definitions where KALAN<=UYARI into Tbl_BakimUyari, shows them in a DataGrid and puts the
 * current row's ACIKLAMA below. statement() chooses the select by whether the procedure has a
 * BIRIM parameter. read() reopens the rows and returns the cursor to the same plate and kind. It
 * runs on each show the application makes and after a record opened from the dialog reports a
 * save. Records open through a process-wide RecordOpener set by setRecordOpener, and without one
 * Kayıt İncele is disabled. Closing clears the grid's filter.
 */
#include "maintenance/TFrm_BakimUyari.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "grid/DataGrid.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"
#include "screens/TitleStrip.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace maintenance {

namespace {

constexpr int HeaderHeight = 35;
constexpr int DescriptionHeight = 90;
const QSize WindowSize(1040, 620);

// The warnings: every row of the procedure whose kind is defined and whose remainder
// has reached its margin, by plate.
const char* const kSelect = "SELECT SP_SERVIS.*,servis_tanim.bakim_onarim FROM SP_SERVIS "
                            " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = "
                            "servis_tanim.id)"
                            " WHERE KALAN<=UYARI"
                            " ORDER BY PLAKA";
// The same where the procedure does not say the unit itself: it follows the vehicle's
// working mode (1 engine hours, else kilometres).
const char* const kSelectWithUnit =
    "SELECT SP_SERVIS.*,servis_tanim.bakim_onarim,"
    " (SELECT FIRST 1 IIF(A.KM_SAAT = 1, 'Saat', 'Km') FROM AKARYAKIT_ARACLAR A"
    "   WHERE A.PLAKANO = SP_SERVIS.PLAKA ORDER BY A.ID) AS BIRIM"
    " FROM SP_SERVIS "
    " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = servis_tanim.id)"
    " WHERE KALAN<=UYARI"
    " ORDER BY PLAKA";
// Uses the same join and condition as the selects, so warningCount matches the rows the dialog
// would list. Rows whose kind has no definition are left out by the inner join.
const char* const kCount = "SELECT COUNT(*) FROM SP_SERVIS "
                           " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = "
                           "servis_tanim.id)"
                           " WHERE KALAN<=UYARI";
// Nonzero when SP_SERVIS has a BIRIM parameter of the stated type. statement() uses it to choose
// between the two selects.
const char* const kUnitDeclared = "SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS"
                                  " WHERE RDB$PROCEDURE_NAME = 'SP_SERVIS'"
                                  " AND RDB$PARAMETER_NAME = 'BIRIM'"
                                  " AND RDB$PARAMETER_TYPE = 1";

const QString WholeNumber = QStringLiteral(",0;-,0");

// Empty until setRecordOpener is called, and shared by every dialog.
TFrm_BakimUyari::RecordOpener& opener()
{
    static TFrm_BakimUyari::RecordOpener open;
    return open;
}

QVector<grid::GridColumn> columns()
{
    using C = grid::GridColumn;
    // SERVIS_ID is kept hidden but read by kayitIncele() as the record key.
    return {
        C::text(QStringLiteral("PLAKA"), QStringLiteral("Plaka"), 100)
            .coloured(Qt::red, true)
            .merged(),
        C::number(QStringLiteral("GUNCEL"), QStringLiteral("Güncel\nKm/Saat"), WholeNumber, 80),
        C::text(QStringLiteral("BAKIM_ONARIM"), QStringLiteral("Bakım Onarım Tanım"), 160),
        C::number(QStringLiteral("GELIS"), QStringLiteral("Son Bakım\nKm/Saat"), WholeNumber, 80),
        C::number(QStringLiteral("PERIYOD"), QStringLiteral("Bakım\nPeriyodu"), WholeNumber, 70),
        C::number(QStringLiteral("TEKRAR"), QStringLiteral("Sonraki Bakım\nKm/Saat"), WholeNumber,
                  90),
        C::number(QStringLiteral("KALAN"), QStringLiteral("Kalan\nKm/Saat"), WholeNumber, 80),
        C::text(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 50),
        C::text(QStringLiteral("DURUM"), QStringLiteral("Durum"), 190),
        C::hiddenKey(QStringLiteral("SERVIS_ID")),
    };
}

} // namespace

void TFrm_BakimUyari::setRecordOpener(RecordOpener open)
{
    opener() = std::move(open);
}

const TFrm_BakimUyari::RecordOpener& TFrm_BakimUyari::recordOpener()
{
    return opener();
}

int TFrm_BakimUyari::warningCount(data::AppContext& ctx)
{
    // Counted in Tr_List without building a dialog.
    return db::Query::scalar(ctx.dm.Tr_List, QString::fromLatin1(kCount)).toInt();
}

TFrm_BakimUyari::TFrm_BakimUyari(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrm_BakimUyari"));
    setWindowTitle(QStringLiteral("Periyodik Bakım Takibi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(screens::listlook::windowFont());
    setFixedSize(WindowSize);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    auto* title =
        new screens::TitleStrip(QStringLiteral("PERİYODİK BAKIM TAKİBİ"),
                                style()->standardIcon(QStyle::SP_MessageBoxWarning), this);
    m_kapat = title->closeButton();
    // The title's close button rejects the dialog, just as Escape does.
    connect(title, &screens::TitleStrip::closeClicked, this, &QDialog::reject);
    box->addWidget(title);

    auto* bar = new ui::ButtonBar(this);
    m_incele = bar->addButton(QStringLiteral("Kayıt İncele"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
    screens::listlook::makeBold(m_incele);
    screens::listlook::makeBold(m_ara);
    for (QPushButton* b : {m_incele, m_ara, m_excel})
        b->setAutoDefault(false);
    box->addWidget(bar);

    m_grid = new grid::DataGrid(this);
    screens::listlook::applyToListGrid(m_grid);
    m_grid->setBanded(false);
    m_grid->setHeaderHeight(HeaderHeight);
    m_grid->setFillWidth(true);
    m_grid->setGroupPanelVisible(false);
    m_grid->setFooterVisible(false);
    // The dataset is attached before the columns are set.
    m_grid->setDataset(&rows());
    m_grid->setColumns(columns());
    box->addWidget(m_grid, 1);

    m_aciklama = new QPlainTextEdit(this);
    m_aciklama->setObjectName(QStringLiteral("ACIKLAMA"));
    m_aciklama->setReadOnly(true);
    m_aciklama->setFixedHeight(DescriptionHeight);
    QPalette pal = m_aciklama->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    m_aciklama->setPalette(pal);
    box->addWidget(m_aciklama);

    // Checked once at construction, so an opener set later does not enable the button of an open
    // dialog.
    m_incele->setEnabled(static_cast<bool>(recordOpener()));
    if (!m_incele->isEnabled())
        m_incele->setToolTip(QStringLiteral("Bakım kaydı bu kurulumda açılamıyor."));

    connect(m_incele, &QPushButton::clicked, this, &TFrm_BakimUyari::kayitIncele);
    connect(m_grid, &grid::DataGrid::doubleClicked, this, [this] {
        if (m_incele->isEnabled())
            kayitIncele();
    });
    connect(m_ara, &QPushButton::clicked, this,
            [this] { screens::listactions::search(m_grid, QStringLiteral("PLAKA")); });
    connect(m_excel, &QPushButton::clicked, this,
            [this] { screens::listactions::exportToSpreadsheet(this, m_grid); });

    // The description follows every change of the current row, a reset of the rows, and a filter
    // change that may hide the current row.
    connect(&rows(), &db::Dataset::currentRowChanged, this, &TFrm_BakimUyari::showDescription);
    connect(&rows(), &db::Dataset::rowsReset, this, &TFrm_BakimUyari::showDescription);
    connect(m_grid, &grid::DataGrid::filterChanged, this, &TFrm_BakimUyari::showDescription);
}

TFrm_BakimUyari::~TFrm_BakimUyari()
{
    // Tbl_BakimUyari is shared and outlives the dialog, so the grid is detached from it first.
    m_grid->setDataset(nullptr);
}

db::Dataset& TFrm_BakimUyari::rows() const
{
    return m_ctx.dm.Tbl_BakimUyari;
}

QString TFrm_BakimUyari::statement() const
{
    // The system tables are queried on every read. When the procedure has BIRIM, kSelect is used;
    // otherwise kSelectWithUnit derives BIRIM from the vehicle.
    const bool unitDeclared =
        db::Query::scalar(m_ctx.dm.Tr_List, QString::fromLatin1(kUnitDeclared)).toInt() > 0;
    return QString::fromLatin1(unitDeclared ? kSelect : kSelectWithUnit);
}

void TFrm_BakimUyari::read()
{
    db::Dataset& set = rows();
    // The vehicle and kind under the cursor, to stand on again.
    QVariant plate;
    QVariant kind;
    // The grid's current row is used as an index into the dataset's rows.
    const int focused = m_grid->currentRow();
    // On the first read the dataset is closed, so plate stays null and no row is restored.
    if (set.isOpen() && focused >= 0 && focused < set.rowCount()) {
        plate = set.value(focused, set.fieldIndex(QStringLiteral("PLAKA")));
        kind = set.value(focused, set.fieldIndex(QStringLiteral("SERVIS_TANIM_ID")));
    }
    try {
        set.close();
        set.setSelectSql(statement());
        set.open();
    } catch (const db::DbError& e) {
        // After a failure the set is left closed, so the grid is empty and the description is
        // cleared.
        set.close();
        ui::MessageBox::databaseError(this, e);
        showDescription();
        return;
    }
    // Goes to the first row with the same plate and kind. If a saved record pushed KALAN above
    // UYARI, the row no longer exists and the cursor stays where open() left it.
    if (!plate.isNull()) {
        const int plateColumn = set.fieldIndex(QStringLiteral("PLAKA"));
        const int kindColumn = set.fieldIndex(QStringLiteral("SERVIS_TANIM_ID"));
        for (int row = 0; row < set.rowCount(); ++row) {
            if (set.value(row, plateColumn) == plate && set.value(row, kindColumn) == kind) {
                set.setCurrentRow(row);
                break;
            }
        }
    }
    showDescription();
}

void TFrm_BakimUyari::kayitIncele()
{
    const RecordOpener& open = recordOpener();
    if (!open)
        return;
    // Only a row the user sees: none on an empty list or where the filter hid it.
    if (!screens::listactions::haveRow(this, m_grid, rows()))
        return;
    const QVariant key = rows().value(QStringLiteral("SERVIS_ID"));
    // A user without Degistir opens the record read-only.
    const bool readOnly = !m_ctx.firma.rights().may(data::UserRights::Degistir);
    // The list is reread only when the opener reports a save.
    if (open(m_ctx, this, key, readOnly))
        read();
}

void TFrm_BakimUyari::showDescription()
{
    const db::Dataset& set = rows();
    const int row = m_grid->currentRow();
    // Nothing to show when the set is closed or the row is out of range.
    if (!set.isOpen() || row < 0 || row >= set.rowCount()) {
        m_aciklama->clear();
        return;
    }
    m_aciklama->setPlainText(set.value(row, set.fieldIndex(QStringLiteral("ACIKLAMA"))).toString());
}

void TFrm_BakimUyari::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from minimised;
    // only a show made by the application rereads.
    if (!event->spontaneous())
        read();
}

void TFrm_BakimUyari::keyPressEvent(QKeyEvent* event)
{
    // Escape always rejects and never reaches the base class.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrm_BakimUyari::done(int result)
{
    // The filter is cleared on every way out, so the next show starts with every warning visible.
    m_grid->clearFilter();
    QDialog::done(result);
}

} // namespace maintenance
