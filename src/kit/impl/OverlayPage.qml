import QtQuick
import Kit

// A page over the whole window, on the about dialog's page stack: a top bar with a back action and
// a title, and the page's content below. Back and Escape ask to leave it (backRequested), which
// uncovers what opened it.
FocusScope {
    id: page

    property string title
    // Set by whoever shows the page, once it is shown: the focus it takes then is not the
    // keyboard's doing.
    property bool opened: false
    default property alias content: body.data

    signal backRequested()

    Keys.onEscapePressed: backRequested()
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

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
            onClicked: page.backRequested()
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
