// Bad input as one table of cases: text, numbers and dates a user types into the real
// windows, and broken files and folders the program finds on disk. Each row names what
// is given and the clear result expected; nothing committed before may be lost.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QtTest>

#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueEntry.h"
#include "fuel/PurchaseEntry.h"
#include "fuel/TFrmAkaryakit_AlimGiris.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "fuel/TFrm_TA_Kart.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/MruCombo.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using testsupport::TempInstallation;

namespace {

const QString Plate = QStringLiteral("06 KG 01");
const QString MainTanker = QStringLiteral("ANA TANKER");
const QString SiteTanker = QStringLiteral("ŞANTİYE TANKERİ");
const QString Station = QStringLiteral("ŞEHİR PETROL");

// What a row gives and what it checks.
enum class Kind
{
    Text,     // the input typed into every text field of a screen, saved, read back as typed
    LongMemo, // the input pasted into the screen's remarks, saved whole
    LongLine, // the input pasted into every one-line text field: refused with the limit
    Number,   // the input typed into every number field: refused with the field's limits
    Date      // the input typed into every date field: the expected message, or stored
};

// The sentence the program refuses a too long text with, for a field of `length` characters.
QString tooLong(int length)
{
    return QStringLiteral("en fazla %1 karakter").arg(length);
}

QString repeat(const QString& piece, int length)
{
    QString s;
    while (s.size() < length)
        s += piece;
    return s.left(length);
}

// The main table of each screen's row; its bound fields are read back from it.
QString tableOf(const QString& screen)
{
    if (screen == QLatin1String("cikis"))
        return QStringLiteral("AKARYAKIT_CIKIS");
    if (screen == QLatin1String("alim"))
        return QStringLiteral("AKARYAKIT_ALIM");
    if (screen == QLatin1String("aktarim"))
        return QStringLiteral("TANKER_AKTARIM");
    return QStringLiteral("AKARYAKIT_CARI");
}

// The editor a user types a field's text into, and its binding.
struct TextField
{
    QWidget* box;
    ui::FieldBinding* binding;
    bool memo;
};

QVector<TextField> textFields(QWidget* window)
{
    QVector<TextField> fields;
    auto usable = [](QWidget* w, ui::FieldBinding* b) {
        return w->isVisible() && w->isEnabled() && b->column() >= 0;
    };
    for (ui::TextBox* b : window->findChildren<ui::TextBox*>())
        if (usable(b, b->binding()) && !b->isReadOnly())
            fields.append({b, b->binding(), false});
    for (ui::MruCombo* b : window->findChildren<ui::MruCombo*>())
        if (usable(b, b->binding()))
            fields.append({b->lineEdit(), b->binding(), false});
    for (ui::MemoBox* b : window->findChildren<ui::MemoBox*>())
        if (usable(b, b->binding()) && !b->isReadOnly())
            fields.append({b, b->binding(), true});
    return fields;
}

int fieldLength(ui::FieldBinding* b)
{
    return b->dataset()->fields().at(b->column()).length;
}

bool isMemo(ui::FieldBinding* b)
{
    return b->fieldType() == db::FieldType::Memo;
}

void paste(QWidget* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void choose(ui::LookupCombo* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->binding()->write(box->keyAt(i));
}

QString messages(const QList<ui::MessageBox::Shown>& shown)
{
    QStringList texts;
    for (const ui::MessageBox::Shown& s : shown)
        texts << s.text;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestKotuGirdi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cases_data();
    void cases();

private:
    // Opens the screen's entry over a new row with its required fields given, runs `step`
    // on it, and returns the key of the row it saved (invalid when nothing was saved).
    QVariant withEntry(const QString& screen, const std::function<void(ui::EntryWindow*)>& step);
    void fillRequired(const QString& screen, ui::EntryWindow* w);
    QVariant committed(const QString& table, const QString& column, const QVariant& id) const;

    void typedText(const QString& screen, Kind kind, const QString& input);
    void typedNumber(const QString& screen, const QString& input);
    void typedDate(const QString& screen, const QString& input, const QString& expected);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestKotuGirdi::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    data::CompanyModule& dm = m_ctx->dm;
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
    auto exec = [&](const QString& sql, const QVariantMap& params) {
        db::Query::exec(dm.Tr_Edit1, sql, params);
    };
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                        "VALUES (GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), :p, 0, 60)"),
         {{QStringLiteral("p"), Plate}});
    for (const QString& t : {MainTanker, SiteTanker})
        exec(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                            "BASLANGICMIKTARI) VALUES (GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, 1), "
                            ":t, 20000, 5000)"),
             {{QStringLiteral("t"), t}});
    exec(QStringLiteral("INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES "
                        "(GEN_ID(GEN_AKARYAKIT_CARI_ID, 1), :n)"),
         {{QStringLiteral("n"), Station}});
    dm.Tr_Edit1.commitRetaining();
    dm.Tbl_Cikis.setSelectSql(QStringLiteral("select * from akaryakit_cikis order by id"));
}

