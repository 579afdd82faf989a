#include "app/TFrm_Kullanici.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "data/AppContext.h"
#include "data/PasswordHash.h"
#include "db/DbError.h"
#include "grid/DatasetTableView.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"
#include "ui/PropertyGrid.h"

namespace {

const QString kAdi = QStringLiteral("KULLANICI_ADI");
const QString kSifre = QStringLiteral("SIFRE");
const int kRowAdi = 0;
const int kRowSifre = 1;

} // namespace

namespace app {

TFrm_Kullanici::TFrm_Kullanici(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(ctx.firma.Tbl_Kullanici)
{
    setWindowTitle(QStringLiteral("Kullanıcı Bilgisi"));
    setWindowIcon(app::icon(QStringLiteral("kullanici")));
    // Fixed border, no title-bar buttons: the window is left by "Kapat" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    m_pages = new QTabWidget(this);

    // "Kullanıcı Listesi"
    auto* listPage = new QWidget;
    auto* listBox = new QVBoxLayout(listPage);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    auto* listBar = new ui::ButtonBar(listPage);
    m_ekle = listBar->addButton(QStringLiteral("Kullanıcı Ekle"));
    m_degistir = listBar->addButton(QStringLiteral("Kullanıcı Değiştir"));
    m_sil = listBar->addButton(QStringLiteral("Kullanıcı Sil"));
    listBox->addWidget(listBar);
    m_list = new grid::DatasetTableView(&m_tbl, listPage);
    grid::DatasetModel::Column picture;
    picture.icon = app::icon(QStringLiteral("kullanici"));
    grid::DatasetModel::Column adi;
    adi.field = kAdi;
    adi.caption = QStringLiteral("Kullanıcı Adı");
    grid::DatasetModel::Column sifre;
    sifre.field = kSifre;
    sifre.caption = QStringLiteral("Şifre");
    sifre.masked = true;
    m_list->setColumns({picture, adi, sifre});
    m_list->setHeaderHeight(23);
    m_list->setAlternateRowColor(QColor(0xFF, 0xFF, 0xE1)); // the yellow of tool tips
    listBox->addWidget(m_list);
    m_pages->addTab(listPage, QStringLiteral("Kullanıcı Listesi"));

    // "Kullanıcı Tanımları"
    auto* editPage = new QWidget;
    auto* editBox = new QVBoxLayout(editPage);
    editBox->setContentsMargins(0, 0, 0, 0);
    editBox->setSpacing(0);
    auto* editBar = new ui::ButtonBar(editPage);
    m_kaydet = editBar->addButton(QStringLiteral("Kaydet"));
    m_vazgec = editBar->addButton(QStringLiteral("Vazgeç"));
    editBox->addWidget(editBar);
    m_props = new ui::PropertyGrid(editPage);
    m_props->setHeaderWidth(106);
    ui::PropertyGrid::Row rowAdi;
    rowAdi.caption = QStringLiteral("Kullanıcı Adı");
    rowAdi.field = kAdi;
    rowAdi.boldCaption = true;
    rowAdi.captionColor = Qt::red;
    // Not bound: the stored hash is never shown; what is typed here becomes the new password.
    ui::PropertyGrid::Row rowSifre;
    rowSifre.caption = QStringLiteral("Şifre");
    rowSifre.editor = ui::PropertyGrid::Editor::Password;
    rowSifre.boldCaption = true;
    rowSifre.captionColor = Qt::red;
    m_props->setRows({rowAdi, rowSifre});
    m_props->setDataset(&m_tbl);
    editBox->addWidget(m_props);
    m_pages->addTab(editPage, QStringLiteral("Kullanıcı Tanımları"));

    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    m_kapat->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_kapat);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(m_pages);
    box->addLayout(bottom);
    setFixedSize(430, 330);

    connect(m_ekle, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciEkle);
    connect(m_degistir, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciDegistir);
    connect(m_sil, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciSil);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Kullanici::kaydet);
    connect(m_vazgec, &QPushButton::clicked, this, &TFrm_Kullanici::vazgec);
    connect(m_kapat, &QPushButton::clicked, this, &TFrm_Kullanici::reject);
    connect(&m_tbl, &db::Dataset::currentRowChanged, this, &TFrm_Kullanici::updatePasswordHint);
    connect(&m_tbl, &db::Dataset::rowsReset, this, &TFrm_Kullanici::updatePasswordHint);

