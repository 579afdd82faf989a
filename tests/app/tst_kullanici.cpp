// The user screen over a temporary installation, offscreen: adding, cancelling,
// deleting, the refusals of "Kaydet" and "Kapat", passwords stored as hashes and
// typed twice, the rights of each user and the administrator who always stays.
#include <QCheckBox>
#include <QLineEdit>

#include "DirectoryWindowTest.h"
#include "app/TFrm_Kullanici.h"
#include "data/PasswordHash.h"
#include "db/Query.h"
#include "grid/DatasetTableView.h"
#include "ui/CapsLock.h"

using ui::MessageBox;

namespace {

// One committed KULLANICI row reduced to strings by committedUsers, so the tests compare rows
// without caring about column types; QString turns a NULL column into an empty string, except in
// flags.
struct StoredUser
{
    QString name;
    QString password;
    // The YONETICI column as text, as the tests write it ("True" or "False"); it also appears last
    // in flags.
    QString yonetici;
    // The order is the order of the form's rightBoxes (index 2 is the DEGISTIR box, index 4 the
    // administrator box), so a test data string lines up with the ticks index by index.
    QString flags; // EKLE,SIL,DEGISTIR,INCELE,YONETICI; "-" for NULL
};

} // namespace

// The tests count on the list holding only the installation's own user when they start:
// newUserPasswordIsStoredAsHash expects two committed rows after one addition, and
// renameKeepsStoredPassword expects one.
class TestKullanici : public QObject, apptest::DirectoryWindowTest<app::TFrm_Kullanici>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addThenCancelLeavesNothing();
    void deletedUserComesBackOnCancel();
    void emptyListRefusals_data();
    void emptyListRefusals();
    void saveRefused_data();
    void saveRefused();
    void newUserPasswordIsStoredAsHash();
    void renameKeepsStoredPassword();
    void passwordTypedTwice_data();
    void passwordTypedTwice();
    void rightsShownAndSaved_data();
    void rightsShownAndSaved();
    void lastAdministratorStays_data();
    void lastAdministratorStays();
    void onlyAdministratorsChange();
    void ownRightsTakeEffect();
    void capsLockNote();
    void screenshots();

private:
    // Empties the list as a deletion on the directory transaction would.
    void deleteEveryUser();
    // A user of the directory database, committed; the list read again. Returns its key.
    QVariant addUser(const QString& name, const QVariant& yonetici);
    // Makes the list's current row the user's.
    void selectUser(const QString& name);
    // Clicks a right box only if its state differs from the wanted one, since a click toggles it,
    // then checks the result; right is the flag index in the EKLE,SIL,DEGISTIR,INCELE,YONETICI
    // order.
    void tick(int right, bool on);
    // The rows committed to FIRMA.FDB, read over a connection of their own.
    QVector<StoredUser> committedUsers() const;
};

void TestKullanici::initTestCase()
{
    // Set once for the run: from here on the tests feed answers with enqueueAnswer and read each
    // box back with takeShown, rather than a user clicking them.
    MessageBox::setTestMode(true);
}

void TestKullanici::init()
{
    // Runs before every test function, so each one starts from a newly opened window.
    openWindow();
}

void TestKullanici::cleanup()
{
    closeWindow();
    // The Caps Lock stub installed by capsLockNote and screenshots is reset here so it does not
    // reach later tests.
    ui::setCapsLockKeyboard({});
}

void TestKullanici::deleteEveryUser()
{
    // The screen itself keeps the last administrator.
    db::Query del(m_ctx->firma.IBTransaction, QStringLiteral("DELETE FROM KULLANICI"));
    // Not committed: the deletion exists only on the directory transaction, which is enough for
    // the window's list once it is reopened.
    del.execute();
    // The dataset must be reopened to drop the rows it had already fetched; without it the list
    // would still show the deleted users.
    m_ctx->firma.Tbl_Kullanici.reopen();
}

