// URL opener for Linux and other freedesktop systems: GIO answers and opens, in-process.
//
// Each operation runs on a worker thread of its own (BlockingUrlOpener) with a private GLib main
// context, which that thread iterates until GIO has answered. GIO's answer therefore never
// depends on who iterates the UI thread's context: Qt's GLib event dispatcher, or nobody when
// Qt runs its own (QT_NO_GLIB=1).

#include "blocking_url_opener.h"
#include "url_opener.h"

#include <QFile>
#include <QLibrary>
#include <QUrl>

#include <mutex>
#include <thread>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace os {

namespace {

// GIO's entry points, loaded at the first call (docs/decisions/gio-opener.md). The library stays
// loaded once loaded.
struct Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForUriScheme = nullptr;
    decltype(&g_app_info_launch_default_for_uri_async) launchDefaultForUri = nullptr;
    decltype(&g_app_info_launch_default_for_uri_finish) launchDefaultForUriFinish = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_bus_get_sync) busGetSync = nullptr;
    decltype(&g_dbus_connection_set_exit_on_close) setExitOnClose = nullptr;
    decltype(&g_dbus_connection_is_closed) isClosed = nullptr;
    decltype(&g_dbus_connection_call_sync) callSync = nullptr;
    decltype(&g_desktop_app_info_get_type) desktopAppInfoType = nullptr;
    decltype(&g_type_check_instance_is_a) instanceIsA = nullptr;
    decltype(&g_desktop_app_info_launch_uris_as_manager_with_fds) launchDesktopEntry = nullptr;
};

Gio loadGio()
{
    QLibrary library(QStringLiteral("gio-2.0"), 0);
    if (!library.load())
        throw UrlOpenerError(library.errorString().toStdString());
    const auto resolve = [&library]<typename F>(F &function, const char *name) {
        function = reinterpret_cast<F>(library.resolve(name));
        if (!function)
            throw UrlOpenerError(library.errorString().toStdString());
    };
    Gio gio;
    resolve(gio.defaultForUriScheme, "g_app_info_get_default_for_uri_scheme");
    resolve(gio.launchDefaultForUri, "g_app_info_launch_default_for_uri_async");
    resolve(gio.launchDefaultForUriFinish, "g_app_info_launch_default_for_uri_finish");
    resolve(gio.objectUnref, "g_object_unref");
    resolve(gio.busGetSync, "g_bus_get_sync");
    resolve(gio.setExitOnClose, "g_dbus_connection_set_exit_on_close");
    resolve(gio.isClosed, "g_dbus_connection_is_closed");
    resolve(gio.callSync, "g_dbus_connection_call_sync");
    resolve(gio.desktopAppInfoType, "g_desktop_app_info_get_type");
    resolve(gio.instanceIsA, "g_type_check_instance_is_a");
    resolve(gio.launchDesktopEntry, "g_desktop_app_info_launch_uris_as_manager_with_fds");
    return gio;
}

const Gio &gio()
{
    static const Gio loaded = loadGio(); // a failure is thrown, and tried again next time
    return loaded;
}

// Inside a Flatpak or Snap sandbox (or where asked to), GLib hands addresses to the OpenURI
// portal when no application in the sandbox takes them; its launch for addresses does that by
// itself. GLib 2.84 (Debian 13) is asked with GIO_USE_PORTALS, older ones with GTK_USE_PORTAL.
bool usesPortal()
{
    return QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP") ||
        qgetenv("GIO_USE_PORTALS") == "1" || qgetenv("GTK_USE_PORTAL") == "1";
}

// Whether a default handler is registered for the address's scheme. GIO leaves out desktop
// entries whose program is not installed, so such a handler is no handler. A sandbox sees none
// of the host's applications: there the portal, which asks the host, is the handler.
bool hasHandler(const QUrl &url)
{
    if (!isExternalUrl(url))
        return false;
    if (usesPortal())
        return true;
    const QByteArray scheme = url.scheme().toUtf8();
    GAppInfo *handler = gio().defaultForUriScheme(scheme.constData());
    if (!handler)
        return false;
    gio().objectUnref(handler);
    return true;
}

