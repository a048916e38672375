import QtQuick
import Kit
import Kit.Impl

ButtonBase {
    contentColor: Theme.primary
    outlineColor: Theme.outline
}
