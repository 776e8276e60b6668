// What each key does in the show and in player mode.
#include "key_map.hpp"

#include <gtest/gtest.h>

namespace tavir {
namespace {

using A = KeyAction;

struct KeyCase {
    Key key;
    bool alt;
    KeyAction in_show;
    KeyAction in_player;
};

constexpr KeyCase cases[] = {
    // Full screen, in every mode.
    {Key::enter, true, A::toggle_full_screen, A::toggle_full_screen},
    {Key::f11, false, A::toggle_full_screen, A::toggle_full_screen},
    {Key::f11, true, A::toggle_full_screen, A::toggle_full_screen},
    // Enter alone is an ordinary key.
    {Key::enter, false, A::end_show, A::none},
    // Modifiers alone, and Alt+Tab, which leaves the window.
    {Key::shift, false, A::none, A::none},
    {Key::ctrl, false, A::none, A::none},
    {Key::alt, false, A::none, A::none},
    {Key::alt, true, A::none, A::none},
    {Key::alt_gr, false, A::none, A::none},
    {Key::super, false, A::none, A::none},
    {Key::caps_lock, false, A::none, A::none},
    {Key::num_lock, false, A::none, A::none},
    {Key::tab, true, A::none, A::none},
    {Key::tab, false, A::end_show, A::none},
    // The player's controls end the show outside player mode.
    {Key::space, false, A::end_show, A::pause_or_resume},
    {Key::k, false, A::end_show, A::pause_or_resume},
    {Key::left, false, A::end_show, A::back},
    {Key::j, false, A::end_show, A::back},
    {Key::right, false, A::end_show, A::forward},
    {Key::l, false, A::end_show, A::forward},
    {Key::page_up, false, A::end_show, A::previous_scene},
    {Key::comma, false, A::end_show, A::previous_scene},
    {Key::page_down, false, A::end_show, A::next_scene},
    {Key::period, false, A::end_show, A::next_scene},
    {Key::home, false, A::end_show, A::beginning},
    {Key::f, false, A::end_show, A::toggle_full_screen},
    {Key::p, false, A::end_show, A::print_moment},
    {Key::escape, false, A::end_show, A::end_show},
    {Key::q, false, A::end_show, A::end_show},
    {Key::q, true, A::end_show, A::end_show},
    {Key::other, false, A::end_show, A::none},
    {Key::other, true, A::end_show, A::none},
};

TEST(KeyMap, EachKeyInTheShowAndInPlayerMode) {
    for (const KeyCase& c : cases) {
        const KeyPress press{c.key, c.alt};
        EXPECT_EQ(key_action(press, KeyMode::show), c.in_show) << static_cast<int>(c.key) << " alt " << c.alt;
        EXPECT_EQ(key_action(press, KeyMode::player), c.in_player) << static_cast<int>(c.key) << " alt " << c.alt;
    }
}

}  // namespace
}  // namespace tavir
