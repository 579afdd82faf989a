/*
 * Turns engine failures into something a screen can show. The factory functions build errors whose
 * kind is fixed, or that are marked as wrong calls of this layer. For every other error, kind()
 * works the kind out from the engine's codes, the operating system's error number and a few
 * phrases of the engine text, checking them in a fixed order where the first match wins. refusal()
 * pulls a trigger's own sentence out of the engine text. The two describeError() overloads put
 * turkishSentence() together with the engine text. The settings-file overload adds a pointer to
 * that file when a database is not found.
 */
#include "db/DbError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <ibase.h>

namespace db {

// The text is kept twice: as a std::string for what(), and as a QString for the classification and
// for display.
DbError::DbError(const QString& engineText, QVector<qint64> codes, int sqlCode)
    : std::runtime_error(engineText.toStdString()), m_text(engineText), m_codes(std::move(codes)),
      m_sqlCode(sqlCode)
{
}

DbError DbError::usage(const QString& text)
{
    // kind() checks m_usage before anything else, so this error reports Usage whatever else is set
    // on it.
    DbError e(text);
    e.m_usage = true;
    return e;
}

DbError DbError::refused(const QString& sentence)
{
    // With the kind fixed to Refused, refusal() returns this whole sentence rather than parsing
    // engine text.
    DbError e(sentence);
    e.m_fixedKind = Kind::Refused;
    return e;
}

DbError DbError::changedByOther(const QString& detail)
{
    DbError e(detail);
    e.m_fixedKind = Kind::ChangedByOther;
    return e;
}

DbError DbError::deletedByOther(const QString& detail)
{
    DbError e(detail);
    e.m_fixedKind = Kind::DeletedByOther;
    return e;
}

DbError DbError::serverNotAnswering(const QString& detail, QVector<qint64> codes)
{
    DbError e(detail, std::move(codes));
    e.m_fixedKind = Kind::ServerNotAnswering;
    return e;
}

bool DbError::connectionLost() const
{
    // This is narrower than the ServerUnreachable group in kind(). It adds the shutdown and
    // lost-database codes but leaves out the connect failures, so an attempt that never connected
    // does not count as a lost connection.
    for (const qint64 code :
         {qint64(isc_network_error), qint64(isc_net_read_err), qint64(isc_net_write_err),
          qint64(isc_conn_lost), qint64(isc_lost_db_connection), qint64(isc_shutdown),
          qint64(isc_att_shutdown)})
        if (hasCode(code))
            return true;
    return false;
}

// A fixed kind wins over any code. After that the order of the checks decides. An error carrying
// both isc_foreign_key_target_doesnt_exist and isc_foreign_key gives ForeignKeyMissing, because
// that test comes before the general isc_foreign_key one.
DbError::Kind DbError::kind() const
{
    if (m_usage)
        return Kind::Usage;
    if (m_fixedKind != Kind::Other)
        return m_fixedKind;
    // The most specific codes first: a foreign-key failure also carries the
    // general constraint code, a lost connection also a general I/O code.
    if (hasCode(isc_foreign_key_references_present))
        return Kind::ForeignKeyInUse;
    if (hasCode(isc_foreign_key_target_doesnt_exist))
        return Kind::ForeignKeyMissing;
    if (hasCode(isc_foreign_key))
        return Kind::ForeignKeyInUse;
    if (hasCode(isc_unique_key_violation) || hasCode(isc_no_dup))
        return Kind::UniqueViolation;
    if (hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock))
        return Kind::LockConflict;
    // An isc_except with no sentence that refusal() can find is not a refusal. It falls through to
    // the later checks and may end as Other.
    if (hasCode(isc_except) && !refusal().isEmpty())
        return Kind::Refused;
    if (hasCode(isc_string_truncation))
        return Kind::StringTruncation;
    if (hasCode(isc_numeric_out_of_range) || hasCode(isc_arith_except))
        return Kind::NumericOverflow;
    if (hasCode(isc_login))
        return Kind::LoginFailed;
    if (hasCode(isc_network_error) || hasCode(isc_net_connect_err) ||
        hasCode(isc_net_connect_listen_err) || hasCode(isc_unavailable) ||
        hasCode(isc_net_read_err) || hasCode(isc_net_write_err) || hasCode(isc_conn_lost))
        return Kind::ServerUnreachable;
    // Also an I/O error, so before the file-not-found group.
    if (hasCode(isc_already_opened))
        return Kind::DatabaseInUse;
    // A file operation: what the operating system said decides, then the engine's verdict.
    const bool io = hasCode(isc_io_error);
    if (io && m_text.contains(QLatin1String("\"lock\" operation")))
        return Kind::DatabaseInUse;
    // The disk-full test does not need isc_io_error: any error with ENOSPC or EDQUOT set as its OS
    // number counts as disk full.
    if (m_osError == ENOSPC || m_osError == EDQUOT)
        return Kind::DiskFull;
    if (io && (m_osError == EACCES || m_osError == EPERM || m_osError == EROFS))
        return Kind::DatabaseNoAccess;
    // A database file the program may read but not write (read-only file, foreign owner):
    // the engine refuses to open it "for read-write access to database".
    if (hasCode(isc_no_priv) && m_text.contains(QLatin1String("access to database")))
        return Kind::DatabaseNoAccess;
    if (io && (m_osError == ENOENT || m_osError == ENOTDIR))
        return Kind::DatabaseNotFound;
    // isc_random alone is too general to mean damage, so it only counts together with an I/O
    // error.
    if (hasCode(isc_bad_db_format) || hasCode(isc_db_corrupt) || hasCode(isc_wrong_ods) ||
        hasCode(isc_io_read_err) || (io && hasCode(isc_random)) || hasCode(isc_bug_check))
        return Kind::DatabaseDamaged;
    // A server that keeps the system's number to itself: opening failed for want of the file.
    if (hasCode(isc_io_open_err) && m_osError == 0)
        return Kind::DatabaseNotFound;
    return Kind::Other;
}

