#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class AppContext;
}

namespace ui {
class CapsLockNote;
}

namespace app {

// The login: the company, the user and the password, checked against the directory
// database; a good login opens the company database and hands over to the main
// window. Shown modally once per run.
class TFrm_Giris : public QDialog
{
    Q_OBJECT
public:
    // Removes the stored settings of both connection aliases. The three data modules
    // of ctx already exist and none is connected yet.
    explicit TFrm_Giris(data::AppContext& ctx, QWidget* parent = nullptr);

    // Called at the good login, after the company database is open and before
    // Acilis.ini is written: start-up shows the main window here.
    void setShowMainWindow(std::function<void()> show) { m_showMainWindow = std::move(show); }

    // Showing the window: Db_Ayar.ini, the directory database, the company list,
    // Acilis.ini and the first focus. Runs by itself when the window is first shown.
    // False when the directory database could not be opened (the message is shown).
    bool prepare();

    // The OK action ("&Tamam"). True after a good login (the window is then accepted).
    bool tamam();
    bool loggedIn() const { return m_loggedIn; }

    QComboBox* firmaKodu() const { return m_firma; }
    QLineEdit* kullaniciAdi() const { return m_kullanici; }
    QLineEdit* sifre() const { return m_sifre; }
    QCheckBox* animsa() const { return m_animsa; }
    QPushButton* tamamButton() const { return m_tamam; }
    QPushButton* iptalButton() const { return m_iptal; }
    QLabel* webLink() const { return m_web; }
    QLabel* mailLink() const { return m_mail; }
    ui::CapsLockNote* capsLockNote() const { return m_capsNote; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // Steps 1 to 3 of showing: the database folder, the directory connection, the list.
    bool connectDirectory();
    void readAcilis();
    void writeAcilis();
    // Step 5 of OK after the password matched: an old row's plain password becomes a hash.
    void upgradePlainPassword(const QString& password);
    // A company that failed to open is not kept half open behind the login.
    void closeCompany();
    // What OK says when no company has the code typed.
    QString companyNotFound(const QString& code) const;
    // Says what keeps the login from going on and puts the cursor in that box.
    void refuse(QWidget* box, const QString& text);

    data::AppContext& m_ctx;
    std::function<void()> m_showMainWindow;
    bool m_prepared = false;
    bool m_loggedIn = false;
    bool m_inOk = false;

    QComboBox* m_firma = nullptr;
    QLineEdit* m_kullanici = nullptr;
    QLineEdit* m_sifre = nullptr;
    QCheckBox* m_animsa = nullptr;
    ui::CapsLockNote* m_capsNote = nullptr;
    QLabel* m_web = nullptr;
    QLabel* m_mail = nullptr;
    QPushButton* m_tamam = nullptr;
    QPushButton* m_iptal = nullptr;
};

} // namespace app
