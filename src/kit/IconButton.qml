import QtQuick
import Kit
import Kit.Impl

// A Material 3 standard icon button: a 24-px glyph in a 40-px circle, with the common buttons'
// state layer and focus ring. The text is not shown; it names the button for assistive technology.
ButtonBase {
    id: control

    minimumContainerWidth: 40
    leftPadding: 0
    rightPadding: 0
    contentColor: Theme.onSurfaceVariant

    contentItem: Glyph {
        name: control.glyph
        color: control.contentColor
    }
}
