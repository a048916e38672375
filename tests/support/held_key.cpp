/*
 * Sends a held key's events to one item synchronously and numbers each one, so that a handler can
 * ask which event it is in.
 */
#include "held_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace testing_support {

void HeldKey::hold(QQuickItem *item, int key, int repeats)
{
    if (!item)
        return;
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
        : key == Qt::Key_Space                                         ? QStringLiteral(" ")
                                                                       : QString();
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
        ++m_delivering;
        QCoreApplication::sendEvent(item, &event);
    };
    // send() counts up before it delivers, so starting from -1 makes the first press 0; with two
    // repeats the final release is 5.
    m_delivering = -1;
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    m_delivering = -1;
}

} // namespace testing_support
