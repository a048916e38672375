import QtQuick
import QtQuick.Templates as T
import Kit

// Shared look of the Material 3 common buttons: 40 high, stadium shape, optional leading glyph,
// a state layer in the content colour, and a focus ring while focused from the keyboard.
T.Button {
    id: control

    property string glyph
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color outlineColor: "transparent"

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: glyph !== "" ? 16 : 24
    rightPadding: 24
    spacing: 8
    font: Theme.labelLarge
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text
    // Screen readers press through the accessibility interface, which T.Button leaves unhandled.
    Accessible.onPressAction: clicked()

    // Space is the buttons' own key; desktop users expect Enter to activate them as well. A held
    // key acts once: Enter on its first press, Space on its last release (Qt's buttons would click
    // on every auto-repeated release of Space).
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) clicked() }
    Keys.onSpacePressed: event => event.accepted = event.isAutoRepeat
    Keys.onReleased: event => event.accepted = event.isAutoRepeat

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
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: control.containerColor
        border.width: control.outlineColor.a > 0 ? 1 : 0
        border.color: control.outlineColor

        Rectangle {
            objectName: "stateLayer"
            anchors.fill: parent
            radius: parent.radius
            color: control.contentColor
            opacity: control.pressed ? Theme.pressOpacity
                   : control.visualFocus ? Theme.focusOpacity
                   : control.hovered ? Theme.hoverOpacity : 0
        }

        FocusRing {
            objectName: "focusRing"
            visible: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
