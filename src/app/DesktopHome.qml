import QtQuick
import Kit
import Plenvik.App

// The home screen: one card centred on the page.
Rectangle {
    id: page

    color: Product.pageColor

    DesktopHomeActions {
        id: actions
    }

    // The about dialog, from the product's values: made and opened on a press, let go once closed,
    // so that nothing of it is kept while it is not shown.
    Loader {
        id: about
        active: false
        sourceComponent: AboutDialog {
            applicationName: Product.name
            applicationVersion: Product.version
            legalLine: Product.legalLine
            licenses: LicenseTexts.index(Product.licenseIndex)
            Component.onCompleted: open()
        }

        Connections {
            target: about.item
            function onClosed() { about.active = false }
        }
    }

    // Centred while it fits; where the window is too short for it (small screens at high
    // scaling), the page scrolls.
    ScrollPage {
        id: scroll
        objectName: "homeScroll"
        anchors.fill: parent
        contentHeight: Math.max(height, card.height + 32)

        Card {
            id: card
            objectName: "homeCard"
            anchors.centerIn: parent
            width: Math.min(520, page.width - 32)
            padding: 36
            radius: 22
            color: Product.cardColor
            borderColor: Product.cardBorderColor

            Column {
                width: card.availableWidth

                Rectangle {
                    objectName: "badge"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 90
                    height: 90
                    radius: 22
                    color: Product.badgeColor
                    border.width: 1
                    border.color: Product.cardBorderColor
                    Accessible.ignored: true

                    Glyph {
                        objectName: "badgeGlyph"
                        anchors.centerIn: parent
                        name: "school"
                        size: 50
                        color: Product.brandColor
                    }
                }

                Item { width: 1; height: 20 }

                Text {
                    objectName: "heading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Product.name
                    font: Theme.weighted(Theme.headlineMedium, 800)
                    color: Product.headingColor
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Item { width: 1; height: 6 }

                Text {
                    objectName: "description"
                    width: parent.width
                    text: Product.description
                    font: Theme.bodyMedium
                    color: Product.mutedTextColor
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Item { width: 1; height: 30 }

                FilledButton {
                    objectName: "openButton"
                    width: parent.width
                    glyph: "open_in_new"
                    text: "Platformani ochish"
                    containerColor: Product.brandColor
                    onClicked: actions.startOpenWeb()
                }

                Item { width: 1; height: 10 }

                OutlinedButton {
                    objectName: "aboutButton"
                    width: parent.width
                    glyph: "info_outline"
                    text: "Ilova haqida"
                    onClicked: about.active = true
                }

                Item { width: 1; height: 20 }

                Text {
                    objectName: "address"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Product.platformAddress
                    textFormat: Text.PlainText
                    font: Theme.font(13, 400) // between the scale's bodySmall (12) and bodyMedium (14)
                    color: Product.mutedTextColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
