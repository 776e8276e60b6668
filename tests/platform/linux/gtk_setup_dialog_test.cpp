/*
 * Runs the real GTK setup dialog on an X display and checks what it shows, how it reacts and what
 * it answers. A test hands run_dialog a step; a timer that fires inside the dialog's own loop
 * finds the window by its title, waits for the keyboard focus and then calls the step. The step
 * looks up widgets by name, copies what it sees into the test's locals and ends the dialog with a
 * made-up key, close event or button click, and the test checks those locals after the run. Device
 * queries and message boxes share one CallLog, so their order can be checked as well. Cases that
 * depend on how GTK starts run in a child process.
 */
#include "platform/linux/gtk_setup_dialog.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/null/null_platform.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::NullMessageBox;

constexpr auto ok = SetupAnswer::Outcome::ok;
constexpr auto cancelled = SetupAnswer::Outcome::cancelled;

// find_dialog compares the whole text, so this has to equal the title the dialog gives its window.
constexpr const char* title = "T A V I R - a quorlen & friends presentation";

// Gives the dialog's window, or null while none is open. The list belongs to the caller but the
// windows in it are only borrowed, so just the list is freed.
GtkWidget* find_dialog() {
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* window_title = gtk_window_get_title(window);
        // A toplevel may have no title, and building a std::string from null is undefined, so null
        // is tested first.
        if (window_title && std::string(window_title) == title) found = GTK_WIDGET(window);
    }
    g_list_free(toplevels);
    return found;
}

