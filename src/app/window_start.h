#pragma once

#include <QQuickView>

#include <memory>

class QString;

namespace kit {
struct AppConfiguration;
}
namespace os {
class SingleInstance;
}

namespace plenvik {

// Showing the home window, everything around its first frame in one place: what the system
// shows before it, what watches for it, and what waits until it is on the screen.

// The whole start of the window, in order: the page colour for the system to show until the first
// frame, the pipeline cache (Windows), the home page, the first-frame watch, the window shown
// centred, and what is left until after the first frame. Null when the home page did not load;
// that has been reported then.
std::unique_ptr<QQuickView> startHomeWindow(const kit::AppConfiguration &config, os::SingleInstance &instance);

// The steps, each usable alone.

// Before the first window: Qt Quick keeps the graphics pipelines it compiles in `folder` (made if
// missing) and reads them back at the next start, unless QSG_RHI_PIPELINE_CACHE_SAVE or _LOAD
// already say where. A file it cannot use (truncated, foreign, of another Qt or backend) it warns
// about and leaves; one it cannot write it warns about. Neither stops a start.
void keepPipelineCache(const QString &folder);

// Before the window is shown: a window whose graphics cannot render is never left where the
// system hides it until its first frame. If Qt Quick cannot render with its graphics API (no
// device, or a failed swap chain or frame), this instance hands over to a start of its own on
// Qt Quick's software backend and ends; where that cannot be, and whenever the window has been
// exposed for 3 s without a frame, the window is revealed as it is (logged on plenvik.start).
void watchFirstFrame(QQuickWindow &window, os::SingleInstance &instance);

// Right after the window is shown: once its first frame is on the screen, the window is revealed
// where the system hides it until then, it gets the application's icon, and the URL opener loads
// what the first press needs, away from the UI thread, so that neither the first frame nor the
// press waits for any of it.
void finishStartAfterFirstFrame(QQuickWindow &window, const kit::AppConfiguration &config);

} // namespace plenvik
