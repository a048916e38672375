#pragma once

#include "app/desktop_app.h"
#include "kit/toolkit.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace testing_support {

// Plenvik's home screen in a window of its usual size, made as the application makes it, but
// without the rest of the start-up: the URL opener stays whatever the test registered. Applies
// the configuration on the first call.
inline std::unique_ptr<QQuickView> showHomeView()
{
    static bool configured = false;
    const kit::AppConfiguration config = plenvik::DesktopApp().configuration();
    if (!configured) {
        kit::applyConfiguration(config);
        configured = true;
    }
    auto view = kit::createHomeView(config);
    if (view->status() != QQuickView::Ready)
        return nullptr;
    view->resize(1280, 720);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

// The centre of the named item in window coordinates, or (-1, -1) if there is none.
inline QPoint centreOf(QQuickItem *root, const char *objectName)
{
    const auto *item = root ? root->findChild<QQuickItem *>(QLatin1String(objectName)) : nullptr;
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint(-1, -1);
}

} // namespace testing_support