// Everything this process does on the session bus runs in a GLib main context of its own, run
// before each use, one caller at a time (docs/decisions/session-bus-context.md).
class SessionBusScope
{
public:
    SessionBusScope() : m_lock(mutex())
    {
        g_main_context_push_thread_default(context());
        while (g_main_context_iteration(context(), false)) { }
    }
    ~SessionBusScope() { g_main_context_pop_thread_default(context()); }
    SessionBusScope(const SessionBusScope &) = delete;
    SessionBusScope &operator=(const SessionBusScope &) = delete;

    static void drain()
    {
        while (g_main_context_iteration(context(), false)) { }
    }
    // Runs the context until `done` is set by what runs there.
    static void runUntil(const bool &done)
    {
        while (!done)
            g_main_context_iteration(context(), true);
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static GMainContext *context()
    {
        static GMainContext *const c = g_main_context_new();
        return c;
    }
    std::lock_guard<std::mutex> m_lock;
};

// Launches announce themselves on the session bus. Its connection is kept from the first launch
// on; one that has closed (the bus went away) is replaced at the next press, and its closing never
// ends this process (docs/decisions/session-bus-context.md).
// Called inside a SessionBusScope. Null: there is no session bus.
GDBusConnection *keepSessionBus(const Gio &api)
{
    static GDBusConnection *bus = nullptr;
    if (bus && api.isClosed(bus)) {
        api.objectUnref(bus);
        bus = nullptr;
        SessionBusScope::drain(); // its "closed" notice, now that nothing else holds it
    }
    if (!bus) {
        bus = api.busGetSync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus)
            api.setExitOnClose(bus, false);
    } // none: GIO launches without it
    return bus;
}

// GLib 2.84 (Debian 13) ends the process with a failed assertion when its call to the portal
// fails, as it does where the portal is neither on the bus nor can be started. A portal that is
// not on the bus is started here first (the bus starts only what it has a service file for),
// which fails with the reason instead, so that such a press fails like any other. Called inside
// a SessionBusScope.
void startPortal(const Gio &api, GDBusConnection *bus, const QUrl &url)
{
    if (!bus)
        return; // GIO's launch fails by itself, without a call
    const char *const portal = "org.freedesktop.portal.Desktop";
    const auto askBus = [&](const char *method, GVariant *arguments, const char *replyType, GError **error) {
        return api.callSync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            arguments, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, error);
    };
    if (GVariant *owned = askBus("NameHasOwner", g_variant_new("(s)", portal), "(b)", nullptr)) {
        gboolean has = false;
        g_variant_get(owned, "(b)", &has);
        g_variant_unref(owned);
        if (has)
            return;
    }
    GError *error = nullptr;
    if (GVariant *started = askBus("StartServiceByName", g_variant_new("(su)", portal, 0U), "(u)", &error)) {
        g_variant_unref(started);
        return;
    }
    const QString why = QStringLiteral("cannot open %1: %2").arg(url.toString(), QString::fromUtf8(error->message));
    g_error_free(error);
    throw UrlOpenerError(why.toStdString());
}

struct Launch {
    bool finished = false;
    GError *error = nullptr;
};

void launchFinished(GObject *, GAsyncResult *result, gpointer data)
{
    auto *launch = static_cast<Launch *>(data);
    gio().launchDefaultForUriFinish(result, &launch->error);
    launch->finished = true;
}

void reap(GPid pid, gint, gpointer)
{
    g_spawn_close_pid(pid);
}

