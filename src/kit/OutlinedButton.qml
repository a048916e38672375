import QtQuick
import Kit

ButtonBase {
    contentColor: Theme.primary
    outlineColor: Theme.outline
}