// Searches depth first, the widget itself before its children, and returns the first match or
// null. A widget that was given no name reports its type's name, so the comparison gets a string
// either way.
GtkWidget* find_named(GtkWidget* widget, const std::string& name) {
    if (name == gtk_widget_get_name(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    // The test of `found` ends the loop at the first hit; without it the next sibling's null would
    // overwrite the result.
    for (GList* child = children; child && !found; child = child->next) found = find_named(GTK_WIDGET(child->data), name);
    g_list_free(children);
    return found;
}

// Reads the rows from the combo box's model, column 0, so the drop-down need not be open. An empty
// model yields an empty vector, and a null text becomes an empty string.
std::vector<std::string> entries_of(GtkWidget* combo) {
    std::vector<std::string> entries;
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
    GtkTreeIter iter;
    for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more; more = gtk_tree_model_iter_next(model, &iter)) {
        gchar* text = nullptr;
        // The model hands out a copy of the string, which is freed once the vector has its own.
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        entries.emplace_back(text ? text : "");
        g_free(text);
    }
    return entries;
}

// Delivers a key press straight to GTK instead of through the X server. The handlers have run by
// the time this returns, so a step can rely on their effect in its next line.
void send_key(GtkWidget* window, guint keyval) {
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // Freeing the event drops a reference to its window, so the event has to be given one of its
    // own.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint key_count = 0;
    // GTK matches key bindings by hardware key code and group, not by the symbol alone, so both
    // come from the first keymap entry that produces the symbol. If there is none, nothing was
    // allocated and both fields stay 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &key_count)) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
        g_free(keys);
    }
    // GTK looks up grabs by the event's device, so the event names the seat's keyboard.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Sends the delete event that a window manager's close box leads to; the window reference is taken
// for the same reason as in send_key.
void send_close(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Runs `step` once the loop is idle again, after whatever is already waiting.
void later(std::function<void()> step) {
    // The callback runs after this function has returned, so the step is moved to the heap. GLib
    // calls the deleter when it drops the source, whether or not the step ever ran.
    auto* owned = new std::function<void()>(std::move(step));
    // Default idle priority comes after GTK's resizing and redrawing, so a step run this way sees
    // a finished layout.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Runs the dialog and, once its loop is idle, hands the window to `step`,
// which inspects it and ends it the way a user would.
class GtkSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no dialog is tried without a
        // display.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";
        // Keeps GTK from loading the accessibility bridge; it is set here because GTK looks at it
        // while starting.
        setenv("NO_AT_BRIDGE", "1", 1);
        // The dialog opens on output row 0, device row 0 and mixer row 2 for this. The third value
        // is one less than the mixer row: 1 goes with row 2 here, and 3 with row 4 in the test
        // that picks another mixer.
        offer.sound = {output_primary, 0, 1, true};
        // Logs each query under the output's number before answering. An output that is not in the
        // map gets an empty list.
        offer.devices = [this](int output) {
            log.push_back("devices " + std::to_string(output));
            return devices[output];
        };
    }

    // The timer has to be set up before dialog.run, which returns only once the dialog has ended.
    // Resetting waited_ gives a second run in the same test a full minute for the focus again.
    SetupAnswer run_dialog(std::function<void(GtkWidget*)> step) {
        step_ = std::move(step);
        waited_ = 0;
        g_timeout_add(10, &GtkSetupDialogTest::on_poll, this);
        const SetupAnswer answer = dialog.run(offer);
        // A watchdog left pending would fire in a later dialog's loop, so it is removed here.
        // on_stuck clears the id when it has fired, so a source that is already gone is not
        // removed twice.
        if (watchdog_) g_source_remove(watchdog_);
        watchdog_ = 0;
        return answer;
    }

    // Polls until the window exists and is active, then runs the step once and stops the timer.
    static gboolean on_poll(gpointer data) {
        auto* test = static_cast<GtkSetupDialogTest*>(data);
        GtkWidget* window = find_dialog();
        if (!window) return G_SOURCE_CONTINUE;
        // As a user finds it: shown and holding the keyboard focus (Tab moves
        // nothing before). The test server has no window manager to give the
        // focus, and where an earlier case left the pointer and the focus
        // nothing else does, so the test asks for it as a window manager would,
        // again every 20 polls until the window is mapped and takes it. The
        // wait is a minute of the clock, not a count of 10 ms polls: a loaded
        // machine stretches both the polls and the server's reply.
        if (!gtk_window_is_active(GTK_WINDOW(window))) {
            // The minute starts at the first poll that finds the window without focus, not when
            // the dialog is started.
            if (test->waited_ == 0) test->focus_deadline_ = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
            if (g_get_monotonic_time() < test->focus_deadline_) {
                // Asks at counts 0, 20, 40 and so on, which is about every 200 ms when the polls
                // keep their pace.
                if (test->waited_++ % 20 == 0) gtk_window_present(GTK_WINDOW(window));
                return G_SOURCE_CONTINUE;
            }
            // This failure does not return: the step still runs, so that the dialog gets ended.
            ADD_FAILURE() << "the dialog did not take the keyboard focus within a minute";
        }
        // A step that fails to end the dialog must not hang the test run.
        test->watchdog_ = g_timeout_add_seconds(20, &GtkSetupDialogTest::on_stuck, test);
        // The step runs inside this callback, so dialog.run cannot return before the step does.
        test->step_(window);
        return G_SOURCE_REMOVE;
    }

    static gboolean on_stuck(gpointer data) {
        // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten before run_dialog
        // looks at it.
        static_cast<GtkSetupDialogTest*>(data)->watchdog_ = 0;
        ADD_FAILURE() << "the dialog did not end";
        if (GtkWidget* window = find_dialog()) send_close(window);
        return G_SOURCE_REMOVE;
    }

    // Members are built in the order they are declared: message_box needs log, and dialog needs
    // message_box.
    CallLog log;
    // The lists differ in names and in length, so a test can tell which output the dialog listed.
    std::map<int, std::vector<std::string>> devices{{output_primary, {"Built-in Audio", "USB Headset"}},
                                                    {output_secondary, {"HDA Intel PCH", "HDMI 0", "Loopback"}}};
    SetupOffer offer;
    NullMessageBox message_box{log};
    GtkSetupDialog dialog{message_box};

private:
    std::function<void(GtkWidget*)> step_;
    // Counts the polls that found the window without focus; 0 also tells on_poll that no deadline
    // is set yet.
    int waited_ = 0;
    // In microseconds of the monotonic clock, so a change of the system time does not move it.
    gint64 focus_deadline_ = 0;
    // The id of the pending watchdog source, 0 when there is none.
    guint watchdog_ = 0;
};

TEST_F(GtkSetupDialogTest, ShowsTheFourListsWithTheirEntriesAndSelections) {
    std::vector<std::string> outputs, devices, mixers, modes;
    // GTK reports -1 for no active row, so starting at -2 shows a value that the step never read.
    int output = -2, device = -2, mixer = -2, mode = -2;
    std::string mode_text;
    bool output_has_focus = false;
    bool ok_is_default = false;
    run_dialog([&](GtkWidget* window) {
        GtkWidget* output_list = find_named(window, "output_list");
        GtkWidget* device_list = find_named(window, "device_list");
        GtkWidget* mixer_list = find_named(window, "mixer_list");
        GtkWidget* mode_list = find_named(window, "mode_list");
        // A failed ASSERT leaves only this lambda, before the Escape below; the watchdog then
        // closes the dialog.
        ASSERT_TRUE(output_list && device_list && mixer_list && mode_list);
        outputs = entries_of(output_list);
        devices = entries_of(device_list);
        mixers = entries_of(mixer_list);
        modes = entries_of(mode_list);
        output = gtk_combo_box_get_active(GTK_COMBO_BOX(output_list));
        device = gtk_combo_box_get_active(GTK_COMBO_BOX(device_list));
        mixer = gtk_combo_box_get_active(GTK_COMBO_BOX(mixer_list));
        mode = gtk_combo_box_get_active(GTK_COMBO_BOX(mode_list));
        // The mode list is a combo box with a text entry as its child, so its shown text is read
        // there and can differ from the rows.
        mode_text = gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(mode_list))));
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        // The focus may sit on a button inside the combo box rather than on the combo box itself,
        // so descendants count too.
        output_has_focus = focus && (focus == output_list || gtk_widget_is_ancestor(focus, output_list));
        ok_is_default = gtk_widget_has_default(find_named(window, "ok"));
        send_key(window, GDK_KEY_Escape);
    });
    EXPECT_EQ(outputs, (std::vector<std::string>{"Direct Sound", "Windows Multimedia WaveOut"}));
    EXPECT_EQ(devices, (std::vector<std::string>{"Built-in Audio", "USB Headset"}));
    EXPECT_EQ(modes, (std::vector<std::string>{"Fullscreen", "Windowed"}));
    // Stops the test here on a wrong size, since the lines below index into the vector.
    ASSERT_EQ(mixers.size(), 7u);
    EXPECT_EQ(mixers[0], "Autodetect");
    EXPECT_EQ(mixers[2], "Standard Blend Mode Mixer with MU-Law compression");
    EXPECT_EQ(output, 0);
    EXPECT_EQ(device, 0);
    EXPECT_EQ(mixer, 2);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(mode_text, "Windowed");
    EXPECT_TRUE(output_has_focus);
    EXPECT_TRUE(ok_is_default);
}

