/*
 * Turns a window's key event into a control by looking the key up in a table with one column for
 * each mode. key_control asks key_action for the meaning, then drops unwanted auto-repeats and
 * fills in the digit. Exceptions to the table are handled around the lookup: modifiers alone and
 * the page's F before it, keys without a row after it. There is no state, so the same event, mode
 * and place give the same control.
 */
#include "key_map.hpp"

namespace tavir {
namespace {

// One row of the table. The first row that fits a key wins, so a row asking for Alt has to stand
// before a plain row for the same key, or it would never be reached.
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
    {Key::space, false, KeyAction::end_show, KeyAction::pause_or_resume},
    {letter_key('k'), false, KeyAction::end_show, KeyAction::pause_or_resume},
    {Key::left, false, KeyAction::end_show, KeyAction::back},
    {letter_key('j'), false, KeyAction::end_show, KeyAction::back},
    {Key::right, false, KeyAction::end_show, KeyAction::forward},
    {letter_key('l'), false, KeyAction::end_show, KeyAction::forward},
    {Key::page_up, false, KeyAction::end_show, KeyAction::previous_scene},
    {Key::page_down, false, KeyAction::end_show, KeyAction::next_scene},
    {Key::comma, false, KeyAction::end_show, KeyAction::step_back},
    {Key::period, false, KeyAction::end_show, KeyAction::step_forward},
    {Key::left_bracket, false, KeyAction::end_show, KeyAction::slower},
    {Key::right_bracket, false, KeyAction::end_show, KeyAction::faster},
    {Key::backspace, false, KeyAction::end_show, KeyAction::normal_speed},
    {letter_key('m'), false, KeyAction::end_show, KeyAction::toggle_mute},
    {Key::up, false, KeyAction::end_show, KeyAction::volume_up},
    {Key::down, false, KeyAction::end_show, KeyAction::volume_down},
    {Key::home, false, KeyAction::end_show, KeyAction::beginning},
    {Key::end, false, KeyAction::end_show, KeyAction::to_end},
    {letter_key('f'), false, KeyAction::end_show, KeyAction::toggle_full_screen},
    {letter_key('p'), false, KeyAction::end_show, KeyAction::print_moment},
    {letter_key('s'), false, KeyAction::end_show, KeyAction::save_frame},
    // ? on most layouts, with or without its Shift.
    {Key::slash, false, KeyAction::end_show, KeyAction::toggle_help},
    {Key::f1, false, KeyAction::end_show, KeyAction::toggle_help},
    {Key::escape, false, KeyAction::end_show, KeyAction::end_show},
    {letter_key('q'), false, KeyAction::end_show, KeyAction::end_show},
    {Key::media_play_pause, false, KeyAction::end_show, KeyAction::pause_or_resume},
    {Key::media_play, false, KeyAction::end_show, KeyAction::play},
    {Key::media_pause, false, KeyAction::end_show, KeyAction::pause},
    {Key::media_stop, false, KeyAction::end_show, KeyAction::end_show},
    {Key::media_next, false, KeyAction::end_show, KeyAction::next_scene},
    {Key::media_previous, false, KeyAction::end_show, KeyAction::previous_scene},
};

}  // namespace

KeyAction key_action(Key key, uint32_t modifiers, bool modifier_only, KeyMode mode, KeyPlace place) {
    // Tested first, because in the show a modifier without a row would fall through to the end and
    // stop it, and Alt+Enter could never be completed.
    if (modifier_only) return KeyAction::none;
    // Must come before the table, whose F row ends the show in show mode.
    if (place == KeyPlace::page && key == letter_key('f')) return KeyAction::toggle_full_screen;
    const bool alt = (modifiers & modifier_alt) != 0;
    for (const KeyRule& rule : rules) {
        // A row that asks for Alt is passed over without it, so plain Enter or Tab finds no row:
        // it ends the show in show mode and does nothing in player mode.
        if (rule.key != key || (rule.with_alt && !alt)) continue;
        // The page has no card of keys over its picture; F1 is the browser's.
        if (place == KeyPlace::page && mode == KeyMode::player && rule.in_player == KeyAction::toggle_help) {
            return KeyAction::none;
        }
        return mode == KeyMode::show ? rule.in_show : rule.in_player;
    }
    if (mode == KeyMode::show) return KeyAction::end_show;
    const auto code = static_cast<uint32_t>(key);
    // Digits have no rows; their key codes are compared as characters, and the digit itself is
    // read later by key_control.
    return code >= '0' && code <= '9' ? KeyAction::seek_tenths : KeyAction::none;
}

// These actions move by a step, so repeating them adds up. A toggle held down would flip back and
// forth instead, so a new action does not repeat unless it is listed here.
bool repeats(KeyAction action) {
    switch (action) {
    case KeyAction::back:
    case KeyAction::forward:
    case KeyAction::step_back:
    case KeyAction::step_forward:
    case KeyAction::volume_up:
    case KeyAction::volume_down: return true;
    default: return false;
    }
}

Control key_control(const WindowEvent& event, KeyMode mode, KeyPlace place) {
    Control control;
    control.action = key_action(event.key, event.modifiers, event.modifier_only, mode, place);
    // The action has to be known before a repeat can be judged. In show mode a repeat is dropped
    // even when the key would end the show; in player mode Right held down goes on seeking while
    // Space held down pauses once.
    if (event.repeat && !(mode == KeyMode::player && repeats(control.action))) return {};
    // The key code is known to lie between 0 and 9 as characters here, so 7 gives tenths 7, seven
    // tenths of the show. Other actions leave tenths at 0.
    if (control.action == KeyAction::seek_tenths) control.tenths = static_cast<int>(static_cast<uint32_t>(event.key) - '0');
    return control;
}

}  // namespace tavir
