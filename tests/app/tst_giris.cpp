// The login window over a real temporary installation, driven offscreen.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "app/MakerInfo.h"
#include "app/TFrm_Giris.h"
#include "data/AcilisSettings.h"
#include "data/AppContext.h"
#include "data/DbSettings.h"
#include "data/PasswordHash.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/CapsLock.h"
#include "ui/MessageBox.h"

using testsupport::TempInstallation;

namespace {

// How Db_Ayar.ini and Acilis.ini look before the window opens.
enum class Files
{
    FirstStart,     // Db_Ayar.ini as installed, no Acilis.ini
    Remembered,     // Acilis.ini of a remembered login
    NotRemembered,  // Acilis.ini of a login without remembering
    UnknownAnimsa,  // "ANIMSA" neither True nor False, the other keys filled
    NoFolderKey,    // Db_Ayar.ini without "Veri Tabani Yol"
    EmptyDataFolder // Db_Ayar.ini naming a folder without FIRMA.FDB
};

// Chooses how login() gives the OK action; each case moves the focus first, as a user's click or
// Tab would, so the focus checked after a failed login starts from the same place.
enum class Trigger
{
    OkButton,      // a click on "&Tamam"
    PasswordEnter, // Enter in the password box
    OkEnter        // Enter on the focused OK button
};

// Receives the links the footer opens instead of a browser or a mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open(), in order; footerLinks expects exactly one after a single click.
    QList<QUrl> urls;
public slots:
    // Named as a string in QDesktopServices::setUrlHandler, so it must stay a slot taking a const
    // QUrl&.
    void open(const QUrl& url) { urls.append(url); }
};

// One start of the program: the context over the installation and its login window.
class Start
{
public:
    // The context is built first because the window takes it by reference and must never outlive
    // it.
    explicit Start(const TempInstallation& inst)
    {
        ctx = std::make_unique<data::AppContext>(inst.programDir());
        window = std::make_unique<app::TFrm_Giris>(*ctx);
        // Counts the window's requests for the main window instead of making one, so tests can
        // check it was asked for exactly once or never.
        window->setShowMainWindow([this] { ++mainWindows; });
        window->show();
        // Focus moves as for a user: leaving a box ends its editing.
        QApplication::setActiveWindow(window.get());
    }
    // Window first, then context, so the window is gone before the context it refers to.
    ~Start()
    {
        window.reset();
        ctx.reset();
    }

    // Which box has the focus: "firma", "kullanici", "sifre", "tamam" or another name.
    QString focus() const
    {
        const QWidget* w = window->focusWidget();
        // The company box is an editable combo whose inner line edit takes the focus, so both
        // count as the company box.
        if (w == window->firmaKodu() || w == window->firmaKodu()->lineEdit())
            return QStringLiteral("firma");
        if (w == window->kullaniciAdi())
            return QStringLiteral("kullanici");
        if (w == window->sifre())
            return QStringLiteral("sifre");
        if (w == window->tamamButton())
            return QStringLiteral("tamam");
        // Any other widget is named by its object name with a trailing '?', so a failed comparison
        // shows which widget held the focus; no focus gives "none".
        return w ? w->objectName() + QStringLiteral("?") : QStringLiteral("none");
    }

    // The widget to send keys to: the combo instead of its inner line edit, so a key goes through
    // the combo's own handling.
    QWidget* focusWidget() const
    {
        QWidget* w = window->focusWidget();
        return w == window->firmaKodu()->lineEdit() ? window->firmaKodu() : w;
    }

    std::unique_ptr<data::AppContext> ctx;
    std::unique_ptr<app::TFrm_Giris> window;
    // Raised only by the callback set in the constructor.
    int mainWindows = 0;
};

// Acilis.ini holds the remembered login; on a first start it does not exist.
QString acilisPath(const TempInstallation& inst)
{
    return QDir(inst.programDir()).filePath(QStringLiteral("Ayarlar/Acilis.ini"));
}

QString dbAyarPath(const TempInstallation& inst)
{
    return QDir(inst.programDir()).filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
}

// On a failed open QVERIFY records the failure and returns from this helper only; the caller
// carries on.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // Truncate drops the old content, so the file holds exactly text.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Db_Ayar.ini naming the given folder, or without the folder key when folder is null.
void writeDbAyar(const TempInstallation& inst, const QString& folder)
{
    // Loads the installed settings first so the rewritten file keeps the database user and
    // password; only the folder line changes or goes.
    data::DbSettings s(dbAyarPath(inst));
    s.load();
    // Written by hand with CRLF line ends, so a file lacking the folder key can be made at all.
    QByteArray text = "[DB_YOL]\r\n";
    // Only a null folder leaves the key out; an empty but non-null string would still write the
    // key with no value.
    if (!folder.isNull())
        text += "Veri Tabani Yol=" + folder.toUtf8() + "\r\n";
    text += "Kullanici=" + s.dbUser().toUtf8() + "\r\nSifre=" + s.dbPassword().toUtf8() + "\r\n";
    writeFile(dbAyarPath(inst), text);
}

