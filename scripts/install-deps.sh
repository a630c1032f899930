#!/bin/sh
# Installs the Debian 12 packages that building, running and testing need,
# only those that are missing. Uses sudo when not run as root.
set -e
PACKAGES="build-essential cmake ninja-build lld pkg-config clang libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n \
  qt6-svg-dev nlohmann-json3-dev fonts-noto-cjk fonts-arphic-uming fonts-wqy-zenhei xvfb xdotool imagemagick openbox \
  poppler-utils time desktop-file-utils shared-mime-info libxml2-utils dpkg-dev file \
  libzip-dev libsqlite3-dev libexpat1-dev libpugixml-dev libxlsxwriter-dev libdouble-conversion-dev python3-openpyxl libboost-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