    setEditing(false);
    try {
        if (m_tbl.isOpen())
            m_tbl.reopen();
        else
            m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    updatePasswordHint();
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    // Whatever happens to the window, the dataset does not stay open behind it.
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
}

void TFrm_Kullanici::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pages->setCurrentIndex(0);
    m_list->setFocus();
}

void TFrm_Kullanici::setEditing(bool editing)
{
    m_editing = editing;
    m_ekle->setEnabled(!editing);
    m_degistir->setEnabled(!editing);
    m_sil->setEnabled(!editing);
    // The list would move the dataset to another user under the open edit.
    m_list->setEnabled(!editing);
    m_props->setEnabled(editing);
    m_kaydet->setEnabled(editing);
    m_vazgec->setEnabled(editing);
    m_kapat->setEnabled(!editing);
    if (!editing)
        m_pages->setCurrentIndex(0);
}

void TFrm_Kullanici::startEditPage()
{
    m_pages->setCurrentIndex(1);
    setEditing(true);
    m_props->reload();
    m_props->focusRow(kRowAdi);
}

void TFrm_Kullanici::updatePasswordHint()
{
    auto* edit = qobject_cast<QLineEdit*>(m_props->editorWidget(kRowSifre));
    const bool stored =
        m_tbl.isOpen() && m_tbl.currentRow() >= 0 && !m_tbl.value(kSifre).toString().isEmpty();
    edit->setPlaceholderText(stored ? QStringLiteral("(kayıtlı; değiştirmek için yazınız)")
                                    : QString());
}

void TFrm_Kullanici::kullaniciEkle()
{
    m_mode = Mode::Add;
    startEditPage();
    try {
        m_tbl.append();
        m_tbl.setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
        m_tbl.post();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_props->focusRow(kRowAdi);
}

void TFrm_Kullanici::kullaniciDegistir()
{
    if (m_tbl.isEmpty()) {
        ui::MessageBox::information(this,
                                    QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    m_mode = Mode::Change;
    startEditPage();
}

void TFrm_Kullanici::kullaniciSil()
{
    if (m_tbl.isEmpty()) {
        ui::MessageBox::information(this, QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"));
        return;
    }
    const auto answer = ui::MessageBox::show(
        this, QStringLiteral("Bilgi"), QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
        ui::MessageBox::Icon::Warning, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Written at once, made permanent by the next commit of the directory transaction.
    try {
        m_tbl.remove();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void TFrm_Kullanici::kaydet()
{
    try {
        m_props->commitEditors();
        if (m_tbl.value(kAdi).toString().trimmed().isEmpty()) {
            ui::MessageBox::plain(this, QStringLiteral("Kullanıcı Adı boş bırakılamaz"));
            m_props->focusRow(kRowAdi);
            return;
        }
        const QString newPassword = m_props->text(kRowSifre);
        if (newPassword.isEmpty() && m_tbl.value(kSifre).toString().isEmpty()) {
            ui::MessageBox::plain(this, QStringLiteral("Şifre boş bırakılamaz"));
            m_props->focusRow(kRowSifre);
            return;
        }
        if (!newPassword.isEmpty())
            m_tbl.setValue(kSifre, data::PasswordHash::hash(newPassword));
        m_tbl.post();
        m_ctx.firma.IBTransaction.commitRetaining();
        m_tbl.reopen();
        if (m_ctx.firma.Tbl_Kullanicilar.isOpen())
            m_ctx.firma.Tbl_Kullanicilar.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    setEditing(false);
    m_list->setFocus();
}

void TFrm_Kullanici::vazgec()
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

void TFrm_Kullanici::reject()
{
    // Esc and the window's close come here as well as "Kapat".
    if (m_editing)
        return;
    if (m_tbl.isOpen() && m_tbl.isEmpty()) {
        // Nobody could log in to an installation without users.
        ui::MessageBox::plain(this, QStringLiteral("Kullanıcı Ekleyiniz"));
        return;
    }
    QDialog::reject();
}

void TFrm_Kullanici::done(int result)
{
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
    QDialog::done(result);
}

} // namespace app
