#include "db/DbError.h"

#include <ibase.h>

namespace db {

DbError::DbError(const QString& engineText, QVector<qint64> codes, int sqlCode)
    : std::runtime_error(engineText.toStdString()), m_text(engineText), m_codes(std::move(codes)),
      m_sqlCode(sqlCode)
{
}

DbError DbError::usage(const QString& text)
{
    DbError e(text);
    e.m_usage = true;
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
    if (hasCode(isc_bad_db_format) || hasCode(isc_io_error) || hasCode(isc_io_open_err))
        return Kind::DatabaseNotFound;
    return Kind::Other;
}

QString turkishSentence(DbError::Kind kind)
{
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
        return QStringLiteral("Veri tabanı dosyası bulunamadı ya da geçerli bir veri tabanı "
                              "değil. Lütfen veri tabanı klasörünü kontrol ediniz.");
    case DbError::Kind::LoginFailed:
        return QStringLiteral("Veri tabanı kullanıcı adı ya da şifresi hatalı. Lütfen "
                              "Ayarlar/Db_Ayar.ini dosyasındaki değerleri kontrol ediniz.");
    case DbError::Kind::ServerUnreachable:
        return QStringLiteral("Veri tabanı sunucusuna bağlanılamadı. Lütfen sunucunun "
                              "çalıştığını ve ağ bağlantısını kontrol ediniz.");
    case DbError::Kind::ChangedByOther:
        return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir kullanıcı tarafından "
                              "değiştirildi. Değişikliğiniz kaydedilmedi; kaydın güncel hali "
                              "gösteriliyor.");
    case DbError::Kind::DeletedByOther:
        return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir kullanıcı tarafından "
                              "silindi. Değişikliğiniz kaydedilmedi.");
    case DbError::Kind::Usage:
    case DbError::Kind::Other:
        break;
    }
    return QStringLiteral("Veri tabanı işlemi sırasında bir hata oluştu.");
}

QString describeError(const DbError& error)
{
    const QString sentence = turkishSentence(error.kind());
    if (error.engineText().isEmpty())
        return sentence;
    return sentence + QStringLiteral("\n\n") + error.engineText();
}

} // namespace db
