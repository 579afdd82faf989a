#pragma once

#include <QVector>

#include "app/DirectoryRecordDialog.h"

class QCheckBox;

namespace ui {
class CapsLockNote;
}

namespace app {

// The users who may log in (KULLANICI of the directory database): a list page and
// an edit page over Tbl_Kullanici, saved on the directory transaction. Passwords are
// stored as salted hashes: the two password rows take a new password, typed twice
// alike, and are otherwise left empty, which keeps the stored one. Under them the
// user's rights, one tick each; the installation always keeps an administrator.
class TFrm_Kullanici : public DirectoryRecordDialog
{
    Q_OBJECT
public:
    TFrm_Kullanici(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_Kullanici() override;

    void reject() override;

    // The ticks of the rights, in the order of the flags EKLE, SIL, DEGISTIR, INCELE, YONETICI.
    const QVector<QCheckBox*>& rightBoxes() const { return m_rightBoxes; }
    ui::CapsLockNote* capsLockNote() const { return m_capsNote; }

private:
    void editPageOpened() override;
    void fillNewRecord() override;
    void kaydet() override;
    void kullaniciSil();
    void updatePasswordHint();
    // The ticks as the current row's flags say.
    void loadRights();
    bool wasAdministrator() const;

    QVector<QCheckBox*> m_rightBoxes;
    ui::CapsLockNote* m_capsNote = nullptr;
};

} // namespace app
