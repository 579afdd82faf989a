// The remembered login: the password encoding and Ayarlar/Acilis.ini.

#include <QtTest>

#include "data/AcilisSettings.h"
#include "data/InstallPaths.h"
#include "data/LoginEncoding.h"
#include "support/TempDb.h"

using namespace data;

namespace {

// The symbols of the given 6-bit values.
QString symbolsOf(std::initializer_list<int> values)
{
    // The values must lie in 0..63, the positions in LoginEncoding::symbols(); each value adds one
    // character, so {24, 22, 9, 35} gives the four-symbol form of "abc".
    QString s;
    for (int v : values)
        s += LoginEncoding::symbols().at(v);
    return s;
}

// A failed open is recorded as a test failure and returns from this helper only; the calling test
// goes on with the file unwritten.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile closes when it leaves scope, so the bytes are on disk before the caller reads the
    // path.
    f.write(bytes);
}

} // namespace

// Checks LoginEncoding (its symbol table, and the encoding and decoding of passwords in both the
// 8-bit and the UTF-8 form) and AcilisSettings, which keeps the remembered login in
// Ayarlar/Acilis.ini with the password in encoded form.
class TestLoginFiles : public QObject
{
    Q_OBJECT

private slots:
    void symbolTable();
    void roundTrip_data();
    void roundTrip();
    void oneCharacter_data();
    void oneCharacter();
    void abcByHand();
    void stopsAtForeignCharacter_data();
    void stopsAtForeignCharacter();
    void olderValuesDecode_data();
    void olderValuesDecode();
    void acilisRoundTrip_data();
    void acilisRoundTrip();
    void acilisMissing();
    void acilisKeepsOtherKeys();
};

void TestLoginFiles::symbolTable()
{
    const QString& t = LoginEncoding::symbols();
    // 64 symbols carry six bits each, one for each value 0..63.
    QCOMPARE(t.size(), 64);
    QString sorted = t;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the table equals the 64 characters of the base64 alphabet; with exactly 64 entries,
    // that means it holds each of them once.
    QCOMPARE(sorted,
             QStringLiteral("+/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Yet it is not in the standard base64 order, so what a stock base64 encoder gives does not
    // match what this encoder stores.
    QVERIFY(t !=
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
}

void TestLoginFiles::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("abc") << "abc";
    // The empty password must encode and decode without any leftover symbol.
    QTest::newRow("empty") << "";
    // One character is a group that ends after two symbols.
    QTest::newRow("one") << "x";
    QTest::newRow("signs") << "p@ss w0rd!~=+/";
    QTest::newRow("Turkish") << "Şifre-ğüİı";
    QTest::newRow("Turkish capitals") << "ŞĞİÇÖÜ";
    // Characters the Turkish code page lacks take the UTF-8 form, as stopsAtForeignCharacter_data
    // shows.
    QTest::newRow("beyond the code page") << "Ðß€→Жж";
    // 200 characters run through many whole 3-byte groups.
    QTest::newRow("long") << QString(200, QLatin1Char('q'));
}

void TestLoginFiles::roundTrip()
{
    QFETCH(QString, password);
    const QString encoded = LoginEncoding::encode(password);
    // Every output character must come from the table; no padding or other sign is added.
    for (const QChar c : encoded)
        QVERIFY(LoginEncoding::symbols().contains(c));
    // Decoding the encoded form gives back the same password.
    QCOMPARE(LoginEncoding::decode(encoded), password);
}

void TestLoginFiles::oneCharacter_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("code");
    // The code column is the byte the character encodes as: its ASCII code, or for ü, ş and İ its
    // byte in the Turkish code page.
    QTest::newRow("A") << "A" << 0x41;
    QTest::newRow("c") << "c" << 0x63;
    QTest::newRow("~") << "~" << 0x7E;
    QTest::newRow("ü") << "ü" << 0xFC;
    QTest::newRow("ş (0xFE in the Turkish code page)") << "ş" << 0xFE;
    QTest::newRow("İ (0xDD)") << "İ" << 0xDD;
}

// One character gives two symbols: its high six bits, then its low two bits
// followed by four zero bits.
void TestLoginFiles::oneCharacter()
{
    QFETCH(QString, character);
    QFETCH(int, code);
    // For "A", 0x41 = 65: 65 >> 2 = 16 and (65 & 3) << 4 = 16, so the expected output is two
    // symbols, both at position 16, with no padding after them.
    QCOMPARE(LoginEncoding::encode(character), symbolsOf({code >> 2, (code & 3) << 4}));
}

// "abc" = 01100001 01100010 01100011 -> 011000 010110 001001 100011.
void TestLoginFiles::abcByHand()
{
    const QString encoded = LoginEncoding::encode(QStringLiteral("abc"));
    // Three bytes of 24 bits fill exactly four symbols, with no bits left over.
    QCOMPARE(encoded, symbolsOf({24, 22, 9, 35}));
    QCOMPARE(LoginEncoding::decode(encoded), QStringLiteral("abc"));
}

void TestLoginFiles::stopsAtForeignCharacter_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decoded");
    // The four symbols of "abc", reused as the readable start of each row below.
    const QString abc = symbolsOf({24, 22, 9, 35});
    // The encoded string is 8 bytes (the zero byte plus seven UTF-8 bytes), 64 bits, so it takes
    // eleven symbols, the last one carrying padding bits.
    const QString gg = LoginEncoding::encode(QStringLiteral("ğ€Ж")); // zero byte, then UTF-8
    // '*' is outside the table, so decoding ends there and the second abc is never read.
    QTest::newRow("after abc") << abc + QStringLiteral("*") + abc << "abc";
    // '=' is not in the table either, so the padding other base64 encoders append is where
    // decoding stops.
    QTest::newRow("padding of other encoders") << abc + QStringLiteral("==") << "abc";
    // The two symbols before the blank give 12 bits: one whole byte, 'a', and four spare bits that
    // are dropped.
    QTest::newRow("blank") << abc.left(2) + QStringLiteral(" ") + abc.mid(2) << "a";
    // A foreign character at the start leaves no bits at all, so the result is empty.
    QTest::newRow("at once") << QStringLiteral("-") + abc << "";
    // Three symbols hold 18 bits: two whole characters.
    QTest::newRow("inside the third character") << abc.left(3) + QStringLiteral("!") << "ab";
    // In the UTF-8 form a character cut off is dropped: 0 C4 9F E2 82 AC D0 96.
    QTest::newRow("UTF-8 cut inside the second character")
        << gg.left(6) + QStringLiteral(".") << "ğ";
    // Six symbols are 36 bits, four whole bytes: 0, C4 9F (ğ) and a lone E2 that starts € and is
    // dropped; eight symbols are 48 bits, six bytes, ending right after € at AC.
    QTest::newRow("UTF-8 cut after the second character")
        << gg.left(8) + QStringLiteral(".") << "ğ€";
}

