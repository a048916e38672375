// Starts a program under X11 and reports, on one line of key=value pairs:
//   first_frame_ms  time from exec until its window is mapped and shows the white card
//   mapped_ms       time from exec until the window was mapped
//   startup_cpu_ms  CPU time (all threads, from schedstat) the program used until that frame;
//                   unlike the times above, hardly changed by other load on the machine
//   peak_rss_kb     peak resident memory (VmHWM) right after that frame
//   children        processes the program has started by then
//   unframed_samples how many times the window's middle column was read between its mapping and
//                   that frame (about once a millisecond), and of those:
//   black_samples   how many were all black (#000000), and
//   page_samples    how many were all the page colour (--page)
//   settle_cpu_ms   CPU time (all threads, from schedstat) over the --settle seconds after that
//                   frame: the end of the start (the toolkit's second frame and the like)
//   idle_cpu_ms     CPU time over the --idle seconds that follow, with no input
//   idle_ticks_ms   the same from utime+stime (clock-tick resolution)
//   idle_wakeups    context switches of all its threads over the idle period
//   peak_rss_end_kb peak resident memory at the end
//
// With --locate RRGGBB (--locate-button: the product's primary button fill) it reports instead,
// right after that frame, where to click the widest bar of that colour (a filled button), in
// root-window coordinates, and its process id, and leaves the program running for the caller:
//   pid, target_x, target_y
//
// usage: plenvik_probe [--settle S] [--idle S] [--timeout S] [--white PIXELS] [--page RRGGBB]
//                     [--locate RRGGBB | --locate-button] -- PROGRAM [ARGS...]
//
// The card counts as shown once the window's middle column holds at least --white pixels of pure
// white (#FFFFFF) and its top rows are the page colour (--page, the product's by default): an
// undrawn window shows the root's background or garbage, never both.

#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "probe: %s\n", why.c_str());
    std::exit(2);
}

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template<typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
XcbReply<T> reply(T *r)
{
    return XcbReply<T>(r, &std::free);
}

// A field of /proc/PID/status in kB ("VmHWM"), or -1.
long statusKb(pid_t pid, const char *field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

std::vector<std::string> tasks(pid_t pid)
{
    std::vector<std::string> ids;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] != '.')
                ids.push_back(dir + "/" + e->d_name);
        }
        closedir(d);
    }
    return ids;
}

struct CpuSample {
    double schedMs = 0; // sum_exec_runtime of every thread
    double ticksMs = 0; // utime + stime of the process
    long switches = 0; // voluntary + involuntary context switches of every thread
};

CpuSample cpuSample(pid_t pid)
{
    CpuSample s;
    for (const std::string &task : tasks(pid)) {
        std::ifstream sched(task + "/schedstat");
        double ns = 0;
        if (sched >> ns)
            s.schedMs += ns / 1e6;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos)
                s.switches += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')'); // the command name may hold spaces
    if (close != std::string::npos) {
        std::istringstream fields(all.substr(close + 2));
        std::string f;
        long utime = 0, stime = 0;
        for (int i = 3; fields >> f; ++i) { // field 3 is the state
            if (i == 14)
                utime = std::stol(f);
            if (i == 15) {
                stime = std::stol(f);
                break;
            }
        }
        s.ticksMs = (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
    }
    return s;
}

int childCount(pid_t pid)
{
    int n = 0;
    for (const std::string &task : tasks(pid)) {
        std::ifstream in(task + "/children");
        std::string id;
        while (in >> id)
            ++n;
    }
    return n;
}

bool exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (exited(pid))
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class Display
{
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            die("cannot connect to the X server (DISPLAY)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        auto atom = reply(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr));
        if (!atom)
            die("cannot intern _NET_WM_PID");
        m_pidAtom = atom->atom;
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }

    // Waits up to `ms` for a top-level window of `pid` to be mapped; 0 if none was.
    xcb_window_t waitForMap(pid_t pid, double deadline)
    {
        pollfd fd {xcb_get_file_descriptor(m_c), POLLIN, 0};
        while (nowMs() < deadline) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
                std::free(e);
                if (mapped && windowPid(w) == pid)
                    return w;
            }
            if (exited(pid))
                die("the program exited before showing a window");
            poll(&fd, 1, 5);
        }
        return 0;
    }

    // What the window's middle column shows: how many of its pixels are pure white (#FFFFFF),
    // black (#000000) and the page colour, and whether its top 8 rows are the page colour.
    struct Look {
        int pixels = 0, white = 0, black = 0, page = 0;
        bool pageOnTop = false;
        // The card on the page: at least `minWhite` white pixels, and the page colour on top.
        bool showsCard(int minWhite) const { return white >= minWhite && pageOnTop; }
        bool allBlack() const { return pixels > 0 && black == pixels; }
    };
    Look look(xcb_window_t w, uint32_t pageColour)
    {
        Look l;
        auto geometry = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        if (!geometry || geometry->height < 8)
            return l;
        auto image = reply(xcb_get_image_reply(m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(geometry->width / 2), 0, 1, geometry->height, ~0u),
            nullptr));
        if (!image || image->depth < 24)
            return l;
        const uint8_t *data = xcb_get_image_data(image.get());
        const int length = xcb_get_image_data_length(image.get());
        int pageRows = 0;
        for (int i = 0; i + 3 < length; i += 4) { // 32 bits per pixel, BGRX
            const uint32_t rgb = uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 1]) << 8 | data[i];
            ++l.pixels;
            l.white += rgb == 0xFFFFFF;
            l.black += rgb == 0;
            l.page += rgb == pageColour;
            if (i < 8 * 4 && rgb == pageColour)
                ++pageRows;
        }
        l.pageOnTop = pageRows == 8;
        return l;
    }

    // The middle, in root coordinates, of the rows that hold the window's longest horizontal runs
    // of `colour` (within a few pixels of the longest); false if it has none.
    bool locate(xcb_window_t w, uint32_t colour, int *x, int *y)
    {
        auto geometry = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        if (!geometry)
            return false;
        const int width = geometry->width, height = geometry->height;
        auto image = reply(xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u), nullptr));
        if (!image || image->depth < 24 || xcb_get_image_data_length(image.get()) < width * height * 4)
            return false;
        const uint8_t *data = xcb_get_image_data(image.get());
        struct Run {
            int length = 0, start = 0;
        };
        std::vector<Run> rows(height);
        for (int row = 0; row < height; ++row) {
            Run current;
            for (int column = 0; column < width; ++column) {
                const uint8_t *p = data + (row * width + column) * 4; // BGRX
                if ((uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) != colour) {
                    current = {};
                    continue;
                }
                if (current.length++ == 0)
                    current.start = column;
                if (current.length > rows[row].length)
                    rows[row] = current;
            }
        }
        int longest = 0;
        for (const Run &r : rows)
            longest = std::max(longest, r.length);
        if (longest == 0)
            return false;
        int first = -1, last = -1;
        for (int row = 0; row < height; ++row) {
            if (rows[row].length >= longest - 4) {
                if (first < 0)
                    first = row;
                last = row;
            }
        }
        auto origin =
            reply(xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr));
        if (!origin)
            return false;
        *x = origin->dst_x + rows[first].start + longest / 2;
        *y = origin->dst_y + (first + last) / 2;
        return true;
    }

