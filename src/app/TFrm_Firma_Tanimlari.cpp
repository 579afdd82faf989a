/*
 * Builds the company screen by filling a DirectoryRecordSetup with captions, list columns, editor
 * rows and key checks, and hands it with Tbl_Firma_Tanim to DirectoryRecordDialog, which runs the
 * list and edit pages. The constructor reads the database settings and folder before the list
 * opens, and showing the window reads them again. Saving first passes the edits through the base's
 * key check. Adding a company also creates its database, gives it the DATA_YOL names already in
 * the list and the clock's time, and stores the database's name in DATA_YOL. Only then is the row
 * posted and committed on the directory transaction.
 */
#include "app/TFrm_Firma_Tanimlari.h"

#include "app/NewCompanyDatabase.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "ui/MessageBox.h"

namespace {

// Used for the list column, for takenNames and by kaydet; the edit row below spells the same field
// out.
const QString kDataYol = QStringLiteral("DATA_YOL");

// Rows come in the order of defs. The Veri Tabanı Adı row is read only because kaydet fills
// DATA_YOL from the database it creates.
QVector<ui::PropertyGrid::Row> propertyRows()
{
    using E = ui::PropertyGrid::Editor;
    struct Def
    {
        const char* caption;
        const char* field;
        E editor;
    };
    static const Def defs[] = {
        {"Firma Kodu", "FIRMA_KODU", E::Text},
        {"Firma Ünvanı", "UNVANI", E::Text},
        {"Adresi", "ADRES_1", E::Text},
        {"Adres Devamı", "ADRES_2", E::Text},
        {"Telefon No", "TELEFON_1", E::Text},
        {"Faks No", "FAKS", E::Text},
        {"Gsm No", "GSM", E::Phone},
        {"Vergi Dairesi", "VERGI_DAIRESI", E::Text},
        {"Vergi No", "VERGI_NO", E::Text},
        {"Web Adresi", "WEB_ADRESI", E::Text},
        {"E-Mail Adresi", "EMAIL_ADRESI", E::Text},
        {"Banka Adı", "OZEL_ALAN_1", E::Text},
        {"Banka Şube", "OZEL_ALAN_2", E::Text},
        {"Şube Kodu", "OZEL_ALAN_3", E::Text},
        {"Hesap No", "OZEL_ALAN_4", E::Text},
        {"Notlar", "NOTLAR", E::Memo},
        {"Veri Tabanı Adı", "DATA_YOL", E::ReadOnly},
    };
    QVector<ui::PropertyGrid::Row> rows;
    // Captions are UTF-8 for the Turkish letters; field names are plain ASCII, read as Latin-1.
    for (const Def& d : defs) {
        ui::PropertyGrid::Row r;
        r.caption = QString::fromUtf8(d.caption);
        r.field = QString::fromLatin1(d.field);
        r.editor = d.editor;
        rows.append(r);
    }
    // The company code, which may not stay empty.
    rows.first().boldCaption = true;
    // This relies on FIRMA_KODU being the first entry of defs; reordering defs would mark another
    // row.
    rows.first().captionColor = Qt::red;
    return rows;
}

app::DirectoryRecordSetup setup()
{
    app::DirectoryRecordSetup s;
    s.title = QStringLiteral("Firma Bilgisi");
    s.icon = QStringLiteral("firma");
    s.listTab = QStringLiteral("Firma Listesi");
    s.editTab = QStringLiteral("Firma Tanımları");
    s.addButton = QStringLiteral("Firma Ekle");
    s.changeButton = QStringLiteral("Firma Değiştir");
    s.editNote = QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız.");
    s.columns = {grid::GridColumn::text(QStringLiteral("FIRMA_KODU"), QStringLiteral("Firma Kodu")),
                 grid::GridColumn::text(QStringLiteral("UNVANI"), QStringLiteral("Firma Ünvanı")),
                 grid::GridColumn::text(kDataYol, QStringLiteral("Veri Tabanı Adı"))};
    s.alternateRowColor = QColor(0xEE, 0xEE, 0xEE);
    s.rows = propertyRows();
    s.headerWidth = 110;
    s.size = QSize(560, 480);
    s.keyMissing = QStringLiteral("Firma Kodu boş bırakılamaz ");
    // The ID <> :ID term keeps the edited row from colliding with itself: saving row 7 with an
    // unchanged code "A1" counts only the other rows.
    s.keyTakenSql = QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM WHERE FIRMA_KODU = :KEY "
                                   "AND ID <> :ID");
    s.keyTaken = QStringLiteral("\"%1\" kodlu bir firma zaten var. Giriş bir kodla tek firmayı "
                                "bulur: başka bir kod yazınız.");
    s.nothingToChange = QStringLiteral("Değiştirilecek firma kaydı bulunamadı !");
    return s;
}

} // namespace

namespace app {

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(data::AppContext& ctx, QWidget* parent)
    : DirectoryRecordDialog(ctx, ctx.firma.Tbl_Firma_Tanim, setup(), parent),
      m_settings(ctx.paths.dbSettingsFile()), m_paths(ctx.paths.programDir()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    // m_paths takes its data folder from the settings here, so a save made at any time builds the
    // database in the folder the settings name.
    readDatabaseFolder();
    openList();
}

void TFrm_Firma_Tanimlari::readDatabaseFolder()
{
    // Read again at every showing, as the login does at start.
    m_settings.load();
    m_paths.setDataDir(m_settings.databaseFolder());
}

void TFrm_Firma_Tanimlari::showEvent(QShowEvent* event)
{
    DirectoryRecordDialog::showEvent(event);
    readDatabaseFolder();
}

QStringList TFrm_Firma_Tanimlari::takenNames() const
{
    QStringList names;
    db::Dataset& tbl = dataset();
    const int column = tbl.fieldIndex(kDataYol);
    // If the dataset has no DATA_YOL column, the loop body never runs and the list is empty.
    for (int row = 0; column >= 0 && row < tbl.rowCount(); ++row)
        names << tbl.value(row, column).toString();
    return names;
}

void TFrm_Firma_Tanimlari::kaydet()
{
    db::Dataset& tbl = dataset();
    // Declared outside the try so the catch can call discard on what create made when the post or
    // the commit then throws.
    NewCompanyDatabase database(m_paths, m_settings);
    try {
        // When this returns false, nothing is written and the edit page stays.
        if (!takeEditsWithKey())
            return;
        if (isAdding()) {
            // The database first: a company nobody could log in to is not saved.
            database.setTakenNames(takenNames());
            // On failure the row is not posted and backToList is not reached, so the user can
            // change the entry and try again.
            if (!database.create(m_clock())) {
                ui::MessageBox::error(this, database.error());
                return;
            }
            tbl.setValue(kDataYol, database.dataYol());
        }
        tbl.post();
        context().firma.IBTransaction.commitRetaining();
    } catch (const db::DbError& e) {
        database.discard();
        ui::MessageBox::databaseError(this, e);
        return;
    }
    try {
        // This runs in a try of its own because the row is already committed: a failed reopen is
        // only reported, discard is not called, and the list still comes back.
        tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    backToList();
}

} // namespace app