// Brings the two ini files into the state named by files; emptyDir must outlive the Start that
// reads Db_Ayar.ini, since only its path is written there.
void prepareFiles(const TempInstallation& inst, Files files, const QTemporaryDir& emptyDir)
{
    data::AcilisSettings acilis(acilisPath(inst));
    switch (files) {
    // Both files stay as TempInstallation made them.
    case Files::FirstStart:
        break;
    case Files::Remembered:
        // The first argument is the remember flag; the only difference from NotRemembered.
        acilis.setLogin(true, inst.companyCode(), inst.user(), inst.password());
        QVERIFY(acilis.save());
        break;
    case Files::NotRemembered:
        acilis.setLogin(false, inst.companyCode(), inst.user(), inst.password());
        QVERIFY(acilis.save());
        break;
    case Files::UnknownAnimsa:
        // Written raw so ANIMSA can hold a value that is neither True nor False.
        writeFile(acilisPath(inst),
                  "[ACILIS]\r\nANIMSA=Evet\r\nFIRMA=TEST\r\nKULLANICI=YONETICI\r\n");
        break;
    case Files::NoFolderKey:
        writeDbAyar(inst, QString());
        break;
    case Files::EmptyDataFolder:
        writeDbAyar(inst, emptyDir.path());
        break;
    }
}

// A statement of its own on the directory database (the window's context not involved).
QVariant directoryValue(const TempInstallation& inst, const QString& sql,
                        const QVariantMap& params = {})
{
    // Opens its own attachment to FIRMA.FDB in the data folder with the credentials of
    // Db_Ayar.ini, independent of any window's context.
    data::DbSettings s(dbAyarPath(inst));
    s.load();
    db::Database database;
    db::ConnectionParams p;
    p.databaseName = QDir(inst.dataDir()).filePath(QStringLiteral("FIRMA.FDB"));
    p.user = s.dbUser();
    p.password = s.dbPassword();
    database.attach(p);
    db::Transaction t(database);
    db::Query q(t, sql);
    q.setParams(params);
    q.execute();
    QVariant v;
    // Only the first column of the first row is kept; with no row the returned QVariant stays
    // invalid.
    if (q.next())
        v = q.value(0);
    q.close();
    // Committed before detaching, so a change made here is seen by the window's later connection,
    // and a read sees what the window committed.
    t.commit();
    database.detach();
    return v;
}

// SIFRE of the installation's user as stored: plain text after an older-style update here, or a
// hash after a login converts it.
QString storedPassword(const TempInstallation& inst)
{
    return directoryValue(inst,
                          QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = :U"),
                          {{QStringLiteral("U"), inst.user()}})
        .toString();
}

// Clears the box first so the keys replace its text instead of appending; for the combo the
// clearing goes to its line edit.
void typeInto(QWidget* w, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->lineEdit()->clear();
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->clear();
    // Keys go to the widget itself so they pass through its own handling; an empty text sends no
    // keys and leaves the box empty.
    QTest::keyClicks(w, text);
}

} // namespace

// Needed for QTest::addColumn<Files> and addColumn<Trigger> and for QFETCH of these enums.
Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(Trigger)

class TestGiris : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and row: message boxes are recorded rather than shown, so
    // nothing blocks and takeShown() can report them.
    void init() { ui::MessageBox::setTestMode(true); }
    // Restores real message boxes and drops any Caps Lock keyboard replaced by the capsLock tests.
    void cleanup()
    {
        ui::MessageBox::setTestMode(false);
        ui::setCapsLockKeyboard({});
    }

    // Each _data slot gives the rows that the test of the same name fetches; QtTest runs the test
    // once per row.
    void opening_data();
    void opening();
    void login_data();
    void login();
    void keys_data();
    void keys();
    void plainPasswordBecomesHash_data();
    void plainPasswordBecomesHash();
    void correctedSettingsTriedAgain();
    void footerLinks_data();
    void footerLinks();
    void unreadableCompanyStaysOnLogin_data();
    void unreadableCompanyStaysOnLogin();
    void doubledPlatesToldAtLogin();
    void rightsAtLogin_data();
    void rightsAtLogin();
    void capsLockNote_data();
    void capsLockNote();
    void capsLockNotSwitchedInPasswordBox();
};

