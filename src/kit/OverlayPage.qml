import QtQuick
import QtQuick.Templates as T
import Kit

// A page over the whole window, shown with Dialogs.show(): a top bar with a back action and a
// title, and the page's content below. Back and Escape close it, uncovering what opened it.
T.Popup {
    id: page

    property string title
    default property alias content: body.data

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.surface
    }

    // Qt 6.4 leaves a popup out of the accessibility tree, so its content announces the page.
    Item {
        anchors.fill: parent
        Accessible.role: Accessible.Dialog
        Accessible.name: page.title

        Item {
            id: bar
            width: parent.width
            height: 64

            IconButton {
                id: back
                objectName: "backButton"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                glyph: "arrow_back"
                text: "Back"
                contentColor: Theme.onSurface
                onClicked: page.close()
            }
            Text {
                objectName: "pageTitle"
                anchors.left: back.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                font: Theme.titleLarge
                color: Theme.onSurface
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Item {
            id: body
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
