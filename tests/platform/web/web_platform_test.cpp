// The browser's platform layer over a stand-in page (Module.page), under node: the counter's
// scale, the display's picture and placement as the page gets them, and the form's events
// reaching the setup logic.
#include <gtest/gtest.h>
#include <emscripten.h>

#include <cstdint>

#include "canvas_display.hpp"
#include "form_setup_dialog.hpp"
#include "page_message_box.hpp"
#include "performance_counter.hpp"
#include "show/timing.hpp"
#include "web_audio_sound.hpp"

namespace tavir {
namespace {

EM_JS(void, set_page_clock, (double ms), { Module['page'] = { now: () => ms }; });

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

EM_JS(char*, page_shown, (), {
    const text = Module['page'].shown.join('|');
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

std::string shown_on_page() {
    char* text = page_shown();
    std::string copy(text);
    free(text);
    return copy;
}

TEST(PerformanceCounter, ReadsThePageClockAtTheCounterRate) {
    PerformanceCounter counter;
    for (int32_t t : {0, 1, 4239, show_end_tick, fade_end_tick}) {
        set_page_clock(0.0);
        const uint64_t start = counter.read();
        set_page_clock(page_ms_at_tick(t));
        EXPECT_EQ(ticks_between(start, counter.read()), static_cast<Ticks>(t)) << "tick " << t;
    }
    set_page_clock(1000.0);
    EXPECT_EQ(counter.read(), counter_rate);
    remove_page();
}

TEST(PerformanceCounter, WaitsInTheEventLoopAndKeepsRealTime) {
    remove_page();
    PerformanceCounter counter;
    const double wall_start = wall_ms();
    const uint64_t start = counter.read();
    counter.wait(counter_rate / 4);
    const double wall_spent = wall_ms() - wall_start;
    const double counts = static_cast<double>(counter.read() - start);
    EXPECT_GE(wall_spent, 240.0);
    EXPECT_NEAR(counts / wall_spent * 1000.0, static_cast<double>(counter_rate), counter_rate * 0.05);
}

// A page with room x room_h device pixels for the picture, in the given shape, that keeps what
// the display hands it.
EM_JS(void, set_page_stage, (int room_w, int room_h, const char* shape), {
    const name = UTF8ToString(shape);
    Module['page'] = {
        presents: [], key: false,
        displayOpen(title, windowed) { this.opened = [title, windowed]; },
        displayShape() { return name; },
        displayRoom() { return [room_w, room_h]; },
        displayPresent(rgba, w, h, kx, ky, filter) { this.presents.push([rgba.slice(0, 8), w, h, kx, ky, filter]); },
        nextFrame() { return Promise.resolve(); },
        displayKey() { return this.key; },
        displayClose() { this.closed = true; },
    };
});

EM_JS(void, press_page_key, (), { Module['page'].key = true; });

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

std::string last_present() {
    char* text = page_last_present();
    std::string copy(text);
    free(text);
    return copy;
}

struct StageCase {
    int room_w, room_h;
    const char* shape;
    const char* present;
};

class CanvasStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(CanvasStage, HandsThePageThePictureAsRgbaAndTheDesktopsPlacement) {
    const StageCase& c = GetParam();
    set_page_stage(c.room_w, c.room_h, c.shape);
    PageMessageBox box;
    CanvasDisplay display(box);
    display.create_console();
    display.create_format();
    display.open("TAVIR", 320, 200);
    display.create_surface(320, 200);
    uint32_t* pixels = display.lock();
    pixels[0] = 0x00112233u;
    pixels[1] = 0xFF4455AAu;
    display.unlock();
    display.copy_to_console();
    display.update();
    EXPECT_EQ(last_present(), c.present);
    EXPECT_FALSE(display.key());
    press_page_key();
    EXPECT_TRUE(display.key());
    display.destroy_surface();
    display.destroy_format();
    display.destroy_console();
    EXPECT_TRUE(display.key_seen());
    EXPECT_EQ(last_present().substr(last_present().size() - 6), "closed");
    remove_page();
}

// Red, green, blue, opaque: the fourth byte of a frame word never shows.
INSTANTIATE_TEST_SUITE_P(Rooms, CanvasStage, ::testing::Values(
    StageCase{1000, 700, "square", "17 34 51 255 68 85 170 255 | 960 600 3 3 0"},
    StageCase{1920, 1080, "square", "17 34 51 255 68 85 170 255 | 1600 1000 5 5 0"},
    StageCase{1920, 1080, "4:3", "17 34 51 255 68 85 170 255 | 1440 1080 5 6 1"},
    StageCase{300, 300, "square", "17 34 51 255 68 85 170 255 | 300 187 1 1 1"}));

TEST(CanvasDisplayWithoutAPage, OpenFailsWithTheLayersError) {
    remove_page();
    PageMessageBox box;
    CanvasDisplay display(box);
    display.create_console();
    display.create_format();
    EXPECT_THROW(display.open("TAVIR", 320, 200), DisplayError);
}

struct FormCase {
    const char* events;
    int result;
    uint8_t window_mode;
    int mixer;
    bool mulaw;
    const char* shown;
};

class FormSetup : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormSetup, ForwardsTheFormsEventsToTheSetupLogic) {
    const FormCase& c = GetParam();
    set_page_form(c.events);
    WebAudioSound sound;
    PageMessageBox box;
    FormSetupDialog dialog(sound, box);
    int32_t rate = 0;
    uint8_t window_mode = 7;
    EXPECT_EQ(dialog.run(&rate, &window_mode), c.result);
    EXPECT_EQ(window_mode, c.window_mode);
    EXPECT_EQ(rate, c.result == 1 ? 44100 : 0);
    EXPECT_EQ(sound.mixer(), c.mixer);
    EXPECT_EQ(sound.using_mulaw(), c.mulaw);
    EXPECT_EQ(shown_on_page(), c.shown);
    remove_page();
}

INSTANTIATE_TEST_SUITE_P(Events, FormSetup, ::testing::Values(
    FormCase{"ok", 1, 1, 0, false, "open|close"},
    FormCase{"mode:Fullscreen,mixer:5,ok", 1, 0, 5, false, "open|close"},
    FormCase{"mixer:2,ok", 1, 1, 1, true, "open|box WARNING!|close"},
    FormCase{"mode:somewhere else,ok", 1, 7, 0, false, "open|close"},
    FormCase{"output:1,mixer:3,cancel", 0, 7, 0, false, "open|close"},
    FormCase{"nonsense,device:0,ok", 1, 1, 0, false, "open|close"}));

TEST(FormSetupWithoutAPage, CannotBeShown) {
    remove_page();
    WebAudioSound sound;
    PageMessageBox box;
    FormSetupDialog dialog(sound, box);
    int32_t rate = 0;
    uint8_t window_mode = 0;
    EXPECT_EQ(dialog.run(&rate, &window_mode), -1);
}

}  // namespace
}  // namespace tavir