// Tab walks the template's tab stops; the mode list has none.
TEST_F(GtkSetupDialogTest, TabVisitsTheListsThenTheButtons) {
    std::vector<std::string> visited;
    run_dialog([&](GtkWidget* window) {
        // The mode list is among the candidates only so that a visit to it would show up in the
        // result.
        const char* const stops[] = {"output_list", "device_list", "mixer_list", "ok", "cancel", "mode_list"};
        // The focus starts on the output list, so the first move lands on the device list. The
        // fifth wraps round to the output list and the sixth shows that the cycle repeats.
        for (int i = 0; i < 6; ++i) {
            gtk_widget_child_focus(window, GTK_DIR_TAB_FORWARD);
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
            for (const char* stop : stops) {
                GtkWidget* widget = find_named(window, stop);
                if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget))) visited.emplace_back(stop);
            }
        }
        send_key(window, GDK_KEY_Escape);
    });
    const std::vector<std::string> expected = {"device_list", "mixer_list", "ok", "cancel", "output_list", "device_list"};
    EXPECT_EQ(visited, expected);
}

TEST_F(GtkSetupDialogTest, EnterAccepts) {
    const SetupAnswer answer = run_dialog([](GtkWidget* window) { send_key(window, GDK_KEY_Return); });
    EXPECT_EQ(answer.outcome, ok);
    EXPECT_EQ(answer.sample_rate, 44100);
    EXPECT_EQ(answer.mode, WindowMode::windowed);
    EXPECT_EQ(answer.sound, (SoundChoices{output_primary, 0, 1, true}));
    // The mu-law warning, its text the setup logic's tests check.
    EXPECT_EQ(log.back().rfind("box WARNING! warning: ", 0), 0u) << log.back();
    EXPECT_EQ(find_dialog(), nullptr);
}

TEST_F(GtkSetupDialogTest, EscapeCancelsAndGivesBackTheOffer) {
    const SetupAnswer answer = run_dialog([](GtkWidget* window) { send_key(window, GDK_KEY_Escape); });
    EXPECT_EQ(answer.outcome, cancelled);
    EXPECT_EQ(answer.sound, offer.sound);
    // The list opens on "Windowed", yet a cancelled dialog reports no mode at all.
    EXPECT_EQ(answer.mode, std::nullopt);
    EXPECT_EQ(find_dialog(), nullptr);
}

