// Nothing lost, nothing left behind: every tavir-render command that fails,
// is refused or is interrupted leaves the files it was pointed at exactly as
// they were, says why in one line that comes first, and exits 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.hpp"
#include "support/test_module.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void write_script(const fs::path& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// Each entry of a directory: its type and mode, and for a file its bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat status {};
        lstat(entry.path().c_str(), &status);
        std::string what = std::to_string(status.st_mode);
        if (S_ISREG(status.st_mode)) {
            what += ':';
            what += read_file(entry.path());
        }
        entries[entry.path().filename().string()] = what;
    }
    return entries;
}

// The temporary WAV files older versions left in the temporary directory.
std::set<std::string> audio_temporaries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tavir-audio-", 0) == 0) names.insert(name);
    }
    return names;
}

// Mounts made here stay in a mount namespace of this process's own, so they
// vanish with it however the test ends. False where that is not allowed.
bool own_mounts() {
    static const bool allowed = unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return allowed;
}

// A tmpfs of 64 KB at dir holding keep.png ("keep") and a filler taking every
// byte that is left, so the next write fails with ENOSPC.
bool full_disk(const fs::path& dir) {
    fs::create_directories(dir);
    if (!own_mounts() || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
    write_file(dir / "keep.png", "keep");
    const int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::vector<char> block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
    return true;
}

// The places a case works in: out is watched, in holds the module and the fake
// ffmpeg, full is a full disk when the case needs one.
struct Places {
    fs::path out, in, full;
};

struct SafetyCase {
    const char* label;
    // Prepares the places; false when the system does not allow it (the case is skipped).
    std::function<bool(const Places&)> setup;
    // The arguments, with {out}, {in} and {full} standing for the places.
    std::string args;
    std::string first_line;  // what the first stderr line starts with
    int signal = 0;          // sent once the fake ffmpeg has started
    std::string later = "";  // text that must follow the first line
};

void PrintTo(const SafetyCase& c, std::ostream* os) { *os << c.label; }

constexpr const char* video = "video --fps 30 --to-tick 300 --module {in}/ibo.mod --out ";

// Fake ffmpegs: their last argument is the output path.
const char* const ffmpeg_fails = "echo 'fake ffmpeg: Invalid data found' >&2\nexit 1\n";
const char* const ffmpeg_writes = "for last; do :; done\ncat >/dev/null\nprintf 'new video' >\"$last\"\n";
const char* const ffmpeg_hangs = "for last; do :; done\nprintf 'partial' >\"$last\"\n: >\"$MARKER\"\nexec sleep 60\n";

bool with_ffmpeg(const Places& p, const char* script) {
    write_script(p.in / "ffmpeg", script);
    return true;
}

bool keep_and_ffmpeg(const Places& p, const char* script) {
    write_file(p.out / "p.mp4", "keep");
    return with_ffmpeg(p, script);
}

bool full_disk_case(const Places& p) { return full_disk(p.full); }

const SafetyCase safety_cases[] = {
    // video: ffmpeg's failure or a signal leaves what --out named, and no temporary.
    {"video_ffmpeg_fails", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_fails); },
     std::string(video) + "{out}/p.mp4", "tavir-render: ffmpeg failed writing", 0, "fake ffmpeg: Invalid data found"},
    {"video_hangup", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_hangs); }, std::string(video) + "{out}/p.mp4",
     "tavir-render: interrupted; the partial video was removed", SIGHUP},
    {"video_quit", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_hangs); }, std::string(video) + "{out}/p.mp4",
     "tavir-render: interrupted", SIGQUIT},
    {"video_ctrl_c", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_hangs); }, std::string(video) + "{out}/p.mp4",
     "tavir-render: interrupted", SIGINT},
    {"video_terminate", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_hangs); },
     std::string(video) + "{out}/p.mp4", "tavir-render: interrupted", SIGTERM},
    // video: an --out that is not a regular file is refused, never replaced.
    {"video_out_is_a_fifo",
     [](const Places& p) { return mkfifo((p.out / "p.mp4").c_str(), 0644) == 0 && with_ffmpeg(p, ffmpeg_writes); },
     std::string(video) + "{out}/p.mp4", "tavir-render: cannot write {out}/p.mp4: not a regular file"},
    {"video_out_is_a_device",
     [](const Places& p) {
         return mknod((p.out / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && with_ffmpeg(p, ffmpeg_writes);
     },
     std::string(video) + "{out}/null", "tavir-render: cannot write {out}/null: not a regular file"},
    {"video_out_is_a_directory",
     [](const Places& p) { return fs::create_directory(p.out / "p.mp4") && with_ffmpeg(p, ffmpeg_writes); },
     std::string(video) + "{out}/p.mp4", "tavir-render: cannot write {out}/p.mp4: is a directory"},
    // video: a module that cannot be one is refused before anything starts.
    {"video_module_is_a_directory",
     [](const Places& p) { return fs::create_directory(p.out / "ibo.mod") && with_ffmpeg(p, ffmpeg_writes); },
     "video --module {out}/ibo.mod --out {out}/p.mp4",
     "tavir-render: cannot read the module {out}/ibo.mod: is a directory"},
    {"video_module_is_endless", [](const Places& p) { return with_ffmpeg(p, ffmpeg_writes); },
     "video --module /dev/zero --out {out}/p.mp4", "tavir-render: cannot read the module /dev/zero: not a regular file"},
    {"video_module_too_large",
     [](const Places& p) {
         write_file(p.out / "big.mod", "");
         fs::resize_file(p.out / "big.mod", std::uintmax_t{65} << 20);
         return with_ffmpeg(p, ffmpeg_writes);
     },
     "video --module {out}/big.mod --out {out}/p.mp4", "tavir-render: cannot read the module {out}/big.mod: too large"},
    {"video_module_is_noise",
     [](const Places& p) {
         tavir::testing::write_bytes((p.out / "noise.mod").string(), tavir::testing::make_noise(4096, 7));
         return with_ffmpeg(p, ffmpeg_writes);
     },
     "video --module {out}/noise.mod --out {out}/p.mp4", "tavir-render: cannot play the module {out}/noise.mod"},
    // Stills and dumps on a full disk: the old file stays, no partial new one.
    {"frame_png_full_disk", full_disk_case, "frame --tick 3000 --out {full}/keep.png",
     "tavir-render: cannot write {full}/keep.png: No space left on device"},
    {"frame_raw_full_disk", full_disk_case, "frame --tick 3000 --format raw --out {full}/new.raw",
     "tavir-render: cannot write {full}/new.raw: No space left on device"},
    {"frames_full_disk", full_disk_case, "frames --ticks 0..40/10 --out-dir {full}",
     "tavir-render: cannot write {full}/0.png: No space left on device"},
    {"sheet_full_disk", full_disk_case, "sheet --out {full}/keep.png",
     "tavir-render: cannot write {full}/keep.png: No space left on device"},
    {"assets_full_disk", full_disk_case, "assets --out-dir {full}",
     "tavir-render: cannot write {full}/ball_sprite.png: No space left on device"},
    {"frame_out_is_a_fifo", [](const Places& p) { return mkfifo((p.out / "f.png").c_str(), 0644) == 0; },
     "frame --tick 0 --out {out}/f.png", "tavir-render: cannot write {out}/f.png: not a regular file"},
    // What a command prints on standard output is its result: losing it fails.
    {"stdout_full", [](const Places&) { return true; }, "--help >/dev/full",
     "tavir-render: cannot write to standard output: No space left on device"},
};

std::string expand(std::string text, const Places& p) {
    const std::pair<const char*, std::string> names[] = {
        {"{out}", p.out.string()}, {"{in}", p.in.string()}, {"{full}", p.full.string()}};
    for (const auto& [name, value] : names) {
        for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::strlen(name), value);
    }
    return text;
}

