/*
 * Builds the toolkit's configuration from Product's values, with the minimum size, locale and home
 * page set here. The font faces and window icons start as empty lists and are appended once the
 * rest is in place.
 */
#include "desktop_app.h"

#include "product.h"

namespace plenvik {

kit::AppConfiguration DesktopApp::configuration() const
{
    kit::AppConfiguration config {
        .title = Product::name(),
        .desktopFileName = Product::appId(),
        .windowIcons = {},
        .seedColor = Product::brandColor(),
        .pageColor = Product::pageColor(),
        .fontFamily = Product::fontFamily(),
        .fontFaces = {},
        .iconFonts = {Product::iconFont()},
        .minimumSize = {360, 480}, // the home card's narrow layout
        .locale = QLocale(QLocale::English, QLocale::UnitedStates),
        .home = QUrl(QStringLiteral("qrc:/qt/qml/Plenvik/App/DesktopHome.qml")),
    };
    // No length is passed to fromUtf16, so each resource path must end in a zero character.
    for (const Product::Face &face : Product::fontFaces)
        config.fontFaces.append({QString::fromUtf16(face.resource), face.weight});
    for (const char16_t *icon : Product::windowIcons)
        config.windowIcons.append(QString::fromUtf16(icon));
    return config;
}

} // namespace plenvik