QVariant TestKullanici::addUser(const QString& name, const QVariant& yonetici)
{
    // The key is drawn from the generator in a query of its own, one step at a time, so the same
    // value can be bound into the insert and returned to the caller.
    db::Query q(m_ctx->firma.IBTransaction, QStringLiteral("SELECT GEN_ID(GEN_FIRMA_TANIM_ID, 1) "
                                                           "FROM RDB$DATABASE"));
    q.execute();
    q.next();
    const QVariant id = q.value(0);
    q.close();
    db::Query insert(m_ctx->firma.IBTransaction,
                     QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                                    "VALUES (:ID, :N, :S, :Y)"));
    insert.setParams({{QStringLiteral("ID"), id},
                      {QStringLiteral("N"), name},
                      {QStringLiteral("S"), data::PasswordHash::hash(QStringLiteral("x"), 1)},
                      {QStringLiteral("Y"), yonetici}});
    insert.execute();
    // Committed with retaining so committedUsers, on its own connection, sees the row while the
    // transaction stays open for the screen; the reopen makes the list show it.
    m_ctx->firma.IBTransaction.commitRetaining();
    m_ctx->firma.Tbl_Kullanici.reopen();
    return id;
}

void TestKullanici::selectUser(const QString& name)
{
    // locate also moves the list's current row, which is what the buttons then act on; a name not
    // found fails the check.
    QVERIFY(m_ctx->firma.Tbl_Kullanici.locate(QStringLiteral("KULLANICI_ADI"), name));
}

void TestKullanici::tick(int right, bool on)
{
    // at() takes an index from 0 to 4; the form is expected to have five boxes in flag order.
    QCheckBox* box = m_form->rightBoxes().at(right);
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QCOMPARE(box->isChecked(), on);
}

QVector<StoredUser> TestKullanici::committedUsers() const
{
    QVector<StoredUser> users;
    // Ordered by ID, and the keys come from a generator counting up, so first() is the oldest row
    // (the installation's user) and last() the one added most recently.
    for (const QVariantList& r : committedRows(
             QStringLiteral("SELECT KULLANICI_ADI, SIFRE, YONETICI, EKLE, SIL, DEGISTIR, INCELE "
                            "FROM KULLANICI ORDER BY ID"))) {
        QStringList flags;
        // Column 2 (YONETICI) is read last so that flags follows the box order; e.g. EKLE NULL,
        // SIL True, DEGISTIR False, INCELE True, YONETICI False gives "-,True,False,True,False".
        for (int i : {3, 4, 5, 6, 2})
            flags << (r[i].isNull() ? QStringLiteral("-") : r[i].toString());
        users.append({r[0].toString(), r[1].toString(), r[2].toString(), flags.join(',')});
    }
    return users;
}

void TestKullanici::addThenCancelLeavesNothing()
{
    const int before = m_ctx->firma.Tbl_Kullanici.rowCount();
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    // While a row is being added, Kapat is refused until the edit is saved or cancelled, and the
    // focus starts on the name row (row 0).
    QVERIFY(!button(QStringLiteral("Kapat"))->isEnabled());
    QCOMPARE(props()->focusedRow(), 0);
    typeInto(0, QStringLiteral("ALİ"));
    typeInto(1, QStringLiteral("gizli"));
    typeInto(2, QStringLiteral("gizli"));
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);

    // Neither the list nor the committed table gains a row, and the window returns to the list
    // page (index 0) with the property rows disabled.
    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), before);
    QCOMPARE(committedUsers().size(), before);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());
    QVERIFY(!props()->isEnabled());
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestKullanici::deletedUserComesBackOnCancel()
{
    addUser(QStringLiteral("ALİ"), QStringLiteral("False"));
    selectUser(QStringLiteral("ALİ"));
    // The Yes answer has to be queued before the click, because the confirmation is asked while
    // the click is being handled.
    MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Sil")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 1); // the question only
    // The deletion shows at once: only the installation's user is left in the list.
    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), 1);
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);

    // The later Vazgeç also brings back the earlier, uncommitted deletion: the list goes from 1
    // row back to 2, and the following selectUser checks by name that the deleted row is the one
    // returned.
    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), 2);
    selectUser(QStringLiteral("ALİ"));
}

