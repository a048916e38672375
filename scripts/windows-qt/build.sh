# Sourced by scripts/setup-windows: builds and installs each part of the Windows Qt that is not
# yet recorded in the prefix. This file and the toolchain file are the build configuration: their
# hash names it (scripts/setup-windows), so any change here makes the prebuilt archive stale.
# Expects: repo, prefix, sources, work, toolchain, unpack, elapsed.

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
qt_common=("${common[@]}" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
           -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

if [ ! -f "$prefix/.plenvik/qtbase" ]; then
    start=$(date +%s)
    if unpack qt6-base_6.8.2+dfsg.orig.tar.xz qtbase-everywhere-src-6.8.2; then
        # Debian 13's backports of upstream fixes (CVE-2025-3512, -5455, -5992, the data races of
        # QReadWriteLock and QProcessEnvironment, QLocale at shutdown, ...), less those for other
        # systems or printing.
        tar -xJf "$sources/qt6-base_6.8.2+dfsg-9+deb13u2.debian.tar.xz" -C "$work" debian/patches
        grep '^upstream_' "$work/debian/patches/series" | grep -v -e Hurd -e PATH_MAX -e cups |
            while read -r patch; do
                patch -s -p1 -d "$work/qtbase-everywhere-src-6.8.2" <"$work/debian/patches/$patch"
            done
    fi
    # Debian's archive has no wintab.h (pen tablets), hence tabletevent off. Plenvik uses Core,
    # Gui, Network (single instance) and OpenGL (the Wine tests); the rest is left out.
    cmake -S "$work/qtbase-everywhere-src-6.8.2" -B "$work/qtbase-everywhere-src-6.8.2-build" \
        "${qt_common[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_widgets=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_openssl=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    cmake --build "$work/qtbase-everywhere-src-6.8.2-build" --parallel "$(nproc)"
    cmake --install "$work/qtbase-everywhere-src-6.8.2-build"
    touch "$prefix/.plenvik/qtbase"
    elapsed qtbase "$start"
fi

if [ ! -f "$prefix/.plenvik/qtdeclarative" ]; then
    start=$(date +%s)
    unpack qt6-declarative_6.8.2+dfsg.orig.tar.xz qtdeclarative-everywhere-src-6.8.2 || true
    b="$work/qtdeclarative-everywhere-src-6.8.2-build"
    "$prefix/bin/qt-cmake" -S "$work/qtdeclarative-everywhere-src-6.8.2" -B "$b" \
        "${qt_common[@]}" -DQT_GENERATE_SBOM=OFF -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF \
        -DFEATURE_qml_preview=OFF -DFEATURE_quick_designer=OFF -DFEATURE_quick_particles=OFF \
        -DFEATURE_qml_xmllistmodel=OFF
    # Its software bill of materials would list the whole module, which is not built (below).
    # Only the modules Plenvik imports (QtQml with its models and worker script, QtQuick,
    # QtQuick.Window, QtQuick.Templates) and QML Meta, which QtQml needs from 6.8 on, built and
    # installed folder by folder: the whole module is about four times as much to build.
    dirs=(src/qmlintegration src/qml src/qmlmeta src/qmlmodels src/qmlworkerscript src/quick src/quicktemplates)
    cmake --build "$b" --parallel "$(nproc)" --target "${dirs[@]/%//all}"
    # The top level's own files (the package configuration), without its sub-folders.
    cmake -DCMAKE_INSTALL_LOCAL_ONLY=ON -P "$b/cmake_install.cmake"
    for dir in "${dirs[@]}"; do
        cmake -P "$b/$dir/cmake_install.cmake"
    done
    touch "$prefix/.plenvik/qtdeclarative"
    elapsed qtdeclarative "$start"
fi

if [ ! -f "$prefix/.plenvik/qcoro" ]; then
    start=$(date +%s)
    unpack qcoro_0.12.0.orig.tar.gz qcoro-0.12.0 || true
    "$prefix/bin/qt-cmake" -S "$work/qcoro-0.12.0" -B "$work/qcoro-0.12.0-build" "${common[@]}" \
        -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
        -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTNETWORK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF \
        -DQCORO_WITH_QML=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTTEST=OFF
    cmake --build "$work/qcoro-0.12.0-build" --parallel "$(nproc)"
    cmake --install "$work/qcoro-0.12.0-build"
    touch "$prefix/.plenvik/qcoro"
    elapsed qcoro "$start"
fi

if [ ! -f "$prefix/.plenvik/attributions" ]; then
    # The third-party code Qt builds into its libraries, as each module's qt_attribution.json
    # files describe it: one folder per entry (its name, version, licence and licence files), for
    # the licence page of the Windows build. An entry that names no file has its licence's text
    # from the module's LICENSES folder, by its SPDX identifier (Qt 6.8 describes the Unicode
    # data and SipHash so).
    out="$prefix/share/qt-attributions"
    rm -rf "$out" "$work/attributions"
    mkdir -p "$out" "$work/attributions"
    for archive in qt6-base_6.8.2+dfsg.orig.tar.xz qt6-declarative_6.8.2+dfsg.orig.tar.xz; do
        tar -xJf "$sources/$archive" -C "$work/attributions" --wildcards '*/src/*' '*/LICENSES/*'
    done
    /usr/bin/python3 - "$work/attributions" "$out" <<'PY'
import json, pathlib, shutil, sys
source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for path in sorted(source.glob("*/src/**/qt_attribution.json")):
    if "/tests/" in str(path):
        continue
    entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile") else [])
        files = [path.parent / file for file in files]
        module = source / path.relative_to(source).parts[0]
        spdx = module / "LICENSES" / (entry.get("LicenseId", "") + ".txt")
        if not files and spdx.is_file():
            files = [spdx]
        if not files:
            continue  # public-domain code without a licence text
        folder = out / entry["Id"]
        folder.mkdir(parents=True, exist_ok=True)
        name = entry["Name"] + (" " + entry["Version"] if entry.get("Version") else "")
        (folder / "name").write_text(name + "\n", encoding="utf-8")
        (folder / "license").write_text(entry.get("License", entry.get("LicenseId", "")) + "\n", encoding="utf-8")
        for i, file in enumerate(files):
            shutil.copyfile(file, folder / f"license-{i}.txt")
PY
    touch "$prefix/.plenvik/attributions"
fi

# Everything is in the prefix; the build folder is only needed again for a rebuild.
rm -rf "${work:?}"
touch "$prefix/.plenvik/complete"
echo "setup-windows: Qt for Windows ready in $prefix"
