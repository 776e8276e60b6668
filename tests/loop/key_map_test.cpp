// What each key does in the show and in player mode, on the desktop and on
// the page.
#include "loop/key_map.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavir {
namespace {

using A = KeyAction;

// One key press and what it must do on the desktop in each mode. The page's expectations are
// worked out from the same rows, so a row added to the table is checked in all four combinations
// of mode and place.
struct KeyCase {
    Key key;
    uint32_t modifiers;
    // The window's own mark that a modifier was pressed by itself. The mark decides, not the key:
    // Shift with it does nothing, while Shift without it ends the show like another key.
    bool modifier_only;
    KeyAction in_show;
    KeyAction in_player;
};

// Short names that keep each row of the table on one line.
constexpr uint32_t alt = modifier_alt;
constexpr uint32_t none = 0;

// In the show a key ends it unless it is a full-screen key, a modifier alone or Alt+Tab. In player
// mode a key without a control does nothing, and only Escape, Q and the media stop key end the
// show.
constexpr KeyCase cases[] = {
    // Full screen, in every mode.
    {Key::enter, alt, false, A::toggle_full_screen, A::toggle_full_screen},
    {Key::enter, alt | modifier_shift, false, A::toggle_full_screen, A::toggle_full_screen},
    {Key::f11, none, false, A::toggle_full_screen, A::toggle_full_screen},
    {Key::f11, alt, false, A::toggle_full_screen, A::toggle_full_screen},
    // Enter without Alt is an ordinary key; so is Ctrl+Enter.
    {Key::enter, none, false, A::end_show, A::none},
    {Key::enter, modifier_control, false, A::end_show, A::none},
    // Modifiers alone, whatever the window calls them, and Alt+Tab.
    {Key::shift, modifier_shift, true, A::none, A::none},
    {Key::control, modifier_control, true, A::none, A::none},
    {Key::alt, alt, true, A::none, A::none},
    {Key::super, modifier_super, true, A::none, A::none},
    {Key::unknown, none, true, A::none, A::none},
    {Key::tab, alt, false, A::none, A::none},
    {Key::tab, none, false, A::end_show, A::none},
    // A modifier key the window did not mark as one alone is a key.
    {Key::shift, modifier_shift, false, A::end_show, A::none},
    // The player's controls end the show outside player mode.
    {Key::space, none, false, A::end_show, A::pause_or_resume},
    {letter_key('k'), none, false, A::end_show, A::pause_or_resume},
    {Key::left, none, false, A::end_show, A::back},
    {letter_key('j'), none, false, A::end_show, A::back},
    {Key::right, none, false, A::end_show, A::forward},
    {letter_key('l'), none, false, A::end_show, A::forward},
    {Key::page_up, none, false, A::end_show, A::previous_scene},
    {Key::page_down, none, false, A::end_show, A::next_scene},
    {Key::comma, none, false, A::end_show, A::step_back},
    {Key::period, none, false, A::end_show, A::step_forward},
    {Key::left_bracket, none, false, A::end_show, A::slower},
    {Key::right_bracket, none, false, A::end_show, A::faster},
    {Key::backspace, none, false, A::end_show, A::normal_speed},
    {letter_key('m'), none, false, A::end_show, A::toggle_mute},
    {Key::up, none, false, A::end_show, A::volume_up},
    {Key::down, none, false, A::end_show, A::volume_down},
    {letter_key('0'), none, false, A::end_show, A::seek_tenths},
    {letter_key('9'), none, false, A::end_show, A::seek_tenths},
    {Key::end, none, false, A::end_show, A::to_end},
    {letter_key('s'), none, false, A::end_show, A::save_frame},
    {Key::home, none, false, A::end_show, A::beginning},
    {letter_key('f'), none, false, A::end_show, A::toggle_full_screen},
    {letter_key('p'), none, false, A::end_show, A::print_moment},
    {Key::slash, modifier_shift, false, A::end_show, A::toggle_help},
    {Key::slash, none, false, A::end_show, A::toggle_help},
    {Key::f1, none, false, A::end_show, A::toggle_help},
    {Key::escape, none, false, A::end_show, A::end_show},
    {letter_key('q'), none, false, A::end_show, A::end_show},
    {letter_key('q'), alt, false, A::end_show, A::end_show},
    // The media keys are Space, Escape, Page Down and Page Up, and play and
    // pause alone; in the show they are keys like any other.
    {Key::media_play_pause, none, false, A::end_show, A::pause_or_resume},
    {Key::media_play, none, false, A::end_show, A::play},
    {Key::media_pause, none, false, A::end_show, A::pause},
    {Key::media_stop, none, false, A::end_show, A::end_show},
    {Key::media_next, none, false, A::end_show, A::next_scene},
    {Key::media_previous, none, false, A::end_show, A::previous_scene},
    {letter_key('a'), none, false, A::end_show, A::none},
    {Key::f2, none, false, A::end_show, A::none},
    {Key::unknown, none, false, A::end_show, A::none},
    {Key::unknown, alt, false, A::end_show, A::none},
};

// The other fields keep the event's defaults, so this stands for a plain press without modifiers.
WindowEvent null_key(Key key, bool repeat) {
    WindowEvent event;
    event.key = key;
    event.repeat = repeat;
    return event;
}

// Labels a failing row by numbers, since the key is an enum class and has no text of its own: the
// key's value, the modifier bits and "alone" when the mark is set.
std::string named(const KeyCase& c) {
    return "key " + std::to_string(static_cast<uint32_t>(c.key)) + " modifiers " + std::to_string(c.modifiers) +
           (c.modifier_only ? " alone" : "");
}

// key_action is asked directly here and is told nothing of auto-repeat; that is left to
// key_control, tested further down.
TEST(KeyMap, EachKeyInTheShowAndInPlayerModeOnTheDesktop) {
    for (const KeyCase& c : cases) {
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::show, KeyPlace::desktop), c.in_show)
            << named(c);
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::player, KeyPlace::desktop), c.in_player)
            << named(c);
    }
}

