// Remembered driver and route lists: the file (Windows-1254, CR LF, newest first,
// unique without regard to Turkish case) and the box that offers them.

#include <QtTest>

#include <QDialog>
#include <QTextCodec>
#include <QVBoxLayout>

#include "EditorTesting.h"
#include "data/RememberedList.h"
#include "support/TempDb.h"
#include "ui/MruCombo.h"
#include "ui/TypingList.h"

using namespace edtest;

class TstRememberedList : public QObject
{
    Q_OBJECT

private slots:
    void readsWindows1254WithCrLf();
    void add_data();
    void add();
    void writesWindows1254WithCrLf();
    void unreadableFileStartsEmpty();
    void boxOffersAndRemembers();
};

namespace {

// Encodes with the Windows-1254 codec, so the tests can write and compare the exact bytes the file
// holds.
QByteArray cp1254(const QString& text)
{
    return QTextCodec::codecForName("windows-1254")->fromUnicode(text);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // loads them.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

void TstRememberedList::readsWindows1254WithCrLf()
{
    testsupport::TempFolder dir;
    const QString path = dir.path("MruSofor.ini");
    // The later "şükrü çelik" is the same driver in other letters; the empty line is nothing.
    writeFile(path, cp1254(QStringLiteral("ŞÜKRÜ ÇELİK\r\nAhmet Işık\r\n\r\nşükrü çelik\r\n"
                                          "Gül Ağaoğlu\n")));
    data::RememberedList list;
    QVERIFY(list.load(path));
    QCOMPARE(list.entries(),
             (QStringList{QStringLiteral("ŞÜKRÜ ÇELİK"), QStringLiteral("Ahmet Işık"),
                          QStringLiteral("Gül Ağaoğlu")}));
}

void TstRememberedList::add_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    // Each row builds the same three entries and then adds one. With maxCount 0 the list grows to
    // four, while 3 drops the oldest entry.
    const QStringList three{"Ankara - İzmir", "Bursa", "Isparta"};
    QTest::newRow("new entry on top")
        << three << 0 << "Çorum" << QStringList{"Çorum", "Ankara - İzmir", "Bursa", "Isparta"};
    QTest::newRow("used again moves up")
        << three << 0 << "Bursa" << QStringList{"Bursa", "Ankara - İzmir", "Isparta"};
    QTest::newRow("other case replaces (İ/i)")
        << three << 0 << "ankara - izmir" << QStringList{"ankara - izmir", "Bursa", "Isparta"};
    QTest::newRow("other case replaces (I/ı)")
        << three << 0 << "ısparta" << QStringList{"ısparta", "Ankara - İzmir", "Bursa"};
    QTest::newRow("dotted i is another letter than I")
        << three << 0 << "isparta" << QStringList{"isparta", "Ankara - İzmir", "Bursa", "Isparta"};
    QTest::newRow("blanks around are dropped")
        << three << 0 << "  Bursa " << QStringList{"Bursa", "Ankara - İzmir", "Isparta"};
    // Text that is blank after trimming adds nothing and does not reorder the list.
    QTest::newRow("empty text changes nothing") << three << 0 << "  " << three;
    QTest::newRow("oldest dropped beyond the limit")
        << three << 3 << "Çorum" << QStringList{"Çorum", "Ankara - İzmir", "Bursa"};
}

void TstRememberedList::add()
{
    QFETCH(QStringList, before);
    QFETCH(int, maxCount);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    data::RememberedList list(maxCount);
    // Every add goes on top, so adding in reverse leaves the first of before on top. The compare
    // checks this setup before the real add.
    for (auto it = before.crbegin(); it != before.crend(); ++it)
        list.add(*it);
    QCOMPARE(list.entries(), before);
    list.add(added);
    QCOMPARE(list.entries(), after);
}

void TstRememberedList::writesWindows1254WithCrLf()
{
    testsupport::TempFolder dir;
    const QString path = dir.path("MruGuzergah.ini");
    data::RememberedList list;
    list.add(QStringLiteral("Şantiye"));
    list.add(QStringLiteral("Güzergah İ"));
    QVERIFY(list.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes are Windows-1254, newest entry first, with CR LF after every line
    // including the last.
    QCOMPARE(f.readAll(), QByteArray("G\xfczergah \xdd\r\n\xde"
                                     "antiye\r\n"));
}

void TstRememberedList::unreadableFileStartsEmpty()
{
    testsupport::TempFolder dir;
    const QString path = dir.path("MruSofor.ini");
    data::RememberedList list;
    list.add(QStringLiteral("eski"));
    // On a missing path loadOrCreate returns false, clears the entries added before and leaves an
    // empty file behind.
    QVERIFY(!list.loadOrCreate(path));
    QVERIFY(list.entries().isEmpty());
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TstRememberedList::boxOffersAndRemembers()
{
    testsupport::TempFolder dir;
    const QString path = dir.path("MruSofor.ini");
    writeFile(path, cp1254(QStringLiteral("Ahmet Işık\r\nİsmail Öz\r\nAli Veli\r\n")));
    db::Dataset ds;
    // An in-memory dataset with one text field SOFOR and one posted row gives the box somewhere to
    // store the chosen name.
    ds.createFields({field("SOFOR", db::FieldType::Text, 0, 150)});
    ds.append();
    ds.post();

    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new ui::MruCombo;
    auto* next = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(next);
    // loadFile keeps the file's order, so "Ahmet Işık", the first line, is row 0.
    QVERIFY(box->loadFile(path));
    box->bind(&ds, "SOFOR");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("Ahmet Işık"));

    // "a" offers both drivers beginning with a or A; Down highlights the second, Tab takes it.
    box->setFocus(Qt::TabFocusReason);
    type("a");
    QVERIFY(box->typingList()->isShown());
    QCOMPARE(box->typingList()->matches("a"), (QVector<int>{0, 2}));
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    QCOMPARE(ds.value("SOFOR").toString(), QStringLiteral("Ali Veli"));
    QCOMPARE(QApplication::focusWidget(), next);
    // Taking "Ali Veli" moves it to the top of the box as well as storing it in the dataset.
    QCOMPARE(box->itemText(0), QStringLiteral("Ali Veli"));

    // A new name typed and accepted goes on top; the file is written on request only.
    box->setFocus(Qt::TabFocusReason);
    box->lineEdit()->selectAll();
    type("Şükrü Çelik");
    // Moving the focus to next is enough to accept the typed name; no Tab or Enter is pressed.
    next->setFocus(Qt::TabFocusReason);
    QCOMPARE(ds.value("SOFOR").toString(), QStringLiteral("Şükrü Çelik"));
    QCOMPARE(box->entries().entries(),
             (QStringList{"Şükrü Çelik", "Ali Veli", "Ahmet Işık", "İsmail Öz"}));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The file still holds the three names it was loaded with, since nothing is written until
    // saveFile is called.
    QCOMPARE(before.readAll(), cp1254(QStringLiteral("Ahmet Işık\r\nİsmail Öz\r\nAli Veli\r\n")));
    QVERIFY(box->saveFile());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(),
             cp1254(QStringLiteral("Şükrü Çelik\r\nAli Veli\r\nAhmet Işık\r\nİsmail Öz\r\n")));
}

QTEST_MAIN(TstRememberedList)
#include "tst_rememberedlist.moc"
