#!/bin/sh
# Installs the build into a temporary DESTDIR and checks what lands there: the
# programs, the desktop entry (desktop-file-validate), the project file type
# (xmllint, then update-mime-database into a temporary folder) and the icon
# sizes; then builds the Debian package and checks its file list and
# dependencies.  check_install.sh BUILD_FOLDER APP_ID VERSION
set -eu
build=$1
app_id=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

expected="usr/bin/bidsim
usr/bin/bidsim-cli
usr/share/applications/$app_id.desktop
usr/share/mime/packages/$app_id.xml
usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 16 22 24 32 48 64 128 256; do
  expected="$expected
usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
# The preset evaluation methods, every file of data/methods.
for method in "$(dirname "$0")"/../../data/methods/*.json; do
  expected="$expected
usr/share/bidsim/methods/$(basename "$method")"
done
# The copyright and changelog, where Debian keeps a package's own.
expected="$expected
usr/share/doc/bidsim/copyright
usr/share/doc/bidsim/changelog.gz"
# The sample project offered under 帮助.
expected="$expected
usr/share/bidsim/samples/示例工程.qtd"
echo "$expected" | while read -r f; do
  [ -f "$root/$f" ] || fail "not installed: /$f"
done
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(echo "$expected" | sort)" ] || fail "installed files differ: $installed"

for size in 16 22 24 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is no PNG of that size"
done
xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
grep -q '^License: Apache-2.0$' "$root/usr/share/doc/bidsim/copyright" || fail "copyright"
zcat "$root/usr/share/doc/bidsim/changelog.gz" | head -n 1 | grep -q "^bidsim ($version)" ||
  fail "the changelog does not start with version $version"

# The desktop entry.
entry=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry"
grep -qx 'Exec=bidsim %F' "$entry" || fail "Exec"
grep -qx "Icon=$app_id" "$entry" || fail "Icon"
grep -q '^Name=' "$entry" && grep -q '^Name\[zh_CN\]=汀朔模拟评标系统$' "$entry" || fail "names"
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$entry")
[ -n "$mime_type" ] || fail "MimeType"

# The file type: well-formed, and taken by shared-mime-info.
xml=$root/usr/share/mime/packages/$app_id.xml
xmllint --noout "$xml"
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database"; }
grep -qx "50:$mime_type:\*.qtd" "$work/mime/globs2" || fail "no *.qtd glob for $mime_type"
[ -f "$work/mime/$mime_type.xml" ] || fail "no $mime_type in the database"
grep -q "$mime_type" "$work/mime/magic" || fail "no magic rule for $mime_type"

# The magic rule matches a project file that bidsim-cli writes.
"$root/usr/bin/bidsim-cli" build "$(dirname "$0")/../cli/worked_example.json" -o "$work/example.qtd" >/dev/null
head_bytes=$(od -An -tx1 -j4 -N8 "$work/example.qtd" | tr -d ' \n')
rule_bytes=$(od -An -tx1 -v "$work/mime/magic" | tr -d ' \n')
case "$rule_bytes" in
  *"$head_bytes"*) ;;
  *) fail "the magic rule does not match a project file's first bytes ($head_bytes)" ;;
esac

# The sample project is the six-bid worked example: its run reaches the known figures.
sample_run=$("$root/usr/bin/bidsim-cli" evaluate "$root/usr/share/bidsim/samples/示例工程.qtd")
echo "$sample_run" | grep -q '"TxtHightCost": *"95"' && echo "$sample_run" | grep -q '"Txtmark": *"97.75"' ||
  fail "the sample project does not evaluate to the worked example: $sample_run"

# The installed programs run.
"$root/usr/bin/bidsim" --version | grep -qx "bidsim $version" || fail "bidsim --version"
"$root/usr/bin/bidsim-cli" --help >/dev/null || fail "bidsim-cli --help"

# The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/bidsim_"$version"_*.deb)
listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
[ "$listed" = "$(echo "$expected" | sort)" ] || fail "the package lists other files: $listed"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6svg6 libc6 qt6-qpa-plugins fonts-noto-cjk fonts-arphic-uming fonts-wqy-zenhei; do
  echo "$depends" | grep -q "$needed" || fail "the package does not depend on $needed: $depends"
done
echo "install and package checks passed"
