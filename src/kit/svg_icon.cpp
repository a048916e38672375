#include "svg_icon.h"

#include <QPainter>
#include <QQmlFile>

namespace kit {

SvgIcon::SvgIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SvgIcon::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Icons are embedded resources, so loading them here is immediate.
    if (!m_renderer.load(QQmlFile::urlToLocalFileOrQrc(source)))
        qWarning("kit: the icon %s could not be loaded", qPrintable(source.toString()));
    if (implicitWidth() <= 0 && implicitHeight() <= 0)
        setImplicitSize(m_renderer.defaultSize().width(), m_renderer.defaultSize().height());
    update();
    emit sourceChanged();
}

void SvgIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SvgIcon::paint(QPainter *painter)
{
    if (!m_renderer.isValid())
        return;
    // The item's texture starts transparent: draw the artwork, then keep its coverage and
    // replace its colour.
    const QRectF bounds(QPointF(), size());
    painter->setRenderHint(QPainter::Antialiasing);
    m_renderer.render(painter, bounds);
    painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter->fillRect(bounds, m_color);
}

} // namespace kit