private:
    pid_t windowPid(xcb_window_t w)
    {
        auto r = reply(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) < 4)
            return -1;
        return pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r.get())));
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    double settleSeconds = 0;
    double idleSeconds = 0;
    double timeoutSeconds = 30;
    int minWhite = 100;
    uint32_t page = PAGE_RGB;
    long locateColour = -1;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            die("usage: plenvik_probe [--settle S] [--idle S] [--timeout S] [--white N] [--page RRGGBB] "
                "[--locate RRGGBB | --locate-button] -- PROGRAM [ARGS...]");
        if (arg == "--settle")
            settleSeconds = std::atof(argv[++i]);
        else if (arg == "--idle")
            idleSeconds = std::atof(argv[++i]);
        else if (arg == "--timeout")
            timeoutSeconds = std::atof(argv[++i]);
        else if (arg == "--white")
            minWhite = std::atoi(argv[++i]);
        else if (arg == "--page")
            page = uint32_t(std::strtoul(argv[++i], nullptr, 16));
        else if (arg == "--locate")
            locateColour = long(std::strtoul(argv[++i], nullptr, 16));
        else if (arg == "--locate-button")
            locateColour = BUTTON_RGB;
        else
            die("unknown option " + arg);
    }
    if (i >= argc)
        die("no program given");

    Display display;
    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[i], nullptr, nullptr, argv + i, environ) != 0)
        die(std::string("cannot start ") + argv[i]);
    const double deadline = start + timeoutSeconds * 1e3;

    const xcb_window_t window = display.waitForMap(pid, deadline);
    if (!window) {
        stop(pid);
        die("no window was mapped in time");
    }
    const double mappedMs = nowMs() - start;
    double frameMs = -1;
    int samples = 0, blackSamples = 0, pageSamples = 0; // what the window showed until its frame
    while (nowMs() < deadline) {
        const Display::Look look = display.look(window, page);
        if (look.showsCard(minWhite)) {
            frameMs = nowMs() - start;
            break;
        }
        ++samples;
        blackSamples += look.allBlack();
        pageSamples += look.pixels > 0 && look.page == look.pixels;
        if (exited(pid))
            die("the program exited before its first frame");
        usleep(1000);
    }
    if (frameMs < 0) {
        stop(pid);
        die("the window never showed the card");
    }
    if (locateColour >= 0) {
        int x = 0, y = 0;
        if (!display.locate(window, uint32_t(locateColour), &x, &y)) {
            stop(pid);
            die("the window shows nothing of the colour to locate");
        }
        std::printf("pid=%d target_x=%d target_y=%d\n", int(pid), x, y);
        std::fflush(stdout);
        return 0; // the program stays running
    }
    const long peakKb = statusKb(pid, "VmHWM");
    const int children = childCount(pid);
    const CpuSample atFrame = cpuSample(pid);

    std::printf("first_frame_ms=%.1f mapped_ms=%.1f startup_cpu_ms=%.1f peak_rss_kb=%ld children=%d "
                "unframed_samples=%d black_samples=%d page_samples=%d",
        frameMs, mappedMs, atFrame.schedMs, peakKb, children, samples, blackSamples, pageSamples);
    if (settleSeconds > 0) {
        usleep(useconds_t(settleSeconds * 1e6));
        std::printf(" settle_cpu_ms=%.2f", cpuSample(pid).schedMs - atFrame.schedMs);
    }
    if (idleSeconds > 0) {
        const CpuSample before = cpuSample(pid);
        usleep(useconds_t(idleSeconds * 1e6));
        const CpuSample after = cpuSample(pid);
        std::printf(" idle_cpu_ms=%.2f idle_ticks_ms=%.0f idle_wakeups=%ld peak_rss_end_kb=%ld",
            after.schedMs - before.schedMs, after.ticksMs - before.ticksMs, after.switches - before.switches,
            statusKb(pid, "VmHWM"));
    }
    std::printf("\n");
    std::fflush(stdout);
    stop(pid);
    return 0;
}
