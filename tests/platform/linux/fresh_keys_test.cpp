// Which key-downs end the show, given the raw X events under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/fresh_keys.hpp"

namespace tavir {
namespace {

// One step of what reaches the window: keys down when it takes the focus,
// a raw X press or release, or SDL's key-down (with its repeat flag).
struct Step {
    enum Kind { focus_with, raw_press, raw_release, sdl_down, sdl_repeat } kind;
    unsigned keycode;  // for focus_with: the one key down then, 0 for none
};

struct KeysCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> counts;  // for each SDL key-down, in order
};

class FreshKeysCount : public ::testing::TestWithParam<KeysCase> {};

TEST_P(FreshKeysCount, OnlyFreshPressesCount) {
    const KeysCase& c = GetParam();
    FreshKeys keys;
    std::vector<bool> counted;
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::focus_with: {
            char keymap[32] = {};
            if (step.keycode != 0) keymap[step.keycode / 8] = static_cast<char>(1 << (step.keycode % 8));
            keys.keys_down_now(keymap);
            break;
        }
        case Step::raw_press:
            keys.raw_press(step.keycode);
            break;
        case Step::raw_release:
            keys.raw_release(step.keycode);
            break;
        case Step::sdl_down:
        case Step::sdl_repeat:
            counted.push_back(keys.counts(step.kind == Step::sdl_repeat));
            break;
        }
    }
    EXPECT_EQ(counted, c.counts);
}

constexpr unsigned return_key = 36;
constexpr unsigned space_key = 65;

INSTANTIATE_TEST_SUITE_P(
    Sequences, FreshKeysCount,
    ::testing::Values(
        KeysCase{"fresh_press", {{Step::focus_with, 0}, {Step::raw_press, space_key}, {Step::sdl_down, 0}}, {true}},
        // X's auto-repeat of a key held since before the focus reads to SDL as a first press.
        KeysCase{"held_from_before",
                 {{Step::focus_with, return_key},
                  {Step::raw_press, return_key},
                  {Step::sdl_down, 0},
                  {Step::raw_press, return_key},
                  {Step::sdl_repeat, 0}},
                 {false, false}},
        // Let go and pressed again, it counts.
        KeysCase{"held_then_pressed_again",
                 {{Step::focus_with, return_key},
                  {Step::raw_press, return_key},
                  {Step::sdl_down, 0},
                  {Step::raw_release, return_key},
                  {Step::raw_press, return_key},
                  {Step::sdl_down, 0}},
                 {false, true}},
        // Another key pressed while one is held counts at once.
        KeysCase{"other_key_while_held",
                 {{Step::focus_with, return_key}, {Step::raw_press, space_key}, {Step::sdl_down, 0}},
                 {true}},
        // Without raw events (Wayland, the console) SDL's repeat flag decides.
        KeysCase{"without_x", {{Step::sdl_repeat, 0}, {Step::sdl_down, 0}}, {false, true}},
        // A key held when the focus comes back a second time is held from before too.
        KeysCase{"focus_again",
                 {{Step::focus_with, 0},
                  {Step::focus_with, space_key},
                  {Step::raw_press, space_key},
                  {Step::sdl_down, 0}},
                 {false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
