// Nothing lost, nothing left behind: every tavir-render command that fails,
// is refused or is interrupted leaves the files it was pointed at exactly as
// they were, says why in one line that comes first, and exits 1.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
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

// In one read: byte by byte, the 65 MB module of a case below took minutes in the sanitizer build.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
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

// The places a case works in: out is watched, in holds the module and the fake ffmpeg.
struct Places {
    fs::path out, in;
};

struct SafetyCase {
    const char* label;
    // Prepares the places; false when the system does not allow it (the case is skipped).
    std::function<bool(const Places&)> setup;
    // The arguments, with {out} and {in} standing for the places.
    std::string args;
    std::string first_line;  // what the first stderr line starts with
    int signal = 0;          // sent once the fake ffmpeg has started
    std::string later = "";  // text that must follow the first line
    // When not 0, every write the command makes to a file fails from this
    // byte on, as on a disk that fills there.
    rlim_t writes_fail_at = 0;
};

void PrintTo(const SafetyCase& c, std::ostream* os) { *os << c.label; }

constexpr const char* video = "video --fps 30 --to-tick 300 --module {in}/ibo.mod --out ";

// Fake ffmpegs: their last argument is the output path.
const char* const ffmpeg_fails = "echo 'fake ffmpeg: Invalid data found' >&2\nexit 1\n";
const char* const ffmpeg_writes = "for last; do :; done\ncat >/dev/null\nprintf 'new video' >\"$last\"\n";
const char* const ffmpeg_hangs = "for last; do :; done\nprintf 'partial' >\"$last\"\n: >\"$MARKER\"\nexec sleep 60\n";
// Ignores SIGTERM and outlives the test's patience: only SIGKILL ends it.
const char* const ffmpeg_ignores_terminate =
    "trap '' TERM\nfor last; do :; done\nprintf 'partial' >\"$last\"\n: >\"$MARKER\"\nexec sleep 120\n";

bool with_ffmpeg(const Places& p, const char* script) {
    write_script(p.in / "ffmpeg", script);
    return true;
}

bool keep_and_ffmpeg(const Places& p, const char* script) {
    write_file(p.out / "p.mp4", "keep");
    return with_ffmpeg(p, script);
}

bool keep_png(const Places& p) {
    write_file(p.out / "keep.png", "keep");
    return true;
}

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
    {"video_encoder_ignores_terminate", [](const Places& p) { return keep_and_ffmpeg(p, ffmpeg_ignores_terminate); },
     std::string(video) + "{out}/p.mp4", "tavir-render: interrupted; the partial video was removed", SIGTERM},
    // A clean exit that leaves frames unread is no video: it says which frame it never took.
    {"video_ffmpeg_ends_early", [](const Places& p) { return keep_and_ffmpeg(p, "exit 0\n"); },
     std::string(video) + "{out}/p.mp4", "tavir-render: ffmpeg ended (exit status 0) before it took frame "},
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
     "tavir-render: cannot play the module {out}/ibo.mod: is a directory"},
    {"video_module_is_endless", [](const Places& p) { return with_ffmpeg(p, ffmpeg_writes); },
     "video --module /dev/zero --out {out}/p.mp4", "tavir-render: cannot play the module /dev/zero: not a regular file"},
    {"video_module_too_large",
     [](const Places& p) {
         write_file(p.out / "big.mod", "");
         fs::resize_file(p.out / "big.mod", std::uintmax_t{65} << 20);
         return with_ffmpeg(p, ffmpeg_writes);
     },
     "video --module {out}/big.mod --out {out}/p.mp4", "tavir-render: cannot play the module {out}/big.mod: too large"},
    {"video_module_is_noise",
     [](const Places& p) {
         tavir::testing::write_bytes((p.out / "noise.mod").string(), tavir::testing::make_noise(4096, 7));
         return with_ffmpeg(p, ffmpeg_writes);
     },
     "video --module {out}/noise.mod --out {out}/p.mp4", "tavir-render: cannot play the module {out}/noise.mod"},
    // Stills and dumps whose disk fills: the old file stays, no partial new one.
    // The byte is chosen to meet each way stdio writes (in 4 KB blocks here):
    // partway through the first block (frame), at a block's edge (frames),
    // inside one large fwrite (raw), and only at the closing flush (assets:
    // ball_sprite.png, 652 bytes, is all in one block).
    {"frame_png_disk_fills", keep_png, "frame --tick 3000 --out {out}/keep.png",
     "tavir-render: cannot write {out}/keep.png: File too large", 0, "", 1000},
    {"frame_raw_disk_fills", keep_png, "frame --tick 3000 --format raw --out {out}/new.raw",
     "tavir-render: cannot write {out}/new.raw: File too large", 0, "", 100000},
    {"frames_disk_fills", keep_png, "frames --ticks 0..40/10 --out-dir {out}",
     "tavir-render: cannot write {out}/0.png: File too large", 0, "", 4096},
    {"sheet_disk_fills", keep_png, "sheet --out {out}/keep.png",
     "tavir-render: cannot write {out}/keep.png: File too large", 0, "", 1000},
    {"assets_disk_fills", keep_png, "assets --out-dir {out}",
     "tavir-render: cannot write {out}/ball_sprite.png: File too large", 0, "", 512},
    {"frame_out_is_a_fifo", [](const Places& p) { return mkfifo((p.out / "f.png").c_str(), 0644) == 0; },
     "frame --tick 0 --out {out}/f.png", "tavir-render: cannot write {out}/f.png: not a regular file"},
    // What a command prints on standard output is its result: losing it fails.
    {"stdout_full", [](const Places&) { return true; }, "--help >/dev/full",
     "tavir-render: cannot write to standard output: No space left on device"},
};

