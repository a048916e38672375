import QtQuick
import Kit
import Kit.Impl

ButtonBase {
    leftPadding: 12
    rightPadding: glyph !== "" ? 16 : 12
    contentColor: Theme.primary
}
