pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kit

// The standard about dialog, as a Material 3 basic dialog: the application's name as headline,
// its version and legal line as supporting text, and two actions: the licences and Close. The
// licence list and each licence text are pages on its page stack, over the whole window: one
// modal popup, whatever it shows. Its own texts are the toolkit's, in US English, whatever the
// system language. Modal over a scrim; Escape leaves the page on top, then closes the dialog, as
// does a press outside it. On closing, the keyboard focus goes back to the item that had it.
T.Popup {
    id: dialog
    objectName: "aboutDialog"

    property string applicationName
    property string applicationVersion
    property string legalLine
    // [{component, license, files}], as readLicenseIndex() gives them
    property var licenses: []

    // Where the focus goes back to when the dialog closes, then when each page is left.
    property var focusBefore: null
    property var focusBeforePages: []

    readonly property bool showsPage: pages.depth > 1

    // Wide enough for its content, within the basic dialog's 280..560 and the window.
    readonly property real preferredWidth: Math.max(title.implicitWidth, version.implicitWidth,
                                                    legal.implicitWidth, actions.implicitWidth)
                                           + leftPadding + rightPadding

    // The focus item as it is now, with how it got the focus: controls show their focus ring
    // only after keyboard use, so giving the focus back the same way keeps the ring as it was.
    function currentFocus() {
        const item = pages.Window.activeFocusItem
        const control = item as T.Control
        return {item: item, reason: control ? control.focusReason : Qt.OtherFocusReason}
    }

    function giveFocusBack(focus) {
        if (focus && focus.item && focus.item.visible)
            focus.item.forceActiveFocus(focus.reason)
    }

    // The dialog makes and destroys its pages itself: the stack keeps what it made and popped
    // until its next transition, and it has none. Their types are loaded from their files at the
    // first push rather than with the home screen: they are most of the dialog, and most starts
    // never show them. They belong to Kit.Impl, which the resources hold in Impl/ beside this file.
    // qmllint disable type
    // (the pages' types are known only once loaded)
    function showPage(file, properties) {
        focusBeforePages.push(currentFocus())
        const page = Qt.createComponent(Qt.resolvedUrl(file)).createObject(pages, properties)
        page.backRequested.connect(leavePage)
        pages.push(page)
        page.opened = true
        return page
    }

    function showLicenseList() {
        const list = showPage("Impl/LicensePage.qml", {licenses: dialog.licenses})
        list.licenseChosen.connect(entry => showPage("Impl/LicenseTextPage.qml", {
            title: entry.component, licenseName: entry.license, text: LicenseTexts.read(entry.files)}))
    }
    // qmllint enable type

    function leavePage() {
        pages.pop().destroy()
        giveFocusBack(focusBeforePages.pop())
    }

    parent: T.Overlay.overlay
    anchors.centerIn: showsPage ? undefined : parent
    width: !showsPage ? Math.min(Math.max(preferredWidth, 280), 560, parent ? parent.width - 48 : 560)
                      : parent ? parent.width : 0
    height: !showsPage ? implicitHeight : parent ? parent.height : 0
    implicitHeight: about.implicitHeight + topPadding + bottomPadding
    padding: showsPage ? 0 : 24
    modal: true
    focus: true
    closePolicy: showsPage ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onAboutToShow: focusBefore = currentFocus()
    onClosed: giveFocusBack(focusBefore)
    // The popup's own item is a dialog to assistive technology too, which Windows' UI Automation
    // lists (as a window around the content's): it is named as the dialog is.
    Component.onCompleted: pages.parent.Accessible.name = Qt.binding(() => dialog.applicationName)

    T.Overlay.modal: Rectangle {
        objectName: "scrim"
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    // Under a page, covered by it.
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    // Our content item is always used, so deferring its creation would gain nothing.
    // qmllint disable deferred-property-id
    contentItem: T.StackView {
        id: pages
        initialItem: about
        focus: true
        // Only a frame: assistive technology reads the page on top.
        Accessible.ignored: true
    }
    // qmllint enable deferred-property-id

    // The popup's own item announces the dialog (above); its content is only a frame.
    FocusScope {
        id: about
        // Sized from the start, not only once on the stack, so that it is laid out when it opens.
        width: pages.width
        implicitHeight: column.implicitHeight
        Accessible.ignored: true

        Column {
            id: column
            width: parent.width

            Text {
                id: title
                objectName: "title"
                width: parent.width
                text: dialog.applicationName
                font: Theme.headlineSmall
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item { width: 1; height: 16 }

            Text {
                id: version
                objectName: "version"
                width: parent.width
                text: "Version " + dialog.applicationVersion
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item { width: 1; height: 4 }

            Text {
                id: legal
                objectName: "legalLine"
                width: parent.width
                text: dialog.legalLine
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item { width: 1; height: 24 }

            Row {
                id: actions
                anchors.right: parent.right
                spacing: 8

                TextButton {
                    objectName: "licensesButton"
                    text: "View licenses"
                    onClicked: dialog.showLicenseList()
                }
                TextButton {
                    objectName: "closeButton"
                    text: "Close"
                    focus: true
                    onClicked: dialog.close()
                }
            }
        }
    }
}
