/*
 * Drives the logic of a sound and window setup dialog against a fake sound library and a fake
 * message box that write to one shared log, so the tests can check what was called and in which
 * order across both. A test prepares the fake library, then opens the dialog, which reads the
 * current settings and fills the model's lists. Selections change the model, while an output
 * command goes to the library at once. In the end accept applies the choices, or cancel puts the
 * saved settings back.
 */
#include "setup_logic.hpp"

#include <gtest/gtest.h>

#include "support/fake_platform.hpp"

namespace tavir {
namespace {

using testing::CallLog;
using testing::FakeMessageBox;
using testing::FakeSound;

const std::vector<std::string> server_devices = {"Built-in Audio", "USB Headset"};
const std::vector<std::string> alsa_devices = {"HDA Intel PCH", "HDMI 0", "Loopback"};

const char* const warning_text =
    "Any songs loaded under the mulaw mixer will not sound\n"
    "correct under the MMX mixers!  So if you load a\n"
    "song under this MuLaw mixer then\n"
    "change mixers to an MMX songs may sound fuzzy!!";
// The log line expected for the warning: caption, flags in hex and text, in the layout
// FakeMessageBox writes. It has to follow any change to that layout.
const std::string warning_box = std::string("box WARNING! 0x1010: ") + warning_text;

// The library as the first edge case finds it: output 2, device 0, mixer 1, mu-law on.
class SetupLogicTest : public ::testing::Test {
protected:
    SetupLogicTest() {
        // Opening sends output 2 and then lists these devices, so output_primary is the code 2 and
        // output_secondary the code 1 seen in the logs.
        sound.devices_by_output[output_primary] = server_devices;
        sound.devices_by_output[output_secondary] = alsa_devices;
        sound.mixer_code = 1;
        sound.mulaw = true;
    }

    // Opens the dialog and forgets the calls opening made.
    void open() {
        logic.open();
        log.clear();
    }