// What the window shows when it opens, and what Enter on the focused box does then.
void TestGiris::opening_data()
{
    QTest::addColumn<Files>("files");
    // databaseError expects one error at opening and an empty company list; enterLogsIn says
    // whether Return on the focused widget completes the login.
    QTest::addColumn<bool>("databaseError");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("sifre");
    QTest::addColumn<bool>("animsa");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("enterLogsIn");

    QTest::newRow("first start without Acilis.ini") << Files::FirstStart << false << ""
                                                    << ""
                                                    << "" << false << "firma" << false;
    // A remembered login fills all three boxes and puts the focus on OK, so a single Return logs
    // in.
    QTest::newRow("remembered: filled, focus on OK, Enter logs in")
        << Files::Remembered << false << "TEST"
        << "YONETICI"
        << "sifre" << true << "tamam" << true;
    QTest::newRow("not remembered: empty boxes") << Files::NotRemembered << false << ""
                                                 << ""
                                                 << "" << false << "firma" << false;
    // With an unknown ANIMSA value, company and user are still taken, but the password box stays
    // empty and the box unchecked.
    QTest::newRow("unknown ANIMSA: values in, box cleared")
        << Files::UnknownAnimsa << false << "TEST"
        << "YONETICI"
        << "" << false << "firma" << false;
    // Both broken Db_Ayar.ini variants give one error and an empty company list, with the boxes as
    // on a first start.
    QTest::newRow("Db_Ayar.ini without the folder key") << Files::NoFolderKey << true << ""
                                                        << ""
                                                        << "" << false << "firma" << false;
    QTest::newRow("database folder without FIRMA.FDB") << Files::EmptyDataFolder << true << ""
                                                       << ""
                                                       << "" << false << "firma" << false;
}

void TestGiris::opening()
{
    QFETCH(Files, files);
    QFETCH(bool, databaseError);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // Kept alive to the end so the folder named in Db_Ayar.ini still exists while the window reads
    // it.
    QTemporaryDir emptyDir;
    prepareFiles(inst, files, emptyDir);

    Start start(inst);
    // Takes the messages recorded while the window opened, so later takeShown() calls see only
    // newer ones.
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    if (databaseError) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
        QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Error);
        // The directory connection failed, so no company code could be listed.
        QVERIFY(!start.ctx->firma.IBDatabase.isAttached());
        QCOMPARE(start.window->firmaKodu()->count(), 0);
    } else {
        QVERIFY(shown.isEmpty());
        // With a working directory database the combo lists the installation's one company.
        QCOMPARE(start.window->firmaKodu()->count(), 1);
        QCOMPARE(start.window->firmaKodu()->itemText(0), inst.companyCode());
    }
    QTEST(start.window->firmaKodu()->currentText(), "firma");
    QTEST(start.window->kullaniciAdi()->text(), "kullanici");
    QTEST(start.window->sifre()->text(), "sifre");
    QTEST(start.window->animsa()->isChecked(), "animsa");
    QTEST(start.focus(), "focus");

    // Return goes to the focused widget as a user's Enter would; only the Remembered row has every
    // box filled and OK focused.
    QTest::keyClick(start.focusWidget(), Qt::Key_Return);
    QFETCH(bool, enterLogsIn);
    QCOMPARE(start.window->loggedIn(), enterLogsIn);
    QCOMPARE(start.mainWindows, enterLogsIn ? 1 : 0);
    QCOMPARE(start.ctx->dm.IBDatabase.isAttached(), enterLogsIn);
    // A login accepts the dialog; otherwise result() keeps its initial 0.
    QCOMPARE(start.window->result(), enterLogsIn ? int(QDialog::Accepted) : 0);
    if (!enterLogsIn)
        QVERIFY(start.window->isVisible());
}

// One login attempt from a first start: what is typed, how OK is given, what follows.
void TestGiris::login_data()
{
    // removeCompanyDatabase deletes the company's database file before the window opens;
    // focusAfter is checked only on rows where the login fails.
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("sifre");
    QTest::addColumn<bool>("animsa");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("removeCompanyDatabase");
    QTest::addColumn<QString>("message"); // "", a text, or "*" for the database error
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<bool>("loggedIn");

    // On these successful rows focusAfter is not checked.
    QTest::newRow("good, remembered, OK button")
        << "TEST"
        << "YONETICI"
        << "sifre" << true << Trigger::OkButton << false << ""
        << "tamam" << true;
    QTest::newRow("good, not remembered, Enter in the password box")
        << "TEST"
        << "YONETICI"
        << "sifre" << false << Trigger::PasswordEnter << false << ""
        << "sifre" << true;
    QTest::newRow("good, Enter on the OK button")
        << "TEST"
        << "YONETICI"
        << "sifre" << false << Trigger::OkEnter << false << ""
        << "tamam" << true;
    // The company code is matched exactly; what keeps the login back is said, and the
    // cursor goes to that box.
    QTest::newRow("company in another letter case")
        << "test"
        << "YONETICI"
        << "sifre" << true << Trigger::OkButton << false
        << "Firma bulunamadı\nFirma kodu büyük ve küçük harfe duyarlıdır; kayıtlı kod: TEST"
        << "firma" << false;
    QTest::newRow("unknown company")
        << "YOK"
        << "YONETICI"
        << "sifre" << true << Trigger::PasswordEnter << false << "Firma bulunamadı"
        << "firma" << false;
    QTest::newRow("empty company code")
        << ""
        << "YONETICI"
        << "sifre" << true << Trigger::OkEnter << false << "Firma kodu boş"
        << "firma" << false;
    QTest::newRow("empty user name")
        << "TEST"
        << ""
        << "sifre" << false << Trigger::PasswordEnter << false << "Kullanıcı adı boş"
        << "kullanici" << false;
    QTest::newRow("empty password") << "TEST"
                                    << "YONETICI"
                                    << "" << false << Trigger::OkButton << false << "Şifre boş"
                                    << "sifre" << false;
    // With both user name and password empty only the first empty box is reported, and the cursor
    // goes there.
    QTest::newRow("empty user name and password")
        << "TEST"
        << ""
        << "" << false << Trigger::PasswordEnter << false << "Kullanıcı adı boş"
        << "kullanici" << false;
    // The user name is matched with its letter case: "yonetici" is an unknown user, not a wrong
    // password.
    QTest::newRow("user name in another letter case")
        << "TEST"
        << "yonetici"
        << "sifre" << false << Trigger::OkButton << false << "Yanlış Kullanıcı Adı"
        << "kullanici" << false;
    QTest::newRow("password differing in letter case")
        << "TEST"
        << "YONETICI"
        << "Sifre" << false << Trigger::PasswordEnter << false << "Yanlış Şifre"
        << "sifre" << false;
    // The engine's error text is not fixed, so "*" checks only for one error box; the focus stays
    // on the OK button it was given to.
    QTest::newRow("company database missing") << "TEST"
                                              << "YONETICI"
                                              << "sifre" << true << Trigger::OkButton << true << "*"
                                              << "tamam" << false;
}

