// The one console, over the null window: each step out of order fails with
// the words the user is shown, the window's own failures carry their reason,
// the surface reaches the window as the show drew it, and only a fresh key or
// a close request is the key.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/null/null_platform.hpp"
#include "loop/window_display.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::NullMessageBox;
using null::NullWindow;
using null::key_event;
using null::window_event;

// The console over a window that shows nothing.
struct BareDisplay {
    CallLog window_log;
    NullWindow window{window_log};
    CallLog log;
    NullMessageBox box{log};
    WindowDisplay console;

    explicit BareDisplay(PictureShape shape = PictureShape::square) : console(window, box, shape) {}

    void create_console() { console.create_console(); }
    void create_format() { console.create_format(); }
    void set_option(std::string_view option) { console.set_option(option); }
    void open(std::string_view title, int width, int height) { console.open(title, width, height); }
    int width() { return console.width(); }
    bool key() { return console.key(); }
    // The picture copy_to_console hands over, of the last surface's size
    // (blank until a test draws on it).
    std::vector<uint32_t> picture;
    void create_surface(int width, int height) {
        console.create_surface(width, height);
        // Sized only after the console has accepted the surface. A bad size such as 320x-1 throws
        // in the line before, so the -1 is never turned into a huge unsigned count.
        picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    // The console gets a bare pointer and no length, so picture must have the surface's size.
    // Without a surface it may be empty, and the console has to fail before reading it.
    void copy_to_console() { console.copy_to_console(picture.data()); }
    void update() { console.update(); }
    void destroy_surface() { console.destroy_surface(); }
    void destroy_format() { console.destroy_format(); }
    void destroy_console() { console.destroy_console(); }
};

// A sequence of calls on a fresh display and the exact text the failure must carry. The name
// becomes part of the test's name, where googletest takes only letters, digits and underscores.
struct Misstep {
    const char* name;
    std::function<void(BareDisplay&)> steps;
    const char* message;
};

class WindowDisplayMisstep : public ::testing::TestWithParam<Misstep> {};

TEST_P(WindowDisplayMisstep, FailsWithItsMessage) {
    const Misstep& c = GetParam();
    BareDisplay display;
    // Only DisplayError is caught: another exception type leaves the test body and counts as a
    // failure. FAIL returns from the test, so it is reached only when no step threw.
    try {
        c.steps(display);
        FAIL() << "no DisplayError";
    } catch (const DisplayError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// The least that open needs: a console and a pixel format. Several of the order cases leave out or
// undo one of the two.
void ready(BareDisplay& d) {
    d.create_console();
    d.create_format();
}

INSTANTIATE_TEST_SUITE_P(
    Order, WindowDisplayMisstep,
    ::testing::Values(
        Misstep{"open_without_console", [](BareDisplay& d) { d.open("t", 320, 200); },
                "Cannot open the display: no console was created"},
        Misstep{"open_without_format",
                [](BareDisplay& d) {
                    d.create_console();
                    d.open("t", 320, 200);
                },
                "Cannot open the display: no pixel format was created"},
        Misstep{"format_gone",
                [](BareDisplay& d) {
                    ready(d);
                    d.destroy_format();
                    d.open("t", 320, 200);
                },
                "Cannot open the display: no pixel format was created"},
        Misstep{"console_gone",
                [](BareDisplay& d) {
                    ready(d);
                    // The format was never destroyed here, and the complaint is about the console.
                    d.destroy_console();
                    d.open("t", 320, 200);
                },
                "Cannot open the display: no console was created"},
        Misstep{"open_twice",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 320, 200);
                    d.open("t", 320, 200);
                },
                "Cannot open the display: it is already open"},
        Misstep{"open_empty",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 0, 200);
                },
                "Cannot open a display of 0x200"},
        Misstep{"width_closed", [](BareDisplay& d) { d.width(); }, "The display is not open"},
        Misstep{"key_closed", [](BareDisplay& d) { d.key(); }, "The display is not open"},
        Misstep{"surface_empty", [](BareDisplay& d) { d.create_surface(320, -1); },
                "Cannot create a surface of 320x-1"},
        Misstep{"copy_gone",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 4, 4);
                    d.create_surface(4, 4);
                    // The test's picture still holds 16 pixels, so the failure has to come from
                    // the console's own record of the surface.
                    d.destroy_surface();
                    d.copy_to_console();
                },
                "Cannot copy the surface: there is none"},
        Misstep{"copy_none",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 4, 4);
                    d.copy_to_console();
                },
                "Cannot copy the surface: there is none"},
        Misstep{"copy_closed",
                [](BareDisplay& d) {
                    // A surface can be created with no console at all, so what is missing at the
                    // copy is the open display.
                    d.create_surface(4, 4);
                    d.copy_to_console();
                },
                "Cannot copy the surface: the display is not open"},
        Misstep{"copy_other_size",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 4, 4);
                    // One row too many is enough: sizes must match exactly, and a larger surface
                    // is not cropped.
                    d.create_surface(4, 5);
                    d.copy_to_console();
                },
                "Cannot copy the surface: its size is not the display's"},
        Misstep{"update_closed", [](BareDisplay& d) { d.update(); }, "Cannot update the display: it is not open"}),
    [](const ::testing::TestParamInfo<Misstep>& info) { return std::string(info.param.name); });

