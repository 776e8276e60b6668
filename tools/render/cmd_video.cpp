// tavir-render video: the whole show with its music, frame-exact, encoded by ffmpeg.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands.hpp"
#include "output_file.hpp"
#include "stop_signals.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "show_audio.hpp"
#include "video_options.hpp"
#include "video_timing.hpp"

extern char** environ;

namespace tavir::render {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

struct Pipe {
    Descriptor read_end;
    Descriptor write_end;
};

// fd moved above the descriptors ffmpeg is given (0, 2 and 3) and made
// close-on-exec, so no dup2 for the child lands on another's source or on itself.
int above_child_fds(int fd) {
    if (fd < 0) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

bool make_pipe(Pipe& p) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read_end.reset(above_child_fds(fds[0]));
    p.write_end.reset(above_child_fds(fds[1]));
    return p.read_end.get() >= 0 && p.write_end.get() >= 0;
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

bool interrupted() { return files::StopSignals::interrupted(); }

bool write_all(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0 && !interrupted()) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR && !interrupted()) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return size == 0;
}

// The music streams to ffmpeg from a thread of its own while the frames are
// drawn, instead of being rendered whole (0.8 s) and written to a file before
// ffmpeg may start. It stops when every sample is written or ffmpeg stops reading.
void stream_audio(ShowAudio& audio, int fd) {
    std::vector<int16_t> buffer(4096 * 2);
    while (!interrupted()) {
        const size_t frames = audio.render(buffer.data(), buffer.size() / 2);
        if (frames == 0 || !write_all(fd, buffer.data(), frames * 2 * sizeof(int16_t))) break;
    }
}

std::string format_seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    return text;
}