void TestGiris::login()
{
    QFETCH(QString, firma);
    QFETCH(QString, kullanici);
    QFETCH(QString, sifre);
    QFETCH(bool, animsa);
    QFETCH(Trigger, trigger);
    QFETCH(QString, message);
    QFETCH(bool, loggedIn);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    QFETCH(bool, removeCompanyDatabase);
    // Only the company's own database is removed before the window opens.
    if (removeCompanyDatabase)
        QVERIFY(QFile::remove(inst.companyDatabase()));

    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    // Typed as a user does: each box left with Enter.
    typeInto(w.firmaKodu(), firma);
    QTest::keyClick(w.firmaKodu(), Qt::Key_Return);
    typeInto(w.kullaniciAdi(), kullanici);
    QTest::keyClick(w.kullaniciAdi(), Qt::Key_Return);
    // Two Returns must have carried the cursor from the company box to the password box.
    QCOMPARE(start.focus(), QStringLiteral("sifre"));
    // The typed code stays in the combo even when it matches no listed item: "test" remains "test"
    // beside the listed "TEST".
    QCOMPARE(w.firmaKodu()->currentText(), firma);
    typeInto(w.sifre(), sifre);
    // Set directly; the keys above never reach the checkbox.
    w.animsa()->setChecked(animsa);
    switch (trigger) {
    case Trigger::OkButton:
        w.tamamButton()->setFocus();
        QTest::mouseClick(w.tamamButton(), Qt::LeftButton);
        break;
    case Trigger::PasswordEnter:
        w.sifre()->setFocus();
        QTest::keyClick(w.sifre(), Qt::Key_Return);
        break;
    case Trigger::OkEnter:
        w.tamamButton()->setFocus();
        QTest::keyClick(w.tamamButton(), Qt::Key_Return);
        break;
    }

    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
        QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Error);
        // "*" checks only that one error box was shown.
        if (message != QLatin1String("*"))
            QCOMPARE(shown[0].text, message);
    }
    QCOMPARE(w.loggedIn(), loggedIn);
    QCOMPARE(start.mainWindows, loggedIn ? 1 : 0); // the main window shown once, or never
    QCOMPARE(start.ctx->dm.IBDatabase.isAttached(), loggedIn);
    // Acilis.ini is written only by a successful login; a first start has none.
    QCOMPARE(QFile::exists(acilisPath(inst)), loggedIn);
    if (!loggedIn) {
        QVERIFY(w.isVisible());
        QTEST(start.focus(), "focusAfter");
        return;
    }
    // The context keeps the company code exactly as typed.
    QCOMPARE(start.ctx->companyCode, firma);

    data::AcilisSettings acilis(acilisPath(inst));
    QVERIFY(acilis.load());
    // ANIMSA is stored as the text True or False; without remembering, company, user and password
    // are kept empty.
    QCOMPARE(acilis.animsa(), animsa ? QStringLiteral("True") : QStringLiteral("False"));
    QCOMPARE(acilis.company(), animsa ? firma : QString());
    QCOMPARE(acilis.user(), animsa ? kullanici : QString());
    QCOMPARE(acilis.password(), animsa ? sifre : QString());
    // The password is saved encoded: its stored form must not contain the typed text, e.g.
    // "sifre".
    QVERIFY(!acilis.encodedPassword().contains(sifre));
    if (!animsa) {
        // The keys are there, with empty values.
        QFile f(acilisPath(inst));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Each key must stand on a line of its own with nothing after '=', spaces allowed around
        // it and CRLF or LF accepted.
        for (const char* key : {"FIRMA", "KULLANICI", "SIFRE"})
            QVERIFY2(text.contains(QRegularExpression(
                         QStringLiteral("(^|\\n)%1 *= *\\r?\\n").arg(QLatin1String(key)))),
                     key);
    }
    // The next start shows what was remembered.
    start.window.reset();
    start.ctx.reset();
    Start next(inst);
    QCOMPARE(next.window->firmaKodu()->currentText(), animsa ? firma : QString());
    QCOMPARE(next.window->sifre()->text(), animsa ? sifre : QString());
    // A remembered login opens with the focus on OK; otherwise the company box takes it.
    QCOMPARE(next.focus(), animsa ? QStringLiteral("tamam") : QStringLiteral("firma"));
}

