import QtQuick
import QtQuick.Templates as T
import Kit

// The Material 3 state layer of a pressable control: its content colour over the container, at
// the theme's opacity for the state the control is in (pressed, focused, hovered).
Rectangle {
    required property T.AbstractButton target
    // Whether the control shows its focus: buttons only after keyboard use, list rows always.
    property bool focusShown: target.visualFocus

    objectName: "stateLayer"
    anchors.fill: parent
    opacity: target.pressed ? Theme.pressOpacity
           : focusShown ? Theme.focusOpacity
           : target.hovered ? Theme.hoverOpacity : 0
}