// The page draws no card of keys, so the keys that show it do nothing there.
TEST(KeyMap, OnThePageFSwitchesFullScreenInTheShowTooTheCardIsNoneAndAllElseIsAsOnTheDesktop) {
    for (const KeyCase& c : cases) {
        // F is the one key whose action in the show differs on the page: it ends the show on the
        // desktop and switches full screen here.
        const bool f = c.key == letter_key('f');
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::show, KeyPlace::page),
                  f ? A::toggle_full_screen : c.in_show)
            << named(c);
        // Only player mode loses the card. In the show the same keys, F1 and the slash, still end
        // it on the page, as the check above expects from in_show.
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::player, KeyPlace::page),
                  c.in_player == A::toggle_help ? A::none : c.in_player)
            << named(c);
    }
}

TEST(KeyMap, AutoRepeatRepeatsOnlyThePlayersSeeksStepsAndVolume) {
    struct RepeatCase {
        Key key;
        KeyAction action;
    };
    // These are the controls worth holding down: each repeat moves the place or the volume by one
    // more step.
    const RepeatCase repeating[] = {{Key::left, A::back},          {Key::right, A::forward},
                                    {Key::comma, A::step_back},    {Key::period, A::step_forward},
                                    {Key::up, A::volume_up},       {Key::down, A::volume_down}};
    for (const RepeatCase& c : repeating) {
        // The KeyCase built for the message serves only to borrow its label.
        EXPECT_EQ(key_control(null_key(c.key, true), KeyMode::player, KeyPlace::desktop).action, c.action)
            << named({c.key, none, false, c.action, c.action});
        // A repeat never ends the show, though the first press of the same key does, so a key
        // still held down from before can't close it.
        EXPECT_EQ(key_control(null_key(c.key, true), KeyMode::show, KeyPlace::desktop).action, A::none);
    }
    // Controls that a held key would flip back and forth or carry out many times over, such as
    // pause, mute and saving a frame.
    for (Key key : {Key::space, letter_key('m'), Key::right_bracket, letter_key('s'), letter_key('p'), Key::escape,
                    letter_key('5'), Key::end}) {
        EXPECT_EQ(key_control(null_key(key, true), KeyMode::player, KeyPlace::desktop).action, A::none)
            << static_cast<uint32_t>(key);
        // The same key pressed afresh must do something; without this a key that has no control at
        // all would pass the check above.
        EXPECT_NE(key_control(null_key(key, false), KeyMode::player, KeyPlace::desktop).action, A::none)
            << static_cast<uint32_t>(key);
    }
}

// All ten digits share one action, so the control has to carry which digit it was: '7' gives
// seek_tenths with tenths 7.
TEST(KeyMap, EachDigitNamesItsTenth) {
    for (int digit = 0; digit <= 9; ++digit) {
        // Adding the digit to '0' relies on the digits' characters standing in a row, which C++
        // guarantees.
        const Control control =
            key_control(null_key(letter_key(static_cast<char>('0' + digit)), false), KeyMode::player, KeyPlace::page);
        EXPECT_EQ(control.action, A::seek_tenths);
        EXPECT_EQ(control.tenths, digit);
    }
}

}  // namespace
}  // namespace tavir
