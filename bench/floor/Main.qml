import QtQuick

Rectangle {
    color: "#EEF7FF"

    Rectangle {
        anchors.centerIn: parent
        width: 520
        height: 400
        radius: 22
        color: "#FFFFFF"

        Text {
            anchors.centerIn: parent
            text: "Plenvik"
            font.pixelSize: 28
        }
    }
}
