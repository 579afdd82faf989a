#include "app/TFrm_Firma_Tanimlari.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/NewCompanyDatabase.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "grid/DatasetTableView.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"
#include "ui/PropertyGrid.h"

namespace {

const QString kKodu = QStringLiteral("FIRMA_KODU");
const QString kDataYol = QStringLiteral("DATA_YOL");
const int kRowKodu = 0;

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
    for (const Def& d : defs) {
        ui::PropertyGrid::Row r;
        r.caption = QString::fromUtf8(d.caption);
        r.field = QString::fromLatin1(d.field);
        r.editor = d.editor;
        rows.append(r);
    }
    rows[kRowKodu].boldCaption = true;
    rows[kRowKodu].captionColor = Qt::red;
    return rows;
}

} // namespace

namespace app {

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(ctx.firma.Tbl_Firma_Tanim),
      m_settings(ctx.paths.dbSettingsFile()), m_paths(ctx.paths.programDir()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(QStringLiteral("Firma Bilgisi"));
    setWindowIcon(app::icon(QStringLiteral("firma")));
    // Fixed border, no title-bar buttons: the window is left by "Kapat" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    m_pages = new QTabWidget(this);

    // "Firma Listesi"
    auto* listPage = new QWidget;
    auto* listBox = new QVBoxLayout(listPage);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    auto* listBar = new ui::ButtonBar(listPage);
    m_ekle = listBar->addButton(QStringLiteral("Firma Ekle"));
    m_degistir = listBar->addButton(QStringLiteral("Firma Değiştir"));
    listBox->addWidget(listBar);
    m_list = new grid::DatasetTableView(&m_tbl, listPage);
    grid::DatasetModel::Column picture;
    picture.icon = app::icon(QStringLiteral("firma"));
    grid::DatasetModel::Column kodu;
    kodu.field = kKodu;
    kodu.caption = QStringLiteral("Firma Kodu");
    grid::DatasetModel::Column unvani;
    unvani.field = QStringLiteral("UNVANI");
    unvani.caption = QStringLiteral("Firma Ünvanı");
    grid::DatasetModel::Column dataYol;
    dataYol.field = kDataYol;
    dataYol.caption = QStringLiteral("Veri Tabanı Adı");
    m_list->setColumns({picture, kodu, unvani, dataYol});
    m_list->setHeaderHeight(23);
    m_list->setAlternateRowColor(QColor(0xEE, 0xEE, 0xEE));
    listBox->addWidget(m_list);
    m_pages->addTab(listPage, QStringLiteral("Firma Listesi"));

    // "Firma Tanımları"
    auto* editPage = new QWidget;
    auto* editBox = new QVBoxLayout(editPage);
    editBox->setContentsMargins(0, 0, 0, 0);
    editBox->setSpacing(0);
    auto* editBar = new ui::ButtonBar(editPage);
    m_kaydet = editBar->addButton(QStringLiteral("Kaydet"));
    m_vazgec = editBar->addButton(QStringLiteral("Vazgeç"));
    editBar->addNote(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."));
    editBox->addWidget(editBar);
    m_props = new ui::PropertyGrid(editPage);
    m_props->setHeaderWidth(110);
    m_props->setRows(propertyRows());
    m_props->setDataset(&m_tbl);
    editBox->addWidget(m_props);
    m_pages->addTab(editPage, QStringLiteral("Firma Tanımları"));

    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    m_kapat->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_kapat);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(m_pages);
    box->addLayout(bottom);
    setFixedSize(560, 480);

    connect(m_ekle, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::firmaEkle);
    connect(m_degistir, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::firmaDegistir);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::kaydet);
    connect(m_vazgec, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::vazgec);
    connect(m_kapat, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::reject);

    setEditing(false);
    readDatabaseFolder();
    try {
        if (m_tbl.isOpen())
            m_tbl.reopen();
        else
            m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari()
{
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
}

void TFrm_Firma_Tanimlari::readDatabaseFolder()
{
    // Read again at every showing, as the login does at start.
    m_settings.load();
    m_paths.setDataDir(m_settings.databaseFolder());
}

void TFrm_Firma_Tanimlari::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    readDatabaseFolder();
    m_pages->setCurrentIndex(0);
    m_list->setFocus();
}

void TFrm_Firma_Tanimlari::setEditing(bool editing)
{
    m_editing = editing;
    m_ekle->setEnabled(!editing);
    m_degistir->setEnabled(!editing);
    // The list would move the dataset to another company under the open edit.
    m_list->setEnabled(!editing);
    m_props->setEnabled(editing);
    m_kaydet->setEnabled(editing);
    m_vazgec->setEnabled(editing);
    m_kapat->setEnabled(!editing);
    if (!editing)
        m_pages->setCurrentIndex(0);
}

void TFrm_Firma_Tanimlari::startEditPage()
{
    m_pages->setCurrentIndex(1);
    setEditing(true);
    m_props->focusRow(kRowKodu);
}

void TFrm_Firma_Tanimlari::firmaEkle()
{
    m_mode = Mode::Add;
    startEditPage();
    try {
        m_tbl.append();
        m_tbl.post();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_props->focusRow(kRowKodu);
}

void TFrm_Firma_Tanimlari::firmaDegistir()
{
    if (m_tbl.isEmpty()) {
        ui::MessageBox::information(this,
                                    QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    m_mode = Mode::Change;
    startEditPage();
}

QStringList TFrm_Firma_Tanimlari::takenNames() const
{
    QStringList names;
    const int column = m_tbl.fieldIndex(kDataYol);
    for (int row = 0; column >= 0 && row < m_tbl.rowCount(); ++row)
        names << m_tbl.value(row, column).toString();
    return names;
}

void TFrm_Firma_Tanimlari::kaydet()
{
    NewCompanyDatabase database(m_paths, m_settings);
    try {
        m_props->commitEditors();
        if (m_tbl.value(kKodu).toString().trimmed().isEmpty()) {
            ui::MessageBox::plain(this, QStringLiteral("Firma Kodu boş bırakılamaz "));
            m_props->focusRow(kRowKodu);
            return;
        }
        if (m_mode == Mode::Add) {
            // The database first: a company nobody could log in to is not saved.
            database.setTakenNames(takenNames());
            if (!database.create(m_clock())) {
                ui::MessageBox::error(this, database.error());
                return;
            }
            m_tbl.setValue(kDataYol, database.dataYol());
        }
        m_tbl.post();
        m_ctx.firma.IBTransaction.commitRetaining();
    } catch (const db::DbError& e) {
        database.discard();
        ui::MessageBox::databaseError(this, e);
        return;
    }
    try {
        m_tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    setEditing(false);
    m_list->setFocus();
}

void TFrm_Firma_Tanimlari::vazgec()
{
    try {
        m_tbl.cancel();
        m_ctx.firma.IBTransaction.rollbackRetaining();
        m_tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    setEditing(false);
    m_list->setFocus();
}

void TFrm_Firma_Tanimlari::reject()
{
    // Esc and the window's close come here as well as "Kapat".
    if (m_editing)
        return;
    QDialog::reject();
}

void TFrm_Firma_Tanimlari::done(int result)
{
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
    QDialog::done(result);
}

} // namespace app
