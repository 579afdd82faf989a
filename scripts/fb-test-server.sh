#!/usr/bin/env bash
# Starts or stops the Firebird server that the multi-user tests talk to, on
# 127.0.0.1 with a known SYSDBA password.
#   fb-test-server.sh start | stop
# Settings: VEK_FB_PORT (3050), VEK_FB_PASSWORD (vektest2026), VEK_FB_STATE (a folder for
# the pid file, default: /tmp/vek-fb-test-server).
set -euo pipefail

PORT=${VEK_FB_PORT:-3050}
PASSWORD=${VEK_FB_PASSWORD:-vektest2026}
STATE=${VEK_FB_STATE:-/tmp/vek-fb-test-server}
PIDFILE="$STATE/firebird.pid"
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER=/usr/sbin/firebird

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo -n)
fi

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null
}

# Attaching to a file that does not exist tells a refused login ("user name and
# password are not defined") from an accepted one (an I/O error about the file).
login_works() {
  local out
  out=$(echo "quit;" | isql-fb -q -user SYSDBA -password "$PASSWORD" \
    "127.0.0.1/$PORT:$STATE/yok/ping.fdb" 2>&1 || true)
  echo "$out" | grep -q 'I/O error'
}

start() {
  mkdir -p "$STATE"
  if listening; then
    if login_works; then
      echo "Firebird sunucusu zaten çalışıyor (127.0.0.1/$PORT)."
      exit 0
    fi
    echo "127.0.0.1/$PORT üzerinde bilinen şifreyle girilemeyen bir sunucu çalışıyor; durdurunuz." >&2
    exit 1
  fi
  # The server holds the security database exclusively, so the password is set before it starts.
  echo "create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;" |
    "${SUDO[@]}" isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
  "${SUDO[@]}" setsid "$SERVER" -p "$PORT" >"$STATE/server.log" 2>&1 </dev/null &
  echo $! >"$PIDFILE"
  for _ in $(seq 1 100); do
    if listening && login_works; then
      echo "Firebird sunucusu başladı (127.0.0.1/$PORT)."
      exit 0
    fi
    sleep 0.2
  done
  echo "Firebird sunucusu başlatılamadı:" >&2
  cat "$STATE/server.log" >&2 || true
  exit 1
}

stop() {
  if [ -f "$PIDFILE" ]; then
    pid=$(cat "$PIDFILE")
    "${SUDO[@]}" kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$PIDFILE"
    echo "Firebird sunucusu durduruldu."
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "Kullanım: $0 start|stop" >&2; exit 2 ;;
esac
