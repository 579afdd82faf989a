#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo installation the first time,
# and starts the program over it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

if [ ! -f build/demo-veri/FIRMA.FDB ]; then
  echo "Demo kurulumu hazırlanıyor (build/demo-veri)..."
  build/bin/vek-kurulum --program-klasoru build/bin --veri-klasoru build/demo-veri \
    --firma-kodu DEMO --firma-unvani "DEMO İNŞAAT A.Ş." --kullanici DEMO --sifre demo --demo
fi

if [ -x build/bin/vek-akaryakit ]; then
  exec build/bin/vek-akaryakit "$@"
fi
echo "Demo kurulumu hazır: program klasörü build/bin, veri klasörü build/demo-veri"
echo "(firma kodu DEMO, kullanıcı DEMO, şifre demo)."
