import QtQuick
import QtQuick.Templates as T
import Kit

// One component's full licence text under the licence's name, scrollable with the wheel, the
// scroll bar or Up and Down.
OverlayPage {
    id: page
    objectName: "licenseTextPage"

    property string licenseName
    property string text

    Text {
        id: name
        objectName: "licenseName"
        // a readable measure, centred in wide windows
        width: Math.min(parent.width - 48, 720)
        x: (parent.width - width) / 2
        bottomPadding: 16
        text: page.licenseName
        font: Theme.bodyLarge
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ListView {
        id: paragraphs
        objectName: "licenseText"
        anchors.top: name.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        focus: true
        activeFocusOnTab: true // Tab goes round the back action and the text
        boundsBehavior: Flickable.StopAtBounds
        // Laid out paragraph by paragraph, so that only what is on screen costs anything: some
        // texts run to a hundred pages.
        model: page.text.split("\n\n")
        spacing: 14
        T.ScrollBar.vertical: ScrollBar {
            id: scrollBar
            stepSize: paragraphs.contentHeight > 0 ? 48 / paragraphs.contentHeight : 0
        }

        Keys.onUpPressed: scrollBar.decrease()
        Keys.onDownPressed: scrollBar.increase()

        footer: Item {
            width: 1
            height: 24
        }
        delegate: Text {
            required property string modelData

            width: Math.min(ListView.view.width - 48, 720)
            x: (ListView.view.width - width) / 2
            text: modelData
            textFormat: Text.PlainText
            font: Theme.bodyMedium
            color: Theme.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
