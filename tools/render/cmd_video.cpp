// tavir-render video: the whole show with its music, frame-exact, encoded by ffmpeg.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "show/timing.hpp"
#include "commands.hpp"
#include "frame_io.hpp"
#include "show_audio.hpp"
#include "video_timing.hpp"

extern char** environ;

namespace tavir::render {
namespace {

std::atomic<bool> interrupted{false};

void on_interrupt(int) { interrupted = true; }

struct VideoOptions {
    std::string out;
    std::string module;
    int fps = 60;
    int scale = 3;
    bool four_by_three = false;
    int64_t to_tick = fade_end_tick;
};

bool parse_int(const char* text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool parse_options(int argc, char** argv, VideoOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        int64_t number = 0;
        if (name == "--out") {
            options.out = value;
        } else if (name == "--module") {
            options.module = value;
        } else if (name == "--fps" && parse_int(value, 1, 240, number)) {
            options.fps = static_cast<int>(number);
        } else if (name == "--scale" && parse_int(value, 1, 16, number)) {
            options.scale = static_cast<int>(number);
        } else if (name == "--to-tick" && parse_int(value, 1, fade_end_tick, number)) {
            options.to_tick = number;
        } else if (name == "--aspect" && (std::strcmp(value, "square") == 0 || std::strcmp(value, "4:3") == 0)) {
            options.four_by_three = std::strcmp(value, "4:3") == 0;
        } else {
            return false;
        }
    }
    return !options.out.empty();
}

std::string find_program(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// ibo.mod in the working directory, as the show opens it, else beside this program.
std::string default_module() {
    if (access("ibo.mod", R_OK) == 0) return "ibo.mod";
    std::vector<char> self(4096);
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n > 0) {
        std::string dir(self.data(), static_cast<size_t>(n));
        dir = dir.substr(0, dir.rfind('/'));
        if (access((dir + "/ibo.mod").c_str(), R_OK) == 0) return dir + "/ibo.mod";
    }
    return "ibo.mod";
}

bool write_all(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR && !interrupted) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string format_seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    return text;
}

}  // namespace

int video_command(int argc, char** argv) {
    VideoOptions options;
    if (!parse_options(argc, argv, options)) return usage();
    if (options.module.empty()) options.module = default_module();

    const std::string ffmpeg = find_program("ffmpeg");
    if (ffmpeg.empty()) {
        std::fputs("tavir-render: ffmpeg not found; install it with 'sudo apt-get install ffmpeg'\n", stderr);
        return 1;
    }

    std::vector<int16_t> samples;
    std::string error;
    if (!render_show_audio(options.module, options.to_tick, samples, error)) {
        std::fprintf(stderr, "tavir-render: %s\n", error.c_str());
        return 1;
    }
    char audio_path[] = "/tmp/tavir-audio-XXXXXX";
    const int audio_fd = mkstemp(audio_path);
    if (audio_fd < 0) {
        std::fprintf(stderr, "tavir-render: cannot create a temporary audio file: %s\n", std::strerror(errno));
        return 1;
    }
    close(audio_fd);
    struct TempFile {
        const char* path;
        ~TempFile() { unlink(path); }
    } audio_file{audio_path};
    if (!write_wav(audio_path, samples, audio_rate, error)) {
        std::fprintf(stderr, "tavir-render: %s\n", error.c_str());
        return 1;
    }

    const int width = 320 * options.scale;
    const int height = (options.four_by_three ? 240 : 200) * options.scale;
    const std::string fps = std::to_string(options.fps);
    const std::string scale = "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=neighbor";
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "bgr0", "-s", "320x200", "-framerate", fps,
                                     "-i", "pipe:0", "-i", audio_path, "-vf", scale,
                                     "-c:v", "libx264", "-preset", "medium", "-crf", "16", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", "-b:a", "192k", "-shortest", "-movflags", "+faststart",
                                     options.out};
    std::vector<char*> argv_spawn;
    for (std::string& a : args) argv_spawn.push_back(a.data());
    argv_spawn.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        std::fprintf(stderr, "tavir-render: cannot create a pipe: %s\n", std::strerror(errno));
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so Ctrl-C reaches only us and we decide how ffmpeg ends.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ffmpeg.c_str(), &actions, &attributes, argv_spawn.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipe_fds[0]);
    if (spawned != 0) {
        close(pipe_fds[1]);
        std::fprintf(stderr, "tavir-render: cannot start ffmpeg: %s\n", std::strerror(spawned));
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const auto state = std::make_unique<ShowState>();

    const int64_t frames = video_frame_count(options.fps, options.to_tick);
    const auto started = std::chrono::steady_clock::now();
    auto last_report = started;
    bool pipe_ok = true;
    int64_t n = 0;
    for (; n < frames && pipe_ok && !interrupted; ++n) {
        render_pass(*state, static_cast<int32_t>(video_frame_tick(n, options.fps)));
        pipe_ok = write_all(pipe_fds[1], state->output_frame.pixels.data(), sizeof state->output_frame.pixels);
        const auto now = std::chrono::steady_clock::now();
        if (now - last_report > std::chrono::milliseconds(500) || n + 1 == frames) {
            last_report = now;
            const double elapsed = std::chrono::duration<double>(now - started).count();
            const double remaining = elapsed / static_cast<double>(n + 1) * static_cast<double>(frames - n - 1);
            std::fprintf(stderr, "\rvideo: %3d%%  %lld/%lld frames  %s elapsed  %s remaining ",
                         static_cast<int>(100 * (n + 1) / frames), static_cast<long long>(n + 1),
                         static_cast<long long>(frames), format_seconds(elapsed).c_str(),
                         format_seconds(remaining).c_str());
        }
    }
    std::fputc('\n', stderr);
    close(pipe_fds[1]);
    if (interrupted) kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (interrupted) {
        unlink(options.out.c_str());
        std::fputs("tavir-render: interrupted; the partial video was removed\n", stderr);
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !pipe_ok) {
        unlink(options.out.c_str());
        std::fprintf(stderr, "tavir-render: ffmpeg failed writing %s\n", options.out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tavir::render
