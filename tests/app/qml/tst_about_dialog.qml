import QtQuick
import QtQuick.Templates as T
import QtTest
import Kit
import Plenvik.App
import TestSupport

// The about dialog and its licence pages, reached from the real home screen.
TestCase {
    id: testCase
    name: "AboutDialog"
    width: 1280
    height: 720
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        DesktopHome {}
    }

    // The kit's dialog with other values than the product's.
    Component {
        id: longLegalLine
        AboutDialog {
            applicationName: "Example"
            applicationVersion: "2.5.1"
            legalLine: "© 2026 Example Organisation. Distributed to the schools of the region under a site agreement."
        }
    }

    function createHome() {
        const home = createTemporaryObject(homeComponent, testCase, {width: testCase.width, height: testCase.height})
        verify(home)
        waitForRendering(home)
        return home
    }

    function part(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    // The open dialog of that name (it lives in the window's overlay, not under the home screen).
    function shown(name) {
        let dialog = null
        tryVerify(() => (dialog = findChild(testCase.Window.contentItem, name)) !== null && dialog.opened,
                  3000, name + " is open")
        return dialog
    }

    // The page of that name, on top of the dialog's page stack.
    function shownPage(name) {
        let page = null
        tryVerify(() => (page = findChild(testCase.Window.contentItem, name)) !== null && onTop(page),
                  3000, name + " is on top")
        return page
    }

    function onTop(page) {
        return page.visible && page.T.StackView.status === T.StackView.Active
    }

    function waitGone(name) {
        tryVerify(() => findChild(testCase.Window.contentItem, name) === null, 3000, name + " is destroyed")
    }

    function openAbout(home) {
        mouseClick(part(home, "aboutButton"))
        return shown("aboutDialog")
    }

    // The licence page once its list has made its rows: a list view makes them when it is first
    // laid out, which Qt 6.8 does only after the push.
    function openLicenses(home) {
        const dialog = openAbout(home)
        mouseClick(part(dialog.contentItem, "licensesButton"))
        const page = shownPage("licensePage")
        const list = part(page, "licenseList")
        tryVerify(() => list.itemAtIndex(0) !== null, 3000, "the licence list has its rows")
        return page
    }

    // A box in window coordinates.
    function box(item) {
        const p = item.mapToItem(null, 0, 0)
        return {x: p.x, y: p.y, width: item.width, height: item.height, right: p.x + item.width, bottom: p.y + item.height}
    }

    function inside(b, x, y) {
        return x >= b.x && x < b.right && y >= b.y && y < b.bottom
    }

    function pixel(image, x, y) {
        return image.pixel(Math.round(x), Math.round(y))
    }

    function compareColour(actual, expected, what) {
        for (const channel of ["r", "g", "b"])
            fuzzyCompare(Math.round(actual[channel] * 255), Math.round(expected[channel] * 255), 1,
                         what + " " + channel + ": " + actual + " vs " + expected)
    }

    function init() {
        Opener.reset()
        failOnWarning(/./)
    }

    // Whatever a failed test left open is closed, so that the next one starts on the home screen.
    function cleanup() {
        const dialog = findChild(testCase.Window.contentItem, "aboutDialog")
        if (dialog)
            dialog.close()
        for (const name of ["licenseTextPage", "licensePage", "aboutDialog"])
            waitGone(name)
        testCase.width = 1280
    }

    function test_opensWithTheProductsValues() {
        const home = createHome()
        const dialog = openAbout(home)
        compare(part(dialog.contentItem, "title").text, Expected.productName)
        compare(part(dialog.contentItem, "version").text, "Version " + Expected.version)
        compare(part(dialog.contentItem, "legalLine").text, Product.legalLine)
        verify(Product.legalLine.indexOf("Plenvik") >= 0, "the legal line names the product")
        compare(dialog.parent, testCase.T.Overlay.overlay, "placed in the window's overlay")
        verify(dialog.modal)
        keyClick(Qt.Key_Escape)
    }

    function test_look_data() {
        return [
            {tag: "wide window: as wide as its content, at least 280", windowWidth: 1280, width: 280},
            {tag: "narrow window: narrower than 280", windowWidth: 300, width: 252},
        ]
    }

    function test_look(data) {
        testCase.width = data.windowWidth
        // The overlay the dialog sizes itself to follows the window at its resize, which Qt 6.8
        // delivers later than the new width.
        tryCompare(testCase.T.Overlay.overlay, "width", data.windowWidth)
        const home = createHome()
        const dialog = openAbout(home)
        const content = dialog.contentItem
        const d = box(dialog.background)
        compare(d.width, data.width)
        fuzzyCompare(d.x + d.width / 2, data.windowWidth / 2, 0.5)
        fuzzyCompare(d.y + d.height / 2, testCase.height / 2, 0.5)

        const title = part(content, "title")
        const version = part(content, "version")
        const legal = part(content, "legalLine")
        const licenses = part(content, "licensesButton")
        const close = part(content, "closeButton")
        compare(box(title).x - d.x, 24, "left padding")
        compare(box(title).y - d.y, 24, "top padding")
        compare(d.bottom - box(close).bottom, 24, "bottom padding")
        compare(d.right - box(close).right, 24, "actions end at the right padding")
        compare(box(close).x - box(licenses).right, 8, "actions 8 apart")
        compare(box(licenses).y, box(close).y)

        compare(title.font.pixelSize, 24)
        compare(title.fontInfo.family, "Plenvik Sora")
        compare(title.color, Theme.onSurface)
        for (const body of [version, legal]) {
            compare(body.font.pixelSize, 14, body.objectName)
            compare(body.color, Theme.onSurfaceVariant, body.objectName)
            compare(body.fontInfo.family, "Plenvik Sora", body.objectName)
        }
        for (const button of [licenses, close]) {
            compare(button.contentColor, Theme.primary, button.text)
            compare(button.containerColor, Qt.rgba(0, 0, 0, 0), button.text)
        }

        mouseMove(home, 2, 2)
        const image = Pixels.grab(home)
        const scrim = Theme.scrim
        const page = Expected.pageColor
        const dimmed = Qt.rgba(page.r * 0.68 + scrim.r * 0.32, page.g * 0.68 + scrim.g * 0.32,
                               page.b * 0.68 + scrim.b * 0.32, 1)
        compareColour(pixel(image, 3, 3), dimmed, "page under the scrim")
        compareColour(pixel(image, d.x + 12, d.y + d.height / 2), Theme.surfaceContainerHigh, "container")
        compareColour(pixel(image, d.x + 28, d.y + 4), Theme.surfaceContainerHigh, "container at the top edge")
        compareColour(pixel(image, d.x + 2, d.y + 2), pixel(image, d.x - 3, d.y + 2), "outside the 28-px rounded corner")
        keyClick(Qt.Key_Escape)
    }

    function test_widthFollowsContentUpTo560() {
        const dialog = createTemporaryObject(longLegalLine, testCase)
        verify(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(dialog.width, 560)
        const legal = part(dialog.contentItem, "legalLine")
        verify(legal.lineCount > 1, "the long line wraps: " + legal.lineCount)
        compare(legal.width, 560 - 48)
        dialog.close()
        tryCompare(dialog, "visible", false)
        dialog.destroy()
    }

    function test_modal() {
        const home = createHome()
        const dialog = openAbout(home)
        const open = part(home, "openButton")
        const about = part(home, "aboutButton")

        // Tab goes round the dialog's actions and never reaches the screen underneath.
        const actions = [part(dialog.contentItem, "licensesButton"), part(dialog.contentItem, "closeButton")]
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Tab)
            verify(actions.some(a => a.activeFocus), "Tab " + i + " left the dialog's actions")
        }
        verify(!open.activeFocus && !about.activeFocus)
        mouseClick(actions[1])
        waitGone("aboutDialog")

        // A click on the part of the primary button that the dialog leaves uncovered.
        const again = openAbout(home)
        const b = box(open)
        const d = box(again.background)
        const x = b.x + 10
        const y = b.y + b.height / 2
        verify(!inside(d, x, y), "the point is beside the dialog")
        mouseClick(home, x, y)
        waitGone("aboutDialog")
        wait(50)
        compare(Opener.canOpenCalls().length, 0, "the press reached the button underneath")
    }

    function test_closes_data() {
        return [
            {tag: "by its Close action", how: "action"},
            {tag: "by Escape", how: "escape"},
            {tag: "by a click on the barrier", how: "outside"},
        ]
    }

    function test_closes(data) {
        const home = createHome()
        mouseMove(home, 2, 2)
        const before = Pixels.grab(home)
        const about = part(home, "aboutButton")
        const dialog = openAbout(home)
        verify(!about.activeFocus, "the dialog has the focus while open")
        if (data.how === "action")
            mouseClick(part(dialog.contentItem, "closeButton"))
        else if (data.how === "escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(home, 3, 3)
        waitGone("aboutDialog")

        verify(about.activeFocus, "focus is back on the button that opened it")
        mouseMove(home, 2, 2)
        verify(Pixels.grab(home).equals(before), "the home screen changed")
        compare(Opener.canOpenCalls().length, 0)
    }

    function test_focusReturnsFromTheKeyboard() {
        const home = createHome()
        const about = part(home, "aboutButton")
        about.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const dialog = shown("aboutDialog")
        verify(part(dialog.contentItem, "closeButton").activeFocus, "Close has the focus")
        keyClick(Qt.Key_Return)
        waitGone("aboutDialog")
        verify(about.activeFocus)
        verify(about.visualFocus, "the focus ring is back")
    }

    function test_reopenShowsTheSameContent() {
        const home = createHome()
        const texts = []
        let previous = null
        for (let i = 0; i < 3; ++i) {
            const dialog = openAbout(home)
            verify(dialog !== previous, "a fresh dialog every time")
            texts.push([part(dialog.contentItem, "title").text, part(dialog.contentItem, "version").text,
                        part(dialog.contentItem, "legalLine").text, dialog.width, dialog.height])
            mouseClick(part(dialog.contentItem, "closeButton"))
            waitGone("aboutDialog")
            previous = dialog
        }
        compare(texts[1], texts[0])
        compare(texts[2], texts[0])
        compare(texts[0][0], "Plenvik")
    }

    function test_licensePageListsEveryComponent() {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        const entries = LicenseTexts.index(Product.licenseIndex)
        compare(list.count, entries.length)
        const names = entries.map(e => e.component)
        compare(names[0], Expected.productName + " " + Expected.version, "the application itself comes first")
        // Every Qt library the application loads is listed too (tst_licensed_libraries).
        for (const wanted of [/^Qt Core /, /^Qt Quick /, /^Qt Quick Templates 2 /,
                              /^QCoro /, /^material-color-utilities /, /^Sora/, /^Material Icons font$/, /^Material Design icons/])
            verify(names.some(n => wanted.test(n)), wanted + " is listed: " + names)
        for (let i = 0; i < entries.length; ++i) {
            verify(entries[i].license.length > 0, entries[i].component)
            const text = LicenseTexts.read(entries[i].files)
            verify(text.length > 200, entries[i].component + ": " + text.length + " characters")
            list.positionViewAtIndex(i, ListView.Contain)
            const row = list.itemAtIndex(i)
            verify(row, "row " + i)
            compare(part(row, "component").text, entries[i].component)
            compare(part(row, "license").text, entries[i].license)
        }
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Escape)
    }

    function test_licenseText_data() {
        return [
            {tag: "the application's own notice", component: /^Plenvik/, contains: "All rights reserved"},
            {tag: "Qt: LGPL 3 and the GPL 3 it builds on", component: /^Qt Core/, long: true,
             contains: "GNU LESSER GENERAL PUBLIC LICENSE", also: "GNU GENERAL PUBLIC LICENSE"},
            {tag: "QCoro: MIT", component: /^QCoro/, contains: "Permission is hereby granted"},
            {tag: "Sora: OFL", component: /^Sora/, contains: "SIL OPEN FONT LICENSE", long: true,
             paragraph: "PREAMBLE\nThe goals of the Open Font License", ends: "/usr/share/common-licenses/GPL-2\"."},
            {tag: "Material Icons: Apache 2.0", component: /^Material Icons/, contains: "Apache License", long: true},
            {tag: "colour scheme code: its notice and Apache 2.0", component: /^material-color-utilities /, long: true,
             contains: "Copyright Google LLC", also: "TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"},
        ]
    }

    function test_licenseText(data) {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        const index = LicenseTexts.index(Product.licenseIndex).findIndex(e => data.component.test(e.component))
        verify(index >= 0)
        list.positionViewAtIndex(index, ListView.Contain)
        mouseClick(list.itemAtIndex(index))
        const textPage = shownPage("licenseTextPage")
        compare(part(textPage, "pageTitle").text, LicenseTexts.index(Product.licenseIndex)[index].component)
        compare(part(textPage, "licenseName").text, LicenseTexts.index(Product.licenseIndex)[index].license)
        const text = LicenseTexts.read(LicenseTexts.index(Product.licenseIndex)[index].files)
        compare(textPage.text, text)
        verify(text.indexOf(data.contains) >= 0, data.contains)
        if (data.also)
            verify(text.indexOf(data.also) >= 0, data.also)
        // Debian's copyright files show as the text they encode, in full.
        verify(!/^ \.\s*$/m.test(text), "no blank-line markers")
        if (data.paragraph)
            verify(text.split("\n\n").some(p => p.startsWith(data.paragraph)), "a paragraph of its own: " + data.paragraph)
        if (data.ends)
            verify(text.endsWith(data.ends), "the text in full, to " + data.ends)

        // The text is on screen from its start, and the long ones scroll, by the keyboard and by
        // the wheel, on the page the dialog shows over the rest.
        const shownText = part(textPage, "licenseText")
        tryVerify(() => shownText.itemAtIndex(0) !== null, 3000, "the text has its first paragraph laid out")
        const first = shownText.itemAtIndex(0)
        verify(first.visible && first.text.length > 0)
        verify(text.startsWith(first.text))
        if (data.long) {
            verify(shownText.contentHeight > shownText.height, "longer than the page")
            let top = shownText.contentY
            keyClick(Qt.Key_Down)
            verify(shownText.contentY > top, "Down scrolls")
            top = shownText.contentY
            mouseWheel(shownText, shownText.width / 2, shownText.height / 2, 0, -120)
            tryVerify(() => shownText.contentY > top, 1000, "the wheel scrolls")
        }
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Escape)
    }

    function icons(item, found) {
        if (item.font !== undefined && item.text !== undefined && item.font.family === Theme.iconFontFamily)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            icons(item.children[i], found)
        return found
    }

    // The licence page's icons (the back arrow, each row's chevron) come from the icon font, each
    // one icon an em wide: a name the font has no ligature for would be spelled out in it.
    function test_licencePageIconsAreGlyphsOfTheIconFont() {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        tryVerify(() => list.itemAtIndex(0) !== null)
        const found = icons(page, [])
        for (const name of ["arrow_back", "chevron_right"])
            verify(found.some(t => t.text === name), name + " is shown")
        for (const t of found) {
            compare(t.fontInfo.family, "Plenvik Icons", t.text)
            compare(t.contentWidth, t.font.pixelSize, t.text)
        }
        keyClick(Qt.Key_Escape)
    }

    function test_goesBack_data() {
        return [
            {tag: "by the back action", how: "back"},
            {tag: "by Escape", how: "escape"},
        ]
    }

    function test_goesBack(data) {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        const leave = p => data.how === "back" ? mouseClick(part(p, "backButton"))
                                               : keyClick(Qt.Key_Escape)

        // From the keyboard: Down picks the first component, Return opens it.
        verify(list.activeFocus)
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Return)
        const textPage = shownPage("licenseTextPage")
        leave(textPage)
        waitGone("licenseTextPage")
        verify(onTop(page), "back on the list")
        verify(list.activeFocus, "the list has the focus again")

        leave(page)
        waitGone("licensePage")
        const dialog = findChild(testCase.Window.contentItem, "aboutDialog")
        verify(dialog && dialog.opened, "back on the about dialog")
        verify(dialog.modal, "modal again")
        verify(part(dialog.contentItem, "licensesButton").activeFocus)
        keyClick(Qt.Key_Escape)
    }

    // Tab and Shift+Tab go round the back action and the list; Tab into the list marks a row.
    function test_licensePagesByTab_data() {
        return [{tag: "Tab", key: Qt.Key_Tab}, {tag: "Shift+Tab", key: Qt.Key_Backtab}]
    }

    function test_licensePagesByTab(data) {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        const back = part(page, "backButton")
        verify(list.activeFocus)
        compare(list.currentIndex, -1, "a pointer opened the page: nothing marked")
        for (let round = 0; round < 2; ++round) {
            keyClick(data.key)
            verify(back.activeFocus, "round " + round + ": the back action")
            verify(back.visualFocus, "with its focus ring")
            keyClick(data.key)
            verify(list.activeFocus, "round " + round + ": the list")
        }
        compare(list.currentIndex, 0)
        const row = list.itemAtIndex(0)
        verify(row.activeFocus)
        verify(part(row, "focusRing").visible, "the first row shows the focus ring")

        keyClick(Qt.Key_Return)
        const textPage = shownPage("licenseTextPage")
        const text = part(textPage, "licenseText")
        const textBack = part(textPage, "backButton")
        verify(text.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(textBack.activeFocus, "Tab reaches the text page's back action")
        keyClick(Qt.Key_Tab)
        verify(text.activeFocus, "and goes on to the text")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        waitGone("licenseTextPage")
        verify(row.activeFocus, "back on the row that was opened")
        keyClick(Qt.Key_Escape)
        waitGone("licensePage")
        verify(part(findChild(testCase.Window.contentItem, "aboutDialog").contentItem, "licensesButton").activeFocus)
        keyClick(Qt.Key_Escape)
    }

    // A held key opens the chosen licence once, as on the buttons: Enter on its first press, Space
    // on its release (event 17 of 8 repeats), never on a repeat; the repeats do not stack copies
    // of its page.
    function test_heldKeyOnARowOpensOnce_data() {
        return [
            {tag: "Return", key: Qt.Key_Return, clickedAt: 0},
            {tag: "Enter", key: Qt.Key_Enter, clickedAt: 0},
            {tag: "Space", key: Qt.Key_Space, clickedAt: 17},
        ]
    }

    function test_heldKeyOnARowOpensOnce(data) {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        keyClick(Qt.Key_Down)
        const row = list.itemAtIndex(0)
        verify(row.activeFocus)
        const clickedAt = []
        const record = () => clickedAt.push(HeldKey.delivering())
        row.clicked.connect(record)
        HeldKey.hold(row, data.key, 8)
        row.clicked.disconnect(record)
        compare(clickedAt, [data.clickedAt])
        shownPage("licenseTextPage")
        keyClick(Qt.Key_Escape)
        waitGone("licenseTextPage")
        keyClick(Qt.Key_Escape)
        waitGone("licensePage")
        keyClick(Qt.Key_Escape)
    }

    // Back from a text opened with the pointer, the keyboard carries on from that row.
    function test_backFromAClickedLicenceKeepsItsRow() {
        const home = createHome()
        const page = openLicenses(home)
        const list = part(page, "licenseList")
        tryVerify(() => list.itemAtIndex(2), 1000, "the third row is laid out")
        const row = list.itemAtIndex(2)
        mouseClick(row)
        shownPage("licenseTextPage")
        keyClick(Qt.Key_Escape)
        waitGone("licenseTextPage")
        compare(list.currentIndex, 2)
        verify(row.activeFocus, "the clicked row has the focus again")
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 3, "Down moves on from the clicked row")
        keyClick(Qt.Key_Escape)
        waitGone("licensePage")
        keyClick(Qt.Key_Escape)
    }

    // The dark_ru variant runs this with a Russian system language.
    function test_toolkitTextsStayUsEnglish() {
        const home = createHome()
        compare(part(home, "aboutButton").text, "Ilova haqida")
        const page = openLicenses(home)
        compare(part(page, "pageTitle").text, "Licenses")
        compare(part(page, "backButton").Accessible.name, "Back")
        const dialog = findChild(testCase.Window.contentItem, "aboutDialog")
        compare(part(dialog.contentItem, "licensesButton").text, "View licenses")
        compare(part(dialog.contentItem, "closeButton").text, "Close")
        compare(part(dialog.contentItem, "version").text, "Version " + Expected.version)
        compare(Qt.locale().name, "en_US")
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Escape)
    }
}
