#!/bin/sh
# Builds the Debian package, installs it with apt as a user would, runs the
# installed program, removes the package and checks that nothing of it is
# left behind.  check-package.sh [BUILD_FOLDER]   (root, or sudo)
set -eu
build=${1:-build}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

cmake --build "$build" --target package
deb=$(ls "$build"/bidsim_*.deb | head -n 1)
case "$deb" in /*) ;; *) deb=./$deb ;; esac
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "$deb"
files=$(dpkg -L bidsim | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ -n "$files" ] || { echo "the package installed no files" >&2; exit 1; }

# The copyright and changelog where Debian packages keep theirs.
grep -q '^License: Apache-2.0' /usr/share/doc/bidsim/copyright ||
  { echo "no copyright in /usr/share/doc/bidsim" >&2; exit 1; }
zcat /usr/share/doc/bidsim/changelog.gz | head -n 1 | grep -q '^bidsim (' ||
  { echo "no changelog in /usr/share/doc/bidsim" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen bidsim --version
QT_QPA_PLATFORM=offscreen bidsim-cli --help >/dev/null
# shared-mime-info's trigger takes the file type into the MIME database.
if command -v update-mime-database >/dev/null; then
  grep -q ':application/x-bidsim-project:\*\.qtd$' /usr/share/mime/globs2 ||
    { echo "the file type is not in the MIME database" >&2; exit 1; }
fi

DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y bidsim
if dpkg-query -W -f='${Status}' bidsim 2>/dev/null | grep -q installed; then
  echo "bidsim is still installed" >&2
  exit 1
fi
left=""
for f in $files; do [ -e "$f" ] && left="$left $f"; done
[ -z "$left" ] || { echo "left behind:$left" >&2; exit 1; }
if grep -q ':application/x-bidsim-project:' /usr/share/mime/globs2 2>/dev/null; then
  echo "the file type is still in the MIME database" >&2
  exit 1
fi
echo "the package installed, ran and went without a trace"
