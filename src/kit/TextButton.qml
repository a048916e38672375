import QtQuick
import Kit

ButtonBase {
    leftPadding: 12
    rightPadding: glyph !== "" ? 16 : 12
    contentColor: Theme.primary
}