void TestGiris::keys_data()
{
    QTest::addColumn<QString>("from");
    // Stored as int and cast back to Qt::Key in keys().
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("company box, Enter") << "firma" << int(Qt::Key_Return) << "kullanici";
    QTest::newRow("company box, keypad Enter") << "firma" << int(Qt::Key_Enter) << "kullanici";
    QTest::newRow("user box, Enter") << "kullanici" << int(Qt::Key_Return) << "sifre";
    QTest::newRow("user box, Down") << "kullanici" << int(Qt::Key_Down) << "sifre";
    QTest::newRow("user box, Up") << "kullanici" << int(Qt::Key_Up) << "firma";
    QTest::newRow("password box, Up") << "sifre" << int(Qt::Key_Up) << "kullanici";
    // Escape neither closes the window nor moves the focus.
    QTest::newRow("Esc closes nothing") << "kullanici" << int(Qt::Key_Escape) << "kullanici";
}

void TestGiris::keys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    // Maps the row's box name to its widget; any name other than firma or kullanici gives the
    // password box.
    QWidget* source = from == QLatin1String("firma")       ? static_cast<QWidget*>(w.firmaKodu())
                      : from == QLatin1String("kullanici") ? static_cast<QWidget*>(w.kullaniciAdi())
                                                           : static_cast<QWidget*>(w.sifre());
    source->setFocus();
    // Confirms the starting box, so a key that moves nothing cannot pass by accident.
    QCOMPARE(start.focus(), from);
    QTest::keyClick(source, Qt::Key(key));
    QTEST(start.focus(), "to");
    // No key here may log in, close the window or show a message.
    QVERIFY(w.isVisible());
    QVERIFY(!w.loggedIn());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

// A directory database of an older installation holds passwords as typed: the first
// login accepts such a row once and stores a hash in its place.
void TestGiris::plainPasswordBecomesHash_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("Latin letters") << "eski123";
    // Turkish letters and a space make the plain value and its upper-cased form differ beyond
    // ASCII.
    QTest::newRow("Turkish letters") << "şğıİüö Ç";
}

