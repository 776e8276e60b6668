// Whether the X server our runs start keeps a client that is still in its
// handshake when the last other client leaves. A server that resets then drops
// that connection, so a show starting while a test's short-lived xdotool exits
// would now and then fail to open the display.
// usage: x_server_keeps_handshakes (on the display named by DISPLAY)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

// A connection to the display's local socket, or -1.
int connect_to(const std::string& display_number) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", display_number.c_str());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the connection setup (little-endian, protocol 11.0, no authorisation)
// and reports whether the server answered it with success.
bool set_up(int fd) {
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) return false;
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 10000) != 1) return false;
    unsigned char status = 0;
    return read(fd, &status, 1) == 1 && status == 1;
}

}  // namespace

int main() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') {
        std::puts("skipped: no local DISPLAY (run through scripts/with-xvfb.sh)");
        return 77;
    }
    const std::string number(display + 1);

    const int last = connect_to(number);
    if (last < 0 || !set_up(last)) return fail("cannot connect to the X server at all");
    const int arriving = connect_to(number);
    if (arriving < 0) return fail("cannot open a second connection");

    // The last set-up client leaves while the other has sent nothing yet; the
    // pause lets the server act on it (a reset takes a few milliseconds).
    close(last);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!set_up(arriving)) {
        return fail("the server dropped a connection in its handshake when its last client left (start it with -noreset)");
    }
    close(arriving);
    std::puts("ok");
    return 0;
}