void TestKullanici::emptyListRefusals_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    // A plain box: the program's title as caption, not checked here.
    QTest::newRow("Kapat") << "Kapat" << QString() << "Kullanıcı Ekleyiniz";
    QTest::newRow("Kullanıcı Değiştir") << "Kullanıcı Değiştir"
                                        << "Bilgi"
                                        << "Değiştirilecek kullanici kaydı bulunamadı !";
    QTest::newRow("Kullanıcı Sil") << "Kullanıcı Sil"
                                   << "Bilgi"
                                   << "Silinecek kullanıcı kaydı bulunamadı !";
}

void TestKullanici::emptyListRefusals()
{
    QFETCH(QString, buttonText);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    // The users are removed so the list is empty, which is the only state in which these three
    // buttons refuse.
    deleteEveryUser();
    QTest::mouseClick(button(buttonText), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, message);
    if (!caption.isEmpty())
        QCOMPARE(shown.first().caption, caption);
    // Nothing else happens: the window stays, on its list.
    QVERIFY(m_form->isVisible());
    QCOMPARE(pages()->currentIndex(), 0);
    QVERIFY(button(QStringLiteral("Kullanıcı Ekle"))->isEnabled());
}

void TestKullanici::saveRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << ""
                             << ""
                             << "Kullanıcı Adı boş bırakılamaz";
    QTest::newRow("only spaces") << "   "
                                 << "gizli"
                                 << "Kullanıcı Adı boş bırakılamaz";
    QTest::newRow("only a name") << "ALİ"
                                 << ""
                                 << "Şifre boş bırakılamaz";
}

void TestKullanici::saveRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    // Fields whose value is an empty string are not typed into, so they stay as the added row
    // opens them.
    if (!name.isEmpty())
        typeInto(0, name);
    if (!password.isEmpty()) {
        typeInto(1, password);
        typeInto(2, password);
    }
    // The "nothing" row shows that the name is checked before the password; the "only spaces" row
    // shows that a name made only of spaces counts as empty.
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, message);
    // The edit stays open.
    QVERIFY(button(QStringLiteral("Kaydet"))->isEnabled());
    QVERIFY(props()->isEnabled());
    // A refused save leaves the edit page (index 1) open with Kaydet still available.
    QCOMPARE(pages()->currentIndex(), 1);
}

void TestKullanici::newUserPasswordIsStoredAsHash()
{
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("AYŞE"));
    typeInto(1, QStringLiteral("şifre-ığü"));
    typeInto(2, QStringLiteral("şifre-ığü"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());

    const QVector<StoredUser> users = committedUsers();
    QCOMPARE(users.size(), 2);
    const StoredUser& added = users.last();
    QCOMPARE(added.name, QStringLiteral("AYŞE"));
    // A user added on the screen is not an administrator unless ticked.
    QCOMPARE(added.yonetici, QStringLiteral("False"));
    QVERIFY(data::PasswordHash::isHashed(added.password));
    // Verifying against the same word with plain letters in place of the Turkish ones fails, so
    // the hash depends on the exact characters typed.
    QVERIFY(data::PasswordHash::verify(QStringLiteral("şifre-ığü"), added.password));
    QVERIFY(!data::PasswordHash::verify(QStringLiteral("şifre-igu"), added.password));

    // The list shows it masked, never the hash.
    const auto* model = m_form->findChild<grid::DatasetTableView*>()->datasetModel();
    // Row 1 of the model is the added user (row 0 is the installation's user); column 2 shows a
    // fixed mask, never the stored hash.
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("******"));
}

