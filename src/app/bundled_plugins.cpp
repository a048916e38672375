/*
 * Drops Qt's plugin path variables from this process's environment on Windows.
 */
#include "bundled_plugins.h"

#include <QtGlobal>

namespace plenvik {

void useBundledPluginsOnly()
{
#ifdef Q_OS_WIN
    qunsetenv("QT_PLUGIN_PATH");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
#endif
}

} // namespace plenvik
