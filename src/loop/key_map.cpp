#include "key_map.hpp"

namespace tavir {
namespace {

struct KeyRule {
    Key key;
    bool with_alt;
    KeyAction in_show;
    KeyAction in_player;
};

// Alt is matched only where a row asks for it; otherwise a key means the same
// with or without it. A key not in the table ends the show and does nothing
// in player mode.
constexpr KeyRule rules[] = {
    {Key::enter, true, KeyAction::toggle_full_screen, KeyAction::toggle_full_screen},
    {Key::f11, false, KeyAction::toggle_full_screen, KeyAction::toggle_full_screen},
    {Key::tab, true, KeyAction::none, KeyAction::none},
    {Key::shift, false, KeyAction::none, KeyAction::none},
    {Key::ctrl, false, KeyAction::none, KeyAction::none},
    {Key::alt, false, KeyAction::none, KeyAction::none},
    {Key::alt_gr, false, KeyAction::none, KeyAction::none},
    {Key::super, false, KeyAction::none, KeyAction::none},
    {Key::caps_lock, false, KeyAction::none, KeyAction::none},
    {Key::num_lock, false, KeyAction::none, KeyAction::none},
    {Key::space, false, KeyAction::end_show, KeyAction::pause_or_resume},
    {Key::k, false, KeyAction::end_show, KeyAction::pause_or_resume},
    {Key::left, false, KeyAction::end_show, KeyAction::back},
    {Key::j, false, KeyAction::end_show, KeyAction::back},
    {Key::right, false, KeyAction::end_show, KeyAction::forward},
    {Key::l, false, KeyAction::end_show, KeyAction::forward},
    {Key::page_up, false, KeyAction::end_show, KeyAction::previous_scene},
    {Key::comma, false, KeyAction::end_show, KeyAction::previous_scene},
    {Key::page_down, false, KeyAction::end_show, KeyAction::next_scene},
    {Key::period, false, KeyAction::end_show, KeyAction::next_scene},
    {Key::home, false, KeyAction::end_show, KeyAction::beginning},
    {Key::f, false, KeyAction::end_show, KeyAction::toggle_full_screen},
    {Key::p, false, KeyAction::end_show, KeyAction::print_moment},
    {Key::escape, false, KeyAction::end_show, KeyAction::end_show},
    {Key::q, false, KeyAction::end_show, KeyAction::end_show},
};

}  // namespace

KeyAction key_action(KeyPress press, KeyMode mode) {
    for (const KeyRule& rule : rules) {
        if (rule.key != press.key || (rule.with_alt && !press.alt)) continue;
        return mode == KeyMode::show ? rule.in_show : rule.in_player;
    }
    return mode == KeyMode::show ? KeyAction::end_show : KeyAction::none;
}

}  // namespace tavir
