#pragma once

namespace plenvik {

// Call before the application object exists. On Windows, Qt's plugins come from the
// installation's own folder only: QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH are dropped
// (docs/decisions/plugins-from-bundle-only.md). Elsewhere nothing changes.
void useBundledPluginsOnly();

} // namespace plenvik
