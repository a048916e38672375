#pragma once

#include <QObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The toolkit's dialog service. Each show() creates a fresh popup from its component, over the
// window of `context`, opens it and returns at once; the popup is destroyed when it closes, and
// keyboard focus goes back to the item that had it. The popup places itself in the window's
// overlay (our dialogs bind `parent: T.Overlay.overlay`). Holds nothing.
class Dialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `component` must make a QtQuick.Templates Popup; `properties` are set before it completes.
    // Returns the open popup, or null (with a warning) if it could not be made.
    Q_INVOKABLE QObject *show(QQmlComponent *component, QQuickItem *context, const QVariantMap &properties = {});
};

} // namespace kit