TEST(WindowDisplay, PresentsThePictureAsCopiedNotAsDrawnAfterTheCopy) {
    BareDisplay d;
    ready(d);
    d.open("t", 3, 2);
    d.create_surface(3, 2);
    // Gives each pixel its own value, so swapped or missing pixels show: the last is 0x010203 * 6
    // = 0x060C12.
    for (uint32_t i = 0; i < 6; ++i) d.picture[i] = 0x00010203u * (i + 1);
    d.copy_to_console();
    // Written after the copy and before the update, so it must not reach the window; pixel 0 stays
    // 0x010203.
    d.picture[0] = 0x00FFFFFFu;
    d.update();
    EXPECT_EQ(d.window.presented, (std::vector<uint32_t>{0x010203u, 0x020406u, 0x030609u, 0x04080Cu, 0x050A0Fu, 0x060C12u}));
}

// The window is told what changed since it last presented: everything at
// first, then nothing until a copy brings a different picture, however often
// the console is updated.
TEST(WindowDisplay, TellsTheWindowWhetherThePictureChangedSinceItsLastPresent) {
    BareDisplay d;
    ready(d);
    d.open("t", 3, 2);
    d.create_surface(3, 2);
    // Nothing has been copied yet, but the window has never presented, so the whole picture counts
    // as changed.
    d.update();
    // The copied picture is blank, the same as what was just presented, so a copy by itself does
    // not count as a change.
    d.copy_to_console();
    d.update();
    d.update();
    d.picture[5] = 0x00FFFFFFu;
    d.copy_to_console();
    // The second copy equals the first, but nothing was presented in between. Comparing only with
    // the previous copy would lose the change, so it has to stay pending until the update.
    d.copy_to_console();
    d.update();
    d.copy_to_console();
    d.update();
    EXPECT_EQ(d.window.changed, (std::vector<bool>{true, false, false, true, false}));
}

// Windowed output lasts until the next console: each console starts full screen.
TEST(WindowDisplay, OpensWindowedOnlyAfterTheOptionAndUntilTheNextConsole) {
    BareDisplay d(PictureShape::four_by_three);
    ready(d);
    // An option the console does not know is ignored: no error, and still full screen.
    d.set_option("some other option");
    d.open("first", 320, 200);
    // Ends the console but not the pixel format: the later opens succeed without another
    // create_format.
    d.destroy_console();
    d.create_console();
    d.set_option("windowed output");
    d.open("second", 320, 200);
    d.destroy_console();
    d.create_console();
    d.open("third", 320, 200);
    ASSERT_EQ(d.window.opened.size(), 3u);
    EXPECT_EQ(d.window.opened[0].mode, WindowMode::full_screen);
    EXPECT_EQ(d.window.opened[1].mode, WindowMode::windowed);
    EXPECT_EQ(d.window.opened[2].mode, WindowMode::full_screen);
    EXPECT_EQ(d.window.opened[1].title, "second");
    EXPECT_EQ(d.window.opened[1].width, 320);
    EXPECT_EQ(d.window.opened[1].height, 200);
    EXPECT_EQ(d.window.opened[1].shape, PictureShape::four_by_three);
    EXPECT_EQ(d.window.closes, 2);
}