void TestKullanici::renameKeepsStoredPassword()
{
    const QString storedBefore = committedUsers().first().password;
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
    // The password rows start empty: the stored value is neither shown nor hashed again.
    QCOMPARE(props()->text(1), QString());
    QCOMPARE(props()->text(2), QString());
    auto* nameEdit = qobject_cast<QLineEdit*>(props()->editorWidget(0));
    QCOMPARE(nameEdit->text(), testsupport::TempInstallation::user());
    // The name is selected first so the typed name replaces it rather than being added to it.
    nameEdit->selectAll();
    typeInto(0, QStringLiteral("MÜDÜR"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);

    const QVector<StoredUser> users = committedUsers();
    QCOMPARE(users.size(), 1);
    QCOMPARE(users.first().name, QStringLiteral("MÜDÜR"));
    // With both password rows left empty, the save keeps the stored hash byte for byte, and it
    // still verifies against the installation's password.
    QCOMPARE(users.first().password, storedBefore);
    QVERIFY(data::PasswordHash::verify(testsupport::TempInstallation::password(),
                                       users.first().password));
}

// A password is stored exactly as typed, and only when typed twice alike.
void TestKullanici::passwordTypedTwice_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message"); // empty: saved
    const QString mismatch = QStringLiteral("Şifre ile Şifre (Tekrar) aynı değil. "
                                            "Şifreyi iki kez aynı yazınız.");
    QTest::newRow("alike") << "pw2"
                           << "pw2" << QString();
    // Case counts: "pw2" and "PW2" are two different passwords.
    QTest::newRow("other case") << "pw2"
                                << "PW2" << mismatch;
    QTest::newRow("second missing") << "pw2"
                                    << "" << mismatch;
    QTest::newRow("only the second") << ""
                                     << "pw2" << mismatch;
    // Nothing is trimmed: "pw2 " is saved with its space and verifies only with it.
    QTest::newRow("trailing space kept") << "pw2 "
                                         << "pw2 " << QString();
}

void TestKullanici::passwordTypedTwice()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("VELİ"));
    // An empty value means that row is not typed into; so "second missing" leaves the repeat row
    // blank, which is refused like any other difference.
    if (!first.isEmpty())
        typeInto(1, first);
    if (!second.isEmpty())
        typeInto(2, second);
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    if (!message.isEmpty()) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(pages()->currentIndex(), 1);
        // On a mismatch the focus goes to the repeat row (row 2) and nothing new is committed: the
        // installation's user stays the only row.
        QCOMPARE(props()->focusedRow(), 2);
        QCOMPARE(committedUsers().size(), 1);
        return;
    }
    QCOMPARE(shown.size(), 0);
    const QString stored = committedUsers().last().password;
    QVERIFY(data::PasswordHash::verify(first, stored));
    // Upper case, or another string, must not verify: the stored hash matches only the exact
    // password typed.
    QVERIFY(!data::PasswordHash::verify(first.toUpper(), stored));
    QVERIFY(!data::PasswordHash::verify(first.trimmed() + QStringLiteral("x"), stored));
}

// The five flags, one tick each: shown as the row holds them (an empty flag but
// the administrator's allows, as before flags were read) and saved as "True"/"False".
void TestKullanici::rightsShownAndSaved_data()
{
    QTest::addColumn<QString>("stored"); // the row before, EKLE,SIL,DEGISTIR,INCELE,YONETICI
    QTest::addColumn<QString>("shown");  // the ticks, 1 ticked
    QTest::addColumn<QString>("ticks");  // what the user then ticks
    QTest::addColumn<QString>("saved");  // the row after "Kaydet"
    // With every flag NULL, all four rights are shown ticked and the administrator box unticked,
    // and the save writes all five explicitly.
    QTest::newRow("empty flags") << "-,-,-,-,-"
                                 << "11110"
                                 << "11110"
                                 << "True,True,True,True,False";
    // Shown 00010 from the stored row; after ticking 10011 the save writes
    // True,False,False,True,True.
    QTest::newRow("view only") << "False,False,False,True,False"
                               << "00010"
                               << "10011"
                               << "True,False,False,True,True";
    // The flags are read regardless of case ("true", "TRUE" both tick), but the save always writes
    // "True" or "False".
    QTest::newRow("lower case") << "true,false,TRUE,False,false"
                                << "10100"
                                << "01010"
                                << "False,True,False,True,False";
}