TEST_F(GtkSetupDialogTest, TheCloseBoxCancels) {
    EXPECT_EQ(run_dialog([](GtkWidget* window) { send_close(window); }).outcome, cancelled);
}

TEST_F(GtkSetupDialogTest, OkAndCancelButtonsEndTheDialog) {
    EXPECT_EQ(run_dialog([](GtkWidget* window) { gtk_button_clicked(GTK_BUTTON(find_named(window, "ok"))); }).outcome, ok);
    // The same dialog object is run a second time, so it must be able to open again after an
    // answer.
    EXPECT_EQ(run_dialog([](GtkWidget* window) { gtk_button_clicked(GTK_BUTTON(find_named(window, "cancel"))); }).outcome,
              cancelled);
}

TEST_F(GtkSetupDialogTest, EnterOnTheFocusedCancelButtonCancels) {
    EXPECT_EQ(run_dialog([](GtkWidget* window) {
                  // OK is the window's default, but Enter goes to the focused button first.
                  gtk_widget_grab_focus(find_named(window, "cancel"));
                  send_key(window, GDK_KEY_Return);
              }).outcome,
              cancelled);
}

TEST_F(GtkSetupDialogTest, TheChosenDeviceAndMixerAreTheAnswers) {
    const SetupAnswer answer = run_dialog([](GtkWidget* window) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(find_named(window, "device_list")), 1);
        gtk_combo_box_set_active(GTK_COMBO_BOX(find_named(window, "mixer_list")), 4);
        send_key(window, GDK_KEY_Return);
    });
    // Device row 1 is answered as 1, and mixer row 4 as 3 with the last flag off.
    EXPECT_EQ(answer.sound, (SoundChoices{output_primary, 1, 3, false}));
}

TEST_F(GtkSetupDialogTest, ChoosingWaveOutRefillsTheDevicesAtOnce) {
    CallLog after_choice;
    // Hides the fixture's map of the same name inside this test.
    std::vector<std::string> devices;
    int device = -2;
    const SetupAnswer answer = run_dialog([&](GtkWidget* window) {
        GtkWidget* device_list = find_named(window, "device_list");
        // Moves off row 0 first, so that the return to row 0 after the refill can be seen;
        // clearing the log then drops the queries made so far.
        gtk_combo_box_set_active(GTK_COMBO_BOX(device_list), 1);
        log.clear();
        gtk_combo_box_set_active(GTK_COMBO_BOX(find_named(window, "output_list")), 1);
        // Copied before Enter is sent, so it holds only what the choice itself caused.
        after_choice = log;
        devices = entries_of(device_list);
        device = gtk_combo_box_get_active(GTK_COMBO_BOX(device_list));
        send_key(window, GDK_KEY_Return);
    });
    ASSERT_FALSE(after_choice.empty());
    // The log has the output's value, not its row: row 1 is output_secondary, whose value is 1,
    // while row 0 is output_primary with value 2.
    EXPECT_EQ(after_choice.front(), "devices 1");
    EXPECT_EQ(devices, (std::vector<std::string>{"HDA Intel PCH", "HDMI 0", "Loopback"}));
    EXPECT_EQ(device, 0);
    EXPECT_EQ(answer.outcome, ok);
    EXPECT_EQ(answer.sound.output, output_secondary);
    // OK does not list the output again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "devices 1"), 1);
}

TEST_F(GtkSetupDialogTest, ClosingTheOutputDropDownIsACommandToo) {
    CallLog after_close;
    int device = -2;
    run_dialog([&](GtkWidget* window) {
        GtkWidget* device_list = find_named(window, "device_list");
        gtk_combo_box_set_active(GTK_COMBO_BOX(device_list), 1);
        log.clear();
        GtkWidget* output_list = find_named(window, "output_list");
        // Opens and closes the drop-down without choosing anything; the device list must still be
        // refilled and go back to row 0.
        gtk_combo_box_popup(GTK_COMBO_BOX(output_list));
        gtk_combo_box_popdown(GTK_COMBO_BOX(output_list));
        // Looks only after the work already waiting in the loop is done. The window and the list
        // are captured by value because this step's own variables are gone by then; the test's
        // locals live on until run_dialog returns.
        later([&, window, device_list] {
            after_close = log;
            device = gtk_combo_box_get_active(GTK_COMBO_BOX(device_list));
            send_key(window, GDK_KEY_Escape);
        });
    });
    ASSERT_FALSE(after_close.empty());
    EXPECT_EQ(after_close.front(), "devices 2");
    EXPECT_EQ(std::count(after_close.begin(), after_close.end(), "devices 2"), 1);
    EXPECT_EQ(device, 0);
}

