import QtQuick
import QtQuick.Templates as T
import Kit

// A flat Material 3 card: a container with a border drawn inside its edge, content inset by
// its padding, as tall as its content.
T.Frame {
    id: control

    property color color: Theme.surface
    property color borderColor: Theme.outlineVariant
    property real radius: 12

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 16
    // Only a surface: assistive technology reads its content, not an unnamed frame around it.
    Accessible.ignored: true

    background: Rectangle {
        color: control.color
        radius: control.radius
        border.width: 1
        border.color: control.borderColor
    }
}
