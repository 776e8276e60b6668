// The display steps every platform's display takes its checks from: each step
// out of order fails with the words the user is shown, and the surface is the
// one the show drew.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display_steps.hpp"

namespace tavir {
namespace {

// A display without a window: open is a flag, the console its copy.
class BareDisplay final : public DisplaySteps {
public:
    // Clears open_ so that a display opened on an earlier console has to be opened again on the
    // new one.
    void create_console() override {
        open_ = false;
        start_console();
    }
    void open(std::string_view, int width, int height) override {
        // Throws before a field changes, so a refused open leaves the earlier state and size as
        // they were. It is given the old open_, which is how a second open is noticed.
        check_can_open(open_, width, height);
        open_ = true;
        width_ = width;
        height_ = height;
    }
    int width() override {
        check_open(open_);
        return width_;
    }
    int height() override {
        check_open(open_);
        return height_;
    }
    bool key() override {
        check_open(open_);
        return false;
    }
    // surface_to_copy throws if there is no surface, the display is closed or the sizes differ, so
    // console is assigned only after those checks pass.
    void copy_to_console() override { console = surface_to_copy(open_, width_, height_); }
    void update() override { check_can_update(open_); }
    void destroy_console() override {
        // With open_ cleared, the size, key, copy and update calls fail again once the console is
        // gone.
        open_ = false;
        end_console();
    }
    void report(const DisplayError&) override {}

    bool is_windowed() const { return windowed(); }
    std::vector<uint32_t> console;

private:
    bool open_ = false;
    // Set by open alone, after its checks. The values outlast destroy_console, so they count only
    // while open_ is true.
    int width_ = 0;
    int height_ = 0;
};

// One row of the table: steps runs on a fresh display and must end in a DisplayError whose whole
// text is message. GoogleTest makes name part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Misstep {
    const char* name;
    std::function<void(BareDisplay&)> steps;
    const char* message;
};

class DisplayStepsMisstep : public ::testing::TestWithParam<Misstep> {};

TEST_P(DisplayStepsMisstep, FailsWithItsMessage) {
    const Misstep& c = GetParam();
    BareDisplay display;
    try {
        c.steps(display);
        // Reached only when no step threw. An exception of another type is not caught here and
        // GoogleTest reports it as a failure.
        FAIL() << "no DisplayError";
    } catch (const DisplayError& error) {
        // Made a std::string so that the texts are compared and not two pointers.
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// The two steps open needs before it; rows about a missing one spell out their own steps.
void ready(BareDisplay& d) {
    d.create_console();
    d.create_format();
}

// The function after the table names each case by its row, so a failure shows a name such as
// copy_none and not an index.
INSTANTIATE_TEST_SUITE_P(
    Order, DisplayStepsMisstep,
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
                    // The format did exist, so a check that only remembered one having been
                    // created would miss this.
                    d.destroy_format();
                    d.open("t", 320, 200);
                },
                "Cannot open the display: no pixel format was created"},
        Misstep{"console_gone",
                [](BareDisplay& d) {
                    ready(d);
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
                    // The message gives width by height: 0 by 200, not a hexadecimal number.
                    d.open("t", 0, 200);
                },
                "Cannot open a display of 0x200"},
        Misstep{"width_closed", [](BareDisplay& d) { d.width(); }, "The display is not open"},
        Misstep{"key_closed", [](BareDisplay& d) { d.key(); }, "The display is not open"},
        Misstep{"surface_empty", [](BareDisplay& d) { d.create_surface(320, -1); },
                "Cannot create a surface of 320x-1"},
        Misstep{"lock_none", [](BareDisplay& d) { d.lock(); }, "Cannot lock the surface: there is none"},
        Misstep{"unlock_gone",
                [](BareDisplay& d) {
                    d.create_surface(4, 4);
                    d.destroy_surface();
                    d.unlock();
                },
                "Cannot unlock the surface: there is none"},
        Misstep{"copy_none",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 4, 4);
                    d.copy_to_console();
                },
                "Cannot copy the surface: there is none"},
        Misstep{"copy_closed",
                [](BareDisplay& d) {
                    // A surface can be created with no console, format or open display, so the
                    // copy is the first step to fail.
                    d.create_surface(4, 4);
                    d.copy_to_console();
                },
                "Cannot copy the surface: the display is not open"},
        Misstep{"copy_other_size",
                [](BareDisplay& d) {
                    ready(d);
                    d.open("t", 4, 4);
                    // Only the height differs, so comparing widths alone would let this copy
                    // through.
                    d.create_surface(4, 5);
                    d.copy_to_console();
                },
                "Cannot copy the surface: its size is not the display's"},
        Misstep{"update_closed", [](BareDisplay& d) { d.update(); }, "Cannot update the display: it is not open"}),
    [](const ::testing::TestParamInfo<Misstep>& info) { return std::string(info.param.name); });

TEST(DisplaySteps, CopiesTheSurfaceTheShowDrew) {
    BareDisplay display;
    ready(display);
    display.open("t", 3, 2);
    display.create_surface(3, 2);
    uint32_t* pixels = display.lock();
    // Every pixel gets its own value and its three low bytes differ, so swapped pixels or channels
    // would show. The last is 6 * 0x010203 = 0x060C12; no byte passes 18, so nothing carries into
    // its neighbour.
    for (uint32_t i = 0; i < 6; ++i) pixels[i] = 0x00010203u * (i + 1);
    display.unlock();
    display.copy_to_console();
    EXPECT_EQ(display.console, (std::vector<uint32_t>{0x010203u, 0x020406u, 0x030609u, 0x04080Cu, 0x050A0Fu, 0x060C12u}));
}

// Windowed output lasts until the next console: each console starts full screen.
TEST(DisplaySteps, WindowedUntilTheNextConsole) {
    BareDisplay display;
    display.create_console();
    EXPECT_FALSE(display.is_windowed());
    // An option with another text is accepted without an error and leaves the mode alone.
    display.set_option("some other option");
    EXPECT_FALSE(display.is_windowed());
    display.set_option("windowed output");
    EXPECT_TRUE(display.is_windowed());
    display.destroy_console();
    display.create_console();
    EXPECT_FALSE(display.is_windowed());
}

}  // namespace
}  // namespace tavir
