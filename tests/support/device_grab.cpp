/*
 * Turns window grabs into images that are read in an item's logical coordinates and measured for
 * how much ink covers the paper. A logical lookup adds the item's origin and multiplies by the
 * ratio stored on the image, so grab() and atLogicalSize() settle that ratio before they wrap the
 * image. The images that these two and scaledUp() return belong to the JavaScript engine, which
 * may collect them once no script refers to them.
 */
#include "device_grab.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

// Where `c` lies on the way from `paper` to `ink`, by projection onto that line in RGB.
qreal inkShare(QRgb c, const QColor &paper, const QColor &ink)
{
    const qreal a = qAlpha(c) / 255.0;
    c = qRgb(qRound(qRed(c) * a + paper.red() * (1 - a)), qRound(qGreen(c) * a + paper.green() * (1 - a)),
        qRound(qBlue(c) * a + paper.blue() * (1 - a)));
    const qreal dr = ink.red() - paper.red(), dg = ink.green() - paper.green(), db = ink.blue() - paper.blue();
    const qreal length2 = dr * dr + dg * dg + db * db;
    if (length2 == 0)
        return 0;
    // Dot product with the paper-to-ink line over its squared length: grey 128 between white paper
    // and black ink gives 97155 / 195075, about 0.5.
    const qreal t =
        ((qRed(c) - paper.red()) * dr + (qGreen(c) - paper.green()) * dg + (qBlue(c) - paper.blue()) * db) / length2;
    return std::clamp(t, 0.0, 1.0);
}

} // namespace

DeviceImage::DeviceImage(const QImage &window, QPointF origin)
    : m_image(window.convertToFormat(QImage::Format_ARGB32)), m_origin(origin)
{ }

QPoint DeviceImage::toDevice(qreal x, qreal y) const
{
    const qreal dpr = devicePixelRatio();
    // Floor, not a plain cast, keeps points left of the image outside it: at origin 0 and ratio 1,
    // x = -1 gives -0.5 and so pixel -1, where a cast would give 0.
    return {int(std::floor((m_origin.x() + x + 0.5) * dpr)), int(std::floor((m_origin.y() + y + 0.5) * dpr))};
}

QColor DeviceImage::pixel(qreal x, qreal y) const
{
    const QPoint p = toDevice(x, y);
    return devicePixel(p.x(), p.y());
}

QColor DeviceImage::devicePixel(int x, int y) const
{
    if (!m_image.valid(x, y))
        return {};
    return QColor::fromRgba(m_image.pixel(x, y));
}

bool DeviceImage::equals(const DeviceImage *other) const
{
    return other && other->m_image == m_image && other->m_origin == m_origin;
}

bool DeviceImage::save(const QString &file) const
{
    return m_image.save(file);
}

qreal DeviceImage::inkAt(int x, int y, const QColor &paper, const QColor &ink) const
{
    return m_image.valid(x, y) ? inkShare(m_image.pixel(x, y), paper, ink) : 0;
}

qreal DeviceImage::rimShare(const QRectF &area, const QColor &paper, const QColor &ink) const
{
    const qreal dpr = devicePixelRatio();
    // Rounded outwards to whole device pixels: at ratio 1.5 with origin 0, x from 1 to 3 spans 1.5
    // to 4.5 and covers pixels 1 to 4.
    const QRect pixels = QRectF((area.topLeft() + m_origin) * dpr, area.size() * dpr).toAlignedRect();
    int inked = 0;
    int rim = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const qreal t = inkAt(x, y, paper, ink);
            // A share of 0.05 is ignored, 0.5 counts as both inked and rim, and 0.95 as inked
            // only.
            if (t > 0.1) {
                ++inked;
                if (t < 0.9)
                    ++rim;
            }
        }
    }
    return inked > 0 ? qreal(rim) / inked : qQNaN();
}

DeviceImage *DeviceImage::scaledUp(qreal ratio) const
{
    const QSize size = (QSizeF(m_image.size()) * ratio).toSize();
    QImage scaled = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The ratio grows with the pixels, so the logical size stays the same and the unchanged origin
    // still fits.
    scaled.setDevicePixelRatio(devicePixelRatio() * ratio);
    auto *image = new DeviceImage(scaled, m_origin);
    QQmlEngine::setObjectOwnership(image, QQmlEngine::JavaScriptOwnership);
    return image;
}

DeviceImage *DeviceGrab::grab(QQuickItem *item) const
{
    if (!item || !item->window())
        return nullptr;
    QImage image = item->window()->grabWindow();
    // grabWindow() marks the ratio on the image; a software grab may not.
    if (image.devicePixelRatio() != item->window()->effectiveDevicePixelRatio())
        image.setDevicePixelRatio(item->window()->effectiveDevicePixelRatio());
    auto *grabbed = new DeviceImage(image, item->mapToScene(QPointF(0, 0)));
    QQmlEngine::setObjectOwnership(grabbed, QQmlEngine::JavaScriptOwnership);
    return grabbed;
}

DeviceImage *DeviceGrab::atLogicalSize(const QImage &image) const
{
    QImage copy = image;
    copy.setDevicePixelRatio(1);
    auto *wrapped = new DeviceImage(copy, QPointF());
    QQmlEngine::setObjectOwnership(wrapped, QQmlEngine::JavaScriptOwnership);
    return wrapped;
}

qreal DeviceGrab::requestedRatio() const
{
    bool ok = false;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    // Unset, unreadable, zero and negative values fall back to 1.
    return ok && ratio > 0 ? ratio : 1;
}

} // namespace testing_support
