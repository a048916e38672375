/*
 * Works out a scroll position without moving anything: the QML-facing method reads the view's
 * geometry by property name, maps the item into content coordinates and leaves the arithmetic to
 * the free function.
 */
#include "scrolling.h"

#include <QQuickItem>

#include <algorithm>

namespace kit {

qreal contentYShowing(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal height, qreal margin)
{
    const qreal from = top - margin, to = top + height + margin;
    qreal y = contentY;
    if (to > y + viewHeight)
        y = to - viewHeight;
    // Tested last so that the top wins: with y 0, a view of 100 and a span from 50 to 250, y goes
    // to 150, then back to 50.
    if (from < y)
        y = from;
    return std::clamp(y, 0.0, std::max(contentHeight - viewHeight, 0.0));
}

qreal Scrolling::contentYShowing(QQuickItem *flickable, QQuickItem *item, qreal margin) const
{
    const qreal contentY = flickable ? flickable->property("contentY").toReal() : 0;
    auto *content = flickable ? flickable->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content || !item || !content->isAncestorOf(item))
        return contentY;
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    return kit::contentYShowing(
        contentY, flickable->height(), flickable->property("contentHeight").toReal(), box.top(), box.height(), margin);
}

} // namespace kit
