#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web/: index.html, goldleaf.js,
# goldleaf.wasm and goldleaf.data (the assets); serve the folder and open index.html. The libraries come from pinned source archives (default ../shared/vendor,
# or GOLDLEAF_VENDOR=DIR), checked against their SHA256SUMS, and are built once into
# build/web/deps; a second run reuses them. docs/web.md says how to get the archives elsewhere.
#
#   scripts/web.sh            build the libraries (first time), the sounds and the game
#   scripts/web.sh test       also build the save codec's and number text's tests, run them under node
#   scripts/web.sh clean      delete build/web
# GOLDLEAF_WEB_OUT moves build/web elsewhere, GOLDLEAF_JOBS sets the build jobs (4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${GOLDLEAF_WEB_OUT:-$root/build/web}
deps=$out/deps
prefix=$deps/prefix
vendor=${GOLDLEAF_VENDOR:-$root/../shared/vendor}
jobs=${GOLDLEAF_JOBS:-4}
mode=${1:-build}

if [ "$mode" = clean ]; then
  rm -rf "$out"
  exit 0
fi

# ---- what the build needs on this machine ----
need_packages=(emscripten nodejs cmake ninja-build nlohmann-json3-dev googletest)
missing=()
for p in "${need_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: missing Debian packages: ${missing[*]}" >&2
  echo "web: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

# ---- the library sources ----
if [ ! -f "$vendor/SHA256SUMS" ]; then
  echo "web: no library sources in $vendor (set GOLDLEAF_VENDOR; docs/web.md lists the archives)" >&2
  exit 1
fi
vendor=$(cd "$vendor" && pwd)
if ! (cd "$vendor" && sha256sum --quiet -c SHA256SUMS); then
  echo "web: an archive in $vendor does not match SHA256SUMS; refusing to build from it" >&2
  exit 1
fi

mkdir -p "$deps" "$prefix"
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's system libraries are prebuilt for every variant the game uses (exceptions on), so
# the read-only cache serves as it is.

flags="-O2 -fexceptions"
# Builds one archive with CMake unless the same archive was built before.
build_lib() {
  local archive=$1 name=$2
  shift 2
  local sum stamp=$deps/$name.stamp
  sum=$(grep " $archive\$" "$vendor/SHA256SUMS" | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sum" ]; then return; fi
  echo "web: building $name"
  rm -rf "$deps/src/$name" "$deps/build-$name"
  mkdir -p "$deps/src/$name"
  tar -xf "$vendor/$archive" -C "$deps/src/$name" --strip-components=1
  emcmake cmake -S "$deps/src/$name" -B "$deps/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log" >&2; exit 1; }
  cmake --build "$deps/build-$name" -j "$jobs" >> "$deps/$name.log" 2>&1 &&
    cmake --install "$deps/build-$name" >> "$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log" >&2; exit 1; }
  # Only the installed headers and archives are kept.
  rm -rf "$deps/src/$name" "$deps/build-$name"
  echo "$sum" > "$stamp"
}

build_lib SDL2-2.26.5.tar.xz sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
build_lib freetype-2.13.0.tar.xz freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_lib SDL2_image-2.6.3.tar.xz sdl2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build_lib SDL2_ttf-2.20.2.tar.xz sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build_lib SDL2_mixer-2.6.3.tar.xz sdl2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
build_lib box2d-2.4.1.tar.xz box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_lib fmt-9.1.0.tar.xz fmt -DFMT_TEST=OFF -DFMT_DOC=OFF
build_lib mbedtls-2.28.10.tar.xz mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
  -DMBEDTLS_FATAL_WARNINGS=OFF

# SQLite: the amalgamation is one C file.
sqlite_sum=$(grep " sqlite-autoconf-3440200.tar.gz\$" "$vendor/SHA256SUMS" | cut -d' ' -f1)
if [ ! -f "$deps/sqlite.stamp" ] || [ "$(cat "$deps/sqlite.stamp")" != "$sqlite_sum" ]; then
  echo "web: building sqlite"
  rm -rf "$deps/src/sqlite"
  mkdir -p "$deps/src/sqlite" "$prefix/include" "$prefix/lib"
  tar -xzf "$vendor/sqlite-autoconf-3440200.tar.gz" -C "$deps/src/sqlite" --strip-components=1
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$deps/src/sqlite/sqlite3.c" -o "$deps/src/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/src/sqlite/sqlite3.o"
  cp "$deps/src/sqlite/sqlite3.h" "$deps/src/sqlite/sqlite3ext.h" "$prefix/include/"
  rm -rf "$deps/src/sqlite"
  echo "$sqlite_sum" > "$deps/sqlite.stamp"
