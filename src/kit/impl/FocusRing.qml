import QtQuick
import Kit

// The Material 3 focus indicator: a 3-px ring in the secondary colour, 2 px outside the control.
Rectangle {
    property real controlRadius: 0

    anchors.fill: parent
    anchors.margins: -5
    radius: controlRadius + 5
    color: "transparent"
    border.width: 3
    border.color: Theme.secondary
}
