#include "masterdata/TFrmAkaryakit_Araclar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/PlateIndex.h"
#include "data/TurkishText.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "screens/ListActions.h"
#include "ui/MessageBox.h"

namespace masterdata {

namespace {

// Another vehicle under the plate, as the rest of the program matches a typed plate: without
// spaces around it and in either letter case, the Turkish way (the issue entry's plate box
// finds "34 abc 99" as "34 ABC 99"); data::foldedPlateSql is that fold, the same as the
// unique index of plates compares. None when the vehicle itself stands under the plate
// already: it keeps its plate even beside a second vehicle that older data holds under it.
// The lowest key first: the vehicle the issues' computations take then.
QString otherVehicleOfPlateSql()
{
    return QStringLiteral("SELECT FIRST 1 A.PLAKANO FROM AKARYAKIT_ARACLAR A "
                          "WHERE A.ID IS DISTINCT FROM :ID AND %1 = :PLAKA "
                          "AND NOT EXISTS (SELECT 1 FROM AKARYAKIT_ARACLAR S WHERE S.ID = :ID "
                          "AND %2 = :PLAKA) ORDER BY A.ID")
        .arg(data::foldedPlateSql(QStringLiteral("A.PLAKANO")),
             data::foldedPlateSql(QStringLiteral("S.PLAKANO")));
}

// The refusal of a plate another vehicle holds (as `other`, or one not yet visible here).
db::DbError plateTaken(const QString& typed, const QString& other)
{
    const QString said =
        other.isEmpty() || other == typed
            ? QStringLiteral("\"%1\" plakalı bir araç zaten kayıtlı.").arg(typed)
            : QStringLiteral("\"%1\" plakası \"%2\" olarak zaten kayıtlı.").arg(typed, other);
    return db::DbError::refused(
        said + QStringLiteral(" Bir plaka yalnızca bir araca verilebilir; lütfen plakayı "
                              "düzeltiniz ya da kayıtlı aracı kullanınız."));
}

screens::MasterListSetup setup(data::AppContext& ctx)
{
    using C = grid::GridColumn;
    screens::MasterListSetup s;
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
    : screens::MasterListScreen(ctx, setup(ctx), parent)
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
    vehicles->setPostCheck([this] { checkPlate(); });
    // Two users adding one plate at the same moment both pass the check; the unique index
    // of plates refuses the second, who is told as the check would have told him.
    vehicles->setWriteFailure([this](const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::UniqueViolation &&
            e.kind() != db::DbError::Kind::LockConflict)
            return;
        if (!e.engineText().contains(QLatin1String(data::kPlateIndex)))
            return;
        // The other vehicle, once committed, is named by the check itself.
        checkPlate();
        QMetaObject::invokeMethod(
            this, [this] { focusPlateCell(); }, Qt::QueuedConnection);
        throw plateTaken(dataset()->value(QStringLiteral("PLAKANO")).toString().trimmed(),
                         QString());
    });
}

TFrmAkaryakit_Araclar::~TFrmAkaryakit_Araclar()
{
    // The shared dataset outlives the window and its rule.
    dataset()->setPostCheck({});
    dataset()->setWriteFailure({});
}

void TFrmAkaryakit_Araclar::checkPlate()
{
    db::Dataset* vehicles = dataset();
    const int plate = vehicles->fieldIndex(QStringLiteral("PLAKANO"));
    if (plate < 0 || !vehicles->transaction())
        return;
    const QString typed = vehicles->value(plate).toString().trimmed();
    // An empty plate names no vehicle; one longer than the column is the database's to refuse.
    const int length = vehicles->fields().at(plate).length;
    if (typed.isEmpty() || (length > 0 && typed.size() > length))
        return;
    const QString folded = data::foldTurkish(typed);
    // In the dataset's own transaction: the rows posted and deleted here and not yet
    // committed count as they will stand after "Kaydet".
    db::Query q(*vehicles->transaction(), otherVehicleOfPlateSql());
    q.setParam(QStringLiteral("ID"), vehicles->value(vehicles->keyField()));
    q.setParam(QStringLiteral("PLAKA"), folded);
    q.execute();
    if (!q.next())
        return;
    const QString other = q.value(0).toString().trimmed();
    q.close();
    // The refusal is shown by whoever posted (the grid, "Kaydet", "Kayıt Ekle"); the cursor
    // goes to the plate afterwards, the row keeps what was typed.
    QMetaObject::invokeMethod(
        this, [this] { focusPlateCell(); }, Qt::QueuedConnection);
    throw plateTaken(typed, other);
}

void TFrmAkaryakit_Araclar::focusPlateCell()
{
    grid::DataGrid* g = grid();
    const int column = g->columnIndex(QStringLiteral("PLAKANO"));
    g->focusFirstCell();
    auto* view = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    if (column < 0 || !view || view->model() != g->model())
        return;
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && current.column() != column)
        view->setCurrentIndex(view->model()->index(current.row(), column));
}

void TFrmAkaryakit_Araclar::showEvent(QShowEvent* event)
{
    m_sec->setVisible(Form_Giris == 1);
    screens::MasterListScreen::showEvent(event);
}

bool TFrmAkaryakit_Araclar::kayitSec()
{
    if (Form_Giris != 1)
        return false;
    finishCellEdit();
    db::Dataset* vehicles = dataset();
    if (!screens::listactions::haveRow(this, grid(), *vehicles))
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
    screens::MasterListScreen::done(result);
}

} // namespace masterdata
