/*
 * Runs the setup dialog's logic without a dialog: the tests play the user by selecting rows and
 * typing text, then read the model for what would be shown and the answer for what would be
 * applied. A test adjusts the offer, calls open, which fills the model from it, and then may
 * accept or cancel. The fixture's device callback records its requests, and the null message box
 * writes warnings to a log, so side effects can be compared as plain lists. List rows and saved
 * codes are different numbers, and several tables here pin down the mapping between them.
 */
#include "loop/setup_logic.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/null/null_platform.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::NullMessageBox;

const std::vector<std::string> server_devices = {"Built-in Audio", "USB Headset"};
const std::vector<std::string> alsa_devices = {"HDA Intel PCH", "HDMI 0", "Loopback"};

const char* const warning_text =
    "Any songs loaded under the mulaw mixer will not sound\n"
    "correct under the MMX mixers!  So if you load a\n"
    "song under this MuLaw mixer then\n"
    "change mixers to an MMX songs may sound fuzzy!!";
const std::string warning_box = std::string("box WARNING! warning: ") + warning_text;

constexpr auto ok = SetupAnswer::Outcome::ok;

// The sound as the first edge case finds it: output 2, device 0, mixer 1, mu-law on.
class SetupLogicTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so logic already exists when the offer is
    // filled in. Tests change the offer later still, which works because logic reads it when open
    // is called.
    SetupLogicTest() {
        offer.sound = {output_primary, 0, 1, true};
        // The callback looks in devices at the time of each call, so a test may change the map
        // after construction. An output missing from it yields an empty list, not an error.
        offer.devices = [this](int output) {
            listed.push_back(output);
            const auto found = devices.find(output);
            return found == devices.end() ? std::vector<std::string>{} : found->second;
        };
    }

    // The devices the offer lists for each output code, and the codes it was asked for.
    std::map<int, std::vector<std::string>> devices{{output_primary, server_devices}, {output_secondary, alsa_devices}};
    std::vector<int> listed;
    CallLog log;
    NullMessageBox message_box{log};
    SetupOffer offer;
    SetupLogic logic{offer, message_box};
};

// The sample rate has no parameter because it is expected to be 44100 whatever the outcome, even
// after a cancel.
void expect_answer(const SetupAnswer& answer, SetupAnswer::Outcome outcome, const SoundChoices& sound,
                   std::optional<WindowMode> mode) {
    EXPECT_EQ(answer.outcome, outcome);
    EXPECT_EQ(answer.sound, sound);
    EXPECT_EQ(answer.mode, mode);
    EXPECT_EQ(answer.sample_rate, 44100);
}

TEST_F(SetupLogicTest, OpeningListsTheDevicesOfTheOfferedOutputOnce) {
    logic.open();
    EXPECT_EQ(listed, std::vector<int>{output_primary});
    EXPECT_TRUE(log.empty());
}

TEST_F(SetupLogicTest, OpeningShowsTheOfferedSettings) {
    logic.open();
    const SetupModel& model = logic.model();
    EXPECT_EQ(model.output_list.entries, (std::vector<std::string>{"Direct Sound", "Windows Multimedia WaveOut"}));
    EXPECT_EQ(model.output_list.selection, 0);
    EXPECT_EQ(model.device_list.entries, server_devices);
    EXPECT_EQ(model.device_list.selection, 0);
    EXPECT_EQ(model.mode_list.entries, (std::vector<std::string>{"Fullscreen", "Windowed"}));
    EXPECT_EQ(model.mode_list.selection, 1);
    EXPECT_EQ(model.mode_text, "Windowed");
    const std::vector<std::string> mixers = {
        "Autodetect",
        "Standard Blend Mode Mixer",
        "Standard Blend Mode Mixer with MU-Law compression",
        "Pentium Optimized MMX Mixer",
        "PPro/P2/P3 Optimized MMX Mixer",
        "Quality 32bit Interpolating FPU Mixer",
        "Quality 32bit Interpolating FPU Mixer with MU-Law",
    };
    EXPECT_EQ(model.mixer_list.entries, mixers);
    EXPECT_EQ(model.mixer_list.selection, 2);
}

TEST_F(SetupLogicTest, OpeningSelectsWindowedUnlessAnotherModeIsPreset) {
    const struct {
        std::optional<WindowMode> preset;
        int selection;
        const char* text;
    } cases[] = {{std::nullopt, 1, "Windowed"}, {WindowMode::windowed, 1, "Windowed"},
                 {WindowMode::full_screen, 0, "Fullscreen"}};
    for (const auto& c : cases) {
        offer.preset_mode = c.preset;
        logic.open();
        EXPECT_EQ(logic.model().mode_list.selection, c.selection);
        EXPECT_EQ(logic.model().mode_text, c.text);
    }
}

struct MixerCase {
    int mixer;
    bool mulaw;
    int selection;
};

