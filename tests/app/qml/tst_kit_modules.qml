import QtQuick
import QtTest

// Kit exports the controls; what they are made of is Kit.Impl's, and an application that
// imports Kit does not see it.
TestCase {
    id: testCase
    name: "KitModules"

    // Whether `type` is known under `module`. Only declared, not made: some want required
    // properties set.
    function declares(module, type) {
        try {
            Qt.createQmlObject("import QtQuick\nimport " + module + "\nComponent { " + type + " {} }",
                               testCase, "declares_" + type).destroy()
            return true
        } catch (e) {
            return false
        }
    }

    function test_typeInItsModuleOnly_data() {
        const controls = ["AboutDialog", "Card", "FilledButton", "Glyph", "IconButton",
                          "OutlinedButton", "ScrollBar", "ScrollPage", "TextButton"]
        const parts = ["ButtonBase", "FocusRing", "HeldKeys", "LicensePage", "LicenseTextPage",
                       "OverlayPage", "StateLayer"]
        return controls.map(type => ({tag: type, type: type, module: "Kit", other: "Kit.Impl"}))
            .concat(parts.map(type => ({tag: type, type: type, module: "Kit.Impl", other: "Kit"})))
    }

    function test_typeInItsModuleOnly(data) {
        verify(declares(data.module, data.type), data.type + " in " + data.module)
        verify(!declares(data.other, data.type), data.type + " not in " + data.other)
    }
}
