import QtQuick
import Kit

ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