TEST_F(SetupLogicTest, OpeningSelectsTheMixerBySavedCodeAndMulaw) {
    // Codes 1 and 5 have two rows each, and mu-law picks the second: 1 without it is row 1, with
    // it row 2. Codes 0 and 2 give the same row either way. Codes 4, 6 and -1 have no row.
    const MixerCase cases[] = {
        {0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 2},  {2, false, 3},
        {2, true, 3},  {3, true, 4}, {5, false, 5}, {5, true, 6},  {4, false, no_selection},
        {6, true, no_selection},     {-1, false, no_selection},
    };
    for (const MixerCase& c : cases) {
        offer.sound.mixer = c.mixer;
        offer.sound.mulaw = c.mulaw;
        logic.open();
        EXPECT_EQ(logic.model().mixer_list.selection, c.selection) << "mixer " << c.mixer << " mu-law " << c.mulaw;
    }
}

TEST_F(SetupLogicTest, OpeningSelectsTheOutputByCode) {
    const struct {
        int output;
        int selection;
    } cases[] = {{2, 0}, {1, 1}, {0, no_selection}, {3, no_selection}, {-1, no_selection}};
    for (const auto& c : cases) {
        offer.sound.output = c.output;
        logic.open();
        EXPECT_EQ(logic.model().output_list.selection, c.selection) << "output " << c.output;
    }
}

TEST_F(SetupLogicTest, OpeningSelectsTheSavedDeviceWhenThereIsOne) {
    const struct {
        int saved_device;
        std::vector<std::string> devices;
        int selection;
    } cases[] = {
        {1, server_devices, 1},
        {2, server_devices, no_selection},  // past the end
        {-1, server_devices, no_selection},
        {0, {}, no_selection},
    };
    // An index outside the list is not pulled back to the nearest entry: with two devices, 1 is
    // the last valid one and 2 selects nothing. With no devices even 0 is out of range.
    for (const auto& c : cases) {
        offer.sound.device = c.saved_device;
        devices[output_primary] = c.devices;
        logic.open();
        EXPECT_EQ(logic.model().device_list.entries, c.devices);
        EXPECT_EQ(logic.model().device_list.selection, c.selection) << "saved driver " << c.saved_device;
    }
}

TEST_F(SetupLogicTest, OkAtOnceKeepsTheMuLawMixerAndWarns) {
    logic.open();
    // Nothing was picked, yet the warning still appears: it depends on the accepted mixer being a
    // mu-law one, not on the user having changed it.
    expect_answer(logic.accept(), ok, {output_primary, 0, 1, true}, WindowMode::windowed);
    EXPECT_EQ(log, CallLog{warning_box});
    ASSERT_EQ(message_box.shown.size(), 1u);
    EXPECT_EQ(message_box.shown[0].text, warning_text);
}

TEST_F(SetupLogicTest, OkAppliesEachMixerEntry) {
    const struct {
        int selection;
        int mixer;
        bool mulaw;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true}, {3, 2, false}, {4, 3, false}, {5, 5, false}, {6, 5, true}};
    for (const auto& c : cases) {
        // The log is shared by all rounds, so a warning from the previous row has to be cleared
        // before the next is judged.
        log.clear();
        logic.open();
        logic.select_mixer(c.selection);
        logic.select_device(1);
        // Rows and codes part ways after row 1: row 2 is code 1 with mu-law, row 3 is code 2, and
        // row 5 is code 5, as code 4 has no row. Only rows 2 and 6 turn mu-law on and bring the
        // box.
        expect_answer(logic.accept(), ok, {output_primary, 1, c.mixer, c.mulaw}, WindowMode::windowed);
        EXPECT_EQ(log, c.mulaw ? CallLog{warning_box} : CallLog{}) << "mixer entry " << c.selection;
    }
}

TEST_F(SetupLogicTest, ChoosingWaveOutAppliesItAtOnceAndRefillsTheDevices) {
    logic.open();
    logic.select_device(1);
    logic.select_output(1);
    // Selecting a row only moves the selection; this command applies it and asks for the devices.
    // The row picked in the old list, 1, does not carry over, and the new list starts at 0.
    logic.output_list_command();
    EXPECT_EQ(listed, (std::vector<int>{output_primary, output_secondary}));
    EXPECT_EQ(logic.model().device_list.entries, alsa_devices);
    EXPECT_EQ(logic.model().device_list.selection, 0);
    EXPECT_EQ(logic.accept().sound.output, output_secondary);
}

TEST_F(SetupLogicTest, EveryOutputCommandRefillsAndResetsTheDeviceEvenWithoutAChange) {
    logic.open();
    logic.select_device(1);
    logic.output_list_command();
    EXPECT_EQ(listed, (std::vector<int>{output_primary, output_primary}));
    EXPECT_EQ(logic.model().device_list.entries, server_devices);
    EXPECT_EQ(logic.model().device_list.selection, 0);
    EXPECT_EQ(logic.accept().sound.device, 0);
}