void TestKotuGirdi::init()
{
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    data::CompanyModule& dm = m_ctx->dm;
    for (db::Dataset* d : {&dm.Tbl_Cikis, &dm.Tbl_Giris, &dm.Tbl_Tanker_Aktar})
        d->close();
    dm.Tr_Edit.rollbackRetaining();
    dm.Tr_List.commitRetaining();
    fuel::Form_Giris = 0;
}

void TestKotuGirdi::cleanup()
{
    ui::MessageBox::setTestMode(false);
}

QVariant TestKotuGirdi::committed(const QString& table, const QString& column,
                                  const QVariant& id) const
{
    const auto rows = testsupport::committedRows(
        testsupport::embeddedParams(m_inst->companyDatabase()),
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(column, table).arg(id.toLongLong()));
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

void TestKotuGirdi::fillRequired(const QString& screen, ui::EntryWindow* w)
{
    if (auto* issue = qobject_cast<fuel::TFrmAkaryakit_CikisGiris*>(w)) {
        choose(issue->plaka(), Plate);
        choose(issue->tanker(), MainTanker);
        issue->litre()->binding()->write(40);
    } else if (auto* purchase = qobject_cast<fuel::TFrmAkaryakit_AlimGiris*>(w)) {
        choose(purchase->istasyon(), Station);
        choose(purchase->tanker(), MainTanker);
        purchase->litre()->binding()->write(1000);
    } else if (auto* transfer = qobject_cast<fuel::TFrm_TA_Kart*>(w)) {
        choose(transfer->kaynak(), MainTanker);
        choose(transfer->hedef(), SiteTanker);
        transfer->miktar()->binding()->write(100);
    } else if (auto* station = qobject_cast<masterdata::TFrmAkaryakit_CariGiris*>(w)) {
        testsupport::retype(station->adi(), QStringLiteral("Şahin Petrol"));
    }
    Q_UNUSED(screen);
}

QVariant TestKotuGirdi::withEntry(const QString& screen,
                                  const std::function<void(ui::EntryWindow*)>& step)
{
    data::CompanyModule& dm = m_ctx->dm;
    auto run = [&](ui::EntryWindow* w) {
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the entry window did not become active");
        fillRequired(screen, w);
        step(w);
    };
    if (screen == QLatin1String("cikis")) {
        dm.Tbl_Cikis.open();
        fuel::startNewIssue(dm.Tbl_Cikis);
        fuel::Form_Giris = 1;
        const QVariant id = dm.Tbl_Cikis.value(QStringLiteral("ID"));
        fuel::TFrmAkaryakit_CikisGiris w(*m_ctx);
        run(&w);
        return w.committedIds().contains(id) ? id : QVariant();
    }
    if (screen == QLatin1String("alim")) {
        fuel::readPurchaseRow(dm.Tbl_Giris, QVariant());
        fuel::startNewPurchase(dm.Tbl_Giris);
        const QVariant id = dm.Tbl_Giris.value(QStringLiteral("ID"));
        fuel::TFrmAkaryakit_AlimGiris w(*m_ctx);
        run(&w);
        return w.committedIds().contains(id) ? id : QVariant();
    }
    if (screen == QLatin1String("aktarim")) {
        db::Dataset& transfer = dm.Tbl_Tanker_Aktar;
        transfer.open();
        transfer.append();
        transfer.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        transfer.clearModified();
        const QVariant id = transfer.value(QStringLiteral("ID"));
        fuel::TFrm_TA_Kart w(*m_ctx);
        run(&w);
        return w.committedIds().contains(id) ? id : QVariant();
    }
    // The station entry opens from its list.
    masterdata::TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    QVariant id;
    testsupport::onModal<masterdata::TFrmAkaryakit_CariGiris>(
        [&](masterdata::TFrmAkaryakit_CariGiris* w) {
            run(w);
            id = list.dataset().value(QStringLiteral("ID"));
        },
        &reached);
    list.ekleButton()->click();
    if (!reached)
        qWarning("the station entry did not open");
    return list.addedId().isValid() ? id : QVariant();
}

void TestKotuGirdi::typedText(const QString& screen, Kind kind, const QString& input)
{
    struct Typed
    {
        QString column;
        QString text;
        bool refused;
    };
    QVector<Typed> typed;
    const QVariant id = withEntry(screen, [&](ui::EntryWindow* w) {
        const QVector<TextField> fields = textFields(w);
        QVERIFY(!fields.isEmpty());
        bool anyTried = false;
        for (const TextField& f : fields) {
            const bool memo = isMemo(f.binding);
            const int length = memo ? 0 : fieldLength(f.binding);
            const db::FieldInfo& info = f.binding->dataset()->fields().at(f.binding->column());
            // Only the screen's own table is read back.
            if (info.relation != tableOf(screen))
                continue;
            QString text = input;
            if (kind == Kind::LongMemo && !memo)
                continue;
            if (kind == Kind::LongLine && memo)
                continue;
            if (kind == Kind::Text && length > 0)
                text = text.left(length);
            anyTried = true;
            if (kind == Kind::Text)
                testsupport::retype(f.box, text);
            else
                paste(f.box, text);
            const bool accepted = f.binding->accept();
            const QString shown = messages(ui::MessageBox::takeShown());
            if (kind == Kind::LongLine) {
                // Never cut short behind the user's back: refused, saying how long it may be.
                QVERIFY2(!accepted, qPrintable(info.origin));
                QVERIFY2(shown.contains(tooLong(length)), qPrintable(info.origin + ": " + shown));
                // The start of what was pasted, as it stands ("%2" in it included).
                QVERIFY2(shown.contains(text.left(40)), qPrintable(shown));
                const QString left =
                    qobject_cast<QLineEdit*>(f.box) ? qobject_cast<QLineEdit*>(f.box)->text() : "";
                QCOMPARE(left, text);
                typed.append({info.origin, QString(), true});
                // Put back to something short so the row can be saved.
                testsupport::retype(f.box, QStringLiteral("kısa"));
                QVERIFY(f.binding->accept());
            } else {
                QVERIFY2(accepted, qPrintable(info.origin + ": " + shown));
                QVERIFY2(shown.isEmpty(), qPrintable(shown));
                typed.append({info.origin, text, false});
            }
        }
        QVERIFY(anyTried);
        w->kaydetButton()->click();
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(id.isValid(), "the row was not saved");
    for (const Typed& t : typed) {
        const QVariant stored = committed(tableOf(screen), t.column, id);
        if (t.refused)
            QCOMPARE(stored.toString(), QStringLiteral("kısa"));
        else
            QCOMPARE(stored.toString(), t.text);
    }
}

void TestKotuGirdi::typedNumber(const QString& screen, const QString& input)
{
    withEntry(screen, [&](ui::EntryWindow* w) {
        int tried = 0;
        for (ui::NumberBox* b : w->findChildren<ui::NumberBox*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isReadOnly() || b->binding()->column() < 0)
                continue;
            const QVariant before = b->binding()->value();
            testsupport::retype(b, input);
            QVERIFY(!b->binding()->accept());
            const QString shown = messages(ui::MessageBox::takeShown());
            const QString field = b->binding()->field();
            QVERIFY2(shown.contains(QStringLiteral("bu alana sığmıyor")) &&
                         shown.contains(QStringLiteral("arasındadır")),
                     qPrintable(field + ": " + shown));
            QCOMPARE(b->text(), input);
            QCOMPARE(b->binding()->value(), before);
            ++tried;
            // Back to the stored value before the next box.
            testsupport::retype(b, QString());
            b->binding()->reload();
        }
        QVERIFY(tried > 0);
    });
}

void TestKotuGirdi::typedDate(const QString& screen, const QString& input, const QString& expected)
{
    withEntry(screen, [&](ui::EntryWindow* w) {
        int tried = 0;
        for (ui::DateBox* b : w->findChildren<ui::DateBox*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isReadOnly() || b->binding()->column() < 0)
                continue;
            const QVariant before = b->binding()->value();
            // Typed over the whole date (Delete would empty the field at once).
            b->setFocus();
            b->selectAll();
            testsupport::typeText(b, input);
            QCOMPARE(b->text(), input);
            const bool accepted = b->binding()->accept();
            const QString shown = messages(ui::MessageBox::takeShown());
            QVERIFY2(!accepted, qPrintable(b->binding()->field()));
            QVERIFY2(shown.contains(expected), qPrintable(shown));
            QCOMPARE(b->binding()->value(), before);
            ++tried;
            b->binding()->reload();
        }
        QVERIFY(tried > 0);
    });
}

void TestKotuGirdi::cases_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QStringList entries = {QStringLiteral("cikis"), QStringLiteral("alim"),
                                 QStringLiteral("aktarim"), QStringLiteral("cari")};
    const QString sql = QStringLiteral("O'Neil\"; DROP TABLE AKARYAKIT_CIKIS; --");
    const QString turkish = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    for (const QString& s : entries) {
        const QByteArray n = s.toUtf8();
        QTest::newRow(n + ": quotes, semicolon and SQL in every text field: kept as typed")
            << Kind::Text << s << sql << "";
        QTest::newRow(n + ": Turkish letters in every text field: kept as typed")
            << Kind::Text << s << turkish << "";
        QTest::newRow(n + ": 10.000 characters in a one-line field: refused with its length")
            << Kind::LongLine << s
            << repeat(QStringLiteral("%2 ") + turkish + QStringLiteral(" '; "), 10000) << "";
        if (s == QLatin1String("cari"))
            continue; // a station has no number and no date
        QTest::newRow(n + ": a number beyond its column in every number field: the limits")
            << Kind::Number << s << QStringLiteral("99999999999999999999") << "";
        QTest::newRow(n + ": 31.02.2026: no such day")
            << Kind::Date << s << QStringLiteral("31.02.2026")
            << QStringLiteral("geçerli bir tarih değil");
        QTest::newRow(n + ": year 0001: outside the years taken")
            << Kind::Date << s << QStringLiteral("01.01.0001")
            << QStringLiteral("arasında olmalıdır");
        QTest::newRow(n + ": year 9999: outside the years taken")
            << Kind::Date << s << QStringLiteral("31.12.9999")
            << QStringLiteral("arasında olmalıdır");
    }
    for (const QString& s :
         {QStringLiteral("cikis"), QStringLiteral("alim"), QStringLiteral("cari")})
        QTest::newRow(s.toUtf8() + ": 10.000 characters of remarks: saved whole")
            << Kind::LongMemo << s << repeat(turkish + QStringLiteral(" '; \n"), 10000) << "";
}

void TestKotuGirdi::cases()
{
    QFETCH(Kind, kind);
    QFETCH(QString, screen);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    switch (kind) {
    case Kind::Text:
    case Kind::LongMemo:
    case Kind::LongLine:
        typedText(screen, kind, input);
        break;
    case Kind::Number:
        typedNumber(screen, input);
        break;
    case Kind::Date:
        typedDate(screen, input, expected);
        break;
    }
}

QTEST_MAIN(TestKotuGirdi)
#include "tst_kotugirdi.moc"
