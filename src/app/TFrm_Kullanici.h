#pragma once

#include "app/DirectoryRecordDialog.h"

namespace app {

// The users who may log in (KULLANICI of the directory database): a list page and
// an edit page over Tbl_Kullanici, saved on the directory transaction. Passwords are
// stored as salted hashes: the password row takes a new password and is otherwise
// left empty, which keeps the stored one.
class TFrm_Kullanici : public DirectoryRecordDialog
{
    Q_OBJECT
public:
    TFrm_Kullanici(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_Kullanici() override;

    void reject() override;

private:
    void editPageOpened() override;
    void fillNewRecord() override;
    void kaydet() override;
    void kullaniciSil();
    void updatePasswordHint();
};

} // namespace app