void TestGiris::plainPasswordBecomesHash()
{
    QFETCH(QString, plain);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // Writes the password as plain text into SIFRE through a separate connection, as an older
    // installation would hold it.
    directoryValue(inst, QStringLiteral("UPDATE KULLANICI SET SIFRE = :S WHERE KULLANICI_ADI = :U"),
                   {{QStringLiteral("S"), plain}, {QStringLiteral("U"), inst.user()}});
    QCOMPARE(storedPassword(inst), plain);

    {
        Start start(inst);
        app::TFrm_Giris& w = *start.window;
        typeInto(w.firmaKodu(), inst.companyCode());
        typeInto(w.kullaniciAdi(), inst.user());
        // The upper-cased value, e.g. "ESKI123" for "eski123", must fail: a plain stored value is
        // compared with its letter case too.
        w.sifre()->setText(plain.toUpper()); // a plain value is compared exactly too
        // tamam() runs the OK action directly and gives the login result as a bool.
        QVERIFY(!w.tamam());
        QCOMPARE(ui::MessageBox::takeShown().value(0).text, QStringLiteral("Yanlış Şifre"));
        // A failed attempt leaves the plain value as it was.
        QCOMPARE(storedPassword(inst), plain);

        w.sifre()->setText(plain);
        // Remembered, so the next start fills the password box.
        w.animsa()->setChecked(true);
        QVERIFY(w.tamam());
    }
    // Read after the block has closed the window and context with their connections.
    const QString stored = storedPassword(inst);
    // The plain value has been replaced by a hash that verifies against it.
    QVERIFY(data::PasswordHash::isHashed(stored));
    QVERIFY(data::PasswordHash::verify(plain, stored));

    // The remembered password comes back and logs in against the hash.
    Start again(inst);
    QCOMPARE(again.window->sifre()->text(), plain);
    QCOMPARE(again.focus(), QStringLiteral("tamam"));
    // This login checks the typed password against the hash; the stored hash must stay unchanged.
    QTest::keyClick(again.focusWidget(), Qt::Key_Return);
    QVERIFY(again.window->loggedIn());
    QCOMPARE(storedPassword(inst), stored);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

// A directory database that cannot be opened is reported; once Db_Ayar.ini is
// corrected, OK reads it again, connects and logs in.
void TestGiris::correctedSettingsTriedAgain()
{
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // Db_Ayar.ini without the folder key, so the directory database cannot be attached when the
    // window opens.
    writeDbAyar(inst, QString());
    Start start(inst);
    // One error at opening.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    app::TFrm_Giris& w = *start.window;
    typeInto(w.firmaKodu(), inst.companyCode());
    typeInto(w.kullaniciAdi(), inst.user());
    typeInto(w.sifre(), inst.password());

    QVERIFY(!w.tamam()); // still wrong: the same message again, nothing else
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QCOMPARE(start.mainWindows, 0);

    // The right folder is written while the window stays open; the next OK reads Db_Ayar.ini
    // again.
    writeDbAyar(inst, inst.dataDir());
    QVERIFY(w.tamam());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // The company list is filled by the successful retry.
    QCOMPARE(w.firmaKodu()->count(), 1);
    QCOMPARE(start.mainWindows, 1);
    // Both the directory and company connections end up attached.
    QVERIFY(start.ctx->firma.IBDatabase.isAttached());
    QVERIFY(start.ctx->dm.IBDatabase.isAttached());
}

// A company database the engine cannot read through: the message, and the login stays
// with no main window and no company connection, as for a missing file.
void TestGiris::unreadableCompanyStaysOnLogin_data()
{
    QTest::addColumn<int>("keepPercent"); // of the file's length; -1: random bytes instead
    QTest::newRow("cut to a half") << 50;
    QTest::newRow("cut to three quarters") << 75;
    // 0 keeps a single 16384-byte block.
    QTest::newRow("cut to its header") << 0;
    QTest::newRow("random bytes") << -1;
}

void TestGiris::unreadableCompanyStaysOnLogin()
{
    QFETCH(int, keepPercent);
    TempInstallation inst(true);
    QVERIFY(inst.isValid());
    {
        QFile f(inst.companyDatabase());
        const qint64 size = f.size();
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (keepPercent >= 0) {
            // Lengths are rounded down to whole 16384-byte blocks: a 1,000,000-byte file at 50
            // gives 500,000 / 16384 = 30 blocks, so 491,520 bytes.
            const qint64 page = 16384;
            QVERIFY(f.resize(keepPercent == 0 ? page : size * keepPercent / 100 / page * page));
        } else {
            // As long as the file and written from offset 0, so every byte is replaced with a
            // random one.
            QByteArray junk(int(size), Qt::Uninitialized);
            for (char& c : junk)
                c = char(QRandomGenerator::global()->generate());
            f.write(junk);
        }
    }
    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    typeInto(w.firmaKodu(), inst.companyCode());
    typeInto(w.kullaniciAdi(), inst.user());
    typeInto(w.sifre(), inst.password());
    // The login is refused.
    QVERIFY(!w.tamam());

    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    // Not "not found": the file is there, and overwriting it would lose what can be saved.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Veri tabanı dosyası bozuk ya da eksik")),
             qPrintable(shown[0].text));
    QCOMPARE(start.mainWindows, 0);
    QVERIFY(!w.loggedIn());
    QVERIFY(w.isVisible());
    // No company connection is left attached after the failure.
    QVERIFY(!start.ctx->dm.IBDatabase.isAttached());
    // Nothing is remembered, since Acilis.ini is written only by a successful login.
    QVERIFY(!QFile::exists(acilisPath(inst)));
}

