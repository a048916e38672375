#pragma once

namespace plenvik {

// Call before the application object exists. On Windows, Qt's plugins come from the
// installation's own folder only: QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH, which other
// programs' installers set machine-wide, are dropped: the first one's folders come before the
// bundle's, and the first plugin Qt finds for a key wins, even one built for another Qt.
// Elsewhere the system's Qt is the user's, and so are its variables: nothing changes.
void useBundledPluginsOnly();

} // namespace plenvik