std::string ffmpeg_outcome(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// What ffmpeg printed, kept in memory rather than on the terminal, so that
// our line comes first and its own follow.
std::string read_log(int log_fd) {
    char text[4096];
    const ssize_t n = pread(log_fd, text, sizeof text, 0);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

}  // namespace

int video_command(int argc, char** argv, ModuleDecoder& decoder, const ModulePlaces& places) {
    VideoOptions options;
    if (std::string fault = parse_video_options(argc, argv, options); !fault.empty()) return usage(fault);
    if (options.module.empty()) options.module = default_module(places);

    const std::string ffmpeg = find_program("ffmpeg");
    if (ffmpeg.empty()) return fail("ffmpeg not found; install it with 'sudo apt-get install ffmpeg'");

    std::string error;
    ShowAudio audio;
    if (!audio.open(decoder, options.module, options.to_tick, error)) return fail(error);
    files::OutputFile video_file;
    if (!video_file.open(options.out, error)) return fail(error);

    const Descriptor log(above_child_fds(memfd_create("ffmpeg-log", MFD_CLOEXEC)));
    Pipe frames_pipe, audio_pipe;
    if (log.get() < 0 || !make_pipe(frames_pipe) || !make_pipe(audio_pipe)) {
        return fail(std::string("cannot set up ffmpeg's input: ") + std::strerror(errno));
    }
    // A frame is 250 KB: through the default 64 KB pipe the writer waited 3.6
    // times a frame and spent 1.3 s in write() over the show, through 1 MB 0.9
    // times and 1.0 s. Where the system caps pipes lower, the default serves.
    fcntl(frames_pipe.write_end.get(), F_SETPIPE_SZ, 1 << 20);

    const int width = 320 * options.scale;
    const int height = (options.four_by_three ? 240 : 200) * options.scale;
    const std::string fps = std::to_string(options.fps);
    const std::string rate = std::to_string(audio_rate);
    const std::string scale = "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=neighbor";
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "bgr0", "-s", "320x200", "-framerate", fps,
                                     "-i", "pipe:0", "-f", "s16le", "-ar", rate, "-ac", "2", "-i", "pipe:3",
                                     "-vf", scale, "-c:v", "libx264", "-preset", "medium", "-crf", "16",
                                     "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-shortest",
                                     "-movflags", "+faststart", video_file.temporary_path()};
    std::vector<char*> argv_spawn;
    for (std::string& a : args) argv_spawn.push_back(a.data());
    argv_spawn.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, frames_pipe.read_end.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, audio_pipe.read_end.get(), 3);
    posix_spawn_file_actions_adddup2(&actions, log.get(), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so Ctrl-C reaches only us and we decide how ffmpeg ends.
    // It starts with no signal blocked: the spawn happens inside the block
    // below, whose mask a child would otherwise keep, deaf to our SIGTERM and the user's.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Until ffmpeg is handed over, a signal removes the temporary and ends us;
    // from then on it ends ffmpeg, and we wait for it before removing the file.
    const sigset_t mask = files::StopSignals::block();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ffmpeg.c_str(), &actions, &attributes, argv_spawn.data(), environ);
    if (spawned == 0) files::StopSignals::hand_over(child);
    files::StopSignals::restore(mask);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    frames_pipe.read_end.reset();
    audio_pipe.read_end.reset();
    if (spawned != 0) return fail(std::string("cannot start ffmpeg: ") + std::strerror(spawned));

    const sigset_t main_mask = files::StopSignals::block();
    std::thread audio_thread([&audio, &audio_pipe] {
        stream_audio(audio, audio_pipe.write_end.get());
        audio_pipe.write_end.reset();
    });
    files::StopSignals::restore(main_mask);

    const auto state = std::make_unique<ShowState>();
    const int64_t frames = video_frame_count(options.fps, options.to_tick);
    const bool show_progress = isatty(STDERR_FILENO) == 1;
    const auto started = std::chrono::steady_clock::now();
    auto last_report = started;
    bool progress_shown = false;
    bool pipe_ok = true;
    int64_t frames_sent = 0;
    for (int64_t n = 0; n < frames && pipe_ok && !interrupted(); ++n) {
        render_pass(*state, static_cast<int32_t>(video_frame_tick(n, options.fps)));
        pipe_ok = write_all(frames_pipe.write_end.get(), state->output_frame().pixels.data(),
                            sizeof state->output_frame().pixels);
        if (pipe_ok) ++frames_sent;
        const auto now = std::chrono::steady_clock::now();
        if (show_progress && (now - last_report > std::chrono::milliseconds(500) || n + 1 == frames)) {
            last_report = now;
            progress_shown = true;
            const double elapsed = std::chrono::duration<double>(now - started).count();
            const double remaining = elapsed / static_cast<double>(n + 1) * static_cast<double>(frames - n - 1);
            std::fprintf(stderr, "\rvideo: %3d%%  %lld/%lld frames  %s elapsed  %s remaining ",
                         static_cast<int>(100 * (n + 1) / frames), static_cast<long long>(n + 1),
                         static_cast<long long>(frames), format_seconds(elapsed).c_str(),
                         format_seconds(remaining).c_str());
        }
    }
    if (progress_shown) std::fputc('\n', stderr);
    frames_pipe.write_end.reset();

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    files::StopSignals::hand_over(0);
    audio_thread.join();

    if (interrupted()) return fail("interrupted; the partial video was removed");
    const bool exited_0 = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A clean exit before the last frame went in: the frames it never took
    // are the fault. (The music's tail it may drop: -shortest.)
    if (exited_0 && !pipe_ok) {
        return fail("ffmpeg ended (exit status 0) before it took frame " + std::to_string(frames_sent + 1) + " of " +
                    std::to_string(frames) + "; " + options.out + " is left as it was");
    }
    if (!exited_0) {
        const std::string said = read_log(log.get());
        fail("ffmpeg failed writing " + options.out + " (" + ffmpeg_outcome(status) + "), which is left as it was" +
             (said.empty() ? "" : "; ffmpeg said:"));
        std::fputs(said.c_str(), stderr);
        return 1;
    }
    if (!video_file.commit(error)) return fail(error);
    return 0;
}

}  // namespace tavir::render