// The exit code of child pid, -1 for death by a signal, -2 for a tool that
// had not ended 30 s on: it is killed, so a hang fails its case and nothing more.
int reap(pid_t pid) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string expand(std::string text, const Places& p) {
    const std::pair<const char*, std::string> names[] = {{"{out}", p.out.string()}, {"{in}", p.in.string()}};
    for (const auto& [name, value] : names) {
        for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::strlen(name), value);
    }
    return text;
}

class FileSafety : public ::testing::TestWithParam<SafetyCase> {
protected:
    void SetUp() override {
        places_ = {root_ / "out", root_ / "in"};
        fs::create_directories(places_.out);
        fs::create_directories(places_.in);
        tavir::testing::write_bytes((places_.in / "ibo.mod").string(), tavir::testing::make_test_module());
    }

    // Runs the tool through the shell, with the fake ffmpeg first on PATH;
    // sends signal once the fake has started. Returns the exit code, -1 for death by a signal.
    int run(const std::string& args, int signal, rlim_t writes_fail_at, std::string& err) {
        const fs::path err_file = root_ / "stderr.txt", marker = root_ / "ffmpeg-started";
        const std::string command = "MARKER='" + marker.string() + "' PATH='" + places_.in.string() +
                                    "':/usr/bin:/bin exec '" + TAVIR_RENDER + "' " + args + " 2>'" +
                                    err_file.string() + "'";
        const pid_t pid = fork();
        if (pid == 0) {
            if (writes_fail_at != 0) {
                // The kernel's file size limit fails the write at that byte
                // (EFBIG) for any user, with no mount: a full disk (ENOSPC)
                // needs a file system of its own, which a chroot may not allow.
                // Ignored, its signal leaves the write to fail, as ENOSPC does.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{writes_fail_at, writes_fail_at};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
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
        const int status = reap(pid);
        err = read_file(err_file);
        fs::remove(err_file);
        return status;
    }

    const tavir::testing::ScratchDir scratch_;
    const fs::path root_ = scratch_.path();
    Places places_;
};

TEST_P(FileSafety, LeavesEveryFileAsItWasAndSaysWhyFirst) {
    const SafetyCase& c = GetParam();
    if (!c.setup(places_)) GTEST_SKIP() << "the system does not allow this case's setup here";
    const Snapshot out_before = snapshot(places_.out);
    const std::set<std::string> audio_before = audio_temporaries();

    std::string err;
    EXPECT_EQ(run(expand(c.args, places_), c.signal, c.writes_fail_at, err), 1) << err;
    const std::string first_line = err.substr(0, err.find('\n'));
    EXPECT_EQ(first_line.rfind(expand(c.first_line, places_), 0), 0u) << err;
    if (c.later.empty()) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    } else {
        EXPECT_NE(err.find(c.later, first_line.size()), std::string::npos) << err;
    }
    EXPECT_EQ(snapshot(places_.out), out_before);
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

// ffmpeg is started from inside the guard's block of the stop signals: it
// must start with none blocked, or our SIGTERM (and the user's) never reaches it.
TEST(FileSafetyVideo, FfmpegStartsWithNoSignalBlocked) {
    const tavir::testing::ScratchDir scratch;
    const fs::path& root = scratch.path();
    tavir::testing::write_bytes((root / "ibo.mod").string(), tavir::testing::make_test_module());
    // bash keeps the mask it was started with, as ffmpeg does; dash, /bin/sh, clears it.
    write_file(root / "ffmpeg", std::string("#!/bin/bash\ngrep '^SigBlk:' /proc/self/status >\"$SIGNALS\"\n") +
                                    ffmpeg_writes);
    fs::permissions(root / "ffmpeg", fs::perms::owner_all);
    const std::string command = "SIGNALS='" + (root / "signals").string() + "' PATH='" + root.string() +
                                "':/usr/bin:/bin '" + TAVIR_RENDER + "' video --fps 30 --to-tick 300 --module " +
                                root.string() + "/ibo.mod --out " + root.string() + "/p.mp4 2>'" +
                                (root / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(root / "err");
    EXPECT_EQ(read_file(root / "signals"), "SigBlk:\t0000000000000000\n");
}

// Names in dir, and in its subdirectories as "sub/name"; links are not followed.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(entry.path().lexically_relative(dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool is_hidden(const std::string& relative) {
    return relative[0] == '.' || relative.find("/.") != std::string::npos;
}

bool has_temporary(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (is_hidden(it->path().lexically_relative(dir).string())) return true;
    }
    return false;
}

// --out through a link writes the file the link names, creating it when it is
// missing, and leaves the link as it was.
struct LinkCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links;  // name in {out}, what it points to
    const char* existing;  // a file already at the end of the links, or nullptr
    std::string args;      // {out} is the directory, {in} holds the fake ffmpeg
    const char* target;    // where the bytes must land, in {out}
    std::string starts_with;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

const std::string png_signature = "\x89PNG\r\n\x1a\n";

const LinkCase link_cases[] = {
    {"frame_dangling_absolute", {{"link.png", "{out}/real.png"}}, nullptr, "frame --tick 3000 --out {out}/link.png",
     "real.png", png_signature},
    {"frame_raw_dangling_relative_into_a_folder", {{"link.raw", "sub/real.raw"}}, nullptr,
     "frame --tick 0 --format raw --out {out}/link.raw", "sub/real.raw", std::string(4, '\0')},
    {"frame_through_a_chain", {{"link.png", "middle.png"}, {"middle.png", "{out}/real.png"}}, nullptr,
     "frame --tick 3000 --out {out}/link.png", "real.png", png_signature},
    {"sheet_existing_target", {{"link.png", "real.png"}}, "real.png", "sheet --out {out}/link.png", "real.png",
     png_signature},
    {"video_dangling", {{"link.mp4", "{out}/real.mp4"}}, nullptr,
     std::string(video) + "{out}/link.mp4", "real.mp4", "new video"},
};

class ThroughLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ThroughLinks, WritesWhatTheLinkNamesAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    const tavir::testing::ScratchDir scratch;
    const fs::path& root = scratch.path();
    const Places places{root / "out", root / "in"};
    fs::create_directories(places.out / "sub");
    fs::create_directories(places.in);
    tavir::testing::write_bytes((places.in / "ibo.mod").string(), tavir::testing::make_test_module());
    write_script(places.in / "ffmpeg", ffmpeg_writes);
    for (const auto& [name, to] : c.links) fs::create_symlink(expand(to, places), places.out / name);
    if (c.existing != nullptr) write_file(places.out / c.existing, "old");

