#include "desktop_app.h"

#include "product_config.h"

namespace plenvik {

namespace {

QStringList windowIcons()
{
    QStringList files;
    for (int size : config::windowIconSizes)
        files << QStringLiteral(":/plenvik/icon/%1.png").arg(size);
    return files;
}

} // namespace

kit::AppConfig DesktopApp::configuration() const
{
    return {
        .title = QString::fromUtf16(config::name),
        .desktopFileName = QString::fromLatin1(config::appId),
        .windowIcons = windowIcons(),
        .seedColor = QColor::fromRgba(config::brandColor),
        .fontFamily = QString::fromUtf16(config::fontFamily),
        .fontFaces =
            {
                {QStringLiteral(":/plenvik/fonts/Sora-Regular.otf"), 400},
                {QStringLiteral(":/plenvik/fonts/Sora-SemiBold.otf"), 600},
                {QStringLiteral(":/plenvik/fonts/Sora-ExtraBold.otf"), 800},
            },
        .iconFonts = {QStringLiteral(":/plenvik/fonts/icons.ttf")},
        .minimumSize = {360, 480}, // the home card's narrow layout
        .locale = QLocale(QLocale::English, QLocale::UnitedStates),
        .home = QUrl(QStringLiteral("qrc:/qt/qml/Plenvik/App/DesktopHome.qml")),
    };
}

} // namespace plenvik
