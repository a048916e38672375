import QtQuick
import QtQuick.Templates as T
import QtTest
import Kit
import Plenvik.App
import TestSupport

TestCase {
    id: testCase
    name: "DesktopHome"
    width: 1280
    height: 720
    when: windowShown
    visible: true // test cases are hidden by default, and so would be what they create

    Component {
        id: homeComponent
        DesktopHome {}
    }

    function createHome(width) {
        const home = createTemporaryObject(homeComponent, testCase, {width: width, height: 720})
        verify(home)
        waitForRendering(home)
        return home
    }

    function part(home, name) {
        const item = findChild(home, name)
        verify(item, name)
        return item
    }

    // An item's box in the home screen's coordinates.
    function box(home, item) {
        const p = item.mapToItem(home, 0, 0)
        return {x: p.x, y: p.y, width: item.width, height: item.height, bottom: p.y + item.height}
    }

    function hexOf(c) {
        return Qt.rgba(c.r, c.g, c.b, 1).toString()
    }

    function hex(image, x, y) {
        return hexOf(image.pixel(Math.round(x), Math.round(y)))
    }

    function countPixels(image, b, colour) {
        let n = 0
        for (let y = Math.ceil(b.y); y < b.bottom; ++y)
            for (let x = Math.ceil(b.x); x < b.x + b.width; ++x)
                if (hex(image, x, y) === colour)
                    ++n
        return n
    }

    function textItems(item, out) {
        if (item.lineCount !== undefined && item.font !== undefined && item.text !== undefined && item.visible)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            textItems(item.children[i], out)
        return out
    }

    function init() {
        Opener.reset()
    }

    function test_layout_data() {
        return [
            {tag: "wide window: card 520, centred", width: 1280, card: 520},
            {tag: "narrow window: card and buttons narrow", width: 360, card: 328},
        ]
    }

    function test_layout(data) {
        const home = createHome(data.width)
        const scroll = part(home, "homeScroll")
        compare(scroll.contentY, 0)
        verify(!scroll.T.ScrollBar.vertical.visible, "nothing to scroll")
        const card = box(home, part(home, "homeCard"))
        compare(card.width, data.card)
        fuzzyCompare(card.x, (data.width - card.width) / 2, 0.5)
        fuzzyCompare(card.y, (720 - card.height) / 2, 0.5)

        const badge = box(home, part(home, "badge"))
        const heading = box(home, part(home, "heading"))
        const description = box(home, part(home, "description"))
        const open = box(home, part(home, "openButton"))
        const about = box(home, part(home, "aboutButton"))
        const address = box(home, part(home, "address"))

        compare(badge.y - card.y, 36)
        compare(card.bottom - address.bottom, 36)
        compare([badge.width, badge.height], [90, 90])
        compare(heading.y - badge.bottom, 20)
        compare(description.y - heading.bottom, 6)
        compare(open.y - description.bottom, 30)
        compare(about.y - open.bottom, 10)
        compare(address.y - about.bottom, 20)

        for (const button of [open, about]) {
            compare(button.x - card.x, 36)
            compare(button.width, data.card - 72)
            compare(button.height, 40)
        }
        for (const centred of [badge, heading, address])
            fuzzyCompare(centred.x + centred.width / 2, card.x + card.width / 2, 0.5)
    }

    function test_descriptionWrapsCentredWhenNarrow() {
        const wide = part(createHome(1280), "description")
        compare(wide.lineCount, 1)
        const narrow = part(createHome(360), "description")
        verify(narrow.lineCount > 1, "lines: " + narrow.lineCount)
        compare(narrow.horizontalAlignment, Text.AlignHCenter)
        compare(narrow.width, 328 - 72)
    }

    function test_colours_data() {
        return [{tag: "1280", width: 1280}, {tag: "360", width: 360}]
    }

    function test_colours(data) {
        const home = createHome(data.width)
        const image = Pixels.grab(home)
        const card = box(home, part(home, "homeCard"))
        const badge = box(home, part(home, "badge"))
        const glyph = box(home, part(home, "badgeGlyph"))
        const open = box(home, part(home, "openButton"))
        const about = box(home, part(home, "aboutButton"))
        const heading = box(home, part(home, "heading"))

        compare(hex(image, 3, 3), hexOf(Expected.pageColor), "page")
        compare(hex(image, card.x - 3, card.y + card.height / 2), hexOf(Expected.pageColor), "page beside the card")
        compare(hex(image, card.x + 12, card.y + card.height / 2), hexOf(Expected.cardColor), "card")
        compare(hex(image, card.x, card.y + card.height / 2), hexOf(Expected.cardBorderColor), "card border, left")
        compare(hex(image, card.x + card.width / 2, card.y), hexOf(Expected.cardBorderColor), "card border, top")
        compare(hex(image, card.x + card.width - 1, card.y + card.height / 2), hexOf(Expected.cardBorderColor), "card border, right")
        compare(hex(image, badge.x + 6, badge.y + 45), hexOf(Expected.badgeColor), "badge")
        compare(hex(image, open.x + 24, open.y + 20), hexOf(Expected.brandColor), "primary fill")
        compare(hex(image, open.x + open.width - 24, open.y + 20), hexOf(Expected.brandColor), "primary fill, right")
        compare(hex(image, about.x + about.width / 2, about.y), Theme.outline.toString(), "outlined button border")
        compare(hex(image, about.x + 24, about.y + 20), "#ffffff", "outlined button inside")

        verify(countPixels(image, glyph, hexOf(Expected.brandColor)) > 60, "badge glyph in the brand colour")
        verify(countPixels(image, open, Theme.onPrimary.toString()) > 40, "label and glyph on the primary fill")
        verify(countPixels(image, heading, hexOf(Expected.headingColor)) > 60, "heading colour")
        compare(part(home, "description").color, Expected.mutedTextColor)
        compare(part(home, "address").color, Expected.mutedTextColor)
    }

    function test_everyTextUsesTheThemeFamilyWithTheDesignedFace() {
        const home = createHome(1280)
        const texts = textItems(home, [])
        verify(texts.length >= 7, "text items found: " + texts.length)
        for (const t of texts) {
            if (t.font.family === Theme.iconFontFamily) {
                verify(["school", "open_in_new", "info_outline"].indexOf(t.text) >= 0, "glyph " + t.text)
                compare(t.fontInfo.family, "Plenvik Icons")
                // One icon an em wide: a name the font has no ligature for would be spelled out.
                compare(t.contentWidth, t.font.pixelSize, "glyph " + t.text)
                continue
            }
            compare(t.fontInfo.family, "Plenvik Sora", t.text)
        }
        const faces = {heading: "ExtraBold", description: "Regular", address: "Regular"}
        for (const name in faces)
            compare(part(home, name).fontInfo.styleName, faces[name], name)
        compare(part(home, "heading").font.pixelSize, 28)
        compare(part(home, "description").font.pixelSize, 14)
        compare(part(home, "address").font.pixelSize, 13)
        for (const name of ["openButton", "aboutButton"]) {
            const labels = textItems(part(home, name), []).filter(t => t.font.family === "Plenvik Sora")
            compare(labels.length, 1, name)
            compare(labels[0].fontInfo.styleName, "SemiBold", name)
            compare(labels[0].font.pixelSize, 14, name)
        }
    }

    function test_texts() {
        const home = createHome(1280)
        compare(part(home, "heading").text, "Plenvik")
        compare(part(home, "description").text, Expected.description)
        compare(part(home, "openButton").text, "Platformani ochish")
        compare(part(home, "aboutButton").text, "Ilova haqida")
        compare(part(home, "address").text, Product.platformAddress)
        compare(part(home, "address").textFormat, Text.PlainText)
    }

    function test_stateLayers_data() {
        return [{tag: "primary", button: "openButton"}, {tag: "secondary", button: "aboutButton"}]
    }

    function test_stateLayers(data) {
        const home = createHome(1280)
        const button = part(home, data.button)
        const layer = findChild(button, "stateLayer")
        const ring = findChild(button, "focusRing")
        compare(layer.opacity, 0)
        compare(ring.visible, false)

        mouseMove(button, 30, 20)
        tryCompare(layer, "opacity", 0.08)
        mousePress(button, 30, 20)
        tryCompare(layer, "opacity", 0.12)
        mouseRelease(button, 30, 20)
        mouseMove(home, 2, 2)
        tryCompare(layer, "opacity", 0)
        compare(ring.visible, false, "no focus ring after a mouse click")

        home.forceActiveFocus()
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        compare(layer.opacity, 0.12)
    }

    function test_keyboard() {
        const home = createHome(1280)
        const open = part(home, "openButton")
        const about = part(home, "aboutButton")
        open.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        verify(about.activeFocus, "Tab moves to the secondary button")
        keyClick(Qt.Key_Backtab)
        verify(open.activeFocus, "Shift+Tab moves back")
        keyClick(Qt.Key_Space)
        tryVerify(() => Opener.canOpenCalls().length === 1)
        compare(Opener.canOpenCalls(), [Product.platformAddress])
        keyClick(Qt.Key_Return)
        tryVerify(() => Opener.canOpenCalls().length === 2)
    }

    // A held key acts once, whichever key it is: auto-repeated presses are not presses. Enter
    // acts on its first press, Space on its release, never on a repeat (HeldKey numbers the
    // events: 0 the first press, 17 the final release after 8 repeats).
    function test_heldKeyActsOnce_data() {
        return [
            {tag: "Return", key: Qt.Key_Return, clickedAt: 0},
            {tag: "Enter", key: Qt.Key_Enter, clickedAt: 0},
            {tag: "Space", key: Qt.Key_Space, clickedAt: 17},
        ]
    }

    function test_heldKeyActsOnce(data) {
        const home = createHome(1280)
        const open = part(home, "openButton")
        open.forceActiveFocus(Qt.TabFocusReason)
        const clickedAt = []
        open.clicked.connect(() => clickedAt.push(HeldKey.delivering()))
        HeldKey.hold(open, data.key, 8)
        compare(clickedAt, [data.clickedAt])
        tryVerify(() => Opener.canOpenCalls().length > 0)
        wait(0) // anything queued by the repeats is delivered
        compare(Opener.canOpenCalls().length, 1)
        verify(open.activeFocus)
        verify(!open.pressed, "released")
    }

    // Where the window is shorter than the card, the page scrolls: to each control that the
    // keyboard focus moves to, and by the wheel.
    function test_shortWindowScrolls_data() {
        return [
            {tag: "360 x 200", width: 360, height: 200},
            {tag: "200 x 200", width: 200, height: 200},
            {tag: "520 x 120", width: 520, height: 120},
        ]
    }

    function test_shortWindowScrolls(data) {
        const home = createTemporaryObject(homeComponent, testCase, {width: data.width, height: data.height})
        verify(home)
        waitForRendering(home)
        const scroll = part(home, "homeScroll")
        const open = part(home, "openButton")
        const about = part(home, "aboutButton")
        const inView = item => {
            const y = item.mapToItem(home, 0, 0).y
            return y >= 0 && y + item.height <= data.height
        }
        verify(scroll.contentHeight > data.height)
        compare(scroll.contentY, 0)
        verify(!inView(about), "the test needs the secondary button out of view")

        home.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(open.activeFocus, "Tab reaches the primary button")
        verify(inView(open), "the primary button is scrolled into view")
        keyClick(Qt.Key_Tab)
        verify(about.activeFocus)
        verify(inView(about), "the secondary button is scrolled into view")
        scroll.contentY = 0
        keyClick(Qt.Key_Backtab)
        verify(open.activeFocus)
        verify(inView(open), "back to the primary button")
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Tab)
        verify(inView(open))

        scroll.contentY = 0
        mouseWheel(home, data.width / 2, data.height / 2, 0, -120)
        tryVerify(() => scroll.contentY > 0, 1000, "the wheel scrolls")
        const scrollBar = scroll.T.ScrollBar.vertical
        verify(scrollBar.visible, "with a scroll bar")
    }

    function test_primaryButtonOpensTheAddressShown() {
        const home = createHome(1280)
        const shown = part(home, "address").text
        mouseClick(part(home, "openButton"))
        tryVerify(() => Opener.openCalls().length === 1)
        compare(Opener.canOpenCalls(), [shown])
        compare(Opener.openCalls(), [shown])

        mouseDoubleClickSequence(part(home, "openButton"))
        tryVerify(() => Opener.openCalls().length === 3, 2000, "a double click opens twice more")
    }

    function test_pressesAndTheAddressLineChangeNothingOnScreen() {
        const home = createHome(1280)
        const before = Pixels.grab(home)
        mouseClick(part(home, "address"))
        mouseDoubleClickSequence(part(home, "address"))
        mouseClick(part(home, "openButton"))
        mouseClick(part(home, "openButton"))
        tryVerify(() => Opener.openCalls().length === 2)
        mouseMove(home, 2, 2)
        waitForRendering(home)
        const after = Pixels.grab(home)
        verify(after.equals(before), "the screen changed")
        compare(Opener.canOpenCalls().length, 2, "the address line started nothing")
    }
}