    const std::string command = "PATH='" + places.in.string() + "':/usr/bin:/bin '" + TAVIR_RENDER + "' " +
                                expand(c.args, places) + " 2>'" + (root / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(root / "err");

    for (const auto& [name, to] : c.links) {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(places.out / name))) << name;
        EXPECT_EQ(fs::read_symlink(places.out / name).string(), expand(to, places)) << name;
    }
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(places.out / c.target)));
    EXPECT_EQ(read_file(places.out / c.target).substr(0, c.starts_with.size()), c.starts_with);
    std::vector<std::string> expected = {c.target, "sub"};
    for (const auto& link : c.links) expected.push_back(link.first);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(places.out), expected);
}

INSTANTIATE_TEST_SUITE_P(Render, ThroughLinks, ::testing::ValuesIn(link_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// A signal while a file is half-written: the tool is stopped at a moment a
// temporary is on disk, signalled, and let go, so the signal always lands
// while one exists. Files finished before it stay, whole.
struct MidRunCase {
    const char* label;
    const char* args;  // {out} is the directory
    int signal;
};

void PrintTo(const MidRunCase& c, std::ostream* os) { *os << c.label; }

constexpr const char* every_fifth = "frames --ticks 0..25999/5 --out-dir {out}";
constexpr const char* every_fifth_raw = "frames --ticks 0..25999/5 --format raw --out-dir {out}";
constexpr const char* sheet_onto_keep = "sheet --out {out}/keep.png";

const MidRunCase mid_run_cases[] = {
    {"frames_hangup", every_fifth, SIGHUP},        {"frames_quit", every_fifth, SIGQUIT},
    {"frames_ctrl_c", every_fifth, SIGINT},        {"frames_terminate", every_fifth, SIGTERM},
    {"frames_raw_terminate", every_fifth_raw, SIGTERM},
    {"sheet_hangup", sheet_onto_keep, SIGHUP},     {"sheet_quit", sheet_onto_keep, SIGQUIT},
    {"sheet_ctrl_c", sheet_onto_keep, SIGINT},     {"sheet_terminate", sheet_onto_keep, SIGTERM},
};

class MidRun : public ::testing::TestWithParam<MidRunCase> {};

TEST_P(MidRun, ASignalRemovesTheHalfWrittenFileAndKeepsTheFinishedOnes) {
    const MidRunCase& c = GetParam();
    const tavir::testing::ScratchDir scratch;
    const fs::path& root = scratch.path();
    const Places places{root / "out", root};
    fs::create_directories(places.out);
    write_file(places.out / "keep.png", "keep");
    const std::string command =
        "exec '" + std::string(TAVIR_RENDER) + "' " + expand(c.args, places) + " 2>'" + (root / "err").string() + "'";
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool signalled = false;
    while (!signalled) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended first: fails below
        if (!has_temporary(places.out)) continue;
        kill(pid, SIGSTOP);
        if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) break;
        if (has_temporary(places.out)) {
            kill(pid, c.signal);
            signalled = true;
        }
        kill(pid, SIGCONT);
    }
    ASSERT_TRUE(signalled) << "the tool ended before a temporary was seen";

    EXPECT_EQ(reap(pid), 1);
    EXPECT_EQ(read_file(root / "err"), "tavir-render: interrupted; no partial file was left\n");
    EXPECT_EQ(read_file(places.out / "keep.png"), "keep");
    const bool raw = std::string(c.args).find("raw") != std::string::npos;
    const std::string png_end = std::string("IEND\xae\x42\x60\x82", 8);
    for (const std::string& name : names_in(places.out)) {
        EXPECT_FALSE(is_hidden(name)) << "left behind: " << name;
        if (name == "keep.png") continue;
        const std::string bytes = read_file(places.out / name);
        if (raw) {
            EXPECT_EQ(bytes.size(), 256000u) << name;
        } else {
            EXPECT_TRUE(bytes.size() > png_end.size() && bytes.substr(bytes.size() - png_end.size()) == png_end)
                << name << " is not a whole PNG";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Render, MidRun, ::testing::ValuesIn(mid_run_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
