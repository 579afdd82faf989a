// The company screen over a temporary installation, offscreen: adding and cancelling,
// the refusal without a code, the database a new company gets (named after the
// moment, never over an existing file), a missing template, a server's folder, and
// changing a company, and that only administrators change companies.
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "DirectoryWindowTest.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "data/DbSettings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

using ui::MessageBox;

namespace {

// One committed FIRMA_TANIM row: the company code and DATA_YOL, the name its database file is made
// from.
struct StoredCompany
{
    QString code;
    QString dataYol;
};

// 09:07:05 on a day of 2025.
QDateTime addedAt()
{
    // This fixed moment is the form's clock, so new database names are predictable: per the data
    // rows it becomes "2025_09_07_05", the year followed by hour, minute and second.
    return QDateTime(QDate(2025, 3, 14), QTime(9, 7, 5));
}

} // namespace

// init opens a fresh window with the fixed clock before every test, and cleanup closes it. The
// tests drive it through its buttons and the property rows. They compare what the form's table
// shows with committedCompanies and databaseFiles, and in most of them the installation starts
// with exactly one company.
class TestFirma : public QObject, apptest::DirectoryWindowTest<app::TFrm_Firma_Tanimlari>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addThenCancelLeavesNothing();
    void saveWithoutCodeRefused();
    void newCompanyGetsItsDatabase_data();
    void newCompanyGetsItsDatabase();
    void missingTemplateSavesNothing();
    void serverFolderThatCannotBeReachedSavesNothing();
    void changingCodeKeepsDatabase();
    void gsmRow_data();
    void gsmRow();
    void onlyAdministratorsChange();

private:
    QStringList databaseFiles() const;
    QVector<StoredCompany> committedCompanies() const;
    // After a refused "Kaydet": nothing saved, no database made, the edit still open.
    void verifyNothingSaved(const QStringList& filesBefore);
};

void TestFirma::initTestCase()
{
    MessageBox::setTestMode(true);
}

void TestFirma::init()
{
    openWindow([](app::TFrm_Firma_Tanimlari& form) { form.setClock(addedAt); });
}

void TestFirma::cleanup()
{
    closeWindow();
}

QStringList TestFirma::databaseFiles() const
{
    // Both extension spellings count as a company database, and the names are sorted so before and
    // after lists compare in a stable order.
    return QDir(m_inst->dataDir())
        .entryList({QStringLiteral("*.FDB"), QStringLiteral("*.Fdb")}, QDir::Files, QDir::Name);
}

QVector<StoredCompany> TestFirma::committedCompanies() const
{
    QVector<StoredCompany> companies;
    for (const QVariantList& r :
         committedRows(QStringLiteral("SELECT FIRMA_KODU, DATA_YOL FROM FIRMA_TANIM ORDER BY ID")))
        companies.append({r[0].toString(), r[1].toString()});
    return companies;
}

void TestFirma::verifyNothingSaved(const QStringList& filesBefore)
{
    // No file made, Kaydet still enabled and page 1 still shown mean the refused edit is still
    // open; one committed company means nothing was stored.
    QCOMPARE(databaseFiles(), filesBefore);
    QVERIFY(button(QStringLiteral("Kaydet"))->isEnabled());
    QCOMPARE(pages()->currentIndex(), 1);
    QCOMPARE(committedCompanies().size(), 1);
    // And "Vazgeç" takes the unsaved row away.
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);
    // Cancelling the refused row brings the form's table back to the single company.
    QCOMPARE(m_ctx->firma.Tbl_Firma_Tanim.rowCount(), 1);
    QCOMPARE(committedCompanies().size(), 1);
}