void TestKullanici::rightsShownAndSaved()
{
    QFETCH(QString, stored);
    QFETCH(QString, ticks);
    const QStringList flags = stored.split(QLatin1Char(','));
    // The user starts with a NULL YONETICI; the update below then sets all five flags from the
    // data string, "-" becoming NULL.
    addUser(QStringLiteral("ALİ"), QVariant());
    db::Query set(m_ctx->firma.IBTransaction,
                  QStringLiteral("UPDATE KULLANICI SET EKLE = :E, SIL = :S, DEGISTIR = :D, "
                                 "INCELE = :I, YONETICI = :Y WHERE KULLANICI_ADI = 'ALİ'"));
    // These names follow the flag order, so flags[i] goes to the i-th parameter.
    const char* names[] = {"E", "S", "D", "I", "Y"};
    for (int i = 0; i < 5; ++i)
        set.setParam(QLatin1String(names[i]),
                     flags[i] == QLatin1String("-") ? QVariant() : QVariant(flags[i]));
    set.execute();
    // Committed and reopened so the window reads the updated flags rather than the row as first
    // added.
    m_ctx->firma.IBTransaction.commitRetaining();
    m_ctx->firma.Tbl_Kullanici.reopen();
    selectUser(QStringLiteral("ALİ"));

    QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
    QString shown;
    for (QCheckBox* box : m_form->rightBoxes()) {
        QVERIFY(box->isEnabled());
        shown += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QTEST(shown, "shown");
    // Checks that box 2 is the DEGISTIR one, which the string orders of the data rows depend on.
    QCOMPARE(m_form->rightBoxes().at(2)->text(), QStringLiteral("Değiştir"));
    for (int i = 0; i < 5; ++i)
        tick(i, ticks[i] == QLatin1Char('1'));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);
    // last() is the added user, since its key is the highest.
    QTEST(committedUsers().last().flags, "saved");
    // Off the edit, the ticks rest.
    QVERIFY(!m_form->rightBoxes().first()->isEnabled());
}

// The installation always keeps an administrator: the last one can be neither deleted
// nor stripped of the flag; with a second administrator both go through.
void TestKullanici::lastAdministratorStays_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<QString>("message"); // empty: done
    QTest::newRow("delete the last") << "delete" << false
                                     << "Son yönetici silinemez: en az bir kullanıcı yönetici "
                                        "olarak kalmalıdır.";
    QTest::newRow("untick the last") << "untick" << false
                                     << "Son yöneticinin yönetici yetkisi kaldırılamaz: en az "
                                        "bir kullanıcı yönetici olarak kalmalıdır.";
    QTest::newRow("delete one of two") << "delete" << true << QString();
    QTest::newRow("untick one of two") << "untick" << true << QString();
}

