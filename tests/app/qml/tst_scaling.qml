import QtQuick
import QtTest
import Kit
import Plenvik.App
import TestSupport

// The home screen on a scaled display (the scale_1_5 and scale_2 variants set QT_SCALE_FACTOR):
// sizes stay logical, and what is drawn uses the device pixels, not a stretched rendering.
TestCase {
    id: testCase
    name: "Scaling"
    width: 1280
    height: 720
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        DesktopHome {}
    }

    function createHome() {
        const home = createTemporaryObject(homeComponent, testCase, {width: testCase.width, height: testCase.height})
        verify(home)
        waitForRendering(home)
        mouseMove(home, 2, 2) // no hover on anything measured
        return home
    }

    function part(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function box(home, item) {
        const p = item.mapToItem(home, 0, 0)
        return {x: p.x, y: p.y, width: item.width, height: item.height, bottom: p.y + item.height}
    }

    function same(a, b) {
        return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
    }

    // What grabToImage() renders at one device pixel per logical pixel, once it is ready.
    function renderAtLogicalSize(item) {
        let image = null
        verify(item.grabToImage(result => { image = Pixels.atLogicalSize(result.image) },
                                Qt.size(Math.ceil(item.width), Math.ceil(item.height))))
        tryVerify(() => image !== null, 3000, "the logical-size rendering of " + item.objectName)
        return image
    }

    function test_ratioTakesEffect() {
        const home = createHome()
        const image = Pixels.grab(home)
        compare(image.devicePixelRatio, Pixels.requestedRatio())
        compare(testCase.Screen.devicePixelRatio, Pixels.requestedRatio())
        compare(image.width, Math.round(testCase.width * image.devicePixelRatio), "device width")
        compare(image.height, Math.round(testCase.height * image.devicePixelRatio), "device height")
    }

    // The card is 520 logical pixels wide however many device pixels that takes.
    function test_cardIsDrawn520LogicalWide() {
        const home = createHome()
        const image = Pixels.grab(home)
        const dpr = image.devicePixelRatio
        const card = box(home, part(home, "homeCard"))
        compare(card.width, 520)
        const row = image.toDevice(0, card.y + card.height / 2).y
        const page = Expected.pageColor
        let left = -1
        let right = -1
        for (let x = 0; x < image.width; ++x) {
            if (!same(image.devicePixel(x, row), page)) {
                if (left < 0)
                    left = x
                right = x
            }
        }
        verify(left >= 0, "the card is drawn")
        fuzzyCompare(right - left + 1, 520 * dpr, 1, "drawn width in device pixels")
        fuzzyCompare(left, card.x * dpr, 1, "drawn from the card's left edge")
    }

    // A line of n logical pixels takes n device pixels per unit of ratio, with nothing smeared
    // beyond the pixels it touches.
    function test_linesTakeTheirDevicePixels_data() {
        return [
            {tag: "outlined button border: 1 px", focus: false, ink: Theme.outline, from: 0, width: 1, until: 4},
            {tag: "focus ring: 3 px, 2 px outside", focus: true, ink: Theme.secondary, from: -5, width: 3, until: 0},
        ]
    }

    function test_linesTakeTheirDevicePixels(data) {
        const home = createHome()
        const about = part(home, "aboutButton")
        if (data.focus) {
            about.forceActiveFocus(Qt.TabFocusReason)
            waitForRendering(home)
        }
        const image = Pixels.grab(home)
        const dpr = image.devicePixelRatio
        const b = box(home, about)
        const column = image.toDevice(b.x + b.width / 2, 0).x
        const top = Math.floor((b.y + data.from) * dpr)
        let ink = 0
        let touched = 0
        // from a few pixels above the line to `until` below the button's top (its own border)
        for (let y = top - 4; y < Math.floor((b.y + data.until) * dpr); ++y) {
            const share = image.inkAt(column, y, "#FFFFFF", data.ink)
            ink += share
            if (share > 0.1)
                ++touched
        }
        fuzzyCompare(ink, data.width * dpr, 0.5, "device pixels of ink")
        verify(touched <= Math.ceil(data.width * dpr) + 1, touched + " device pixels touched")
    }

    // Drawn at device resolution, the anti-aliased rim of text and artwork stays about one device
    // pixel wide, so it is a smaller share of the ink than in the logical-size rendering stretched
    // to the same size (there it is as many device pixels wide as the ratio).
    function test_textAndGlyphsAreCrisp_data() {
        return [
            {tag: "badge artwork", item: "badgeGlyph", paper: Expected.badgeColor, ink: Expected.brandColor},
            {tag: "heading", item: "heading", paper: Expected.cardColor, ink: Expected.headingColor},
            {tag: "description", item: "description", paper: Expected.cardColor, ink: Expected.mutedTextColor},
            {tag: "address", item: "address", paper: Expected.cardColor, ink: Expected.mutedTextColor},
            {tag: "primary label", button: "openButton", item: "label", paper: Product.brandColor, ink: Theme.onPrimary},
            {tag: "primary glyph", button: "openButton", item: "leadingGlyph", paper: Product.brandColor,
             ink: Theme.onPrimary},
            {tag: "secondary glyph", button: "aboutButton", item: "leadingGlyph", paper: "#FFFFFF", ink: Theme.primary},
        ]
    }

    function test_textAndGlyphsAreCrisp(data) {
        const home = createHome()
        const item = part(data.button ? part(home, data.button) : home, data.item)
        const image = Pixels.grab(home)
        const dpr = image.devicePixelRatio
        if (dpr === 1)
            skip("nothing is scaled at a device pixel ratio of 1")
        const b = box(home, item)
        const onScreen = image.rimShare(Qt.rect(b.x, b.y, b.width, b.height), data.paper, data.ink)
        const stretched = renderAtLogicalSize(item).scaledUp(dpr)
                              .rimShare(Qt.rect(0, 0, item.width, item.height), data.paper, data.ink)
        verify(!isNaN(onScreen) && !isNaN(stretched), "there is ink to measure")
        verify(onScreen < 0.75 * stretched,
               "rim share " + onScreen.toFixed(3) + " on screen, " + stretched.toFixed(3) + " stretched")
    }
}
