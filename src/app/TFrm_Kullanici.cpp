/*
 * Runs the user screen over Tbl_Kullanici. The base DirectoryRecordDialog gets the list and edit
 * setup; this file adds a Caps Lock note for the two password rows and a row of tick boxes for the
 * rights. The ticks and the password hint follow the dataset whenever its current row changes, its
 * rows reset or the edit page opens. Saving checks the key, the two passwords and the last
 * administrator, writes the ticks and a hash of any new password, then posts, commits the
 * directory transaction and reopens the affected datasets. Deleting and closing guard against
 * leaving no administrator or no user.
 */
#include "app/TFrm_Kullanici.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/PasswordHash.h"
#include "db/DbError.h"
#include "ui/CapsLock.h"
#include "ui/MessageBox.h"

namespace {

const QString kAdi = QStringLiteral("KULLANICI_ADI");
const QString kSifre = QStringLiteral("SIFRE");
const QString kYonetici = QStringLiteral("YONETICI");
// These are positions in s.rows (name 0, password 1, repeat 2); if that list is reordered, these
// must move with it.
const int kRowSifre = 1;
const int kRowTekrar = 2;

struct RightDef
{
    const char* caption;
    const char* field;
};
// The flags of KULLANICI in the order of their ticks; the administrator's last.
const RightDef kRights[] = {
    {"Ekle", "EKLE"},     {"Sil", "SIL"},           {"Değiştir", "DEGISTIR"},
    {"İncele", "INCELE"}, {"Yönetici", "YONETICI"},
};
// This is the index of Yönetici in kRights, in m_rightBoxes and in the on array of loadRights.
const int kRightYonetici = 4;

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
    // The stored hash is listed masked.
    s.columns = {grid::GridColumn::text(kAdi, QStringLiteral("Kullanıcı Adı")),
                 grid::GridColumn::text(kSifre, QStringLiteral("Şifre")).secret()};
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
    // Typed a second time: a masked box does not show a slip of the finger.
    ui::PropertyGrid::Row rowTekrar = rowSifre;
    rowTekrar.caption = QStringLiteral("Şifre (Tekrar)");
    s.rows = {rowAdi, rowSifre, rowTekrar};
    s.headerWidth = 106;
    s.size = QSize(430, 360);
    s.keyMissing = QStringLiteral("Kullanıcı Adı boş bırakılamaz");
    s.keyTakenSql = QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICI_ADI = :KEY "
                                   "AND ID <> :ID");
    s.keyTaken = QStringLiteral("\"%1\" adında bir kullanıcı zaten var. Giriş bir adla tek "
                                "kullanıcıyı bulur: başka bir ad yazınız.");
    s.nothingToChange = QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !");
    return s;
}

} // namespace

