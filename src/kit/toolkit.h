#pragma once

#include "app_configuration.h"

#include <QQmlEngine>
#include <QQuickView>

#include <memory>

namespace kit {

// The application's names, locale, fonts, palette and theme from the configuration; no window.
// Call once, once the application exists.
void applyConfiguration(const AppConfiguration &config);

// The application's icon, for every window; those already shown take it too. Nothing in a window
// shows it, so it can wait until the first frame is on the screen.
void applyWindowIcon(const AppConfiguration &config);

// Lets an engine find the embedded QML modules (Qt 6.5 and later do this by themselves).
void prepareEngine(QQmlEngine &engine);

// A top-level window with the configuration's home page, not shown yet: titled, in the page
// colour, no smaller than the configuration's minimum where the screen has room for that.
// Its status() tells whether the page loaded (Qt prints why not).
std::unique_ptr<QQuickView> createHomeView(const AppConfiguration &config);

// Shows the window at a sensible size that fits the screen, centred on it.
void showCentred(QQuickView &window);

// Shows the window restored, on top and with the focus: what a second start asks of the first.
void bringForward(QWindow &window);

} // namespace kit