void TestLoginFiles::stopsAtForeignCharacter()
{
    QFETCH(QString, stored);
    QFETCH(QString, decoded);
    QCOMPARE(LoginEncoding::decode(stored), decoded);
}

void TestLoginFiles::olderValuesDecode_data()
{
    // The raw bytes an older installation encoded, fed to encodeBytes without any marker byte.
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QString>("password");
    // What older installations stored: the 8-bit codes of the Turkish code page.
    QTest::newRow("şifre") << QByteArray("\xFE"
                                         "ifre")
                           << "şifre";
    QTest::newRow("ĞÜŞİÖÇ ğüşıöç")
        << QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7 \xF0\xFC\xFE\xFD\xF6\xE7") << "ĞÜŞİÖÇ ğüşıöç";
    // Plain ASCII reads the same under either form.
    QTest::newRow("plain") << QByteArray("gizli123") << "gizli123";
}

void TestLoginFiles::olderValuesDecode()
{
    QFETCH(QByteArray, codes);
    QFETCH(QString, password);
    // encodeBytes encodes the bytes as they are, giving the value older installations wrote.
    const QString stored = LoginEncoding::encodeBytes(codes);
    // A value without the UTF-8 marker decodes through the Turkish code page, so 0xFE followed by
    // "ifre" comes back as "şifre".
    QCOMPARE(LoginEncoding::decode(stored), password);
    // and such a password is stored again just as older installations stored it
    QCOMPARE(LoginEncoding::encode(password), stored);
}

void TestLoginFiles::acilisRoundTrip_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The exact text expected after "ANIMSA=" in the file and from animsa(): "True" or "False".
    QTest::addColumn<QString>("animsa");

    QTest::newRow("remembered") << true << "TEST"
                                << "YONETICI"
                                << "sifre"
                                << "True";
    // Turkish letters in company, user and password check that all three survive the file.
    QTest::newRow("remembered, Turkish") << true << "İNŞAAT 1"
                                         << "Gülşen"
                                         << "Şifre-ğüİı"
                                         << "True";
    // Not remembered, the login is still handed to setLogin, to show that none of it is read back.
    QTest::newRow("not remembered") << false << "TEST"
                                    << "YONETICI"
                                    << "sifre"
                                    << "False";
}

