// The benchmark's floor: the least a Qt Quick window like Plenvik's can do. Same Qt, same window
// size, the page colour, one white card and one line of text, QML compiled ahead of time.
#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(0xEE, 0xF7, 0xFF));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Floor/Main.qml")));
    view.resize(1280, 720);
    view.show();
    return app.exec();
}
