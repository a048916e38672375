import QtQuick
import Kit

// One glyph of the theme's icon font, named by its ligature (e.g. "open_in_new").
Text {
    property string name
    property real size: 24

    text: name
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true // decorative: the control beside it carries the name
}