void TestLoginFiles::acilisRoundTrip()
{
    QFETCH(bool, remember);
    QFETCH(QString, company);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, animsa);

    // A temporary folder serves as the installation root.
    testsupport::TempFolder dir;
    const InstallPaths paths(dir.root());
    // The Ayarlar folder is made first; save writes into it.
    QVERIFY(QDir().mkpath(paths.settingsDir()));
    const QString path = AcilisSettings::defaultFilePath(paths);
    // The file lies in Ayarlar under the installation root, with '/' separators.
    QCOMPARE(path, dir.root() + QStringLiteral("/Ayarlar/Acilis.ini"));

    AcilisSettings written(path);
    written.setLogin(remember, company, user, password);
    QString error;
    // On failure the error text save gave is printed with the failure.
    QVERIFY2(written.save(&error), qPrintable(error));
    // Nobody but its owner reads it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Group and others may neither read nor write the file, whether or not the login is
    // remembered.
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is read as UTF-8 text for the checks that follow.
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains(QStringLiteral("[ACILIS]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("ANIMSA=") + animsa), qPrintable(text));
    // When remember is false the check passes at once; when true, the password as typed may not
    // appear anywhere in the file.
    QVERIFY2(!remember || !text.contains(password), "the password is not stored as typed");

    AcilisSettings read(path);
    QVERIFY(read.load());
    QCOMPARE(read.animsa(), animsa);
    QCOMPARE(read.remember(), remember);
    // Not remembered, company, user and password read back empty although setLogin was given them.
    QCOMPARE(read.company(), remember ? company : QString());
    QCOMPARE(read.user(), remember ? user : QString());
    // A remembered password comes back decoded, equal to what was given.
    QCOMPARE(read.password(), remember ? password : QString());
}

void TestLoginFiles::acilisMissing()
{
    testsupport::TempFolder dir;
    AcilisSettings missing(dir.path(QStringLiteral("Acilis.ini")));
    // A missing file fails to load and leaves every getter empty and remember() false.
    QVERIFY(!missing.load());
    QVERIFY(!missing.remember());
    QVERIFY(missing.animsa().isEmpty() && missing.company().isEmpty() && missing.user().isEmpty() &&
            missing.password().isEmpty());

    // A file without the keys, and one with another ANIMSA, read as empty and not remembered.
    const QString path = dir.path(QStringLiteral("eksik.ini"));
    // A file holding [ACILIS] with ANIMSA alone, and that with a value other than True.
    writeFile(path, "[ACILIS]\r\nANIMSA=Evet\r\n");
    AcilisSettings partial(path);
    // The file loads although the login keys are missing.
    QVERIFY(partial.load());
    // animsa() returns the value as written, yet remember() stays false for it.
    QCOMPARE(partial.animsa(), QStringLiteral("Evet"));
    QVERIFY(!partial.remember());
    QVERIFY(partial.company().isEmpty() && partial.password().isEmpty());
}

// A file as an older installation wrote it (Windows line ends, Turkish code page),
// with a key of someone else's, which a rewrite keeps.
void TestLoginFiles::acilisKeepsOtherKeys()
{
    testsupport::TempFolder dir;
    const QString path = dir.path(QStringLiteral("Acilis.ini"));
    // The password in the stored form older installations wrote: its 8-bit bytes, encoded without
    // the UTF-8 marker.
    const QString encoded = LoginEncoding::encodeBytes(QByteArray("\xFE"
                                                                  "ifre"));
    // The literal is split after \xDE because the A that follows is a hex digit and would be taken
    // into the escape; FIRMA is raw code-page bytes and the file ends in a section of another
    // owner.
    writeFile(path, "[ACILIS]\r\nANIMSA=True\r\nFIRMA=\xDDN\xDE"
                    "AAT\r\nKULLANICI=ali\r\nSIFRE=" +
                        encoded.toLatin1() + "\r\n[BASKA]\r\nAnahtar Adi=deger\r\n");
    AcilisSettings s(path);
    QVERIFY(s.load());
    QVERIFY(s.remember());
    // The company's bytes read through the Turkish code page.
    QCOMPARE(s.company(), QStringLiteral("İNŞAAT"));
    QCOMPARE(s.user(), QStringLiteral("ali"));
    // password() decodes the SIFRE value from the older form.
    QCOMPARE(s.password(), QStringLiteral("şifre"));

    // Forgetting the login and saving rewrites the file in place, over the older one.
    s.setLogin(false, QString(), QString(), QString());
    QVERIFY(s.save());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The foreign section and its key with a blank in the name survive the rewrite.
    QVERIFY2(text.contains("Anahtar Adi=deger"), text.constData());
    AcilisSettings again(path);
    QVERIFY(again.load());
    // ANIMSA becomes False and the stored password itself is emptied, not just hidden behind
    // remember().
    QCOMPARE(again.animsa(), QStringLiteral("False"));
    QVERIFY(again.company().isEmpty() && again.user().isEmpty() &&
            again.encodedPassword().isEmpty());
}

// A QCoreApplication is enough here; no widget is made.
QTEST_GUILESS_MAIN(TestLoginFiles)
#include "tst_loginfiles.moc"
