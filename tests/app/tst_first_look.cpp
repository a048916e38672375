// What a person sees of the window before its first frame, on X11: the page colour, never the
// black of an undrawn window. The test stands in for the window manager (it takes the root's
// substructure redirect), so the application's map request comes to it; it stops the application
// there, before anything can have been drawn, maps the window itself and reads what the X server
// shows in it.

#include "support/expected.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

// Whether the process has stopped (state T in /proc/PID/stat).
bool isStopped(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'T';
}

} // namespace

class TestFirstLook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_xvfb.setProgram(QStringLiteral("Xvfb"));
        // A black root, as on a bare X server: what an undrawn window without a background shows.
        m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-br"), QStringLiteral("-noreset"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_xvfb.start();
        QVERIFY2(m_xvfb.waitForStarted(), "Xvfb is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), 20000);
        m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine().trimmed());
    }

    void cleanup()
    {
        if (m_app.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_app.processId()), SIGCONT);
            m_app.kill();
            m_app.waitForFinished();
        }
        m_xvfb.terminate();
        m_xvfb.waitForFinished();
    }

    void theWindowShowsThePageColourBeforeItsFirstFrame_data()
    {
        QTest::addColumn<QString>("renderLoop");
        QTest::newRow("basic render loop") << QStringLiteral("basic");
        QTest::newRow("threaded render loop") << QStringLiteral("threaded");
    }

    void theWindowShowsThePageColourBeforeItsFirstFrame()
    {
        QFETCH(QString, renderLoop);
        xcb_connection_t *c = xcb_connect(m_display.toLatin1().constData(), nullptr);
        const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
        QVERIFY(!xcb_connection_has_error(c));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        QVERIFY2(!xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect)),
            "another client manages the windows");

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QSG_RENDER_LOOP"), renderLoop);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(PLENVIK_EXECUTABLE), {});
        QVERIFY(m_app.waitForStarted());

        // Configure requests are granted as asked; the first map request is the window's.
        xcb_window_t window = 0;
        QDeadlineTimer deadline(30000);
        while (!window && !deadline.hasExpired()) {
            xcb_generic_event_t *e = xcb_poll_for_event(c);
            if (!e) {
                QVERIFY2(m_app.state() == QProcess::Running, "the application ended before showing its window");
                QTest::qWait(1);
                continue;
            }
            const auto type = e->response_type & 0x7F;
            if (type == XCB_CONFIGURE_REQUEST) {
                const auto *r = reinterpret_cast<xcb_configure_request_event_t *>(e);
                const uint32_t values[] = {uint32_t(r->x), uint32_t(r->y), r->width, r->height};
                xcb_configure_window(c, r->window,
                    XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                    values);
                xcb_flush(c);
            } else if (type == XCB_MAP_REQUEST) {
                window = reinterpret_cast<xcb_map_request_event_t *>(e)->window;
            }
            std::free(e);
        }
        QVERIFY2(window, "no window asked to be mapped");

        // Stopped before its window is on the screen, the application cannot have drawn in it.
        QCOMPARE(::kill(pid_t(m_app.processId()), SIGSTOP), 0);
        QTRY_VERIFY(isStopped(m_app.processId()));
        xcb_map_window(c, window);
        auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        QVERIFY(geometry);
        QVERIFY(geometry->width >= 100 && geometry->height >= 100);
        auto image = reply(xcb_get_image_reply(c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
            nullptr));
        QVERIFY(image);
        QCOMPARE(image->depth, uint8_t(24));
        const uint8_t *data = xcb_get_image_data(image.get());
        const int pixels = xcb_get_image_data_length(image.get()) / 4;
        QCOMPARE(pixels, geometry->width * geometry->height);
        const QRgb page = expected::pageColor & 0xFFFFFF;
        int others = 0;
        QRgb firstOther = 0;
        for (int i = 0; i < pixels; ++i) {
            const uint8_t *p = data + i * 4; // BGRX
            const QRgb rgb = QRgb(p[2]) << 16 | QRgb(p[1]) << 8 | p[0];
            if (rgb != page && others++ == 0)
                firstOther = rgb;
        }
        QVERIFY2(others == 0,
            qPrintable(QStringLiteral("%1 of %2 pixels are not the page colour, the first #%3")
                    .arg(others)
                    .arg(pixels)
                    .arg(firstOther, 6, 16, QLatin1Char('0'))));
    }

private:
    QProcess m_xvfb;
    QProcess m_app;
    QString m_display;
};

QTEST_GUILESS_MAIN(TestFirstLook)
#include "tst_first_look.moc"
