import QtQuick
import QtQuick.Templates as T
import Kit

// A Material 3 standard icon button: a 24-px glyph in a 40-px circle with a state layer. The
// text is not shown; it names the button for assistive technology.
T.Button {
    id: control

    property string glyph
    property color contentColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Glyph {
        name: control.glyph
        color: control.contentColor
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: width / 2
        color: "transparent"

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
            visible: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