class FileSafety : public ::testing::TestWithParam<SafetyCase> {
protected:
    void SetUp() override {
        places_ = {root_ / "out", root_ / "in", root_ / "full"};
        fs::create_directories(places_.out);
        fs::create_directories(places_.in);
        tavir::testing::write_bytes((places_.in / "ibo.mod").string(), tavir::testing::make_test_module());
    }
    void TearDown() override {
        umount2(places_.full.c_str(), MNT_DETACH);
    }

    // Runs the tool through the shell, with the fake ffmpeg first on PATH;
    // sends signal once the fake has started. Returns the exit code, -1 for death by a signal.
    int run(const std::string& args, int signal, std::string& err) {
        const fs::path err_file = root_ / "stderr.txt", marker = root_ / "ffmpeg-started";
        const std::string command = "MARKER='" + marker.string() + "' PATH='" + places_.in.string() +
                                    "':/usr/bin:/bin exec '" + TAVIR_RENDER + "' " + args + " 2>'" +
                                    err_file.string() + "'";
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (signal != 0) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!fs::exists(marker) && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            kill(pid, signal);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        err = read_file(err_file);
        fs::remove(err_file);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const tavir::testing::ScratchDir scratch_;
    const fs::path root_ = scratch_.path();
    Places places_;
};

TEST_P(FileSafety, LeavesEveryFileAsItWasAndSaysWhyFirst) {
    const SafetyCase& c = GetParam();
    if (!c.setup(places_)) GTEST_SKIP() << "the system does not allow this case's setup here";
    const Snapshot out_before = snapshot(places_.out);
    const Snapshot full_before = fs::exists(places_.full) ? snapshot(places_.full) : Snapshot{};
    const std::set<std::string> audio_before = audio_temporaries();

    std::string err;
    EXPECT_EQ(run(expand(c.args, places_), c.signal, err), 1) << err;
    const std::string first_line = err.substr(0, err.find('\n'));
    EXPECT_EQ(first_line.rfind(expand(c.first_line, places_), 0), 0u) << err;
    if (c.later.empty()) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    } else {
        EXPECT_NE(err.find(c.later, first_line.size()), std::string::npos) << err;
    }
    EXPECT_EQ(snapshot(places_.out), out_before);
    if (fs::exists(places_.full)) {
        EXPECT_EQ(snapshot(places_.full), full_before);
    }
    for (const std::string& name : audio_temporaries()) EXPECT_TRUE(audio_before.count(name)) << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Render, FileSafety, ::testing::ValuesIn(safety_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// The counterpart: a video that succeeds replaces --out whole, keeping its permissions.
TEST(FileSafetyVideo, ASuccessfulVideoReplacesTheTargetKeepingItsMode) {
    const tavir::testing::ScratchDir scratch;
    const fs::path& root = scratch.path();
    tavir::testing::write_bytes((root / "ibo.mod").string(), tavir::testing::make_test_module());
    write_script(root / "ffmpeg", ffmpeg_writes);
    write_file(root / "p.mp4", "keep");
    fs::permissions(root / "p.mp4", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string command = "PATH='" + root.string() + "':/usr/bin:/bin '" + TAVIR_RENDER +
                                "' video --fps 30 --to-tick 300 --module " + root.string() + "/ibo.mod --out " +
                                root.string() + "/p.mp4 2>'" + (root / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(root / "err");
    EXPECT_EQ(read_file(root / "p.mp4"), "new video");
    EXPECT_EQ(fs::status(root / "p.mp4").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove(root / "err");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ffmpeg", "ibo.mod", "p.mp4"}));
    fs::remove_all(root);
}

}  // namespace
