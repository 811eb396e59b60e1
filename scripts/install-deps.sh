#!/usr/bin/env bash
# Installs what the build, the application and the tests need (Debian packages). Safe to run again.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-wqy-microhei fonts-noto-cjk fonts-arphic-uming fonts-liberation2 proj-bin poppler-utils libqpdf-dev
      qt6-translations-l10n libeigen3-dev libmetis-dev
      unzip libxml2-utils locales zlib1g-dev libxcb1-dev
      xvfb openbox xdotool x11-utils
      clang-14 libclang-rt-14-dev)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A comma-decimal locale, for the test that numbers are read and written alike whatever the user's locale,
# and the Chinese one the desktop test starts the program in.
for loc in de_DE zh_CN; do
  if ! locale -a 2>/dev/null | grep -qix "${loc}\.utf-\?8"; then
    $SUDO sed -i "s/^# *\(${loc}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${loc}\.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen
  fi
done
