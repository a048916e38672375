#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
Q_MOC_INCLUDE(<QQuickItem>)

namespace kit {

// Where a vertical scroll view must stand (its contentY) for the span [top, top + height) of its
// content to be in view, `margin` included: unchanged where it already is, else moved by as
// little as it takes, and never past either end of the content. A span taller than the view
// shows its top.
qreal contentYShowing(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal height, qreal margin);

// contentYShowing() for QML's Flickables.
class Scrolling : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The contentY at which `flickable` shows `item` with `margin` around it; its current one
    // where `item` is not part of its content.
    Q_INVOKABLE qreal contentYShowing(QQuickItem *flickable, QQuickItem *item, qreal margin) const;
};

} // namespace kit
