#pragma once

#include "app_config.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>

#include <memory>

namespace kit {

// The toolkit's binding to the host: the application object, before any request to the system.
std::unique_ptr<QGuiApplication> bindToolkit(int &argc, char **argv);

// Locale, fonts, palette and theme from the configuration; no window. Call once, after binding.
void applyConfiguration(const AppConfig &config);

// Lets an engine find the embedded QML modules (Qt 6.5 and later do this by themselves).
void prepareEngine(QQmlEngine &engine);

// Applies the configuration and shows its home page in the top-level window: titled, at a
// sensible size that fits the screen, centred on it, no smaller than the configuration's minimum
// where the screen has room for that.
std::unique_ptr<QQuickView> mount(const AppConfig &config);

} // namespace kit
