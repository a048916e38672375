import QtQuick
import QtQuick.Templates as T
import Kit

// A page that scrolls vertically where the window is shorter than its content: by the wheel, the
// scroll bar or a drag, and by itself to keep the keyboard focus in view. Set contentHeight to at
// least the page's height, so that content anchored to the middle stays there while it fits.
Flickable {
    id: page

    contentWidth: width
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // For pointers only: the keyboard, and so assistive technology, moves by the focus, which the
    // page keeps in view.
    T.ScrollBar.vertical: ScrollBar {
        Accessible.ignored: true
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            page.contentY = Scrolling.contentYShowing(page, page.Window.activeFocusItem, 8)
        }
    }
}