TEST_F(GtkSetupDialogTest, TypingANewModeChoosesNoMode) {
    int shown_selection = -2;
    const SetupAnswer answer = run_dialog([&](GtkWidget* window) {
        GtkWidget* mode_list = find_named(window, "mode_list");
        // "Window" is only the beginning of "Windowed": a partial text must neither select that
        // row nor count as its mode.
        gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(mode_list))), "Window");
        shown_selection = gtk_combo_box_get_active(GTK_COMBO_BOX(mode_list));
        send_key(window, GDK_KEY_Return);
    });
    EXPECT_EQ(shown_selection, -1);
    EXPECT_EQ(answer.mode, std::nullopt);
}

TEST_F(GtkSetupDialogTest, PickingFullscreenChoosesFullScreen) {
    const SetupAnswer answer = run_dialog([](GtkWidget* window) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(find_named(window, "mode_list")), 0);
        // The keypad's Enter has a key symbol of its own and has to accept like Return.
        send_key(window, GDK_KEY_KP_Enter);
    });
    EXPECT_EQ(answer.mode, WindowMode::full_screen);
}

// --window and --fullscreen choose the mode at opening; OK takes what is shown.
TEST_F(GtkSetupDialogTest, APresetModeIsChosenAtOpening) {
    // "Windowed" is also what opens without a preset, so the full-screen case is the one that
    // shows the preset taking effect.
    const struct {
        WindowMode preset;
        const char* shown;
    } cases[] = {{WindowMode::full_screen, "Fullscreen"}, {WindowMode::windowed, "Windowed"}};
    for (const auto& c : cases) {
        offer.preset_mode = c.preset;
        std::string shown;
        const SetupAnswer answer = run_dialog([&](GtkWidget* window) {
            shown = gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(find_named(window, "mode_list")))));
            send_key(window, GDK_KEY_Return);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(answer.mode, c.preset);
    }
}

// GTK returns a copy for the caller to free, or null when there is no tooltip; g_free accepts
// null.
std::string tooltip_of(GtkWidget* widget) {
    gchar* text = gtk_widget_get_tooltip_text(widget);
    std::string copy = text != nullptr ? text : "";
    g_free(text);
    return copy;
}

// The entries keep the program's own texts; the tooltip says what the chosen one means here.
TEST_F(GtkSetupDialogTest, TheOutputAndMixerListsSayWhatTheirEntryMeansHere) {
    // Filled in pairs, output then mixer: entries 0 and 1 are from the opening, 2 and 3 from after
    // both choices were changed.
    std::vector<std::string> tips;
    run_dialog([&](GtkWidget* window) {
        GtkWidget* output_list = find_named(window, "output_list");
        GtkWidget* mixer_list = find_named(window, "mixer_list");
        tips.push_back(tooltip_of(output_list));
        tips.push_back(tooltip_of(mixer_list));
        gtk_combo_box_set_active(GTK_COMBO_BOX(output_list), 1);
        gtk_combo_box_set_active(GTK_COMBO_BOX(mixer_list), 3);
        tips.push_back(tooltip_of(output_list));
        tips.push_back(tooltip_of(mixer_list));
        send_key(window, GDK_KEY_Escape);
    });
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_NE(tips[0].find("sound server"), std::string::npos) << tips[0];
    EXPECT_NE(tips[1].find("linear interpolation, then every sample through 8-bit mu-law"), std::string::npos) << tips[1];
    EXPECT_NE(tips[2].find("ALSA directly"), std::string::npos) << tips[2];
    EXPECT_NE(tips[3].find("no interpolation"), std::string::npos) << tips[3];
}

TEST_F(GtkSetupDialogTest, TheDialogHasTheShowsIcon) {
    int width = 0;
    run_dialog([&](GtkWidget* window) {
        // Without an icon the width stays 0 and the check after the run fails. The icon is
        // borrowed from the window, so it is not released.
        if (GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window))) width = gdk_pixbuf_get_width(icon);
        send_key(window, GDK_KEY_Escape);
    });
    EXPECT_EQ(width, 64);
}

