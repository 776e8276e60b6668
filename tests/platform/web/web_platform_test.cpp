// The browser's platform layer over a stand-in page (Module.page), under node: the counter's
// scale, the window's picture and placement as the page gets them, its events, and the form's
// events reaching the setup logic.
#include <gtest/gtest.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/canvas_window.hpp"
#include "platform/web/form_setup_dialog.hpp"
#include "platform/web/page_message_box.hpp"
#include "platform/web/performance_counter.hpp"
#include "core/show/timing.hpp"
#include "platform/web/web_audio_device.hpp"
#include "contracts/audio_device_contract.hpp"
#include "contracts/counter_contract.hpp"
#include "support/kept_frame.hpp"

namespace tavir {
namespace {

// The page's clock, performance.now(), set to ms.
// Defined on the object itself: node 18 keeps now() on the prototype as a
// read-only property, so a plain assignment is silently ignored there.
EM_JS(void, set_page_clock, (double ms), {
    if (!Module['real_now']) Module['real_now'] = performance.now.bind(performance);
    Object.defineProperty(performance, 'now', { value: () => ms, configurable: true, writable: true });
});

// Does nothing if set_page_clock has not run, as real_now is then unset and the clock was never
// replaced. That lets a test or a counter factory call it without knowing what ran before.
EM_JS(void, restore_page_clock, (), {
    if (Module['real_now']) {
        Object.defineProperty(performance, 'now', { value: Module['real_now'], configurable: true, writable: true });
    }
});

// The page clock's reading, in milliseconds, at which a counter started at 0 ms reads the
// middle of tick t.
double page_ms_at_tick(int32_t t) {
    // Worked in double because the counter's rate need not be a whole number of counts per
    // millisecond.
    const double counts_per_ms = static_cast<double>(counter_rate) / 1000.0;
    // Half a tick is added so that the reading lies well away from both edges: t = 1 gives a time
    // about one and a half ticks after the start. Rounding milliseconds to counts then cannot move
    // it into the tick before or after.
    return (static_cast<double>(t) * static_cast<double>(counts_per_tick) + counts_per_tick / 2) / counts_per_ms;
}

// Afterwards Module.page is undefined, which the tests without a page rely on. Deleting a page
// that is already gone does no harm, so those tests call it first, whatever ran before them.
EM_JS(void, remove_page, (), { delete Module['page']; });

EM_JS(double, wall_ms, (), { return Date.now(); });

// A page whose form delivers events (comma-separated) and records what it was shown.
EM_JS(void, set_page_form, (const char* events), {
    const queue = UTF8ToString(events).split(',');
    Module['page'] = {
        shown: [],
        setupOpen() { this.shown.push('open'); },
        setupClear(list) {},
        setupAdd(list, text) {},
        setupSelect(list, index) {},
        setupModeText(text) {},
        setupNext() { return Promise.resolve(queue.shift()); },
        setupClose() { this.shown.push('close'); },
        messageShow(text, caption) { this.shown.push('box ' + caption); return Promise.resolve(); },
    };
});

// The text is copied into the module's heap with _malloc, and the caller has to free it.
// lengthBytesUTF8 does not count the terminating zero, hence the one byte more.
EM_JS(char*, page_shown, (), {
    const text = Module['page'].shown.join('|');
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Takes the log as a std::string and frees the heap copy at once, so that the tests have nothing
// to release. The entries are in the order of the page's calls, joined by a bar.
std::string shown_on_page() {
    char* text = page_shown();
    std::string copy(text);
    free(text);
    return copy;
}

// The clock is set by hand on both sides of each reading, so no real time enters the result.
TEST(PerformanceCounter, ReadsThePageClockAtTheCounterRate) {
    Counter& counter = page_counter();
    // The first two ticks and the two end ticks cover the edges of the range. 4239 is the last
    // tick before the scene that the timeline test below expects at 4240.
    for (int32_t t : {0, 1, 4239, show_end_tick, fade_end_tick}) {
        set_page_clock(0.0);
        const uint64_t start = counter.read();
        set_page_clock(page_ms_at_tick(t));
        EXPECT_EQ(ticks_between(start, counter.read()), static_cast<Ticks>(t)) << "tick " << t;
    }
    // One second on the page's clock has to read as exactly one second of counts. There is no
    // start reading to subtract here, so this also holds the counter to the clock's own zero
    // rather than to its first use.
    set_page_clock(1000.0);
    EXPECT_EQ(counter.read(), counter_rate);
    // The replaced clock belongs to the whole node process, so it must not stay frozen for the
    // tests that follow.
    restore_page_clock();
}

// node's own clock, which the page's performance.now() is checked against.
EM_JS(double, host_seconds, (), { return Number(process.hrtime.bigint()) / 1e9; });

using contract::CounterContract;

// Runs the shared counter contract on the page's counter, with node's hrtime as the independent
// clock. The wait takes seconds and emscripten_sleep takes whole milliseconds, so 0.25 becomes 250
// and a fraction of a millisecond is cut off.
INSTANTIATE_TEST_SUITE_P(Web, CounterContract,
                         ::testing::Values(contract::CounterSubject{
                             "performance_now",
                             []() -> Counter& {
                                 // A frozen clock from another test would make the counter stand
                                 // still while the host's clock runs on, so the real one is put
                                 // back before the counter is handed out.
                                 restore_page_clock();
                                 return page_counter();
                             },
                             host_seconds,
                             // In the event loop, as the show's own waits are.
                             [](double seconds) { emscripten_sleep(static_cast<unsigned>(seconds * 1000)); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A page with room x room_h device pixels for the picture that keeps what the window hands it.
EM_JS(void, set_page_stage, (int room_w, int room_h), {
    Module['page'] = {
        presents: [], events: [],
        displayOpen(title, windowed) { this.opened = [title, windowed]; },
        displayMode(windowed) { this.opened[1] = windowed; },
        displayRoom() { return [room_w, room_h]; },
        displayPresent(rgba, w, h, kx, ky, filter) { this.presents.push([rgba.slice(0, 8), w, h, kx, ky, filter]); },
        nextFrame() { return Promise.resolve(); },
        displayEvent() { return this.events.shift() || null; },
        displayClose() { this.closed = true; },
        playerOpen(end, secondsPerTick) { this.player = { end, secondsPerTick, scenes: [], views: [] }; },
        playerScene(name, first) { this.player.scenes.push(name + '@' + first); },
        playerView(tick, paused, moment) { this.player.views.push(tick + (paused ? ' paused ' : ' ') + moment); },
    };
});

// What the user did on the page: kind 1 a key named key (a click or a tap with none), 2 left
// full screen.
EM_JS(void, page_user_does, (int kind, const char* key, int modifiers, int repeat), {
    Module['page'].events.push({ kind, key: UTF8ToString(key), modifiers, repeat: repeat !== 0 });
});

// Any event, given as the page's own object in JSON.
EM_JS(void, page_event, (const char* json), { Module['page'].events.push(JSON.parse(UTF8ToString(json))); });

// What the page's timeline was told: "end secondsPerTick | scene@first ... | view; view".
EM_JS(char*, page_player_told, (), {
    const p = Module['page'].player;
    const text = p ? p.end + ' ' + p.secondsPerTick.toFixed(9) + ' | ' + p.scenes.join(' ') + ' | ' + p.views.join('; ') : 'nothing';
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Reads the flag that displayOpen stored and displayMode overwrites, so it gives the latest mode
// the page was told. The window has to be open already, as the array does not exist before
// displayOpen.
EM_JS(int, page_opened_windowed, (), { return Module['page'].opened[1] ? 1 : 0; });

// The last present as "B0 B1 ... B7 | w h kx ky filter", and whether the display was closed.
EM_JS(char*, page_last_present, (), {
    const page = Module['page'];
    const p = page.presents[page.presents.length - 1];
    const text = p ? Array.from(p[0]).join(" ") + " | " + p.slice(1).map(Number).join(" ") + (page.closed ? " closed" : "") : "none";
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Turns the page's record of the latest present into a std::string and frees the heap copy. It
// gives "none" before the first present.
std::string last_present() {
    char* text = page_last_present();
    std::string copy(text);
    free(text);
    return copy;
}

// The room and shape that go in, and the text last_present must give. In 1000 by 700 the square
// picture becomes 960 by 600, three times 320 by 200, as four times would need 1280 across. In
// 1920 by 1080 it is five times, since six would need 1200 down. The 4:3 shape fills the height
// instead, 1080 * 4 / 3 = 1440. A room of 300 is narrower than the picture, which shrinks to 300
// by 187, from 187.5.
struct StageCase {
    int room_w, room_h;
    PictureShape shape;
    const char* present;
};

class CanvasStage : public ::testing::TestWithParam<StageCase> {};

// The page records only the first eight bytes of each present, which are the first two pixels.
// That is enough to check the byte order, while the rest of the text checks the placement.
TEST_P(CanvasStage, HandsThePageThePictureAsRgbaAndTheDesktopsPlacement) {
    KeptPicture kept_frame;
    const StageCase& c = GetParam();
    // The page has to be in place before open, which reports to it and fails without one.
    set_page_stage(c.room_w, c.room_h);
    Window& window = page_canvas_window();
    window.open(WindowParams{"TAVIR", 320, 200, WindowMode::windowed, c.shape});
    // 320 * 200 = 64000 words, one for each pixel.
    std::vector<uint32_t> frame(64000, 0);
    // Each byte of the two words is different, so swapped channels would show: 0x11, 0x22, 0x33
    // must arrive as 17 34 51. The top bytes are 00 here and FF in the next word, yet both must
    // arrive as 255.
    frame[0] = 0x00112233u;
    frame[1] = 0xFF4455AAu;
    window.present(testing::kept(kept_frame, frame), nullptr);
    EXPECT_EQ(last_present(), c.present);
    window.close();
    // The page adds " closed" to the text once displayClose has been called, so the last six
    // characters tell whether close reached it.
    EXPECT_EQ(last_present().substr(last_present().size() - 6), "closed");
    remove_page();
}

// Red, green, blue, opaque: the fourth byte of a frame word never shows.
INSTANTIATE_TEST_SUITE_P(Rooms, CanvasStage, ::testing::Values(
    StageCase{1000, 700, PictureShape::square, "17 34 51 255 68 85 170 255 | 960 600 3 3 0"},
    StageCase{1920, 1080, PictureShape::square, "17 34 51 255 68 85 170 255 | 1600 1000 5 5 0"},
    StageCase{1920, 1080, PictureShape::four_by_three, "17 34 51 255 68 85 170 255 | 1440 1080 5 6 1"},
    StageCase{300, 300, PictureShape::square, "17 34 51 255 68 85 170 255 | 300 187 1 1 1"}));

// Events wait in the page's queue and come out one for each poll, first in, first out. A kind 1
// event with an empty name is the tap: it must still be a key event, with Key::unknown. Kind 2
// must come out as a close request, and the window stays open until close is called.
TEST(CanvasWindow, ATapIsAKeyLeavingFullScreenACloseRequestAndTheModeReachesThePage) {
    set_page_stage(1000, 700);
    Window& window = page_canvas_window();
    window.open(WindowParams{"TAVIR", 320, 200, WindowMode::full_screen, PictureShape::square});
    EXPECT_EQ(page_opened_windowed(), 0);
    WindowEvent event;
    // With nothing queued displayEvent gives null, and poll must report that as false rather than
    // as an empty event.
    EXPECT_FALSE(window.poll(event));
    page_user_does(1, "", 0, 0);
    page_user_does(2, "", 0, 0);
    ASSERT_TRUE(window.poll(event));
    EXPECT_EQ(event.kind, WindowEvent::Kind::key);
    EXPECT_EQ(event.key, Key::unknown);
    EXPECT_FALSE(event.repeat);
    ASSERT_TRUE(window.poll(event));
    EXPECT_EQ(event.kind, WindowEvent::Kind::close);
    EXPECT_FALSE(window.poll(event));
    // Changes the mode of a window that is already open, which goes through displayMode and not
    // through a second displayOpen.
    window.set_mode(WindowMode::windowed);
    EXPECT_EQ(page_opened_windowed(), 1);
    window.close();
    remove_page();
}

// A capital "J" must give the same key as a small one, with the shift bit left in the modifiers.
// Names without a key of their own, such as "Dead" and "F13", are still delivered as key events,
// with Key::unknown, and are not dropped.
TEST(CanvasWindow, KeysComeOutByTheBrowsersNameWithTheirModifiers) {
    set_page_stage(1000, 700);
    Window& window = page_canvas_window();
    window.open(WindowParams{"TAVIR", 320, 200, WindowMode::windowed, PictureShape::square});
    const struct {
        const char* name;
        int modifiers;
        int repeat;
        Key key;
        bool modifier_only;
    } cases[] = {{"Enter", 4, 0, Key::enter, false},      {"F11", 0, 0, Key::f11, false},
                 {"J", 1, 0, letter_key('j'), false},     {",", 0, 0, Key::comma, false},
                 {" ", 0, 1, Key::space, false},          {"PageDown", 0, 0, Key::page_down, false},
                 {"Control", 2, 0, Key::control, true},   {"Dead", 0, 0, Key::unknown, false},
                 {"F13", 0, 0, Key::unknown, false}};
    for (const auto& c : cases) {
        // One event is queued and one polled in each round, so a failed poll would leave the queue
        // out of step. That is why the poll below is an ASSERT and ends the test.
        page_user_does(1, c.name, c.modifiers, c.repeat);
        WindowEvent event;
        ASSERT_TRUE(window.poll(event)) << c.name;
        EXPECT_EQ(event.kind, WindowEvent::Kind::key) << c.name;
        EXPECT_EQ(event.key, c.key) << c.name;
        EXPECT_EQ(event.modifiers, static_cast<uint32_t>(c.modifiers)) << c.name;
        EXPECT_EQ(event.repeat, c.repeat != 0) << c.name;
        EXPECT_EQ(event.modifier_only, c.modifier_only) << c.name;
    }
    window.close();
    remove_page();
}

// Most of the objects leave out modifiers, repeat or tick, and these must then come out as zero or
// false. The modifiers are bits that add up: AltGraph with 6 is control (2) and alt (4). AltGraph
// and CapsLock have no key identity but still count as modifiers alone, while "é" is an unknown
// key that is not a modifier. Kind 6 is a seek and the one that carries a tick.
TEST(CanvasWindow, KeysByTheirNameClicksDoubleClicksMovesAndTheTimelinesSeeks) {
    set_page_stage(1000, 700);
    Window& window = page_canvas_window();
    window.open(WindowParams{"TAVIR", 320, 200, WindowMode::windowed, PictureShape::square});
    const struct {
        const char* json;
        WindowEvent::Kind kind;
        Key key;
        uint32_t modifiers;
        bool modifier_only;
        bool repeat;
        Ticks tick;
    } cases[] = {
        {R"({"kind":1,"key":"F","modifiers":1})", WindowEvent::Kind::key, letter_key('f'), modifier_shift, false, false,
         0},
        {R"({"kind":1,"key":"Enter","modifiers":4})", WindowEvent::Kind::key, Key::enter, modifier_alt, false, false,
         0},
        {R"({"kind":1,"key":" ","repeat":true})", WindowEvent::Kind::key, Key::space, 0, false, true, 0},
        {R"({"kind":1,"key":"ArrowRight"})", WindowEvent::Kind::key, Key::right, 0, false, false, 0},
        {R"({"kind":1,"key":"AltGraph","modifiers":6})", WindowEvent::Kind::key, Key::unknown,
         modifier_control | modifier_alt, true, false, 0},
        {R"({"kind":1,"key":"CapsLock"})", WindowEvent::Kind::key, Key::unknown, 0, true, false, 0},
        {R"({"kind":1,"key":"Shift","modifiers":1})", WindowEvent::Kind::key, Key::shift, modifier_shift, true, false,
         0},
        {R"({"kind":1,"key":"é"})", WindowEvent::Kind::key, Key::unknown, 0, false, false, 0},
        {R"({"kind":3})", WindowEvent::Kind::pointer_press, Key::unknown, 0, false, false, 0},
        {R"({"kind":4})", WindowEvent::Kind::pointer_double, Key::unknown, 0, false, false, 0},
        {R"({"kind":5})", WindowEvent::Kind::pointer_move, Key::unknown, 0, false, false, 0},
        {R"({"kind":6,"tick":12713})", WindowEvent::Kind::seek, Key::unknown, 0, false, false, 12713},
    };
    // The event is made anew in each round, so no field can pass a check with a value left from
    // the case before.
    for (const auto& c : cases) {
        page_event(c.json);
        WindowEvent event;
        ASSERT_TRUE(window.poll(event)) << c.json;
        EXPECT_EQ(event.kind, c.kind) << c.json;
        EXPECT_EQ(event.key, c.key) << c.json;
        EXPECT_EQ(event.modifiers, c.modifiers) << c.json;
        EXPECT_EQ(event.modifier_only, c.modifier_only) << c.json;
        EXPECT_EQ(event.repeat, c.repeat) << c.json;
        EXPECT_EQ(event.tick, c.tick) << c.json;
    }
    window.close();
    remove_page();
}

// The first present that carries a view opens the page's timeline and hands over the scenes; later
// ones add only a view. The expected text therefore has one scene list and two views. The moment
// is in seconds, rounded up to thousandths: 5827 * 0.006865675 is 40.0063 and must be told as
// 40.007.
TEST(CanvasWindow, ThePagesTimelineGetsTheScenesOnceAndEveryPicturesMoment) {
    KeptPicture kept_frame;
    set_page_stage(1000, 700);
    Window& window = page_canvas_window();
    window.open(WindowParams{"TAVIR", 320, 200, WindowMode::windowed, PictureShape::square});
    std::vector<uint32_t> frame(64000, 0);
    // A null view stands for the show without controls, so playerOpen must not be called for this
    // picture.
    window.present(testing::kept(kept_frame, frame), nullptr);
    char* nothing = page_player_told();
    EXPECT_STREQ(nothing, "nothing") << "the show without controls has no timeline";
    free(nothing);
    TimelineView first;
    first.tick = 5826;
    TimelineView paused;
    paused.tick = 5827;
    paused.paused = true;
    paused.shown = true;
    window.present(testing::kept(kept_frame, frame), &first);
    window.present(testing::kept(kept_frame, frame), &paused);
    char* told = page_player_told();
    EXPECT_STREQ(told, "25100 0.006865675 | stars and logo@0 names@2112 balls and title@4240 sphere to cube@6359 "
                       "rotozoomer@8476 tunnel@10680 warped tunnel@12713 wipes@14701 lenses@15062 break@16394 "
                       "credits@16954 | 5826 40; 5827 paused 40.007");
    free(told);
    window.close();
    remove_page();
}

// The failure has to arrive as a WindowError that the caller can catch, not as a script error from
// reading a page that is undefined.
TEST(CanvasWindowWithoutAPage, OpenFailsWithTheWindowsError) {
    remove_page();
    EXPECT_THROW(page_canvas_window().open(WindowParams{"TAVIR", 320, 200, WindowMode::windowed, PictureShape::square}), WindowError);
}

// A page whose Web Audio output runs at rate (0: there is none) and pulls when asked.
EM_JS(void, set_page_audio, (int rate), {
    Module['page'] = {
        audioOpen(ahead, period, render) { this.render = render; this.asked = ahead + ' ' + period; return Promise.resolve(rate); },
        audioClose() { this.closed = true; },
    };
});

// The first sample of the page's next pull of four frames.
EM_JS(double, page_pulls, (), { return Module['page'].render(4)[0]; });
// A new page has no closed field, which reads as 0. Each set_page_audio makes a new page, so an
// earlier close does not carry over.
EM_JS(int, page_audio_closed, (), { return Module['page'].closed ? 1 : 0; });

using contract::AudioDeviceContract;

// Runs the shared audio contract on the page's device. No sound output is needed, since nothing is
// pulled until a test asks for it.
INSTANTIATE_TEST_SUITE_P(Web, AudioDeviceContract,
                         ::testing::Values(contract::AudioDeviceSubject{
                             "web_audio",
                             []() -> AudioDevice& {
                                 set_page_audio(48000);
                                 return page_audio_device();
                             },
                             // The page's audio callback pulls when the page asks it to.
                             [](const std::atomic<int>& pulls, int at_least) {
                                 // Stops as soon as the count is reached, and after eight pulls in
                                 // any case, so a device that never calls its source fails the
                                 // contract instead of hanging the run.
                                 for (int i = 0; i < 8 && pulls.load() < at_least; ++i) page_pulls();
                             },
                             [] { page_pulls(); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebAudioDevice, OpensAtTheBrowsersRateWithOneDeviceAndSaysWhenThereIsNone) {
    set_page_audio(48000);
    AudioDevice& device = page_audio_device();
    EXPECT_EQ(device.devices(OutputKind::secondary), std::vector<std::string>{"Web Audio (this browser's sound output)"});
    const AudioOpened opened = device.open(AudioStream{OutputKind::primary, 3, 44100, 40, 100},
                                           [](float* stereo, size_t frames) { std::fill_n(stereo, frames * 2, 0.25f); });
    EXPECT_EQ(opened.rate, 48000);
    device.set_paused(false);
    EXPECT_EQ(page_pulls(), 0.25);
    device.close();
    EXPECT_EQ(page_audio_closed(), 1);
    // A new page whose audioOpen gives rate 0. The same device is opened again after its close,
    // and must report the failure in its result, with rate 0 and a text, rather than throw.
    set_page_audio(0);
    const AudioOpened none = device.open(AudioStream{}, [](float*, size_t) {});
    EXPECT_EQ(none.rate, 0);
    EXPECT_EQ(none.failure, "this browser offers no Web Audio output");
    remove_page();
}

// The form's events as one comma-separated text, and the answer and page log they must lead to.
// Each list has to end in ok or cancel: after the last entry setupNext would deliver undefined.
struct FormCase {
    const char* events;
    SetupAnswer::Outcome outcome;
    std::optional<WindowMode> mode;
    int mixer;
    bool mulaw;
    const char* shown;
};

class FormSetup : public ::testing::TestWithParam<FormCase> {};

// The dialog takes the page's events one by one through setupNext until the setup logic has an
// outcome. The message box writes to the same log as the form, so the log also shows that a
// warning came while the form was open.
TEST_P(FormSetup, ForwardsTheFormsEventsToTheSetupLogic) {
    const FormCase& c = GetParam();
    set_page_form(c.events);
    PageMessageBox box;
    const std::unique_ptr<SetupDialog> dialog = make_form_setup_dialog(box);
    SetupOffer offer;
    offer.devices = [](int) { return std::vector<std::string>{"Web Audio"}; };
    const SetupAnswer answer = dialog->run(offer);
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_EQ(answer.mode, c.mode);
    // None of the events touches the sample rate, so it must be 44100 in each case, the cancelled
    // one included.
    EXPECT_EQ(answer.sample_rate, 44100);
    EXPECT_EQ(answer.sound.mixer, c.mixer);
    EXPECT_EQ(answer.sound.mulaw, c.mulaw);
    EXPECT_EQ(shown_on_page(), c.shown);
    remove_page();
}

constexpr auto ok = SetupAnswer::Outcome::ok;
constexpr auto windowed = WindowMode::windowed;

// The form's mixer entry is not always the mixer's number: entry 2 gives mixer 1 with mu-law on,
// and a warning first. A mode text that is not known leaves the mode empty but still allows ok.
// Cancel drops the choices made before it, so mixer:3 comes back as 0. An unknown event is passed
// over, and the events after it still count.
INSTANTIATE_TEST_SUITE_P(Events, FormSetup, ::testing::Values(
    FormCase{"ok", ok, windowed, 0, false, "open|close"},
    FormCase{"mode:Fullscreen,mixer:5,ok", ok, WindowMode::full_screen, 5, false, "open|close"},
    FormCase{"mixer:2,ok", ok, windowed, 1, true, "open|box WARNING!|close"},
    FormCase{"mode:somewhere else,ok", ok, std::nullopt, 0, false, "open|close"},
    FormCase{"output:1,mixer:3,cancel", SetupAnswer::Outcome::cancelled, std::nullopt, 0, false, "open|close"},
    FormCase{"nonsense,device:0,ok", ok, windowed, 0, false, "open|close"}));

// Unlike the window, which throws, the dialog reports a missing page as an outcome of its own, so
// the caller can tell it from a cancel.
TEST(FormSetupWithoutAPage, CannotBeShown) {
    remove_page();
    PageMessageBox box;
    const std::unique_ptr<SetupDialog> dialog = make_form_setup_dialog(box);
    EXPECT_EQ(dialog->run(SetupOffer{}).outcome, SetupAnswer::Outcome::not_shown);
}

}  // namespace
}  // namespace tavir
