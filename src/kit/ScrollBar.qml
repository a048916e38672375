import QtQuick
import QtQuick.Templates as T
import Kit

// A thin vertical scroll bar for desktop pointers: drawn only when the content overflows.
T.ScrollBar {
    id: control

    implicitWidth: 12
    implicitHeight: 12
    padding: 3
    minimumSize: 0.05
    visible: size < 1
    hoverEnabled: true

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: width / 2
        color: Theme.onSurfaceVariant
        opacity: control.pressed ? 0.6 : control.hovered ? 0.5 : 0.32
    }
}
