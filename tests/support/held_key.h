#pragma once

#include <QObject>

class QQuickItem;

namespace testing_support {

// A key held down, as a keyboard with auto-repeat sends it: one press, then pairs of
// auto-repeated release and press, then the final release. QML's TestCase cannot mark a key
// event as auto-repeated.
class HeldKey : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Sends the events to `item` itself, so that it gets every one of them even where its first
    // action moves the keyboard focus elsewhere (a page that opens over it).
    Q_INVOKABLE void hold(QQuickItem *item, int key, int repeats);

    // While hold() runs, which of its events is being delivered: 0 the first press, then the
    // repeats' releases and presses, 2 * repeats + 1 the final release; -1 outside hold(). A
    // handler of the item's signal reads it to tell when it was called.
    Q_INVOKABLE int delivering() const { return m_delivering; }

private:
    int m_delivering = -1;
};

} // namespace testing_support
