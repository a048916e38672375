#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>

class QQuickItem;

namespace testing_support {

// A window as it was drawn, at its device pixels, read in one item's logical coordinates.
// TestCase.grabImage() in Qt 6.4 crops a scaled window by logical coordinates, so it only works
// at a device pixel ratio of 1.
class DeviceImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio CONSTANT)

public:
    // `origin` is the item's top-left corner in the window, in logical pixels. Transparent parts
    // read as the paper that the ink is measured against.
    DeviceImage(const QImage &window, QPointF origin);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    qreal devicePixelRatio() const { return m_image.devicePixelRatio(); }
    const QImage &image() const { return m_image; }

    // The device pixel under the middle of the logical pixel (x, y).
    Q_INVOKABLE QColor pixel(qreal x, qreal y) const;
    Q_INVOKABLE QColor devicePixel(int x, int y) const;
    Q_INVOKABLE bool equals(const testing_support::DeviceImage *other) const;
    Q_INVOKABLE bool save(const QString &file) const;

    // Of the pixels in `area` (logical, item coordinates) that carry any `ink` over `paper`, the
    // share that only partly covers: the anti-aliased rim. Drawn at device resolution, the rim is
    // about one device pixel wide, so the share falls as the ratio rises; drawn at the logical
    // size and scaled up, the rim widens with it and the share stays. NaN if there is no ink.
    Q_INVOKABLE qreal rimShare(const QRectF &area, const QColor &paper, const QColor &ink) const;

    // How much of `ink` over `paper` the device pixel (x, y) shows: 0 (none) to 1 (all).
    Q_INVOKABLE qreal inkAt(int x, int y, const QColor &paper, const QColor &ink) const;
    // The device pixel under the middle of the logical pixel (x, y).
    Q_INVOKABLE QPoint toDevice(qreal x, qreal y) const;

    // This image scaled up smoothly by `ratio`, as a window would show a rendering at one device
    // pixel per logical pixel if it stretched it: what a blurred, not re-rendered, result is like.
    Q_INVOKABLE testing_support::DeviceImage *scaledUp(qreal ratio) const;

private:
    QImage m_image;
    QPointF m_origin;
};

// Grabs for the QML tests. grab() reads back what the window shows now; atLogicalSize() wraps an
// image that Item.grabToImage() rendered at one device pixel per logical pixel, for comparison.
class DeviceGrab : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE testing_support::DeviceImage *grab(QQuickItem *item) const;
    Q_INVOKABLE testing_support::DeviceImage *atLogicalSize(const QImage &image) const;
    // The ratio asked for through QT_SCALE_FACTOR (1 if none), to check that it took effect.
    Q_INVOKABLE qreal requestedRatio() const;
};

} // namespace testing_support
