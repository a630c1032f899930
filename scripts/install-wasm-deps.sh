#!/bin/sh
# Installs Debian 12's emscripten and node, then builds the C and C++ libraries
# the core links for WebAssembly from Debian's own source packages into
# $WASM_DEPS (default build-wasm/deps). Emscripten's ports would download from
# the internet; here everything comes from Debian's archive. The sources are
# fetched with apt-get source through an apt configuration of this script's own
# (a deb-src list and state under $WASM_DEPS/apt), so the machine's apt setup is
# left as it is. Each library is built once: a stamp naming emscripten's version
# and the build flags skips it on later runs. Uses sudo when not run as root.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS=${WASM_DEPS:-$ROOT/build-wasm/deps}
JOBS=${JOBS:-2}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Debian's emscripten runs its JavaScript tools with node and finds acorn in
# Debian's node module folder, which a node from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs
# emcmake's default runner passes node 20 an option it no longer knows (and
# node 18 and later would fetch the .wasm as a URL): configure checks that run
# a program use this one.
NODE_RUN="$(command -v node);--no-experimental-fetch"

PACKAGES="emscripten nodejs dpkg-dev googletest libboost-dev cmake ninja-build pkg-config"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

# Flags every library is built with; a change of them rebuilds everything.
CFLAGS_WASM="-O2 -fexceptions"
FLAGS_ID="emscripten-$(dpkg-query -W -f='${Version}' emscripten) $CFLAGS_WASM"

APT="$DEPS/apt"
mkdir -p "$DEPS/prefix" "$DEPS/src" "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/parts"
cat > "$APT/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts() {
  echo -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/parts" \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User=root
}
apt_own() { apt-get $(apt_opts) "$@"; }

# The versions of a source package in the lists, newest first.
source_versions() {
  apt-cache $(apt_opts) showsrc "$1" 2>/dev/null | awk -v p="$1" '
    /^Package:/ {pkg=$2} /^Version:/ && pkg==p {print $2}' | sort -Vr | uniq
}

# fetch NAME: unpacks the Debian source package NAME (patches applied) and
# prints its folder. The newest version the archive serves is taken: a mirror
# may list a security update whose files it does not carry.
fetch() {
  for version in $(source_versions "$1"); do
    upstream=${version#*:}
    upstream=${upstream%-*}
    dir="$DEPS/src/$1-$upstream"
    [ -d "$dir" ] && { echo "$dir"; return; }
    if (cd "$DEPS/src" && apt_own source --only-source "$1=$version" >&2); then
      [ -d "$dir" ] || { echo "apt-get source $1=$version made no $dir" >&2; exit 1; }
      echo "$dir"
      return
    fi
    echo "$1 $version could not be fetched; trying an older version" >&2
  done
  echo "No Debian source package $1 could be fetched" >&2
  exit 1
}

done_stamp() { echo "$DEPS/prefix/.built-$1"; }
is_built() { [ -f "$(done_stamp "$1")" ] && [ "$(cat "$(done_stamp "$1")")" = "$FLAGS_ID" ]; }

LIBRARIES="zlib expat libzip libxlsxwriter pugixml double-conversion nlohmann-json3 googletest"
for lib in $LIBRARIES; do
  if ! is_built "$lib"; then
    apt_own update >&2
    break
  fi
done

# cmake_configure NAME SOURCE_DIR [CMAKE_ARGS...], then cmake_finish NAME;
# cmake_build does both.
cmake_configure() {
  name=$1; src=$2; shift 2
  echo "== $name from $src" >&2
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_WASM" -DCMAKE_CXX_FLAGS="$CFLAGS_WASM" \
    -DCMAKE_INSTALL_PREFIX="$DEPS/prefix" -DCMAKE_FIND_ROOT_PATH="$DEPS/prefix" \
    -DCMAKE_PREFIX_PATH="$DEPS/prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE_RUN" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
}
cmake_finish() {
  name=$1
  cmake --build "$DEPS/build/$name" -j "$JOBS" >&2
  cmake --install "$DEPS/build/$name" >&2
  echo "$FLAGS_ID" > "$(done_stamp "$name")"
}
cmake_build() {
  cmake_configure "$@"
  cmake_finish "$1"
}

if ! is_built zlib; then
  # Debian's zlib source leaves out the Windows files its CMakeLists.txt names,
  # so its own configure script builds it.
  src=$(fetch zlib)
  echo "== zlib from $src" >&2
  rm -rf "$DEPS/build/zlib"
  mkdir -p "$DEPS/build"
  cp -a "$src" "$DEPS/build/zlib"
  (cd "$DEPS/build/zlib" && CFLAGS="$CFLAGS_WASM" emconfigure ./configure --static --prefix="$DEPS/prefix" >&2 &&
    emmake make -j "$JOBS" libz.a >&2 && emmake make install >&2)
  echo "$FLAGS_ID" > "$(done_stamp zlib)"
fi
if ! is_built expat; then
  src=$(fetch expat)
  [ -f "$src/CMakeLists.txt" ] || src="$src/expat"
  cmake_configure expat "$src" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
  # Debian builds expat with autotools, whose header defines XML_DTD as 1; its
  # security patches test "XML_DTD == 1", which CMake's empty define fails.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$DEPS/build/expat/expat_config.h"
  cmake_finish expat
fi
if ! is_built libzip; then
  src=$(fetch libzip)
  cmake_build libzip "$src" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
fi
if ! is_built libxlsxwriter; then
  src=$(fetch libxlsxwriter)
  cmake_build libxlsxwriter "$src" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF \
    -DUSE_STANDARD_TMPFILE=ON
fi
if ! is_built pugixml; then
  src=$(fetch pugixml)
  cmake_build pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF
fi
if ! is_built double-conversion; then
  src=$(fetch double-conversion)
  cmake_build double-conversion "$src" -DBUILD_TESTING=OFF
fi
if ! is_built nlohmann-json3; then
  src=$(fetch nlohmann-json3)
  cmake_build nlohmann-json3 "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
fi
if ! is_built googletest; then
  # The googletest package carries Debian's source of GoogleTest and GoogleMock.
  cmake_build googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
fi
echo "WebAssembly libraries ready in $DEPS/prefix"