struct KeyCase {
    const char* name;
    std::vector<WindowEvent> events;
    bool key;
};

class WindowDisplayKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowDisplayKey, OnlyAFreshKeyOrACloseRequestIsTheKeyAndItStaysCounted) {
    const KeyCase& c = GetParam();
    BareDisplay d;
    ready(d);
    d.open("t", 320, 200);
    EXPECT_FALSE(d.key());
    d.window.events.assign(c.events.begin(), c.events.end());
    EXPECT_EQ(d.key(), c.key);
    EXPECT_TRUE(d.window.events.empty()) << "every waiting event is taken";
    // No events are left for this second call, so the answer comes from what the console
    // remembered.
    EXPECT_EQ(d.key(), c.key) << "a key stays counted";
    d.destroy_console();
    d.create_console();
    d.open("t", 320, 200);
    EXPECT_FALSE(d.key()) << "a new console starts without one";
}

const WindowEvent resized = window_event(WindowEvent::Kind::resize);
const WindowEvent focused = window_event(WindowEvent::Kind::focus);

INSTANTIATE_TEST_SUITE_P(
    Events, WindowDisplayKey,
    ::testing::Values(KeyCase{"fresh_key", {key_event(Key::space)}, true},
                      KeyCase{"shift_not_alone", {key_event(Key::shift)}, true},
                      KeyCase{"repeat", {key_event(Key::space, true)}, false},
                      KeyCase{"close_request", {window_event(WindowEvent::Kind::close)}, true},
                      KeyCase{"resize_and_focus", {resized, focused}, false},
                      KeyCase{"fresh_key_behind_others", {resized, key_event(Key::space, true), focused, key_event(Key::escape)},
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// The call's name does double duty: it tells the null window where to fail, and with " failed"
// added it is the expected message.
struct WindowFailureCase {
    const char* call;
    std::function<void(BareDisplay&)> steps;
};

class WindowDisplayWindowFailure : public ::testing::TestWithParam<WindowFailureCase> {};

TEST_P(WindowDisplayWindowFailure, IsADisplayErrorWithTheWindowsReason) {
    const WindowFailureCase& c = GetParam();
    BareDisplay d;
    ready(d);
    d.window.fail_at = c.call;
    try {
        c.steps(d);
        FAIL() << "no DisplayError";
    } catch (const DisplayError& error) {
        EXPECT_EQ(std::string(error.what()), std::string(c.call) + " failed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WindowDisplayWindowFailure,
    ::testing::Values(WindowFailureCase{"open", [](BareDisplay& d) { d.open("t", 4, 4); }},
                      WindowFailureCase{"poll",
                                        [](BareDisplay& d) {
                                            // The test body has already set the failure. It is
                                            // lifted so that open runs with none set, then set
                                            // again, so the error comes from the call being
                                            // tested.
                                            d.window.fail_at.clear();
                                            d.open("t", 4, 4);
                                            d.window.fail_at = "poll";
                                            d.key();
                                        }},
                      WindowFailureCase{"present",
                                        [](BareDisplay& d) {
                                            d.window.fail_at.clear();
                                            d.open("t", 4, 4);
                                            d.window.fail_at = "present";
                                            d.update();
                                        }}),
    [](const auto& info) { return std::string(info.param.call); });

TEST(WindowDisplay, ReportsInAStopBoxUnderItsOwnCaption) {
    BareDisplay d;
    // Nothing is open, as report needs only the box. The logged line is the caption, the kind of
    // box and then the error's text.
    d.console.report(DisplayError("No display to show TAVIR on"));
    EXPECT_EQ(d.log, CallLog{"box TAVIR - display error error: No display to show TAVIR on"});
}




// modifiers says what is held during the key; modifier_only says the key is itself a modifier
// pressed alone. The two are separate because Alt with Enter is a real key while Alt by itself is
// not.
WindowEvent key_with(Key key, uint32_t modifiers, bool modifier_only = false) {
    WindowEvent event = key_event(key);
    event.modifiers = modifiers;
    event.modifier_only = modifier_only;
    return event;
}

WindowEvent seek_event(Ticks tick) {
    WindowEvent event = window_event(WindowEvent::Kind::seek);
    event.tick = tick;
    return event;
}

// One batch of events with two sets of expectations, since the show and player mode read the same
// input differently. In the show no controls are expected, so only player mode has a list of them.
struct ModeCase {
    const char* name;
    std::vector<WindowEvent> events;
    // What the show makes of them, and what player mode does.
    bool show_key;
    bool player_key;
    std::vector<Control> player_controls;
    // The window's mode afterwards in the show and in player mode; it opened full screen.
    WindowMode show_mode;
    WindowMode player_mode;
};

class WindowDisplayModes : public ::testing::TestWithParam<ModeCase> {};

// Takes controls until next_control returns false. This empties the console's queue, so a second
// call would find nothing from the same batch.
std::vector<Control> drain(WindowDisplay& console) {
    std::vector<Control> controls;
    Control control;
    while (console.next_control(control)) controls.push_back(control);
    return controls;
}

TEST_P(WindowDisplayModes, KeysTheShowLetBeAndPlayerModesControls) {
    const ModeCase& c = GetParam();
    for (bool player : {false, true}) {
        BareDisplay d;
        // Player mode is chosen before the console is created and opened, and each mode gets its
        // own display so that no key or window mode carries over.
        if (player) d.console.use_player_mode();
        ready(d);
        d.open("t", 320, 200);
        d.window.events.assign(c.events.begin(), c.events.end());
        // key has to be called first: it takes the waiting events, and in doing so switches the
        // window's mode and queues the controls checked below.
        EXPECT_EQ(d.key(), player ? c.player_key : c.show_key) << (player ? "player" : "show");
        EXPECT_EQ(d.window.mode, player ? c.player_mode : c.show_mode) << (player ? "player" : "show");
        const std::vector<Control> controls = drain(d.console);
        const std::vector<Control> expected = player ? c.player_controls : std::vector<Control>{};
        // Stops the test on a mismatch, because the loop indexes both lists by the length of one.
        ASSERT_EQ(controls.size(), expected.size()) << (player ? "player" : "show");
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i].action, expected[i].action) << i;
            EXPECT_EQ(controls[i].seek_to, expected[i].seek_to) << i;
        }
    }
}

constexpr auto full = WindowMode::full_screen;
constexpr auto windowed = WindowMode::windowed;
const Control pause{KeyAction::pause_or_resume, std::nullopt};

// Examples of the split: Space ends the show but pauses in player mode, and F ends the show but
// switches the window there. Alt with Enter and F11 switch in both modes and do not count as keys,
// so one after the other returns to full screen. Escape is a key in both. A batch of controls
// keeps its order, and a click on the timeline carries its tick with no action.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowDisplayModes,
    ::testing::Values(
        ModeCase{"alt_enter_switches_and_ends_nothing", {key_with(Key::enter, modifier_alt)}, false, false, {}, windowed,
                 windowed},
        ModeCase{"twice_is_back", {key_with(Key::enter, modifier_alt), key_event(Key::f11)}, false, false, {}, full,
                 full},
        ModeCase{"shift_alone", {key_with(Key::shift, modifier_shift, true)}, false, false, {}, full, full},
        ModeCase{"a_lock_alone", {key_with(Key::unknown, 0, true)}, false, false, {}, full, full},
        ModeCase{"alt_tab", {key_with(Key::alt, modifier_alt, true), key_with(Key::tab, modifier_alt)}, false, false, {},
                 full, full},
        ModeCase{"space", {key_event(Key::space)}, true, false, {pause}, full, full},
        ModeCase{"a_repeat_is_nothing", {key_event(Key::space, true)}, false, false, {}, full, full},
        ModeCase{"controls_in_order",
                 {key_event(Key::right), key_event(letter_key('j')), key_event(Key::page_down), key_event(Key::home),
                  key_event(letter_key('p'))},
                 true,
                 false,
                 {{KeyAction::forward, std::nullopt},
                  {KeyAction::back, std::nullopt},
                  {KeyAction::next_scene, std::nullopt},
                  {KeyAction::beginning, std::nullopt},
                  {KeyAction::print_moment, std::nullopt}}, full, full},
        ModeCase{"f", {key_event(letter_key('f'))}, true, false, {}, full, windowed},
        ModeCase{"escape", {key_event(Key::escape)}, true, true, {}, full, full},
        ModeCase{"another_key", {key_event(letter_key('a'))}, true, false, {}, full, full},
        // On the desktop a click ends no show: only a key does.
        ModeCase{"a_click", {window_event(WindowEvent::Kind::pointer_press)}, false, false, {pause}, full, full},
        ModeCase{"a_double_click", {window_event(WindowEvent::Kind::pointer_double)}, false, false, {}, full, windowed},
        ModeCase{"the_timeline_clicked", {seek_event(9000)}, false, false, {{KeyAction::none, Ticks{9000}}}, full, full},
        ModeCase{"help_keys",
                 {key_with(Key::slash, modifier_shift), key_event(Key::f1)},
                 true,
                 false,
                 {{KeyAction::toggle_help, std::nullopt}, {KeyAction::toggle_help, std::nullopt}}, full, full},
        ModeCase{"a_pointer_move", {window_event(WindowEvent::Kind::pointer_move)}, false, false, {}, full, full}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowDisplay, OnThePageFSwitchesFullScreenInTheShow) {
    CallLog log;
    NullWindow window{log};
    NullMessageBox box{log};
    WindowDisplay console(window, box, PictureShape::square, KeyPlace::page);
    console.create_console();
    console.create_format();
    console.open("t", 320, 200);
    // In the mode cases above F counts as a key in the show; with KeyPlace::page it only switches
    // the window.
    window.events = {key_event(letter_key('f'))};
    EXPECT_FALSE(console.key());
    EXPECT_EQ(window.mode, WindowMode::windowed);
}

TEST(WindowDisplay, OnThePageAClickEndsTheShow) {
    // Both displays are in the show's mode and differ only in place, so the different answers to
    // the same click come from it alone.
    for (KeyPlace place : {KeyPlace::desktop, KeyPlace::page}) {
        CallLog log;
        NullWindow window{log};
        NullMessageBox box{log};
        WindowDisplay console(window, box, PictureShape::square, place);
        console.create_console();
        console.create_format();
        console.open("t", 320, 200);
        window.events = {window_event(WindowEvent::Kind::pointer_press)};
        EXPECT_EQ(console.key(), place == KeyPlace::page);
    }
}

// The pointer's place on the timeline: where it last moved, or where a click
// or a drag along it seeks; a move elsewhere clears it.
TEST(WindowDisplay, ThePointerOnTheTimelineIsItsHover) {
    BareDisplay d;
    d.console.use_player_mode();
    ready(d);
    d.open("t", 320, 200);
    struct Step {
        std::vector<WindowEvent> events;
        std::optional<Ticks> hover;
    };
    // The steps share one display, so each starts from the hover the one before left. Within a
    // batch the last event wins: seeks to 9000 and 9100 followed by a move to 9200 give 9200. A
    // move without a tick clears it.
    const Step steps[] = {
        {{null::pointer_move(Ticks{4000})}, Ticks{4000}},
        {{null::pointer_move(Ticks{4000}), null::pointer_move(std::nullopt)}, std::nullopt},
        {{seek_event(9000)}, Ticks{9000}},
        {{seek_event(9000), seek_event(9100), null::pointer_move(Ticks{9200})}, Ticks{9200}},
        // Nothing since: as it was.
        {{}, Ticks{9200}},
    };
    for (const Step& step : steps) {
        d.window.events.assign(step.events.begin(), step.events.end());
        d.key();
        EXPECT_EQ(d.console.hover(), step.hover);
        // Reading the flag resets it, so a step without events gives false although the hover
        // stays. A seek counts as pointer movement too.
        EXPECT_EQ(d.console.pointer_moved(), !step.events.empty());
    }
}

// While the card is up the next key only hides it: Escape ends nothing, F
// switches nothing, a second key in the same batch is let be, and a modifier
// alone does not count.
TEST(WindowDisplay, WhileTheCardIsShownAnyKeyHidesItAndDoesNothingElse) {
    BareDisplay d;
    d.console.use_player_mode();
    ready(d);
    d.open("t", 320, 200);
    d.create_surface(320, 200);
    TimelineView card = null::timeline_view(100, false, true);
    // The card's state reaches the console through the view it is handed: this one puts the card
    // up, and a new view further down takes it away.
    card.help = true;
    d.console.show_timeline(card);
    // Taken in order: Shift alone is passed over, Escape hides the card and gives the one
    // toggle_help, and F and Space are let be. One control comes out of four events.
    d.window.events = {key_with(Key::shift, modifier_shift, true), key_event(Key::escape), key_event(letter_key('f')),
                       key_event(Key::space)};
    EXPECT_FALSE(d.key());
    EXPECT_EQ(d.window.mode, WindowMode::full_screen);
    std::vector<Control> controls = drain(d.console);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].action, KeyAction::toggle_help);
    // The card gone, keys are keys again.
    d.console.show_timeline(null::timeline_view(100, false, true));
    d.window.events = {key_event(Key::space)};
    EXPECT_FALSE(d.key());
    controls = drain(d.console);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].action, KeyAction::pause_or_resume);
    // With the card gone Escape counts as the key again, so the earlier one was swallowed only
    // because the card was up.
    d.window.events = {key_event(Key::escape)};
    EXPECT_TRUE(d.key());
}