TEST_F(GtkSetupDialogTest, OkIsDrawnAsTheDefault) {
    bool marked = false;
    run_dialog([&](GtkWidget* window) {
        GtkWidget* ok = find_named(window, "ok");
        // Being the default makes Enter work, while the style class is what makes the button look
        // different, so both are checked.
        marked = gtk_widget_has_default(ok) &&
                 gtk_style_context_has_class(gtk_widget_get_style_context(ok), GTK_STYLE_CLASS_SUGGESTED_ACTION);
        send_key(window, GDK_KEY_Escape);
    });
    EXPECT_TRUE(marked);
}

// The labels that reach into the list each names, as the dialog lays them out.
std::vector<std::string> labels_reaching_into_lists(GtkWidget* window) {
    std::vector<GtkWidget*> labels;
    // Gathers the labels that stand on their own. A frame's title is left out, and combo boxes and
    // buttons are not entered, because the labels inside them are their own contents.
    std::function<void(GtkWidget*)> collect = [&](GtkWidget* widget) {
        if (GTK_IS_LABEL(widget) && !GTK_IS_FRAME(gtk_widget_get_parent(widget))) labels.push_back(widget);
        if (GTK_IS_CONTAINER(widget) && !GTK_IS_COMBO_BOX(widget) && !GTK_IS_BUTTON(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* child = children; child; child = child->next) collect(GTK_WIDGET(child->data));
            g_list_free(children);
        }
    };
    collect(window);
    const std::pair<const char*, const char*> pairs[] = {{"Select the mode", "mode_list"},
                                                         {"Choose an output driver", "output_list"},
                                                         {"Choose a sound device", "device_list"},
                                                         {"Choose a Mixing driver", "mixer_list"}};
    std::vector<std::string> reaching;
    for (const auto& [text, list] : pairs) {
        // Stays all zero when no label has the text, so a missing label is reported by the height
        // test below.
        GtkAllocation label_box{};
        for (GtkWidget* label : labels) {
            if (std::string(gtk_label_get_text(GTK_LABEL(label))) == text) gtk_widget_get_allocation(label, &label_box);
        }
        GtkAllocation list_box{};
        gtk_widget_get_allocation(find_named(window, list), &list_box);
        // A height of 1 or less means the label was never laid out. Otherwise its lower edge may
        // touch the list but not pass it: a label at y 10 with height 20 is fine above a list at
        // 30 and reported for one at 29.
        if (label_box.height <= 1 || label_box.y + label_box.height > list_box.y) reaching.emplace_back(text);
    }
    return reaching;
}

// At GDK_DPI_SCALE=1.5 the layout grows with the font, so every label still
// ends above the list it names. GTK reads the variable once, when it starts,
// so this runs in a fresh child.
TEST_F(GtkSetupDialogTest, AtOneAndAHalfTheFontTheLabelsKeepClearOfTheLists) {
    // This style starts the test program anew for the child instead of only forking, so GTK has
    // not read its environment there yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("GDK_DPI_SCALE", "1.5", 1);
            std::vector<std::string> reaching;
            run_dialog([&](GtkWidget* window) {
                // The sizes are read from an idle callback, once any pending layout has been done.
                later([&, window] {
                    reaching = labels_reaching_into_lists(window);
                    send_key(window, GDK_KEY_Escape);
                });
            });
            for (const std::string& label : reaching) std::fprintf(stderr, "reaches into its list: %s\n", label.c_str());
            _exit(reaching.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Exits with 0 when the dialog says it could not be shown and asked nothing.
void run_without_display() {
    // Both variables go, so that GTK finds neither an X nor a Wayland display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    CallLog log;
    NullMessageBox message_box{log};
    GtkSetupDialog dialog{message_box};
    SetupOffer offer;
    // A device query would leave an entry in the log, as a message box would, and so turn the exit
    // code to 1.
    offer.devices = [&log](int) {
        log.push_back("devices");
        return std::vector<std::string>{};
    };
    const SetupAnswer answer = dialog.run(offer);
    _exit(answer.outcome == SetupAnswer::Outcome::not_shown && log.empty() ? 0 : 1);
}

// GTK opens its display once per process, so this runs in a fresh child.
TEST(GtkSetupDialogWithoutDisplay, CannotBeShown) {
    // A plain TEST without the fixture, so the skip for a missing DISPLAY does not apply to it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_without_display(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavir
