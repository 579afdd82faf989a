/*
 * Builds the vek-kurulum command line from a single table of options. helpText turns each table
 * entry into a wrapped help block, and parseCommandLine registers the same entries with
 * QCommandLineParser, then copies the given values into InstallOptions. Parsing stops at the first
 * problem and returns a CommandLine whose status is Error and whose message ends with a pointer to
 * --help. --help is honoured as soon as the raw parse succeeds, before any later check. The two
 * numeric demo options are range-checked and turn the demo on, and the data folder and the first
 * user's password must be given.
 */
#include "CommandLine.h"

#include <QCommandLineParser>

namespace setup {

namespace {

// One entry per option. name is the long name without dashes and is read as Latin-1, while
// valueName and help are read as UTF-8 because they carry Turkish letters.
struct OptionDef
{
    const char* name;
    const char* valueName; // nullptr for a switch
    const char* help;
};

// One table gives both the parser's options and the help text.
const OptionDef kOptions[] = {
    {"program-klasoru", "KLASÖR",
     "Programın klasörü; Ayarlar/ (Db_Ayar.ini ile) ve Rapor/ klasörleri bunun içinde "
     "oluşturulur. Verilmezse vek-kurulum'un bulunduğu klasör."},
    {"veri-klasoru", "KLASÖR",
     "Veritabanlarının klasörü (zorunlu): FIRMA.FDB, Bos_Data/DATA.FDB ve firma veritabanı "
     "buraya kurulur. Yerel bir klasör ya da bir Firebird sunucusunda \"sunucu:/yol\" "
     "(örnek: 192.168.1.10:/var/lib/vek); sunucudaki klasör var olmalı ve sunucu oraya "
     "yazabilmeli."},
    {"firma-kodu", "KOD", "Girişte seçilecek ilk firmanın kodu. Varsayılan: FIRMA."},
    {"firma-unvani", "ÜNVAN", "İlk firmanın ünvanı. Verilmezse firma kodu kullanılır."},
    {"kullanici", "AD",
     "İlk kullanıcının adı; tüm yetkileri olan yöneticidir. Varsayılan: "
     "YONETICI."},
    {"sifre", "ŞİFRE",
     "İlk kullanıcının şifresi (zorunlu). Şifre açık yazılmaz, tuzlu özet "
     "olarak saklanır."},
    {"db-kullanici", "AD",
     "Veritabanına bağlanan kullanıcı; Db_Ayar.ini'ye yazılır. "
     "Varsayılan: SYSDBA."},
    {"db-sifre", "ŞİFRE",
     "Veritabanı kullanıcısının şifresi; Db_Ayar.ini'ye yazılır. "
     "Sunucu kullanılırken gerekir. Varsayılan: programın öteden beri "
     "kullandığı şifre."},
    {"sysdba-sifre", "ŞİFRE",
     "Sunucudaki SYSDBA'nın şifresi. Verilirse --db-kullanici adlı kullanıcı sunucuda "
     "oluşturulur (varsa şifresi --db-sifre olur); bu kullanıcı yalnızca veritabanı "
     "oluşturabilir ve kendi oluşturduğu veritabanlarının sahibidir, yönetici değildir. "
     "SYSDBA şifresi yalnızca bunun için kullanılır, hiçbir yere yazılmaz. \"-\" verilirse "
     "şifre standart girdiden okunur (süreç listesinde görünmez)."},
    {"demo", nullptr,
     "Firmayı bir inşaat şirketinin son 12 ayına (--yil-sayisi ile daha fazla yılına) ait "
     "örnek verilerle doldurur: tankerler, "
     "araçlar ve iş makineleri, istasyonlar, şantiyeler, taşeronlar, alımlar, çıkışlar, "
     "tanker aktarımları, bakım kayıtları."},
    {"cikis-sayisi", "N",
     "Örnek verideki yakıt çıkışı sayısı (--demo'yu da açar). Performans denemeleri için "
     "büyük tutulabilir, örneğin 1000000. Varsayılan: her yıl için bir yıllık olağan hacim "
     "(3600)."},
    {"yil-sayisi", "Y",
     "Örnek verinin bugün biten kaç yıla yayılacağı (--demo'yu da açar). Çıkışlar (ve onlarla "
     "orantılı alımlar, aktarımlar, bakımlar) yıllara aynı günlük yoğunlukla dağılır: 10 yılda "
     "1000000 çıkış, 1 yılda 100000 çıkış ile aynı günlük hacimdir. --cikis-sayisi verilmezse "
     "her yıl için bir yıllık olağan hacim. Varsayılan: 1."},
    {"help", nullptr, "Bu yardımı gösterir."},
};

} // namespace

QString helpText()
{
    QString text = QStringLiteral(
        "Kullanım: vek-kurulum --veri-klasoru KLASÖR --sifre ŞİFRE [seçenekler]\n\n"
        "Yeni bir VEK Akaryakıt kurulumu oluşturur: program klasöründe Ayarlar/Db_Ayar.ini "
        "dosyasını,\nAyarlar/ ve Rapor/ klasörlerini; veri klasöründe firma ve kullanıcı "
        "listesini (FIRMA.FDB),\nboş firma şablonunu (Bos_Data/DATA.FDB) ve ilk firmanın "
        "veritabanını. Var olan hiçbir dosyanın\nüzerine yazmaz: hedeflerden biri bile varsa "
        "hiçbir şey yapmadan hata ile çıkar.\nYarıda kesilen bir kurulum (kapanan pencere, "
        "elektrik kesintisi) yarım dosya bırakmaz;\naynı komut yeniden çalıştırıldığında "
        "kalanları silip kurulumu baştan tamamlar.\n\nSeçenekler:\n");
    for (const OptionDef& o : kOptions) {
        // valueName is appended only for options that take a value, giving "  --veri-klasoru
        // KLASÖR"; a switch shows its name alone.
        QString head = QStringLiteral("  --%1").arg(QString::fromLatin1(o.name));
        if (o.valueName)
            head += QLatin1Char(' ') + QString::fromUtf8(o.valueName);
        // help is printed as "-h, --help" to match the extra short name h that parseCommandLine
        // gives it.
        if (QLatin1String(o.name) == QLatin1String("help"))
            head = QStringLiteral("  -h, --help");
        text += head + QLatin1Char('\n');
        // Wrapped at about 80 columns under the option.
        QString line = QStringLiteral("      ");
        for (const QString& word : QString::fromUtf8(o.help).split(QLatin1Char(' '))) {
            if (line.size() + word.size() > 84) {
                // trimmed strips both the trailing space and the indent, which prepend then puts
                // back, so no line ends in a blank.
                text += line.trimmed().prepend(QStringLiteral("      ")) + QLatin1Char('\n');
                line = QStringLiteral("      ");
            }
            line += word + QLatin1Char(' ');
        }
        // The last partial line is always written, so even an option with empty help text gets one
        // indented line.
        text += line.trimmed().prepend(QStringLiteral("      ")) + QLatin1Char('\n');
    }
    text += QStringLiteral("\nÇıkış kodu: 0 başarı, 1 kurulum yapılamadı, 2 hatalı seçenek.\n");
    return text;
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& programDir)
{
    CommandLine result;
    QCommandLineParser parser;
    // ParseAsLongOptions reads -sifre the same as --sifre instead of treating it as a bundle of
    // one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionDef& o : kOptions) {
        QStringList names{QString::fromLatin1(o.name)};
        // Only help gets a second name, h; every other option is long-only.
        if (names.first() == QLatin1String("help"))
            names.prepend(QStringLiteral("h"));
        parser.addOption(
            QCommandLineOption(names, QString::fromUtf8(o.help),
                               o.valueName ? QString::fromUtf8(o.valueName) : QString()));
    }