// For a fixed Refused kind the whole text is the sentence. Otherwise only an isc_except error is
// parsed, by looking for the first line starting with "exception " and taking the line two below
// it.
QString DbError::refusal() const
{
    if (m_fixedKind == Kind::Refused)
        return m_text;
    if (!hasCode(isc_except))
        return QString();
    // The engine words it "exception <number>", the exception's name, its text, then where it
    // was raised, one to a line.
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    // The bound i + 2 < size makes sure the text line exists. An "exception " line among the last
    // two lines is skipped. Example: lines "exception 5", "E_X", "-Not allowed" give i = 0 and
    // return "Not allowed".
    for (int i = 0; i + 2 < lines.size(); ++i) {
        if (!lines.at(i).trimmed().startsWith(QLatin1String("exception ")))
            continue;
        QString text = lines.at(i + 2).trimmed();
        // Continuation lines of the engine text start with '-'. It is removed, then the spaces
        // left around the text are trimmed.
        if (text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);
        return text.trimmed();
    }
    return QString();
}

QString turkishSentence(DbError::Kind kind)
{
    // Each kind has one fixed sentence. Refused, Usage and Other leave the switch and get the
    // general sentence below it.
    switch (kind) {
    case DbError::Kind::LockConflict:
        return QStringLiteral("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor. "
                              "Lütfen biraz sonra tekrar deneyiniz.");
    case DbError::Kind::ForeignKeyInUse:
        return QStringLiteral("Bu kayıt başka kayıtlarda kullanıldığı için silinemez.");
    case DbError::Kind::ForeignKeyMissing:
        return QStringLiteral("Seçilen kayıt artık mevcut değil; başka bir kullanıcı silmiş "
                              "olabilir. Lütfen listeden yeniden seçiniz.");
    case DbError::Kind::UniqueViolation:
        return QStringLiteral("Bu değer daha önce kaydedilmiş; aynı değer ikinci kez girilemez.");
    case DbError::Kind::NumericOverflow:
        return QStringLiteral("Girilen sayı izin verilen sınırın dışında. Lütfen değeri kontrol "
                              "ediniz.");
    case DbError::Kind::StringTruncation:
        return QStringLiteral("Girilen metin bu alan için çok uzun. Lütfen kısaltınız.");
    case DbError::Kind::DatabaseNotFound:
        return QStringLiteral("Veri tabanı dosyası bulunamadı. Lütfen veri tabanı klasörünü "
                              "kontrol ediniz.");
    case DbError::Kind::DatabaseDamaged:
        return QStringLiteral("Veri tabanı dosyası bozuk ya da eksik: geçerli bir veri tabanı "
                              "değil ya da kısalmış. Verilerinizi yedekten geri yükleyiniz; "
                              "dosyanın üzerine yazmayınız.");
    case DbError::Kind::DatabaseNoAccess:
        return QStringLiteral("Veri tabanı dosyasına erişim izni yok. Lütfen dosyanın ve "
                              "klasörün izinlerini kontrol ediniz.");
    case DbError::Kind::DiskFull:
        return QStringLiteral("Diskte yer kalmadı; veri tabanına yazılamadı. Lütfen diskte yer "
                              "açıp tekrar deneyiniz.");
    case DbError::Kind::LoginFailed:
        return QStringLiteral("Veri tabanı kullanıcı adı ya da şifresi hatalı. Lütfen "
                              "Ayarlar/Db_Ayar.ini dosyasındaki değerleri kontrol ediniz.");
    case DbError::Kind::ServerUnreachable:
        return QStringLiteral("Veri tabanı sunucusuna bağlanılamadı. Lütfen sunucunun "
                              "çalıştığını ve ağ bağlantısını kontrol ediniz.");
    case DbError::Kind::ServerNotAnswering:
        return QStringLiteral("Veri tabanı sunucusu bağlantıyı kabul etti ama birkaç saniye "
                              "içinde yanıt vermedi. Adresteki bilgisayarda Firebird "
                              "sunucusunun çalıştığını, adresin ve port numarasının doğru "
                              "olduğunu kontrol ediniz.");
    case DbError::Kind::DatabaseInUse:
        return QStringLiteral("Veri tabanı dosyası şu anda başka bir program tarafından "
                              "paylaşılamayan bir kipte açık tutuluyor (örneğin kendi "
                              "ayarlarıyla çalışan bir Firebird aracı). O programı kapatıp "
                              "tekrar deneyiniz.");
    case DbError::Kind::ChangedByOther:
        return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir kullanıcı tarafından "
                              "değiştirildi. Değişikliğiniz kaydedilmedi; kaydın güncel hali "
                              "gösteriliyor.");
    case DbError::Kind::DeletedByOther:
        return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir kullanıcı tarafından "
                              "silindi. Değişikliğiniz kaydedilmedi.");
    case DbError::Kind::Refused:
    case DbError::Kind::Usage:
    case DbError::Kind::Other:
        break;
    }
    return QStringLiteral("Veri tabanı işlemi sırasında bir hata oluştu.");
}