// Waits for the handlers this process starts, so that none stays behind as a zombie: a GLib main
// context of its own, iterated for the life of the process by one thread that sleeps until a
// child exits (docs/decisions/handler-as-own-child.md).
GMainContext *reaper()
{
    static GMainContext *const context = [] {
        GMainContext *c = g_main_context_new();
        std::thread([c] {
            for (;;)
                g_main_context_iteration(c, true);
        }).detach();
        return c;
    }();
    return context;
}

void watchChild(GDesktopAppInfo *, GPid pid, gpointer)
{
    GSource *source = g_child_watch_source_new(pid);
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(reap)), nullptr, nullptr);
    g_source_attach(source, reaper());
    g_source_unref(source);
}

// Starts the handler's desktop entry as GLib's launch for addresses does (GIO expands the field
// codes, no shell, D-Bus activation where the entry asks for it, the launch announced on the
// bus), but as our own child (docs/decisions/handler-as-own-child.md). False: not a desktop entry.
bool launchDesktopEntry(const Gio &api, const QUrl &url)
{
    const QByteArray scheme = url.scheme().toUtf8();
    GAppInfo *handler = api.defaultForUriScheme(scheme.constData());
    if (!handler)
        throw UrlOpenerError(
            "cannot open " + url.toString().toStdString() + ": no application handles " + scheme.toStdString());
    const auto release = qScopeGuard([&] { api.objectUnref(handler); });
    if (!api.instanceIsA(reinterpret_cast<GTypeInstance *>(handler), api.desktopAppInfoType()))
        return false;
    QByteArray address = url.toEncoded();
    GList uris {address.data(), nullptr, nullptr};
    GError *error = nullptr;
    const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN);
    if (!api.launchDesktopEntry(reinterpret_cast<GDesktopAppInfo *>(handler), &uris, nullptr, flags, nullptr, nullptr,
            watchChild, nullptr, -1, -1, -1, &error)) {
        const QString why = QStringLiteral("cannot open %1: %2").arg(url.toString(), QString::fromUtf8(error->message));
        g_error_free(error);
        throw UrlOpenerError(why.toStdString());
    }
    return true;
}

// Starts the default handler with the address as its one argument (GIO expands the desktop
// entry's field code itself; no shell is involved), or hands the address to the OpenURI portal
// inside a sandbox. Finishes once the handler has started or the portal has taken the address,
// without waiting for the browser to exit.
bool launchDefaultHandler(const QUrl &url)
{
    if (!isExternalUrl(url))
        return false; // a path or a bare word would be run as a document or a program
    const Gio &api = gio();
    const SessionBusScope scope;
    GDBusConnection *bus = keepSessionBus(api);
    if (!usesPortal() && launchDesktopEntry(api, url))
        return true;
    if (usesPortal())
        startPortal(api, bus, url);
    // GIO's own launch runs on the bus too, so in the same context
    // (docs/decisions/session-bus-context.md).
    Launch launch;
    api.launchDefaultForUri(url.toEncoded().constData(), nullptr, nullptr, launchFinished, &launch);
    SessionBusScope::runUntil(launch.finished);
    if (launch.error) {
        const QString why =
            QStringLiteral("cannot open %1: %2").arg(url.toString(), QString::fromUtf8(launch.error->message));
        g_error_free(launch.error);
        throw UrlOpenerError(why.toStdString());
    }
    return true;
}

// What the first press would otherwise wait for: GIO itself, the session bus, and GIO's index of
// the application folders with the handler's desktop entry.
void prepareFor(const QUrl &url)
{
    {
        const SessionBusScope scope;
        keepSessionBus(gio());
    }
    hasHandler(url);
}

} // namespace

std::unique_ptr<UrlOpener> createDesktopUrlOpener(DesktopUrlOpenerLimits limits)
{
    BlockingUrlCalls calls;
    calls.canOpen = hasHandler;
    calls.open = launchDefaultHandler;
    calls.prepare = prepareFor;
    return std::make_unique<BlockingUrlOpener>(std::move(calls), limits);
}

} // namespace os
