import QtQuick
import QtQuick.Templates as T
import Kit

// Shared look of the Material 3 common buttons: a stadium-shaped container 40 high, optional leading glyph,
// a state layer in the content colour, and a focus ring while focused from the keyboard.
T.Button {
    id: control

    property string glyph
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color outlineColor: "transparent"
    // The container's width where the label is short: Material's 64, an icon button's 40.
    property real minimumContainerWidth: 64

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: glyph !== "" ? 16 : 24
    rightPadding: 24
    spacing: 8
    font: Theme.labelLarge
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text
    // Screen readers press through the accessibility interface, which T.Button leaves unhandled.
    Accessible.onPressAction: clicked()

    Keys.forwardTo: [heldKeys]
    HeldKeys {
        id: heldKeys
        target: control
    }

    // Our content item is always used, so deferring its creation would gain nothing.
    // qmllint disable deferred-property-id
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing

            Glyph {
                objectName: "leadingGlyph"
                visible: control.glyph !== ""
                name: control.glyph
                size: 18
                color: control.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "label"
                text: control.text
                font: control.font
                color: control.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    // qmllint enable deferred-property-id

    background: Rectangle {
        implicitWidth: control.minimumContainerWidth
        implicitHeight: 40
        radius: height / 2
        color: control.containerColor
        border.width: control.outlineColor.a > 0 ? 1 : 0
        border.color: control.outlineColor

        StateLayer {
            target: control
            radius: parent.radius
            color: control.contentColor
        }

        FocusRing {
            objectName: "focusRing"
            visible: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
