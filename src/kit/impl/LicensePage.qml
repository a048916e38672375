pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kit

// The toolkit's licence page: every software component the application ships, with its
// licence's name; choosing one shows its full licence text. From the keyboard, Up and Down pick
// a component (it takes the focus) and Enter or Space opens it.
OverlayPage {
    id: page
    objectName: "licensePage"

    // [{component, license, files}], as readLicenseIndex() gives them
    property var licenses: []

    // One of `licenses` was chosen: its text is to be shown.
    signal licenseChosen(var entry)

    title: "Licenses"

    ListView {
        id: list
        objectName: "licenseList"
        anchors.fill: parent
        clip: true
        focus: true
        activeFocusOnTab: true // one stop in the page's Tab order, with the back action
        currentIndex: -1 // no row is marked until the keyboard picks one
        // Tabbing in marks a row, so that the focus ring shows where the keyboard is.
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && page.opened) currentIndex = 0
        boundsBehavior: Flickable.StopAtBounds
        model: page.licenses
        T.ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: page.title

        delegate: T.ItemDelegate {
            id: row

            required property var modelData
            required property int index

            width: ListView.view.width
            implicitHeight: 72
            leftPadding: 16
            rightPadding: 24
            focus: ListView.isCurrentItem
            focusPolicy: Qt.NoFocus // a click opens the text; it does not mark the row
            hoverEnabled: true
            text: modelData.component
            Accessible.name: modelData.component + ", " + modelData.license
            Accessible.onPressAction: clicked()

            Keys.forwardTo: [heldKeys]
            // The chosen row becomes the list's current one, so that coming back keeps the place.
            onClicked: {
                ListView.view.currentIndex = index
                page.licenseChosen(modelData)
            }

            HeldKeys {
                id: heldKeys
                target: row
            }

            contentItem: Item {
                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 40 // the chevron and a gap
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "component"
                        width: parent.width
                        text: row.modelData.component
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "license"
                        width: parent.width
                        text: row.modelData.license
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
                Glyph {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    color: Theme.onSurfaceVariant
                }
            }

            background: Rectangle {
                color: "transparent"

                StateLayer {
                    target: row
                    focusShown: row.activeFocus
                    color: Theme.onSurface
                }
                FocusRing {
                    objectName: "focusRing"
                    anchors.margins: 3 // inside the row: the rows touch
                    visible: row.activeFocus
                    controlRadius: 4
                }
            }
        }
    }
}
