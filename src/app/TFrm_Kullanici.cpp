#include "app/TFrm_Kullanici.h"

#include <QLineEdit>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/PasswordHash.h"
#include "db/DbError.h"
#include "ui/MessageBox.h"

namespace {

const QString kAdi = QStringLiteral("KULLANICI_ADI");
const QString kSifre = QStringLiteral("SIFRE");
const int kRowSifre = 1;

app::DirectoryRecordSetup setup()
{
    app::DirectoryRecordSetup s;
    s.title = QStringLiteral("Kullanıcı Bilgisi");
    s.icon = QStringLiteral("kullanici");
    s.listTab = QStringLiteral("Kullanıcı Listesi");
    s.editTab = QStringLiteral("Kullanıcı Tanımları");
    s.addButton = QStringLiteral("Kullanıcı Ekle");
    s.changeButton = QStringLiteral("Kullanıcı Değiştir");
    s.deleteButton = QStringLiteral("Kullanıcı Sil");
    grid::GridColumn adi;
    adi.field = kAdi;
    adi.caption = QStringLiteral("Kullanıcı Adı");
    grid::GridColumn sifre;
    sifre.field = kSifre;
    sifre.caption = QStringLiteral("Şifre");
    sifre.masked = true;
    s.columns = {adi, sifre};
    s.alternateRowColor = QColor(0xFF, 0xFF, 0xE1); // the yellow of tool tips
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
    s.rows = {rowAdi, rowSifre};
    s.headerWidth = 106;
    s.size = QSize(430, 330);
    s.keyMissing = QStringLiteral("Kullanıcı Adı boş bırakılamaz");
    s.nothingToChange = QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !");
    return s;
}

} // namespace

namespace app {

TFrm_Kullanici::TFrm_Kullanici(data::AppContext& ctx, QWidget* parent)
    : DirectoryRecordDialog(ctx, ctx.firma.Tbl_Kullanici, setup(), parent)
{
    connect(deleteButton(), &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciSil);
    connect(&dataset(), &db::Dataset::currentRowChanged, this, &TFrm_Kullanici::updatePasswordHint);
    connect(&dataset(), &db::Dataset::rowsReset, this, &TFrm_Kullanici::updatePasswordHint);
    openList();
    updatePasswordHint();
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    // The window closes the dataset after this part of it is gone: no hint to keep up then.
    disconnect(&dataset(), nullptr, this, nullptr);
}

void TFrm_Kullanici::editPageOpened()
{
    // The password row starts empty on every edit.
    props()->reload();
}

void TFrm_Kullanici::updatePasswordHint()
{
    auto* edit = qobject_cast<QLineEdit*>(props()->editorWidget(kRowSifre));
    const db::Dataset& tbl = dataset();
    const bool stored =
        tbl.isOpen() && tbl.currentRow() >= 0 && !tbl.value(kSifre).toString().isEmpty();
    edit->setPlaceholderText(stored ? QStringLiteral("(kayıtlı; değiştirmek için yazınız)")
                                    : QString());
}

void TFrm_Kullanici::fillNewRecord()
{
    dataset().setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
}

void TFrm_Kullanici::kullaniciSil()
{
    if (dataset().isEmpty()) {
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
        dataset().remove();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void TFrm_Kullanici::kaydet()
{
    db::Dataset& tbl = dataset();
    data::AppContext& ctx = context();
    try {
        if (!takeEditsWithKey())
            return;
        const QString newPassword = props()->text(kRowSifre);
        if (newPassword.isEmpty() && tbl.value(kSifre).toString().isEmpty()) {
            ui::MessageBox::plain(this, QStringLiteral("Şifre boş bırakılamaz"));
            props()->focusRow(kRowSifre);
            return;
        }
        if (!newPassword.isEmpty())
            tbl.setValue(kSifre, data::PasswordHash::hash(newPassword));
        tbl.post();
        ctx.firma.IBTransaction.commitRetaining();
        tbl.reopen();
        if (ctx.firma.Tbl_Kullanicilar.isOpen())
            ctx.firma.Tbl_Kullanicilar.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    backToList();
}

void TFrm_Kullanici::reject()
{
    const db::Dataset& tbl = dataset();
    if (!isEditing() && tbl.isOpen() && tbl.isEmpty()) {
        // Nobody could log in to an installation without users.
        ui::MessageBox::plain(this, QStringLiteral("Kullanıcı Ekleyiniz"));
        return;
    }
    // During an edit the window refuses to close.
    DirectoryRecordDialog::reject();
}

} // namespace app
