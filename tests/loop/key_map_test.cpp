// What each key does in the show and in player mode, on the desktop and on
// the page.
#include "loop/key_map.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavir {
namespace {

using A = KeyAction;

struct KeyCase {
    Key key;
    uint32_t modifiers;
    bool modifier_only;
    KeyAction in_show;
    KeyAction in_player;
};

constexpr uint32_t alt = modifier_alt;
constexpr uint32_t none = 0;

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
    {Key::comma, none, false, A::end_show, A::previous_scene},
    {Key::page_down, none, false, A::end_show, A::next_scene},
    {Key::period, none, false, A::end_show, A::next_scene},
    {Key::home, none, false, A::end_show, A::beginning},
    {letter_key('f'), none, false, A::end_show, A::toggle_full_screen},
    {letter_key('p'), none, false, A::end_show, A::print_moment},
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
    {Key::end, none, false, A::end_show, A::none},
    {Key::up, none, false, A::end_show, A::none},
    {Key::unknown, none, false, A::end_show, A::none},
    {Key::unknown, alt, false, A::end_show, A::none},
};

std::string named(const KeyCase& c) {
    return "key " + std::to_string(static_cast<uint32_t>(c.key)) + " modifiers " + std::to_string(c.modifiers) +
           (c.modifier_only ? " alone" : "");
}

TEST(KeyMap, EachKeyInTheShowAndInPlayerModeOnTheDesktop) {
    for (const KeyCase& c : cases) {
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::show, KeyPlace::desktop), c.in_show)
            << named(c);
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::player, KeyPlace::desktop), c.in_player)
            << named(c);
    }
}

TEST(KeyMap, OnThePageFSwitchesFullScreenInTheShowTooAndAllElseIsAsOnTheDesktop) {
    for (const KeyCase& c : cases) {
        const bool f = c.key == letter_key('f');
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::show, KeyPlace::page),
                  f ? A::toggle_full_screen : c.in_show)
            << named(c);
        EXPECT_EQ(key_action(c.key, c.modifiers, c.modifier_only, KeyMode::player, KeyPlace::page), c.in_player)
            << named(c);
    }
}

}  // namespace
}  // namespace tavir
