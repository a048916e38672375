import QtQuick
import Kit
import Kit.Impl

ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
