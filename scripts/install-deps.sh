#!/usr/bin/env bash
# Installs every Debian package Quarvex builds, tests and runs with.
# Idempotent: when everything is already installed it returns at once.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache mold pkg-config git
  # platform: Qt 6 and the editor component
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libgl-dev
  # Qt Charts needs the OpenGL module's CMake files, which Debian ships apart
  libqt6opengl6-dev
  libqscintilla2-qt6-dev
  # tests and benchmarks; clang and libFuzzer for the fuzz targets (make fuzz)
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libfuzzer-14-dev
  # formats and services
  zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev libtiff-dev libgif-dev libwebp-dev
  libzip-dev libpugixml-dev libfreexl-dev libxlsxwriter-dev libqpdf-dev
  libpoppler-qt6-dev libqrencode-dev liblcms2-dev libsqlite3-dev
  libcurl4-openssl-dev liblitehtml-dev libfreetype-dev libfontconfig-dev
  # fonts the tests and the metric-compatible aliases rely on
  fonts-liberation2 fonts-dejavu-core fontconfig
  # a locale with a decimal comma for the number tests
  locales
  # outside programs and independent readers used by tests
  ghostscript poppler-utils libtiff-tools xvfb xauth chromium inkscape zbar-tools
  # wall time and peak memory of the deck benchmark (bench/deck_benchmark.sh)
  time
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

ensure_comma_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "install-deps: no de_DE locale; number tests run with C"
  fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
  ensure_comma_locale
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_comma_locale