namespace app {

TFrm_Kullanici::TFrm_Kullanici(data::AppContext& ctx, QWidget* parent)
    : DirectoryRecordDialog(ctx, ctx.firma.Tbl_Kullanici, setup(), parent)
{
    m_capsNote = new ui::CapsLockNote(this);
    m_capsNote->setContentsMargins(4, 2, 4, 2);
    m_capsNote->watch(props()->editorWidget(kRowSifre));
    m_capsNote->watch(props()->editorWidget(kRowTekrar));
    addToEditPage(m_capsNote);

    auto* rights = new QGroupBox(QStringLiteral(" Yetkiler "), this);
    auto* ticks = new QHBoxLayout(rights);
    // Boxes are appended in kRights order, so index i means the same flag in m_rightBoxes, kRights
    // and on[].
    for (const RightDef& def : kRights) {
        auto* box = new QCheckBox(QString::fromUtf8(def.caption), rights);
        box->setObjectName(QString::fromLatin1(def.field));
        ticks->addWidget(box);
        m_rightBoxes.append(box);
    }
    ticks->addStretch();
    m_rightBoxes[kRightYonetici]->setToolTip(
        QStringLiteral("Kullanıcı ve firma tanımlarını yalnızca yöneticiler açar; "
                       "yönetici her işlemi yapabilir."));
    addToEditPage(rights);

    connect(deleteButton(), &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciSil);
    const auto rowShown = [this] {
        updatePasswordHint();
        loadRights();
    };
    connect(&dataset(), &db::Dataset::currentRowChanged, this, rowShown);
    connect(&dataset(), &db::Dataset::rowsReset, this, rowShown);
    // These two calls set the hint and the ticks for the row the list opens on, whatever signals
    // the opening emits.
    openList();
    updatePasswordHint();
    loadRights();
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    // The window closes the dataset after this part of it is gone: no hint to keep up then.
    disconnect(&dataset(), nullptr, this, nullptr);
}

void TFrm_Kullanici::editPageOpened()
{
    // The password rows start empty on every edit.
    props()->reload();
    // Reloading the ticks after the reload drops any ticks changed in an earlier edit that was not
    // saved.
    loadRights();
}

void TFrm_Kullanici::loadRights()
{
    const db::Dataset& tbl = dataset();
    // When the table is closed or the list is empty, there is no row to read, so every box is
    // unticked.
    if (!tbl.isOpen() || tbl.currentRow() < 0) {
        for (QCheckBox* box : qAsConst(m_rightBoxes))
            box->setChecked(false);
        return;
    }
    const data::UserRights r = data::UserRights::ofCurrentRow(tbl);
    const bool on[] = {r.ekle, r.sil, r.degistir, r.incele, r.yonetici};
    for (int i = 0; i < m_rightBoxes.size(); ++i)
        m_rightBoxes[i]->setChecked(on[i]);
}

bool TFrm_Kullanici::wasAdministrator() const
{
    // This reads the row's value, not the tick. kaydet writes the ticks only after its check, so
    // there it still holds the stored flag, which is False for a row made by fillNewRecord.
    return data::UserRights::isSet(dataset().value(kYonetici));
}

void TFrm_Kullanici::updatePasswordHint()
{
    auto* edit = qobject_cast<QLineEdit*>(props()->editorWidget(kRowSifre));
    const db::Dataset& tbl = dataset();
    // The hint appears only when the current row has a non-empty stored SIFRE.
    const bool stored =
        tbl.isOpen() && tbl.currentRow() >= 0 && !tbl.value(kSifre).toString().isEmpty();
    edit->setPlaceholderText(stored ? QStringLiteral("(kayıtlı; değiştirmek için yazınız)")
                                    : QString());
}

void TFrm_Kullanici::fillNewRecord()
{
    // A new user starts without the administrator flag; the ticks are then redrawn from the new
    // row.
    dataset().setValue(kYonetici, QStringLiteral("False"));
    loadRights();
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
    try {
        // If the row is an administrator and no other administrator is counted, deleting it would
        // leave nobody able to open these screens, so it is refused.
        if (wasAdministrator() &&
            context().firma.otherAdministrators(dataset().value(QStringLiteral("ID"))) == 0) {
            ui::MessageBox::warning(this, QStringLiteral("Son yönetici silinemez: en az bir "
                                                         "kullanıcı yönetici olarak kalmalıdır."));
            return;
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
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
        // Taken exactly as typed: no case is changed, no space trimmed.
        const QString newPassword = props()->text(kRowSifre);
        const QString again = props()->text(kRowTekrar);
        // This is refused only when both boxes are empty and no password is stored. For an
        // existing user with a hash, two empty boxes pass and the hash is kept, because the hash
        // is written below only when newPassword is non-empty.
        if (newPassword.isEmpty() && again.isEmpty() && tbl.value(kSifre).toString().isEmpty()) {
            ui::MessageBox::plain(this, QStringLiteral("Şifre boş bırakılamaz"));
            props()->focusRow(kRowSifre);
            return;
        }
        // Both "abc" against "abd" and "abc" against an empty repeat end here.
        if (newPassword != again) {
            ui::MessageBox::warning(this, QStringLiteral("Şifre ile Şifre (Tekrar) aynı değil. "
                                                         "Şifreyi iki kez aynı yazınız."));
            props()->focusRow(kRowTekrar);
            return;
        }
        const QVariant id = tbl.value(QStringLiteral("ID"));
        const bool administrator = m_rightBoxes[kRightYonetici]->isChecked();
        // The same last-administrator rule as deletion, applied when the Yönetici tick is removed.
        if (wasAdministrator() && !administrator && ctx.firma.otherAdministrators(id) == 0) {
            ui::MessageBox::warning(this, QStringLiteral("Son yöneticinin yönetici yetkisi "
                                                         "kaldırılamaz: en az bir kullanıcı "
                                                         "yönetici olarak kalmalıdır."));
            m_rightBoxes[kRightYonetici]->setFocus();
            return;
        }
        // All five flags are written from the ticks, in kRights order.
        for (int i = 0; i < m_rightBoxes.size(); ++i)
            tbl.setValue(QString::fromLatin1(kRights[i].field),
                         data::UserRights::flagText(m_rightBoxes[i]->isChecked()));
        if (!newPassword.isEmpty())
            tbl.setValue(kSifre, data::PasswordHash::hash(newPassword));
        tbl.post();
        ctx.firma.IBTransaction.commitRetaining();
        tbl.reopen();
        // The login's table of users is refreshed too, so it sees the new hash and flags.
        if (ctx.firma.Tbl_Kullanicilar.isOpen())
            ctx.firma.Tbl_Kullanicilar.reopen();
        // The user of the run may have changed their own rights.
        if (id == ctx.firma.userId())
            ctx.firma.reloadRights();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    backToList();
}

void TFrm_Kullanici::reject()
{
    const db::Dataset& tbl = dataset();
    // While an edit is open, even an empty list falls through to the base, which handles closing
    // during an edit.
    if (!isEditing() && tbl.isOpen() && tbl.isEmpty()) {
        // Nobody could log in to an installation without users.
        ui::MessageBox::plain(this, QStringLiteral("Kullanıcı Ekleyiniz"));
        return;
    }
    // During an edit the window refuses to close.
    DirectoryRecordDialog::reject();
}

} // namespace app