void TestKullanici::lastAdministratorStays()
{
    QFETCH(QString, action);
    QFETCH(bool, secondAdministrator);
    QFETCH(QString, message);
    // The added user is the second administrator only in the rows where one is wanted; the
    // installation's user is always the one acted on.
    addUser(QStringLiteral("ALİ"),
            secondAdministrator ? QStringLiteral("True") : QStringLiteral("False"));
    selectUser(testsupport::TempInstallation::user());
    if (action == QLatin1String("delete")) {
        MessageBox::enqueueAnswer(QMessageBox::Yes);
        QTest::mouseClick(button(QStringLiteral("Kullanıcı Sil")), Qt::LeftButton);
    } else {
        QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
        // Box 4 is the administrator flag.
        tick(4, false);
        QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    }
    QList<MessageBox::Shown> shown = MessageBox::takeShown();
    if (action == QLatin1String("delete"))
        shown.removeFirst(); // the question
    if (message.isEmpty()) {
        QCOMPARE(shown.size(), 0);
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, message);
    QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
    // Still there and still the administrator, after a "Vazgeç" where the edit is open.
    if (button(QStringLiteral("Vazgeç"))->isEnabled())
        QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);
    // Committed so the separate connection of committedUsers sees whatever the transaction now
    // holds; the installation's user, first by ID, must still be "True".
    m_ctx->firma.IBTransaction.commitRetaining();
    QCOMPARE(committedUsers().first().yonetici, QStringLiteral("True"));
}

// A user who is not an administrator finds the list's buttons disabled.
void TestKullanici::onlyAdministratorsChange()
{
    // The base reopens the window for a user without the administrator flag.
    reopenAsNonAdministrator();
    for (const char* caption : {"Kullanıcı Ekle", "Kullanıcı Değiştir", "Kullanıcı Sil"})
        QVERIFY2(!button(QString::fromUtf8(caption))->isEnabled(), caption);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());
}

// An administrator who gives up the flag (another one staying) is one no longer,
// from the moment it is saved.
void TestKullanici::ownRightsTakeEffect()
{
    // A second administrator is needed, or giving up the flag would be refused as in
    // lastAdministratorStays.
    addUser(QStringLiteral("ALİ"), QStringLiteral("True"));
    selectUser(testsupport::TempInstallation::user());
    // Logs in as the installation's user, the current row after selectUser, so the rights checked
    // below are that user's own.
    m_ctx->firma.logIn(m_ctx->firma.Tbl_Kullanici.value(QStringLiteral("ID")));
    QVERIFY(m_ctx->firma.rights().may(data::UserRights::Yonetici));
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
    tick(4, false);
    tick(1, false);
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);
    // The new flags apply from the save on: administrator and SIL gone, EKLE kept, and with the
    // administrator flag gone Kullanıcı Ekle is disabled at once.
    QVERIFY(!m_ctx->firma.rights().may(data::UserRights::Yonetici));
    QVERIFY(!m_ctx->firma.rights().may(data::UserRights::Sil));
    QVERIFY(m_ctx->firma.rights().may(data::UserRights::Ekle));
    QVERIFY(!button(QStringLiteral("Kullanıcı Ekle"))->isEnabled());
}

// The password rows say plainly when Caps Lock is on.
void TestKullanici::capsLockNote()
{
    // The first callable reports Caps Lock as on; cleanup resets the stub.
    ui::setCapsLockKeyboard({[] { return true; }, nullptr});
    QApplication::setActiveWindow(m_form.get());
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    QCOMPARE(props()->focusedRow(), 0);
    QVERIFY(!m_form->capsLockNote()->isVisible());
    // Rows 1 and 2 are the two password rows; the note follows the focus into them and disappears
    // again on the name row.
    for (int row : {1, 2}) {
        props()->focusRow(row);
        QVERIFY(m_form->capsLockNote()->isVisible());
    }
    props()->focusRow(0);
    QVERIFY(!m_form->capsLockNote()->isVisible());
}

void TestKullanici::screenshots()
{
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("set VEK_SCREENSHOT_DIR to keep pictures of the windows");
    // Caps Lock on, a password typed and the focus on the repeat row, so the picture shows the
    // edit with its note.
    ui::setCapsLockKeyboard({[] { return true; }, nullptr});
    QApplication::setActiveWindow(m_form.get());
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
    typeInto(1, QStringLiteral("pw2"));
    props()->focusRow(2);
    QVERIFY(m_form->grab().save(folder + QStringLiteral("/kullanici.png")));
}

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestKullanici)
#include "tst_kullanici.moc"