void TestFirma::addThenCancelLeavesNothing()
{
    const QStringList files = databaseFiles();
    QTest::mouseClick(button(QStringLiteral("Firma Ekle")), Qt::LeftButton);
    // While a row is being added Kapat is disabled, so the window cannot be closed over unsaved
    // input; focus starts on row 0, the company code.
    QVERIFY(!button(QStringLiteral("Kapat"))->isEnabled());
    QCOMPARE(props()->focusedRow(), 0);
    typeInto(0, QStringLiteral("YENİ"));
    QTest::mouseClick(button(QStringLiteral("Vazgeç")), Qt::LeftButton);

    QCOMPARE(m_ctx->firma.Tbl_Firma_Tanim.rowCount(), 1);
    QCOMPARE(committedCompanies().size(), 1);
    QCOMPARE(databaseFiles(), files);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());
    // After Vazgeç the property rows are disabled and the list page, index 0, is shown again.
    QVERIFY(!props()->isEnabled());
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestFirma::saveWithoutCodeRefused()
{
    const QStringList files = databaseFiles();
    QTest::mouseClick(button(QStringLiteral("Firma Ekle")), Qt::LeftButton);
    // Only row 1 is filled and the code in row 0 stays empty, which is what the refusal below is
    // about; its text is compared exactly, trailing space included.
    typeInto(1, QStringLiteral("ÜNVANI OLAN FİRMA"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Firma Kodu boş bırakılamaz "));
    verifyNothingSaved(files);
}

void TestFirma::newCompanyGetsItsDatabase_data()
{
    QTest::addColumn<QStringList>("existingFiles");
    QTest::addColumn<QString>("takenByCompany");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << QString() << "2025_09_07_05";
    // The moment's name is taken by a file, so the suffix _2 is added.
    QTest::newRow("file there") << QStringList{"2025_09_07_05.FDB"} << QString()
                                << "2025_09_07_05_2";
    // The other extension spelling counts as taken too.
    QTest::newRow("older spelling there")
        << QStringList{"2025_09_07_05.Fdb"} << QString() << "2025_09_07_05_2";
    // With both the plain name and _2 taken, the count goes on to _3.
    QTest::newRow("two taken") << QStringList{"2025_09_07_05.FDB", "2025_09_07_05_2.FDB"}
                               << QString() << "2025_09_07_05_3";
    // A name already in some company's DATA_YOL is taken even with no file on disk.
    QTest::newRow("named by a company without a file") << QStringList() << "2025_09_07_05"
                                                       << "2025_09_07_05_2";
}

void TestFirma::newCompanyGetsItsDatabase()
{
    QFETCH(QStringList, existingFiles);
    QFETCH(QString, takenByCompany);
    QFETCH(QString, expected);
    // Each seeded file gets this content, so the check after saving proves none was overwritten.
    const QByteArray keep = "not to be overwritten";
    for (const QString& name : existingFiles) {
        QFile f(QDir(m_inst->dataDir()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(keep);
    }
    if (!takenByCompany.isEmpty()) {
        // The update has no WHERE, so it sets DATA_YOL on every existing row. commitRetaining and
        // reopen make the form's table see the new value before the add.
        db::Query::exec(m_ctx->firma.IBTransaction,
                        QStringLiteral("UPDATE FIRMA_TANIM SET DATA_YOL = :d"),
                        {{QStringLiteral("d"), takenByCompany}});
        m_ctx->firma.IBTransaction.commitRetaining();
        m_ctx->firma.Tbl_Firma_Tanim.reopen();
    }

    QTest::mouseClick(button(QStringLiteral("Firma Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("İKİNCİ"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    // No message at all means the save went through.
    QCOMPARE(MessageBox::takeShown().size(), 0);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());

    const QVector<StoredCompany> companies = committedCompanies();
    QCOMPARE(companies.size(), 2);
    QCOMPARE(companies.last().code, QStringLiteral("İKİNCİ"));
    QCOMPARE(companies.last().dataYol, expected);
    // The chosen name is both committed and shown in the form's current row.
    QCOMPARE(m_ctx->firma.Tbl_Firma_Tanim.value(QStringLiteral("DATA_YOL")).toString(), expected);

    for (const QString& name : existingFiles) {
        QFile f(QDir(m_inst->dataDir()).filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), keep);
    }
    // A company database the login can open.
    const QString made = m_ctx->paths.companyDatabase(expected);
    QVERIFY(made.endsWith(expected + QStringLiteral(".FDB")));
    db::Database company;
    db::ConnectionParams p;
    p.databaseName = made;
    p.user = m_ctx->dbSettings.dbUser();
    p.password = m_ctx->dbSettings.dbPassword();
    company.attach(p);
    db::Transaction t(company);
    db::TransactionGuard guard(t);
    db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM TANIMLAR"));
    q.execute();
    QVERIFY(q.next());
}

void TestFirma::missingTemplateSavesNothing()
{
    // With the template gone, a new company cannot get its database, so the save must warn and
    // store nothing.
    QVERIFY(QFile::remove(m_ctx->paths.templateDatabase()));
    const QStringList files = databaseFiles();
    QTest::mouseClick(button(QStringLiteral("Firma Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("ŞABLONSUZ"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
    QVERIFY2(shown.first().text.contains(QStringLiteral("şablonu bulunamadı")),
             qPrintable(shown.first().text));
    QVERIFY(shown.first().text.contains(QStringLiteral("kaydedilmedi")));
    verifyNothingSaved(files);
}

void TestFirma::serverFolderThatCannotBeReachedSavesNothing()
{
    // The folder is read again each time the window is shown; nothing listens on port 1.
    data::DbSettings settings(m_ctx->paths.dbSettingsFile());
    settings.load();
    settings.setValue(data::DbSetting::DatabaseFolder, QStringLiteral("127.0.0.1/1:/srv/vek"));
    QVERIFY(settings.save());
    // Hiding and showing makes the window read the folder just saved.
    m_form->hide();
    m_form->show();

    const QStringList files = databaseFiles();
    QTest::mouseClick(button(QStringLiteral("Firma Ekle")), Qt::LeftButton);
    typeInto(0, QStringLiteral("SUNUCU"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(QStringLiteral("sunucuda oluşturulamadı")),
             qPrintable(shown.first().text));
    QVERIFY(shown.first().text.contains(QStringLiteral("kaydedilmedi")));
    verifyNothingSaved(files);
}

void TestFirma::changingCodeKeepsDatabase()
{
    const QStringList files = databaseFiles();
    QTest::mouseClick(button(QStringLiteral("Firma Değiştir")), Qt::LeftButton);
    // Row 0's editor opens with the current code; selecting it all makes the typed text replace
    // it.
    auto* code = qobject_cast<QLineEdit*>(props()->editorWidget(0));
    QCOMPARE(code->text(), testsupport::TempInstallation::companyCode());
    code->selectAll();
    typeInto(0, QStringLiteral("YENİ KOD"));
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);

    const QVector<StoredCompany> companies = committedCompanies();
    QCOMPARE(companies.size(), 1);
    QCOMPARE(companies.first().code, QStringLiteral("YENİ KOD"));
    // A new code keeps DATA_YOL and makes no new file, so the company keeps its existing database.
    QCOMPARE(companies.first().dataYol, m_inst->dataYol());
    QCOMPARE(databaseFiles(), files);
}

void TestFirma::gsmRow_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("pressDelete");
    QTest::addColumn<QString>("stored");
    // Ten digits typed from the start of the editor are stored formatted, 2125551234 as
    // (212)555-1234.
    QTest::newRow("with area code") << "2125551234" << false << "(212)555-1234";
    // Delete after typing leaves GSM stored empty or null, whatever was typed.
    QTest::newRow("Delete clears") << "2125551234" << true << QString();
}

void TestFirma::gsmRow()
{
    QFETCH(QString, digits);
    QFETCH(bool, pressDelete);
    QFETCH(QString, stored);
    const int gsm = props()->rowOfField(QStringLiteral("GSM"));
    QTest::mouseClick(button(QStringLiteral("Firma Değiştir")), Qt::LeftButton);
    auto* edit = qobject_cast<QLineEdit*>(props()->editorWidget(gsm));
    edit->setFocus();
    // Moves the cursor to the first position without selecting, so the digits fill the field from
    // its start.
    edit->home(false);
    QTest::keyClicks(edit, digits);
    if (pressDelete)
        QTest::keyClick(edit, Qt::Key_Delete);
    // The keypad Enter key moves on to the next row just as Return does.
    QTest::keyClick(edit, Qt::Key_Enter);
    // Enter moves on to the next row.
    QCOMPARE(props()->focusedRow(), gsm + 1);
    QTest::mouseClick(button(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(MessageBox::takeShown().size(), 0);
    const QVariant value = m_ctx->firma.Tbl_Firma_Tanim.value(QStringLiteral("GSM"));
    // A null and an empty value both compare as an empty string.
    QCOMPARE(value.isNull() ? QString() : value.toString(), stored);
}

void TestFirma::onlyAdministratorsChange()
{
    // Reopened as a non-administrator, Firma Ekle and Firma Değiştir are disabled, while Kapat
    // stays usable.
    reopenAsNonAdministrator();
    for (const char* caption : {"Firma Ekle", "Firma Değiştir"})
        QVERIFY2(!button(QString::fromUtf8(caption))->isEnabled(), caption);
    QVERIFY(button(QStringLiteral("Kapat"))->isEnabled());
}

QTEST_MAIN(TestFirma)
#include "tst_firma.moc"