// Vehicles sharing a plate keep the unique index of plates from being made: the
// administrator is told at login which plates they are, and the first login after they
// are put right makes it.
void TestGiris::doubledPlatesToldAtLogin()
{
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // Rows are committed through separate embedded connections to the company database before any
    // window opens.
    const db::ConnectionParams params = testsupport::embeddedParams(inst.companyDatabase());
    // "35 DUP 01" and "35 dup 01 " differ in letter case and a trailing space, yet the expected
    // message names both as one doubled plate; "06 AB 01" is unique.
    for (const char* plate : {"35 DUP 01", "06 AB 01", "35 dup 01 "})
        testsupport::commitElsewhere(
            params, QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT "
                                   "VALUE FOR GEN_AKARYAKIT_ARACLAR_ID, '%1')")
                        .arg(QLatin1String(plate)));
    // Counts catalogue rows for the index: 0 while it has not been made.
    const QString indexCount = QStringLiteral(
        "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_ARACLAR_PLAKA'");
    // The first login meets the doubled plates; the second follows a rename and leaves the loop by
    // break.
    for (const bool doubled : {true, false}) {
        Start start(inst);
        app::TFrm_Giris& w = *start.window;
        typeInto(w.firmaKodu(), inst.companyCode());
        typeInto(w.kullaniciAdi(), inst.user());
        typeInto(w.sifre(), inst.password());
        // The warning does not keep the user out: the login succeeds and the main window is asked
        // for.
        QVERIFY(w.tamam());
        const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
        QCOMPARE(start.mainWindows, 1);
        // First column of the first row of the result: the index count.
        QCOMPARE(testsupport::committedRows(params, indexCount).value(0).value(0).toInt(),
                 doubled ? 0 : 1);
        if (!doubled) {
            QVERIFY(shown.isEmpty());
            break;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
        QVERIFY2(shown[0].text.startsWith(
                     QStringLiteral("Bu plakalar birden fazla araçta kayıtlı:\n  35 DUP 01, "
                                    "35 dup 01\n")),
                 qPrintable(shown[0].text));
        // Renaming the lower-case duplicate leaves no doubles, so the next login makes the index.
        testsupport::commitElsewhere(
            params, QStringLiteral("UPDATE AKARYAKIT_ARACLAR SET PLAKANO = '35 DUP 02' WHERE "
                                   "PLAKANO = '35 dup 01 '"));
    }
}

void TestGiris::footerLinks_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("address");
    // The expected addresses come from MakerInfo, the same source the window can read.
    QTest::newRow("web site") << false << "https" << app::maker::web();
    QTest::newRow("mail") << true << "mailto" << app::maker::mail();
}

void TestGiris::footerLinks()
{
    QFETCH(bool, mail);
    QFETCH(QString, scheme);
    QFETCH(QString, address);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    UrlCatcher catcher;
    // Routes the scheme to catcher.open instead of the desktop; unset after the click so other
    // runs reach the system handler.
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    Start start(inst);
    QLabel* link = mail ? start.window->mailLink() : start.window->webLink();
    // Both links must look clickable: pointing-hand cursor and bold text.
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().bold());
    QTest::mouseClick(link, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(scheme);

    QCOMPARE(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    if (mail) {
        // For mailto the address is the URL path, and the rest is a query.
        QCOMPARE(url.path(), address);
        const QUrlQuery query(url);
        // Fully decoded so percent-encoded Turkish letters compare equal.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("VEK Akaryakıt Programı"));
        // The body item must be present but empty.
        QVERIFY(query.hasQueryItem(QStringLiteral("body")));
        QVERIFY(query.queryItemValue(QStringLiteral("body")).isEmpty());
    } else {
        QCOMPARE(url.toString(), address);
    }
}

// The rights of the user who logs in come from the flags of the user's row; an
// installation without any administrator makes its first user one.
void TestGiris::rightsAtLogin_data()
{
    QTest::addColumn<QString>(
        "flags"); // EKLE,SIL,DEGISTIR,INCELE,YONETICI of the first user; - is NULL
    QTest::addColumn<QString>("second");  // YONETICI of a second user "ALİ"; empty: no such user
    QTest::addColumn<QString>("loginAs"); // the first user, or ALİ
    QTest::addColumn<QString>("rights");  // E S D I Y: what the user of the run may do
    QTest::addColumn<QString>("firstAdmin"); // YONETICI of the first user after the login

    QTest::newRow("set-up tool's user") << "True,True,True,True,True"
                                        << ""
                                        << "first"
                                        << "ESDIY"
                                        << "True";
    // All flags NULL and no administrator at all: the first user gets every right and is made
    // administrator in the database.
    QTest::newRow("older row, no administrator") << "-,-,-,-,-"
                                                 << ""
                                                 << "first"
                                                 << "ESDIY"
                                                 << "True";
    // ALİ logs in with NULL flags and gets every right but administration, yet the first user is
    // still made administrator.
    QTest::newRow("older rows, the second user logs in") << "-,-,-,-,-"
                                                         << "-"
                                                         << "second"
                                                         << "ESDI"
                                                         << "True";
    // NULL add, delete, change and view flags allow those actions; the first user is not made
    // administrator because ALİ already is one.
    QTest::newRow("empty flags allow") << "-,-,-,-,False"
                                       << "True"
                                       << "first"
                                       << "ESDI"
                                       << "False";
    QTest::newRow("viewing only") << "False,False,False,True,False"
                                  << "True"
                                  << "first"
                                  << "I"
                                  << "False";
    QTest::newRow("nothing") << "False,False,False,False,False"
                             << "True"
                             << "first"
                             << ""
                             << "False";
}

void TestGiris::rightsAtLogin()
{
    QFETCH(QString, flags);
    QFETCH(QString, second);
    QFETCH(QString, loginAs);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // flags must hold five comma-separated items; "-" becomes NULL.
    const QStringList f = flags.split(QLatin1Char(','));
    QVariantMap params{{QStringLiteral("U"), inst.user()}};
    const char* names[] = {"E", "S", "D", "I", "Y"};
    for (int i = 0; i < 5; ++i)
        params.insert(QLatin1String(names[i]),
                      f[i] == QLatin1String("-") ? QVariant() : QVariant(f[i]));
    directoryValue(inst,
                   QStringLiteral("UPDATE KULLANICI SET EKLE = :E, SIL = :S, DEGISTIR = :D, "
                                  "INCELE = :I, YONETICI = :Y WHERE KULLANICI_ADI = :U"),
                   params);
    // ALİ is added only when second is given, with "ali" stored as plain text and YONETICI from
    // the row.
    if (!second.isEmpty())
        directoryValue(
            inst,
            QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                           "VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'ALİ', 'ali', :Y)"),
            {{QStringLiteral("Y"), second == QLatin1String("-") ? QVariant() : QVariant(second)}});

    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    typeInto(w.firmaKodu(), inst.companyCode());
    const bool first = loginAs == QLatin1String("first");
    // Set directly rather than typed.
    w.kullaniciAdi()->setText(first ? inst.user() : QStringLiteral("ALİ"));
    w.sifre()->setText(first ? inst.password() : QStringLiteral("ali"));
    QVERIFY(w.tamam());

    const data::UserRights& r = start.ctx->firma.rights();
    QString letters;
    using R = data::UserRights;
    // Same order as names, so each granted right adds its letter: viewing only gives "I".
    const R::Right all[] = {R::Ekle, R::Sil, R::Degistir, R::Incele, R::Yonetici};
    for (int i = 0; i < 5; ++i)
        if (r.may(all[i]))
            letters += QLatin1String(names[i]);
    QTEST(letters, "rights");
    // The first user's YONETICI after the login shows whether the login made it administrator.
    QTEST(directoryValue(inst,
                         QStringLiteral("SELECT YONETICI FROM KULLANICI WHERE "
                                        "KULLANICI_ADI = :U"),
                         {{QStringLiteral("U"), inst.user()}})
              .toString(),
          "firstAdmin");
}

