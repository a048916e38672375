// Renders the home screen offscreen as the application shows it and writes what the font test
// compares: the window as a PNG, and a JSON with the boxes and colours of its texts. The font test
// starts it under different fontconfig configurations, which a process reads only once.
// Usage: render_home_text <out.png> <out.json>

#include "support/fake_url_opener.h"
#include "support/home_view.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

namespace {

QJsonObject describe(QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return {
        {"text", item->property("text").toString()},
        {"color", item->property("color").value<QColor>().name()},
        {"x", box.x()},
        {"y", box.y()},
        {"width", box.width()},
        {"height", box.height()},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    testing_support::registerFakeUrlOpener();
    const auto view = testing_support::showHomeView();
    if (!view)
        return 1;
    QQuickItem *root = view->rootObject();
    const auto find = [&](QObject *in, const char *name) {
        return in ? in->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    };
    QJsonObject texts;
    const std::pair<const char *, QQuickItem *> named[] = {
        {"heading", find(root, "heading")},
        {"description", find(root, "description")},
        {"address", find(root, "address")},
        {"openLabel", find(find(root, "openButton"), "label")},
        {"aboutLabel", find(find(root, "aboutButton"), "label")},
    };
    for (const auto &[name, item] : named) {
        if (!item)
            return 1;
        texts.insert(QLatin1String(name), describe(item));
    }
    const QJsonObject out {{"texts", texts}};
    QFile json(QString::fromLocal8Bit(argv[2]));
    if (!view->grabWindow().save(QString::fromLocal8Bit(argv[1])) || !json.open(QIODevice::WriteOnly))
        return 1;
    json.write(QJsonDocument(out).toJson());
    return 0;
}
