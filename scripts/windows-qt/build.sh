# Sourced by scripts/setup-windows: builds and installs each part of the Windows Qt that is not
# yet recorded in the prefix. This file and the toolchain file are the build configuration: their
# hash names it (scripts/setup-windows), so any change here makes the prebuilt archive stale.
# Expects: repo, prefix, sources, work, toolchain, unpack, elapsed.

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
qt_common=("${common[@]}" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
           -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

if [ ! -f "$prefix/.plenvik/qtbase" ]; then
    start=$(date +%s)
    unpack qtbase-6.4.2+dfsg.tar.xz qtbase-everywhere-src-6.4.2
    # Debian's archive has no wintab.h (pen tablets), hence tabletevent off. Plenvik uses Core,
    # Gui, Network (single instance) and OpenGL (the Wine tests); the rest is left out.
    cmake -S "$work/qtbase-everywhere-src-6.4.2" -B "$work/qtbase-everywhere-src-6.4.2-build" \
        "${qt_common[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_widgets=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_openssl=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    cmake --build "$work/qtbase-everywhere-src-6.4.2-build" --parallel "$(nproc)"
    cmake --install "$work/qtbase-everywhere-src-6.4.2-build"
    touch "$prefix/.plenvik/qtbase"
    elapsed qtbase "$start"
fi

if [ ! -f "$prefix/.plenvik/qtdeclarative" ]; then
    start=$(date +%s)
    unpack qtdeclarative-6.4.2.tar.xz qtdeclarative-everywhere-src-6.4.2
    b="$work/qtdeclarative-everywhere-src-6.4.2-build"
    "$prefix/bin/qt-cmake" -S "$work/qtdeclarative-everywhere-src-6.4.2" -B "$b" \
        "${qt_common[@]}" -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF \
        -DFEATURE_qml_preview=OFF -DFEATURE_quick_designer=OFF -DFEATURE_quick_particles=OFF \
        -DFEATURE_qml_xmllistmodel=OFF
    # Only the modules Plenvik imports (QtQml with its models and worker script, QtQuick,
    # QtQuick.Window, QtQuick.Templates), built and installed folder by folder: the whole module
    # is about four times as much to build.
    dirs=(src/qmlintegration src/qml src/qmlmodels src/qmlworkerscript src/quick src/quicktemplates2)
    cmake --build "$b" --parallel "$(nproc)" --target "${dirs[@]/%//all}"
    # The top level's own files (the package configuration), without its sub-folders.
    cmake -DCMAKE_INSTALL_LOCAL_ONLY=ON -P "$b/cmake_install.cmake"
    for dir in "${dirs[@]}"; do
        cmake -P "$b/$dir/cmake_install.cmake"
    done
    touch "$prefix/.plenvik/qtdeclarative"
    elapsed qtdeclarative "$start"
fi

if [ ! -f "$prefix/.plenvik/qtsvg" ]; then
    start=$(date +%s)
    unpack qtsvg-6.4.2.tar.xz qtsvg-everywhere-src-6.4.2
    "$prefix/bin/qt-cmake" -S "$work/qtsvg-everywhere-src-6.4.2" -B "$work/qtsvg-everywhere-src-6.4.2-build" \
        "${qt_common[@]}"
    cmake --build "$work/qtsvg-everywhere-src-6.4.2-build" --parallel "$(nproc)"
    cmake --install "$work/qtsvg-everywhere-src-6.4.2-build"
    touch "$prefix/.plenvik/qtsvg"
    elapsed qtsvg "$start"
fi

if [ ! -f "$prefix/.plenvik/qcoro" ]; then
    start=$(date +%s)
    unpack qcoro-0.8.0.tar.xz qcoro-0.8.0
    "$prefix/bin/qt-cmake" -S "$work/qcoro-0.8.0" -B "$work/qcoro-0.8.0-build" "${common[@]}" \
        -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
        -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTNETWORK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF \
        -DQCORO_WITH_QML=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTTEST=OFF
    cmake --build "$work/qcoro-0.8.0-build" --parallel "$(nproc)"
    cmake --install "$work/qcoro-0.8.0-build"
    touch "$prefix/.plenvik/qcoro"
    elapsed qcoro "$start"
fi

if [ ! -f "$prefix/.plenvik/attributions" ]; then
    # The third-party code Qt builds into its libraries, as each module's qt_attribution.json
    # files describe it: one folder per entry (its name, version, licence and licence files), for
    # the licence page of the Windows build.
    out="$prefix/share/qt-attributions"
    rm -rf "$out" "$work/attributions"
    mkdir -p "$out" "$work/attributions"
    for archive in qtbase-6.4.2+dfsg.tar.xz qtdeclarative-6.4.2.tar.xz qtsvg-6.4.2.tar.xz; do
        tar -xJf "$sources/$archive" -C "$work/attributions" --wildcards '*/src/*'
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
        if not files:
            continue  # public-domain code without a licence text
        folder = out / entry["Id"]
        folder.mkdir(parents=True, exist_ok=True)
        name = entry["Name"] + (" " + entry["Version"] if entry.get("Version") else "")
        (folder / "name").write_text(name + "\n", encoding="utf-8")
        (folder / "license").write_text(entry.get("License", entry.get("LicenseId", "")) + "\n", encoding="utf-8")
        for i, file in enumerate(files):
            shutil.copyfile(path.parent / file, folder / f"license-{i}.txt")
PY
    touch "$prefix/.plenvik/attributions"
fi

# Everything is in the prefix; the build folder is only needed again for a rebuild.
rm -rf "${work:?}"
touch "$prefix/.plenvik/complete"
echo "setup-windows: Qt for Windows ready in $prefix"
