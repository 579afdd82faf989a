#!/usr/bin/env bash
# scripts/check-sql-and-secrets.sh over a small tree of planted examples: each way of
# joining a value into SQL and of showing a password is found at its line, and what is
# written as it should be passes.
set -euo pipefail

CHECK=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-sql-and-secrets.sh
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
mkdir -p "$ROOT/src/x" "$ROOT/tools/y" "$ROOT/scripts"

cat >"$ROOT/src/x/Good.cpp" <<'CPP'
// A filter's value as a parameter; "SELECT ... %1" in a comment is no statement.
void good(db::Transaction& t, const QString& name)
{
    db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM ARAC WHERE PLAKA = :P"),
                      {{QStringLiteral("P"), name}});
    const QString url = QStringLiteral("http://example.com/a"); // not a comment start inside
    QString sql = QStringLiteral("SELECT A FROM T");
    sql += QStringLiteral(" WHERE B = :B");
    ui::MessageBox::error(this, QStringLiteral("Yanlış Şifre"));
    qWarning() << "bağlanılamadı:" << params.databaseName;
    db::Query::exec(t, QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(kTable));
}
CPP
cat >"$ROOT/scripts/check-sql-allow.txt" <<'TXT'
# planted
src/x/Good.cpp|DELETE FROM %1 WHERE ID = :ID|a table name of this file
TXT

cat >"$ROOT/src/x/Bad.cpp" <<'CPP'
void bad(db::Transaction& t, const QString& name, const data::DbSettings& settings)
{
    db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM ARAC WHERE PLAKA = '%1'").arg(name)); // L3
    db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM ARAC WHERE PLAKA = '") + name +  // L4
                             QLatin1Char('\''));
    const QString sql = QStringLiteral("SELECT A FROM T "                                        // L6
                                       "WHERE B = %1")
                            .arg(name);
    const QString w = filter + QStringLiteral(" AND B = :B");                                    // L9
    qWarning() << "giriş:" << settings.dbPassword();                                              // L10
    ui::MessageBox::error(this,                                                                   // L11
                          QStringLiteral("Bağlanamadı: %1").arg(params.password));
    qDebug("%s", qPrintable(stored.hash));                                                        // L13
    ui::MessageBox::information(this, describe(p.user, m_sifre->text()));                          // L14
}
CPP
cat >"$ROOT/tools/y/main.cpp" <<'CPP'
int main()
{
    err << QStringLiteral("kurulum: ") << options.sysdbaPassword << '\n'; // L3
    out << QStringLiteral("UPDATE T SET A = ") + value << '\n';            // L4
}
CPP

expected=(
  "src/x/Bad.cpp:3:" "src/x/Bad.cpp:4:" "src/x/Bad.cpp:6:" "src/x/Bad.cpp:9:" "src/x/Bad.cpp:10:"
  "src/x/Bad.cpp:11:" "src/x/Bad.cpp:13:" "src/x/Bad.cpp:14:" "tools/y/main.cpp:3:" "tools/y/main.cpp:4:"
)
set +e
out=$("$CHECK" "$ROOT" 2>&1)
rc=$?
set -e
echo "$out"
fail=0
[ $rc -eq 1 ] || { echo "HATA: çıkış kodu $rc, 1 bekleniyordu"; fail=1; }
for e in "${expected[@]}"; do
  grep -q "^$e" <<<"$out" || { echo "HATA: bulunmadı: $e"; fail=1; }
done
if grep -q "Good.cpp" <<<"$out"; then echo "HATA: doğru yazılmış dosya bildirildi"; fail=1; fi
n=$(grep -c ':[0-9]*: ' <<<"$out" || true)
[ "$n" -eq ${#expected[@]} ] || { echo "HATA: $n bulgu, ${#expected[@]} bekleniyordu"; fail=1; }

# Without the planted faults the same tree passes.
rm "$ROOT/src/x/Bad.cpp" "$ROOT/tools/y/main.cpp"
"$CHECK" "$ROOT" || { echo "HATA: temiz ağaç geçmedi"; fail=1; }
exit $fail
