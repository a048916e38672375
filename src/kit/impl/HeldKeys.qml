import QtQuick
import QtQuick.Templates as T

// Enter and Space for a pressable control that forwards its keys here (Keys.forwardTo). Space is
// the control's own key; desktop users expect Enter to activate it as well. A held key acts
// once: Enter on its first press, Space on its last release (Qt's controls would click on every
// auto-repeated release of Space).
Item {
    required property T.AbstractButton target

    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) target.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) target.clicked() }
    Keys.onSpacePressed: event => event.accepted = event.isAutoRepeat
    Keys.onReleased: event => event.accepted = event.isAutoRepeat
}
