// tavir-desktop-probe: starts a program on the X display and watches its
// windows from the server's side, with the damage extension, so nothing in
// the program is changed to measure it.
//   tavir-desktop-probe [--other-pid PID] SETTLE MEASURE -- PROGRAM [ARG ...]
// Prints one line: the time from exec to the first picture that is not all
// black, the pictures a second over MEASURE seconds after SETTLE seconds, and
// the CPU share of one core that the program and PID (the X server) used in
// that interval. Exits 1 when the program ended or never drew.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// User and system time a process has used, in seconds; negative when it is gone.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name may hold spaces; the fields after it are plain numbers.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long user = 0;
    long long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::atoll(field.c_str());
        if (i == 15) system = std::atoll(field.c_str());
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// True when any pixel of the window's area holds a colour.
bool shows_a_colour(Display* display, Window window, const XRectangle& area) {
    XImage* image = XGetImage(display, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool colour = false;
    for (int y = 0; y < image->height && !colour; ++y) {
        for (int x = 0; x < image->width && !colour; ++x) colour = (XGetPixel(image, x, y) & 0xFFFFFFu) != 0;
    }
    XDestroyImage(image);
    return colour;
}

int usage() {
    std::fprintf(stderr, "usage: tavir-desktop-probe [--other-pid PID] SETTLE MEASURE -- PROGRAM [ARG ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    pid_t other = 0;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--other-pid") == 0) {
        other = static_cast<pid_t>(std::atoi(argv[arg + 1]));
        arg += 2;
    }
    if (argc - arg < 4 || std::strcmp(argv[arg + 2], "--") != 0) return usage();
    const double settle = std::atof(argv[arg]);
    const double measure = std::atof(argv[arg + 1]);
    char** program = argv + arg + 3;
    if (settle < 0 || measure <= 0) return usage();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tavir-desktop-probe: cannot open the X display\n");
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "tavir-desktop-probe: the X server has no damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The program's own output would mix with the result line.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(program[0], program);
        _exit(127);
    }

    std::map<Window, long> pictures;  // pictures drawn into each window
    std::map<Window, double> last_drawn;
    double first_picture = -1;
    Window shown = 0;
    bool measuring = false;
    double cpu_before = 0;
    double other_before = 0;
    double measure_start = 0;
    long pictures_before = 0;
    const auto pictures_in_shown = [&] { return shown != 0 ? pictures[shown] : 0L; };
    int status = 0;
    bool ended = false;
    while (true) {
        const double now = seconds_since(start);
        if (!measuring && now >= settle && first_picture >= 0) {
            measuring = true;
            measure_start = now;
            cpu_before = cpu_seconds(child);
            other_before = other > 0 ? cpu_seconds(other) : 0;
            pictures_before = pictures_in_shown();
        }
        if (measuring && now >= measure_start + measure) break;
        if (now > settle + measure + 30) break;
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
            if (XPending(display) == 0) continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // As a compositor watches: one event each time the window's damage
            // stops being empty, which taking it away here starts again.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            XDamageSubtract(display, damage.damage, None, None);
            // A picture may come in several requests, one rectangle each, all
            // within a millisecond or so; pictures come 16 ms apart at 60 a second.
            const double at = seconds_since(start);
            const auto last = last_drawn.find(damage.drawable);
            const bool fresh = last == last_drawn.end() || at - last->second > 0.004;
            last_drawn[damage.drawable] = at;
            if (!fresh) continue;
            ++pictures[damage.drawable];
            if (first_picture < 0 && shows_a_colour(display, damage.drawable, damage.area)) {
                first_picture = seconds_since(start);
                shown = damage.drawable;
            }
        }
    }
    const double measured = seconds_since(start) - measure_start;
    const double cpu = measuring ? cpu_seconds(child) - cpu_before : 0;
    const double other_cpu = measuring && other > 0 ? cpu_seconds(other) - other_before : 0;
    const long counted = pictures_in_shown() - pictures_before;
    int width = 0;
    int height = 0;
    XWindowAttributes attributes{};
    if (shown != 0 && XGetWindowAttributes(display, shown, &attributes) != 0) {
        width = attributes.width;
        height = attributes.height;
    }
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    if (ended || !measuring || cpu < 0) {
        std::fprintf(stderr, "tavir-desktop-probe: %s\n",
                     ended ? "the program ended before it was measured" : "the program showed no picture");
        return 1;
    }
    std::printf("window %dx%d: first picture %.0f ms after exec, %.1f pictures/s, program %.2f%% of a core, "
                "X server %.2f%%\n",
                width, height, 1000 * first_picture, static_cast<double>(counted) / measured, 100 * cpu / measured,
                100 * other_cpu / measured);
    return 0;
}
