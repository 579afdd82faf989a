// The user screen over a temporary installation, offscreen: adding, cancelling,
// deleting, the refusals of "Kaydet" and "Kapat", and passwords stored as hashes.
#include <QLineEdit>

#include "DirectoryWindowTest.h"
#include "app/TFrm_Kullanici.h"
#include "data/PasswordHash.h"
#include "grid/DatasetTableView.h"

using ui::MessageBox;

namespace {

struct StoredUser
{
    QString name;
    QString password;
    QString yonetici;
};

} // namespace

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

private:
    void deleteEveryUser();
    // The rows committed to FIRMA.FDB, read over a connection of their own.
    QVector<StoredUser> committedUsers() const;
};

void TestKullanici::initTestCase()
{
    MessageBox::setTestMode(true);
}

void TestKullanici::init()
{
    openWindow();
}

void TestKullanici::cleanup()
{
    closeWindow();
}

void TestKullanici::deleteEveryUser()
{
    while (!m_ctx->firma.Tbl_Kullanici.isEmpty()) {
        MessageBox::enqueueAnswer(QMessageBox::Yes);
        QTest::mouseClick(button(QStringLiteral("Kullanıcı Sil")), Qt::LeftButton);
    }
    MessageBox::takeShown();
}

QVector<StoredUser> TestKullanici::committedUsers() const
{
    QVector<StoredUser> users;
    for (const QVariantList& r : committedRows(
             QStringLiteral("SELECT KULLANICI_ADI, SIFRE, YONETICI FROM KULLANICI ORDER BY ID")))
        users.append({r[0].toString(), r[1].toString(), r[2].toString()});
    return users;
}

void TestKullanici::addThenCancelLeavesNothing()
{
    const int before = m_ctx->firma.Tbl_Kullanici.rowCount();
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    QVERIFY(!button(QStringLiteral("Kapat"))->isEnabled());
    QCOMPARE(props()->focusedRow(), 0);
    typeInto(0, QStringLiteral("ALİ"));
    typeInto(1, QStringLiteral("gizli"));
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);

    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), before);
    QCOMPARE(committedUsers().size(), before);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());
    QVERIFY(!props()->isEnabled());
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestKullanici::deletedUserComesBackOnCancel()
{
    deleteEveryUser();
    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), 0);
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);

    QCOMPARE(m_ctx->firma.Tbl_Kullanici.rowCount(), 1);
    QCOMPARE(m_ctx->firma.Tbl_Kullanici.value(QStringLiteral("KULLANICI_ADI")).toString(),
             testsupport::TempInstallation::user());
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
    if (!name.isEmpty())
        typeInto(0, name);
    if (!password.isEmpty())
        typeInto(1, password);
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, message);
    // The edit stays open.
    QVERIFY(button(QStringLiteral("Kaydet"))->isEnabled());
    QVERIFY(props()->isEnabled());
    QCOMPARE(pages()->currentIndex(), 1);
}

void TestKullanici::newUserPasswordIsStoredAsHash()
{
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("AYŞE"));
    typeInto(1, QStringLiteral("şifre-ığü"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());

    const QVector<StoredUser> users = committedUsers();
    QCOMPARE(users.size(), 2);
    const StoredUser& added = users.last();
    QCOMPARE(added.name, QStringLiteral("AYŞE"));
    QCOMPARE(added.yonetici, QStringLiteral("False"));
    QVERIFY(data::PasswordHash::isHashed(added.password));
    QVERIFY(data::PasswordHash::verify(QStringLiteral("şifre-ığü"), added.password));
    QVERIFY(!data::PasswordHash::verify(QStringLiteral("şifre-igu"), added.password));

    // The list shows it masked, never the hash.
    const auto* model = m_form->findChild<grid::DatasetTableView*>()->datasetModel();
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("******"));
}

void TestKullanici::renameKeepsStoredPassword()
{
    const QString storedBefore = committedUsers().first().password;
    QTest::mouseClick(button(QStringLiteral("Kullanıcı Değiştir")), Qt::LeftButton);
    // The password row starts empty: the stored value is neither shown nor hashed again.
    QCOMPARE(props()->text(1), QString());
    auto* nameEdit = qobject_cast<QLineEdit*>(props()->editorWidget(0));
    QCOMPARE(nameEdit->text(), testsupport::TempInstallation::user());
    nameEdit->selectAll();
    typeInto(0, QStringLiteral("MÜDÜR"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);

    const QVector<StoredUser> users = committedUsers();
    QCOMPARE(users.size(), 1);
    QCOMPARE(users.first().name, QStringLiteral("MÜDÜR"));
    QCOMPARE(users.first().password, storedBefore);
    QVERIFY(data::PasswordHash::verify(testsupport::TempInstallation::password(),
                                       users.first().password));
}

QTEST_MAIN(TestKullanici)
#include "tst_kullanici.moc"