// The extra explanation only applies to DatabaseNotFound with a non-empty settings file name.
// Every other case goes to the plain overload.
QString describeError(const DbError& error, const QString& settingsFile)
{
    if (settingsFile.isEmpty() || error.kind() != DbError::Kind::DatabaseNotFound)
        return describeError(error);
    // The file is there but names no folder holding the databases (left empty, cut short,
    // overwritten): the user is sent to the value to correct.
    if (QFileInfo::exists(settingsFile))
        return QStringLiteral("%1\n\nVeri tabanı klasörü %2 dosyasının [DB_YOL] bölümündeki "
                              "\"Veri Tabani Yol\" anahtarında yazılıdır. Lütfen bu değeri "
                              "kontrol ediniz.\n\n%3")
            .arg(turkishSentence(error.kind()), QDir::toNativeSeparators(settingsFile),
                 error.engineText());
    // The settings file itself is missing, so its absence is the headline. The kind's sentence is
    // left out here, and the engine text still ends the message.
    return QStringLiteral("Ayar dosyası bulunamadı: %1\nVeri tabanı klasörü bu dosyanın [DB_YOL] "
                          "bölümündeki \"Veri Tabani Yol\" anahtarında yazılı olmalıdır. Lütfen "
                          "bu dosyayı kontrol ediniz.\n\n%2")
        .arg(QDir::toNativeSeparators(settingsFile), error.engineText());
}

QString describeError(const DbError& error)
{
    // The database's rule says in its own words what was refused and what to do instead.
    if (error.kind() == DbError::Kind::Refused)
        return error.refusal();
    const QString sentence = turkishSentence(error.kind());
    // With no engine text, for example for errors this layer builds with an empty detail, the
    // sentence stands alone instead of being followed by an empty paragraph.
    if (error.engineText().isEmpty())
        return sentence;
    return sentence + QStringLiteral("\n\n") + error.engineText();
}

} // namespace db