// The login's password box says plainly when Caps Lock is on while it has the focus.
void TestGiris::capsLockNote_data()
{
    QTest::addColumn<bool>("capsOn");
    QTest::addColumn<bool>("inPassword");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on, in the password box") << true << true << true;
    QTest::newRow("on, in the user box") << true << false << false;
    QTest::newRow("off, in the password box") << false << true << false;
}

void TestGiris::capsLockNote()
{
    QFETCH(bool, capsOn);
    QFETCH(bool, inPassword);
    TempInstallation inst;
    QVERIFY(inst.isValid());
    // A reader returning capsOn and no switcher, so the real key is never read or changed.
    ui::setCapsLockKeyboard({[capsOn] { return capsOn; }, nullptr});
    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    // Hidden right after opening.
    QVERIFY(!w.capsLockNote()->isVisible());
    (inPassword ? static_cast<QWidget*>(w.sifre()) : w.kullaniciAdi())->setFocus();
    QTEST(w.capsLockNote()->isVisible(), "shown");
    // With VEK_SCREENSHOT_DIR set, a visible note is also saved as an image there.
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    if (!folder.isEmpty() && w.capsLockNote()->isVisible())
        QVERIFY(w.grab().save(folder + QStringLiteral("/giris-capslock.png")));
    // The text is checked whether or not the note is shown.
    QVERIFY(w.capsLockNote()->text().contains(QStringLiteral("Caps Lock")));
    // Leaving the box takes the note away.
    w.firmaKodu()->setFocus();
    QVERIFY(!w.capsLockNote()->isVisible());
}

// Logging in with Enter in the password box makes the main window, which puts Caps
// Lock on for data entry: that waits until the focus has left the password box.
void TestGiris::capsLockNotSwitchedInPasswordBox()
{
    TempInstallation inst;
    QVERIFY(inst.isValid());
    int switched = 0;
    // The reader always says Caps Lock is off; the switcher counts its calls.
    ui::setCapsLockKeyboard({[] { return false; }, [&switched] { ++switched; }});
    Start start(inst);
    app::TFrm_Giris& w = *start.window;
    w.sifre()->setFocus();
    // Two requests while the password box has the focus: neither switches yet.
    ui::ensureCapsLockOn();
    ui::ensureCapsLockOn();
    QCOMPARE(switched, 0);
    // Leaving the password box carries out the waiting switch once.
    w.kullaniciAdi()->setFocus();
    QCOMPARE(switched, 1);
    w.sifre()->setFocus();
    w.kullaniciAdi()->setFocus();
    // Entering and leaving the box again switches nothing more: the earlier requests were used up.
    QCOMPARE(switched, 1);
}

// Builds the QApplication the widgets need and runs every private slot; the moc include serves the
// Q_OBJECT classes defined in this file.
QTEST_MAIN(TestGiris)
#include "tst_giris.moc"