    // Members are built in this order: the fakes take the log and the logic takes the fakes, so
    // log must stay first and logic after both.
    CallLog log;
    FakeSound sound{log};
    FakeMessageBox message_box{log};
    SetupLogic logic{sound, message_box};
    // Neither starting value is one that accept writes (44100, and 0 or 1), so a test can tell a
    // written variable from one left alone.
    int32_t sample_rate = 22050;
    uint8_t window_mode = 0x5a;
};

TEST_F(SetupLogicTest, OpeningReadsSavesAndReappliesInOrder) {
    logic.open();
    // The four settings are read before the output is set again. The fill then asks for the count
    // before each name, so two devices take three counts and two names.
    const CallLog expected = {"sound.output",      "sound.device",        "sound.mixer",      "sound.using_mulaw",
                              "sound.set_output 2",   "sound.device_count",    "sound.device_name 0", "sound.device_count",
                              "sound.device_name 1", "sound.device_count"};
    EXPECT_EQ(log, expected);
}

TEST_F(SetupLogicTest, OpeningShowsTheSavedSettings) {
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

TEST_F(SetupLogicTest, OpeningSelectsWindowedWhateverTheModeWas) {
    window_mode = 0;
    logic.open();
    EXPECT_EQ(logic.model().mode_list.selection, 1);
}

struct MixerCase {
    int mixer;
    bool mulaw;
    int selection;
};

TEST_F(SetupLogicTest, OpeningSelectsTheMixerBySavedCodeAndMulaw) {
    // Mu-law picks the second entry of codes 1 and 5: code 1 goes from row 1 to 2, code 5 from row
    // 5 to 6. Codes 0 and 2 keep their row with or without it, and a code that has no entry, such
    // as 4, selects nothing.
    const MixerCase cases[] = {
        {0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 2},  {2, false, 3},
        {2, true, 3},  {3, true, 4}, {5, false, 5}, {5, true, 6},  {4, false, no_selection},
        {6, true, no_selection},     {-1, false, no_selection},
    };
    for (const MixerCase& c : cases) {
        sound.mixer_code = c.mixer;
        sound.mulaw = c.mulaw;
        // The same dialog is reopened for each case, so a row left over from the case before would
        // fail here: code 4 follows 5 with mu-law and must drop row 6.
        logic.open();
        EXPECT_EQ(logic.model().mixer_list.selection, c.selection) << "mixer " << c.mixer << " mu-law " << c.mulaw;
    }
}

struct OutputCase {
    int output;
    int selection;
};

TEST_F(SetupLogicTest, OpeningSelectsTheOutputByCode) {
    // Codes and rows run in opposite directions: code 2 is row 0 and code 1 is row 1. Code 0 must
    // not be taken for row 0.
    const OutputCase cases[] = {{2, 0}, {1, 1}, {0, no_selection}, {3, no_selection}, {-1, no_selection}};
    for (const OutputCase& c : cases) {
        sound.output_code = c.output;
        logic.open();
        EXPECT_EQ(logic.model().output_list.selection, c.selection) << "output " << c.output;
    }
}

struct DeviceCase {
    int saved_device;
    std::vector<std::string> devices;
    int selection;
};

TEST_F(SetupLogicTest, OpeningSelectsTheSavedDeviceWhenThereIsOne) {
    // A saved device index is also its row, valid only below the list's length. Index 0 with an
    // empty list is therefore out of range too.
    const DeviceCase cases[] = {
        {1, server_devices, 1},
        {2, server_devices, no_selection},  // past the end
        {-1, server_devices, no_selection},
        {0, {}, no_selection},
    };
    for (const DeviceCase& c : cases) {
        sound.device_index = c.saved_device;
        sound.devices_by_output[output_primary] = c.devices;
        logic.open();
        EXPECT_EQ(logic.model().device_list.entries, c.devices);
        EXPECT_EQ(logic.model().device_list.selection, c.selection) << "saved driver " << c.saved_device;
    }
}

TEST_F(SetupLogicTest, OkAtOnceSwitchesMulawOffThenOnAndWarns) {
    open();
    EXPECT_EQ(logic.accept(&sample_rate, &window_mode), 1);
    // The saved mixer 1 with mu-law opens on row 2. Accept turns mu-law off whatever the row and
    // on again only for a mu-law row; the box comes last, once the mixer is set.
    const CallLog expected = {"sound.set_device 0", "sound.use_mulaw 0", "sound.use_mulaw 1", "sound.set_mixer 1",
                              warning_box};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(message_box.shown.size(), 1u);
    EXPECT_EQ(message_box.shown[0].text, warning_text);
    EXPECT_EQ(window_mode, 1);
    EXPECT_EQ(sample_rate, 44100);
}

struct AcceptCase {
    int mixer_selection;
    CallLog mixer_calls;
};

TEST_F(SetupLogicTest, OkAppliesEachMixerEntry) {
    // Rows are not codes: row 3 sends 2, row 4 sends 3, and rows 2 and 6 send the same code as the
    // row before them, told apart only by mu-law being switched on.
    const AcceptCase cases[] = {
        {0, {"sound.use_mulaw 0", "sound.set_mixer 0"}},
        {1, {"sound.use_mulaw 0", "sound.set_mixer 1"}},
        {2, {"sound.use_mulaw 0", "sound.use_mulaw 1", "sound.set_mixer 1", warning_box}},
        {3, {"sound.use_mulaw 0", "sound.set_mixer 2"}},
        {4, {"sound.use_mulaw 0", "sound.set_mixer 3"}},
        {5, {"sound.use_mulaw 0", "sound.set_mixer 5"}},
        {6, {"sound.use_mulaw 0", "sound.use_mulaw 1", "sound.set_mixer 5", warning_box}},
    };
    for (const AcceptCase& c : cases) {
        open();
        logic.select_mixer(c.mixer_selection);
        logic.select_device(1);
        EXPECT_EQ(logic.accept(&sample_rate, &window_mode), 1);
        CallLog expected = {"sound.set_device 1"};
        expected.insert(expected.end(), c.mixer_calls.begin(), c.mixer_calls.end());
        EXPECT_EQ(log, expected) << "mixer entry " << c.mixer_selection;
    }
}

TEST_F(SetupLogicTest, ChoosingWaveOutAppliesItAtOnceAndRefillsTheDevices) {
    open();
    logic.select_device(1);
    logic.select_output(1);
    logic.output_list_command();
    // select_output only moves the row; the calls come from the command. Three devices take four
    // counts and three names, and the device row chosen before goes back to 0.
    const CallLog expected = {"sound.set_output 1",     "sound.device_count",    "sound.device_name 0", "sound.device_count",
                              "sound.device_name 1", "sound.device_count",    "sound.device_name 2", "sound.device_count"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(logic.model().device_list.entries, alsa_devices);
    EXPECT_EQ(logic.model().device_list.selection, 0);
}

TEST_F(SetupLogicTest, EveryOutputCommandResetsTheDeviceEvenWithoutAChange) {
    open();
    logic.select_device(1);
    logic.output_list_command();
    EXPECT_EQ(log.front(), "sound.set_output 2");
    EXPECT_EQ(logic.model().device_list.entries, server_devices);
    EXPECT_EQ(logic.model().device_list.selection, 0);
}

TEST_F(SetupLogicTest, AnOutputWithoutDevicesLeavesNoDeviceSelected) {
    sound.devices_by_output[output_secondary] = {};
    open();
    logic.select_output(1);
    logic.output_list_command();
    EXPECT_TRUE(logic.model().device_list.entries.empty());
    EXPECT_EQ(logic.model().device_list.selection, no_selection);
}

TEST_F(SetupLogicTest, ChoosingThenCancellingRestoresTheSavedSettingsInOrder) {
    sound.device_index = 1;
    open();
    logic.select_output(1);
    logic.output_list_command();
    logic.select_mixer(5);
    log.clear();
    EXPECT_EQ(logic.cancel(), 0);
    // The output goes first because a device index counts within the list of the output in force:
    // 1 is USB Headset under output 2 but HDMI 0 under output 1.
    const CallLog expected = {"sound.set_output 2", "sound.set_device 1", "sound.use_mulaw 1", "sound.set_mixer 1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sample_rate, 22050);
    EXPECT_EQ(window_mode, 0x5a);
}

TEST_F(SetupLogicTest, AnUnknownOutputCodeStaysInForceUntilOneIsPicked) {
    sound.output_code = 7;
    sound.devices_by_output[7] = {"Odd Device"};
    logic.open();
    EXPECT_EQ(log[4], "sound.set_output 7");
    EXPECT_EQ(logic.model().output_list.selection, no_selection);
    EXPECT_EQ(logic.model().device_list.entries, (std::vector<std::string>{"Odd Device"}));
    log.clear();
    logic.accept(&sample_rate, &window_mode);
    // rfind with position 0 finds the text only at the very start, so this asks that no call
    // begins with it: accept leaves the output as it is.
    for (const std::string& call : log) EXPECT_NE(call.rfind("sound.set_output", 0), 0u) << call;
    EXPECT_EQ(sound.output_code, 7);
}

// A command while nothing is selected counts as any entry but the first.
TEST_F(SetupLogicTest, AnOutputCommandWithNoSelectionChoosesWaveOut) {
    sound.output_code = 7;
    open();
    logic.output_list_command();
    EXPECT_EQ(log.front(), "sound.set_output 1");
    EXPECT_EQ(logic.model().device_list.entries, alsa_devices);
}

TEST_F(SetupLogicTest, MixerCodeFourLeavesTheMixerAlone) {
    sound.mixer_code = 4;
    open();
    EXPECT_EQ(logic.model().mixer_list.selection, no_selection);
    EXPECT_EQ(logic.accept(&sample_rate, &window_mode), 1);
    // Mu-law is switched off before the row matters, so it goes off even with no mixer row
    // selected; only set_mixer is left out.
    const CallLog expected = {"sound.set_device 0", "sound.use_mulaw 0"};
    EXPECT_EQ(log, expected);
}

TEST_F(SetupLogicTest, NoDevicesPassMinusOneAndStillAccept) {
    sound.devices_by_output[output_primary] = {};
    open();
    EXPECT_EQ(logic.accept(&sample_rate, &window_mode), 1);
    EXPECT_EQ(log.front(), "sound.set_device -1");
    EXPECT_EQ(sample_rate, 44100);
}

// The device index travels as a signed byte.
TEST_F(SetupLogicTest, ADeviceIndexAboveOneHundredTwentySevenWraps) {
    // 201 entries make 200 the last valid row. As a signed byte it becomes 200 - 256 = -56.
    std::vector<std::string> many(201, "Device");
    sound.devices_by_output[output_primary] = many;
    open();
    logic.select_device(200);
    logic.accept(&sample_rate, &window_mode);
    EXPECT_EQ(log.front(), "sound.set_device -56");
}

struct ModeCase {
    const char* text;
    int selection;
    uint8_t window_mode;
};

TEST_F(SetupLogicTest, TheModeTextDecidesTheWindowMode) {
    // The text has to match an entry exactly, case included. Otherwise no row is selected and
    // accept leaves the caller's mode untouched, here 0x5a.
    const ModeCase cases[] = {
        {"Fullscreen", 0, 0},
        {"Windowed", 1, 1},
        {"Window", no_selection, 0x5a},
        {"windowed", no_selection, 0x5a},
        {"", no_selection, 0x5a},
    };
    for (const ModeCase& c : cases) {
        open();
        window_mode = 0x5a;
        logic.edit_mode_text(c.text);
        EXPECT_EQ(logic.model().mode_text, c.text);
        EXPECT_EQ(logic.model().mode_list.selection, c.selection) << '"' << c.text << '"';
        logic.accept(&sample_rate, &window_mode);
        EXPECT_EQ(window_mode, c.window_mode) << '"' << c.text << '"';
    }
}

TEST_F(SetupLogicTest, PickingAModeShowsItsText) {
    open();
    logic.edit_mode_text("something else");
    logic.select_mode(0);
    EXPECT_EQ(logic.model().mode_text, "Fullscreen");
    // accept goes by the text, which the pick has replaced, so the typed words no longer count.
    logic.accept(&sample_rate, &window_mode);
    EXPECT_EQ(window_mode, 0);
}

}  // namespace
}  // namespace tavir