TEST_F(SetupLogicTest, AnOutputWithoutDevicesLeavesNoDeviceSelected) {
    // An empty list cannot have row 0 selected, so the usual reset to the first device gives no
    // selection instead.
    devices[output_secondary] = {};
    logic.open();
    logic.select_output(1);
    logic.output_list_command();
    EXPECT_TRUE(logic.model().device_list.entries.empty());
    EXPECT_EQ(logic.model().device_list.selection, no_selection);
}

TEST_F(SetupLogicTest, ChoosingThenCancellingGivesBackTheOfferedSettings) {
    offer.sound.device = 1;
    logic.open();
    logic.select_output(1);
    logic.output_list_command();
    logic.select_device(2);
    logic.select_mixer(5);
    logic.edit_mode_text("Fullscreen");
    // All four edits are dropped: the answer repeats the offer, output 2, device 1, mixer 1 with
    // mu-law, and carries no window mode even though one was typed.
    expect_answer(logic.cancel(), SetupAnswer::Outcome::cancelled, {output_primary, 1, 1, true}, std::nullopt);
    EXPECT_TRUE(log.empty()) << "Cancel warns of nothing";
}

TEST_F(SetupLogicTest, AnUnknownOutputCodeStaysInForceUntilOneIsPicked) {
    offer.sound.output = 7;
    // The callback is asked with the raw code 7, so a device list can appear although no output
    // row is selected, and accepting hands 7 back.
    devices[7] = {"Odd Device"};
    logic.open();
    EXPECT_EQ(listed, std::vector<int>{7});
    EXPECT_EQ(logic.model().output_list.selection, no_selection);
    EXPECT_EQ(logic.model().device_list.entries, (std::vector<std::string>{"Odd Device"}));
    EXPECT_EQ(logic.accept().sound.output, 7);
}

// A command while nothing is selected counts as any entry but the first.
TEST_F(SetupLogicTest, AnOutputCommandWithNoSelectionChoosesWaveOut) {
    offer.sound.output = 7;
    logic.open();
    logic.output_list_command();
    EXPECT_EQ(listed.back(), output_secondary);
    EXPECT_EQ(logic.model().device_list.entries, alsa_devices);
    EXPECT_EQ(logic.accept().sound.output, output_secondary);
}

TEST_F(SetupLogicTest, MixerCodeFourLeavesTheMixerAloneButSwitchesMuLawOff) {
    offer.sound.mixer = 4;
    logic.open();
    EXPECT_EQ(logic.model().mixer_list.selection, no_selection);
    // With no mixer row selected the code 4 passes through, but the offered mu-law true comes back
    // false, and so no warning is shown.
    expect_answer(logic.accept(), ok, {output_primary, 0, 4, false}, WindowMode::windowed);
    EXPECT_TRUE(log.empty());
}

TEST_F(SetupLogicTest, NoDevicesPassMinusOneAndStillAccept) {
    devices[output_primary] = {};
    logic.open();
    expect_answer(logic.accept(), ok, {output_primary, -1, 1, true}, WindowMode::windowed);
}

// The device index travels as a signed byte.
TEST_F(SetupLogicTest, ADeviceIndexAboveOneHundredTwentySevenWraps) {
    devices[output_primary] = std::vector<std::string>(201, "Device");
    logic.open();
    // Row 200 exists, as there are 201 entries. In a signed byte it becomes 200 - 256 = -56.
    logic.select_device(200);
    EXPECT_EQ(logic.accept().sound.device, -56);
}

// The text must equal an entry exactly, case included: neither "Window" nor "windowed" counts.
// Text that matches nothing clears the row, and accepting still works but gives no mode.
TEST_F(SetupLogicTest, TheModeTextDecidesTheWindowMode) {
    const struct {
        const char* text;
        int selection;
        std::optional<WindowMode> mode;
    } cases[] = {
        {"Fullscreen", 0, WindowMode::full_screen},
        {"Windowed", 1, WindowMode::windowed},
        {"Window", no_selection, std::nullopt},
        {"windowed", no_selection, std::nullopt},
        {"", no_selection, std::nullopt},
    };
    for (const auto& c : cases) {
        logic.open();
        logic.edit_mode_text(c.text);
        EXPECT_EQ(logic.model().mode_text, c.text);
        EXPECT_EQ(logic.model().mode_list.selection, c.selection) << '"' << c.text << '"';
        EXPECT_EQ(logic.accept().mode, c.mode) << '"' << c.text << '"';
    }
}

TEST_F(SetupLogicTest, PickingAModeShowsItsText) {
    logic.open();
    logic.edit_mode_text("something else");
    logic.select_mode(0);
    EXPECT_EQ(logic.model().mode_text, "Fullscreen");
    EXPECT_EQ(logic.accept().mode, WindowMode::full_screen);
}

}  // namespace
}  // namespace tavir