TEST(WindowDisplay, APointerMoveIsReportedOnce) {
    BareDisplay d;
    d.console.use_player_mode();
    ready(d);
    d.open("t", 320, 200);
    EXPECT_FALSE(d.console.pointer_moved());
    // Two moves in one batch still make one report, and reading it clears it.
    d.window.events = {window_event(WindowEvent::Kind::pointer_move), window_event(WindowEvent::Kind::pointer_move)};
    d.key();
    EXPECT_TRUE(d.console.pointer_moved());
    EXPECT_FALSE(d.console.pointer_moved());
}

TEST(WindowDisplay, TheTimelineReachesTheWindowInPlayerModeOnly) {
    for (bool player : {false, true}) {
        BareDisplay d;
        if (player) d.console.use_player_mode();
        ready(d);
        d.open("t", 320, 200);
        d.create_surface(320, 200);
        d.copy_to_console();
        d.update();
        d.console.show_timeline(null::timeline_view(1234, true, true));
        d.update();
        // Two updates mean two presents, though the picture did not change in between; otherwise a
        // new timeline over a still picture would not appear.
        ASSERT_EQ(d.window.timelines.size(), 2u);
        EXPECT_EQ(d.window.timelines[0], std::nullopt) << "nothing asked yet";
        EXPECT_EQ(d.window.timelines[1], player ? std::optional<TimelineView>(null::timeline_view(1234, true, true)) : std::nullopt);
    }
}



}  // namespace
}  // namespace tavir
