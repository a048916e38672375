import QtQuick
import QtQuick.Templates as T
import Kit

// The standard about dialog, as a Material 3 basic dialog: the application's name as headline,
// its version and legal line as supporting text, and two actions: the licence page and Close.
// Its own texts are the toolkit's, in US English, whatever the system language. Show it with
// Dialogs.show(); it is modal over a scrim and closes on Escape or a press outside it.
T.Popup {
    id: dialog
    objectName: "aboutDialog"

    property string applicationName
    property string applicationVersion
    property string legalLine
    // [{component, license, files}], as readLicenseIndex() gives them
    property var licenses: []

    // Wide enough for its content, within the basic dialog's 280..560 and the window.
    readonly property real preferredWidth: Math.max(title.implicitWidth, version.implicitWidth,
                                                    legal.implicitWidth, actions.implicitWidth)
                                           + leftPadding + rightPadding

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(Math.max(preferredWidth, 280), 560, parent ? parent.width - 48 : 560)
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 24
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    T.Overlay.modal: Rectangle {
        objectName: "scrim"
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    // Qt 6.4 leaves a popup out of the accessibility tree, so its content announces the dialog.
    Column {
        width: parent.width
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.applicationName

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
                id: licensesButton
                objectName: "licensesButton"
                text: "View licenses"
                onClicked: Dialogs.show(licensePage, licensesButton, {licenses: dialog.licenses})
            }
            TextButton {
                objectName: "closeButton"
                text: "Close"
                focus: true
                onClicked: dialog.close()
            }
        }
    }

    Component {
        id: licensePage
        LicensePage {}
    }
}