fi

# GoogleTest for the codec's tests, from Debian's source package.
if [ "$mode" = test ] && [ ! -f "$deps/gtest.stamp" ]; then
  echo "web: building googletest"
  emcmake cmake -S /usr/src/googletest -B "$deps/build-gtest" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON \
    > "$deps/gtest.log" 2>&1 && cmake --build "$deps/build-gtest" -j "$jobs" >> "$deps/gtest.log" 2>&1 &&
    cmake --install "$deps/build-gtest" >> "$deps/gtest.log" 2>&1 || { tail -30 "$deps/gtest.log" >&2; exit 1; }
  rm -rf "$deps/build-gtest"
  touch "$deps/gtest.stamp"
fi

# nlohmann-json is header only: Debian's headers and CMake package, seen from the prefix.
if [ ! -d "$prefix/include/nlohmann" ]; then
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi
rm -rf "$deps/src"

# The SDL add-on libraries' CMake builds install no pkg-config files; the game finds them so.
write_pc() {
  local name=$1 lib=$2 requires=$3
  cat > "$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for the web build
Version: 2
Requires: $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
PC
}
write_pc SDL2_image SDL2_image sdl2
write_pc SDL2_ttf SDL2_ttf "sdl2 freetype2"
write_pc SDL2_mixer SDL2_mixer sdl2

# ---- the sounds: rendered by the desktop's synthesiser, as the desktop build does ----
host=$out/host
if [ ! -f "$host/build.ninja" ]; then
  cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLDLEAF_TESTS=OFF -DGOLDLEAF_BENCH=OFF \
    -DGOLDLEAF_PCH=OFF > "$out/host.log" 2>&1 || { tail -30 "$out/host.log" >&2; exit 1; }
fi
cmake --build "$host" -j "$jobs" --target goldleaf_sounds >> "$out/host.log" 2>&1 || { tail -30 "$out/host.log" >&2; exit 1; }

# ---- the game ----
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
configure_game() {
  local dir=$1 tests=$2
  if [ -f "$dir/build.ninja" ]; then return; fi
  emcmake cmake -S "$root" -B "$dir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="-fexceptions" -DCMAKE_C_FLAGS="-fexceptions" -DGOLDLEAF_TESTS="$tests" -DGOLDLEAF_TOOLS=OFF -DGOLDLEAF_BENCH=OFF -DGOLDLEAF_PCH=OFF \
    -DGOLDLEAF_WEB_SOUNDS="$host/assets" > "$dir.log" 2>&1 || { tail -30 "$dir.log" >&2; exit 1; }
}
configure_game "$out/obj" OFF
echo "web: building the game"
cmake --build "$out/obj" -j "$jobs" --target goldleaf > "$out/obj-build.log" 2>&1 || { grep -m5 -A5 "error" "$out/obj-build.log" >&2; exit 1; }
cp "$out/obj/app/goldleaf.js" "$out/obj/app/goldleaf.wasm" "$out/obj/app/goldleaf.data" "$root/web/index.html" "$out/"
echo "web: built $(du -h "$out/goldleaf.wasm" | cut -f1) module, $(du -h "$out/goldleaf.data" | cut -f1) assets in $out"

if [ "$mode" = test ]; then
  configure_game "$out/obj-tests" ON
  echo "web: building the save codec's and number text's tests"
  cmake --build "$out/obj-tests" -j "$jobs" --target goldleaf_tests_persistence goldleaf_tests_core > "$out/obj-tests-build.log" 2>&1 ||
    { grep -m5 -A5 "error" "$out/obj-tests-build.log" >&2; exit 1; }
  # The save layers' tests, in the module's in-memory file system. Left out: the ones that need
  # the machine's own processes or files (a killed child process, the fuzz corpus on disk) and
  # the ones that make a folder unwritable, which that file system does not enforce.
  skip='SaveCrash.*:SaveReaderFuzz.*:SaveEdges.AReadTheSystemFailsKeepsTheGoodFileByteForByte'
  skip+=':SaveEdges.LeftoversAreClearedAndAFolderInTheWayIsTold'
  # Node's own fetch would take the module's file path for a URL.
  (cd "$out/obj-tests/tests" && node --no-experimental-fetch goldleaf_tests_persistence.js --gtest_filter="-$skip")
  # Number text, whose reading and writing have their own code in the browser build.
  (cd "$out/obj-tests/tests" && node --no-experimental-fetch goldleaf_tests_core.js --gtest_filter='FloatText*:FixedFormats*:*/FloatText*')
fi
