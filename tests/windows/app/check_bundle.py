"""Checks the installed Windows bundle against what its binaries import and what it declares.

  check_bundle.py OBJDUMP INSTALL_DIR SYSTEM32 LICENSE_INDEX

1. Complete: every DLL that an EXE or DLL of the bundle imports is in the bundle's top folder
   (where Windows looks first, for plugins too) or is one of Windows' own, in SYSTEM32.
2. Nothing extra: every DLL in the top folder is imported by something in the bundle.
3. Declared: every binary belongs to a component on the licence page (LICENSE_INDEX, the
   index.json the executable embeds).
4. Hardened: every binary may be loaded at a random address anywhere in the 64-bit space
   (DYNAMIC_BASE, HIGH_ENTROPY_VA) and keeps data out of execution (NX_COMPAT).
"""
import json
import pathlib
import re
import subprocess
import sys

# Binary (path in the bundle, lower case) -> the licence-page component it is part of.
COMPONENTS = [
    (r"plenvik\.exe", "Plenvik "),
    (r"uninstall\.exe", "NSIS "),
    (r"qt6core\.dll", "Qt Core "),
    (r"(qt6gui\.dll|plugins/platforms/qwindows\.dll)", "Qt GUI "),
    (r"qt6network\.dll", "Qt Network "),
    (r"qt6opengl\.dll", "Qt OpenGL "),
    (r"(qt6qml\.dll|qml/qtqml/qmlplugin\.dll)", "Qt QML "),
    (r"qt6qmlmeta\.dll", "Qt QML Meta "),
    (r"(qt6qmlmodels\.dll|qml/qtqml/models/modelsplugin\.dll)", "Qt QML Models "),
    (r"(qt6qmlworkerscript\.dll|qml/qtqml/workerscript/workerscriptplugin\.dll)", "Qt QML WorkerScript "),
    (r"(qt6quick\.dll|qml/qtquick/qtquick2plugin\.dll)", "Qt Quick "),
    (r"(qt6quicktemplates2\.dll|qml/qtquick/templates/qtquicktemplates2plugin\.dll)", "Qt Quick Templates 2 "),
    (r"(libgcc_s_seh-1|libstdc\+\+-6|libssp-0)\.dll", "GCC runtime libraries "),
    (r"libwinpthread-1\.dll", "MinGW-w64 winpthreads"),
]


HARDENING = {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"}
# Binary -> why it lacks some of HARDENING, and which of them it has.
UNHARDENED = {
    # Debian's nsis ships its stubs linked without a relocation table: the uninstaller cannot be
    # moved, so no flag could make it. Only a rebuilt NSIS could.
    "uninstall.exe": {"NX_COMPAT"},
}


def headers(objdump, binary):
    return subprocess.run([objdump, "-p", str(binary)], check=True, capture_output=True, text=True).stdout


def imports(dump):
    return [m.strip() for m in re.findall(r"DLL Name: (.+)", dump)]


def dll_characteristics(dump):
    """The flag names objdump lists under DllCharacteristics."""
    block = re.search(r"^DllCharacteristics\s+[0-9a-fA-F]+\n((?:\t+\w+\n)*)", dump, re.M)
    return set(block.group(1).split()) if block else set()


def main(objdump, install_dir, system32, index_path):
    bundle, system = pathlib.Path(install_dir), pathlib.Path(system32)
    failures = []
    top = {p.name.lower() for p in bundle.iterdir() if p.is_file()}
    windows_own = {p.name.lower() for p in system.iterdir()}
    binaries = sorted(p for p in bundle.rglob("*") if p.suffix.lower() in (".dll", ".exe"))
    imported = set()
    for binary in binaries:
        dump = headers(objdump, binary)
        relative = binary.relative_to(bundle).as_posix().lower()
        flags = dll_characteristics(dump)
        expected = UNHARDENED.get(relative, HARDENING)
        if not expected <= flags:
            failures.append(f"{relative} lacks {', '.join(sorted(expected - flags))} (DllCharacteristics: {', '.join(sorted(flags)) or 'none'})")
        for name in imports(dump):
            key = name.lower()
            imported.add(key)
            # API sets (api-ms-win-*, ext-ms-win-*) are contracts the Windows loader maps onto its
            # own DLLs; they are never files an application ships.
            api_set = key.startswith(("api-ms-win-", "ext-ms-win-"))
            if key not in top and key not in windows_own and not api_set:
                failures.append(f"{binary.relative_to(bundle)} imports {name}, which is neither in the bundle nor Windows' own")
    for name in sorted(top):
        if name.endswith(".dll") and name not in imported:
            failures.append(f"{name} is in the bundle but nothing imports it")

    listed = [entry["component"] for entry in json.loads(pathlib.Path(index_path).read_text(encoding="utf-8"))]
    for binary in binaries:
        relative = binary.relative_to(bundle).as_posix().lower()
        owners = [c for pattern, c in COMPONENTS if re.fullmatch(pattern, relative)]
        if not owners:
            failures.append(f"{relative}: no component known for it")
        elif not any(entry.startswith(owners[0]) for entry in listed):
            failures.append(f"{relative} belongs to '{owners[0].strip()}', which the licence page does not list")

    print(f"{len(binaries)} binaries, {len(imported)} distinct imports, {len(listed)} licence entries")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