    // fail sets the status and message on result and returns it, so each error path is a single
    // return.
    const auto fail = [&](const QString& message) {
        result.status = CommandLine::Status::Error;
        result.error = message + QStringLiteral("\nSeçenekler için: vek-kurulum --help");
        return result;
    };

    // parse fails on an unknown option or on a value option given without its value. Unknown names
    // come back without dashes, so "--" is put in front of each when they are joined.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return fail(QStringLiteral("Bilinmeyen seçenek: %1")
                            .arg(QStringLiteral("--") +
                                 parser.unknownOptionNames().join(QStringLiteral(", --"))));
        return fail(QStringLiteral("Bir seçeneğin değeri eksik."));
    }
    // --help is checked before positional and required-option checks, so "vek-kurulum --help"
    // alone returns Help rather than Error.
    if (parser.isSet(QStringLiteral("help"))) {
        result.status = CommandLine::Status::Help;
        return result;
    }
    // A word that belongs to no option is refused rather than ignored.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Beklenmeyen değer: %1")
                        .arg(parser.positionalArguments().join(QLatin1Char(' '))));

    InstallOptions& o = result.options;
    // value copies an option only when it was given, so unset options keep InstallOptions'
    // defaults.
    const auto value = [&](const char* name, QString* target) {
        const QString n = QString::fromLatin1(name);
        if (parser.isSet(n))
            *target = parser.value(n);
    };
    // programDir is seeded first so that --program-klasoru, if given, overrides the executable's
    // folder.
    o.programDir = programDir;
    value("program-klasoru", &o.programDir);
    value("veri-klasoru", &o.dataDir);
    value("firma-kodu", &o.companyCode);
    value("firma-unvani", &o.companyTitle);
    value("kullanici", &o.user);
    value("sifre", &o.password);
    value("db-kullanici", &o.dbUser);
    value("db-sifre", &o.dbPassword);
    value("sysdba-sifre", &o.sysdbaPassword);
    o.demo = parser.isSet(QStringLiteral("demo"));
    if (parser.isSet(QStringLiteral("cikis-sayisi"))) {
        bool ok = false;
        // toInt fails on non-numeric text or on a number out of int range. Negative counts are
        // refused and 0 is allowed. Giving either count option turns the demo on even without
        // --demo.
        o.issueCount = parser.value(QStringLiteral("cikis-sayisi")).toInt(&ok);
        if (!ok || o.issueCount < 0)
            return fail(QStringLiteral("--cikis-sayisi sıfır ya da pozitif bir tam sayı olmalı: %1")
                            .arg(parser.value(QStringLiteral("cikis-sayisi"))));
        o.demo = true;
    }
    if (parser.isSet(QStringLiteral("yil-sayisi"))) {
        bool ok = false;
        o.demoYears = parser.value(QStringLiteral("yil-sayisi")).toInt(&ok);
        // Years must lie between 1 and 100 inclusive, so "0" and "101" both fail.
        if (!ok || o.demoYears < 1 || o.demoYears > 100)
            return fail(QStringLiteral("--yil-sayisi 1 ile 100 arasında bir tam sayı olmalı: %1")
                            .arg(parser.value(QStringLiteral("yil-sayisi"))));
        o.demo = true;
    }
    // The required options are checked last, so a bad count is reported before a missing folder.
    // An empty value such as --sifre "" counts as missing.
    if (o.dataDir.isEmpty())
        return fail(QStringLiteral("--veri-klasoru verilmedi: veritabanlarının kurulacağı "
                                   "klasörü belirtin."));
    if (o.password.isEmpty())
        return fail(QStringLiteral("--sifre verilmedi: ilk kullanıcının şifresini belirtin."));
    return result;
}

} // namespace setup
