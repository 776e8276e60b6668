// MPRIS on a private session bus (GLib's test bus, a dbus-daemon of the
// test's own): the properties a panel reads, each method's command, the
// signals after a publish, the name beside another show, and no bus at all.
// A client on a thread of its own makes the calls while the test's thread
// polls the controls, as the show's frame loop does.
#include "platform/linux/mpris_controls.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/mpris_model.hpp"

namespace tavir {
namespace {

using Kind = MediaCommand::Kind;

// Drives MprisControls over real D-Bus messages and compares the replies as printed text and the
// calls as commands. The fixture has the bus running before a test opens its controls; a test then
// publishes a MediaState and asks. text_of goes through property to call, which polls the controls
// until the reply is in and gathers the commands in taken. Signals take another path: they queue
// on a main context of the test's own until it is iterated. The last test needs no daemon, as it
// works by changing the session bus address in the environment.
constexpr const char* name = "org.mpris.MediaPlayer2.tavir";
constexpr const char* path = "/org/mpris/MediaPlayer2";
constexpr const char* player = "org.mpris.MediaPlayer2.Player";

MediaState paused_at(Ticks tick) {
    return {"TAVIR", "quorlen and friends", false, tick, 1.0, static_cast<Ticks>(show_end_tick)};
}

class MprisBus : public ::testing::Test {
protected:
    void SetUp() override {
        gchar* daemon = g_find_program_in_path("dbus-daemon");
        const bool found = daemon != nullptr;
        g_free(daemon);
        // A skip here leaves SetUp at once and the test's body does not run, but TearDown still
        // does, with both pointers null.
        if (!found) GTEST_SKIP() << "no dbus-daemon";
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        // Starting the test bus also sets DBUS_SESSION_BUS_ADDRESS to it, so controls opened after
        // this find this bus and not the desktop's.
        g_test_dbus_up(bus_);
        // A private connection, not GLib's shared session one, so TearDown can close it by itself.
        // The message bus flag makes it register with the daemon, without which it could not
        // address names on the bus.
        client_ = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus_),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        ASSERT_NE(client_, nullptr);
    }

    // The client closes before its daemon stops. Each pointer is checked because SetUp may have
    // ended before setting it.
    void TearDown() override {
        if (client_) {
            g_dbus_connection_close_sync(client_, nullptr, nullptr);
            g_object_unref(client_);
        }
        if (bus_) {
            g_test_dbus_down(bus_);
            g_object_unref(bus_);
        }
    }

    // A call through the client, answered by controls while it waits; the
    // reply, or null after an error. The commands it gave are in taken.
    GVariant* call(MprisControls& controls, const char* interface, const char* method, GVariant* parameters) {
        // Atomic because the caller's thread sets it while this one polls. reply needs no such
        // care: it is read only after the join.
        std::atomic<bool> done = false;
        GVariant* reply = nullptr;
        std::thread caller([&] {
            // Blocks its thread for up to 20 s. It takes over parameters when they are floating,
            // as g_variant_new makes them, so nobody frees them here.
            reply = g_dbus_connection_call_sync(client_, name, path, interface, method, parameters, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, nullptr);
            done = true;
        });
        MediaCommand command;
        while (!done) {
            while (controls.poll(command)) taken.push_back(command);
            g_usleep(1000);
        }
        // The join makes reply visible to this thread. The polling after it takes a command that
        // came between the last poll and done being set.
        caller.join();
        while (controls.poll(command)) taken.push_back(command);
        return reply;
    }

    // Get answers with the value boxed in a variant, "(v)". Unpacking gives a reference of its
    // own, which outlives the reply and which the caller must unref.
    GVariant* property(MprisControls& controls, const char* interface, const char* property_name) {
        GVariant* reply =
            call(controls, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, property_name));
        if (!reply) return nullptr;
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    // Printed without type annotations, so Position is a bare number; GLib annotates inside a
    // nested variant all the same, which is why the length in Metadata reads "int64 N".
    std::string text_of(MprisControls& controls, const char* interface, const char* property_name) {
        GVariant* value = property(controls, interface, property_name);
        if (!value) return "(none)";
        gchar* printed = g_variant_print(value, FALSE);
        std::string text = printed;
        g_free(printed);
        g_variant_unref(value);
        return text;
    }

    // The daemon itself answers this, not the controls, so it can block the test's thread with no
    // one polling.
    bool name_has_owner(const std::string& asked) {
        GVariant* reply = g_dbus_connection_call_sync(
            client_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", asked.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, nullptr);
        // A gboolean, not a bool: "(b)" makes g_variant_get write an int's width through the
        // pointer.
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }

    GTestDBus* bus_ = nullptr;
    GDBusConnection* client_ = nullptr;
    // Grows over successive calls; a test that compares one call's commands clears it first.
    std::vector<MediaCommand> taken;
};

TEST_F(MprisBus, APanelReadsTheShowsNameStateAndTrack) {
    MprisControls controls("/tmp/a folder/tavir.png");
    controls.open();
    controls.publish(paused_at(5826), false);
    EXPECT_EQ(text_of(controls, "org.mpris.MediaPlayer2", "Identity"), "'TAVIR'");
    EXPECT_EQ(text_of(controls, "org.mpris.MediaPlayer2", "DesktopEntry"), "'tavir'");
    EXPECT_EQ(text_of(controls, "org.mpris.MediaPlayer2", "CanQuit"), "true");
    EXPECT_EQ(text_of(controls, "org.mpris.MediaPlayer2", "CanRaise"), "false");
    EXPECT_EQ(text_of(controls, player, "PlaybackStatus"), "'Paused'");
    EXPECT_EQ(text_of(controls, player, "Rate"), "1.0");
    // Exact however late the read comes, since a paused show's position stands still.
    EXPECT_EQ(text_of(controls, player, "Position"), std::to_string(microseconds_at_tick(5826)));
    for (const char* can : {"CanPlay", "CanPause", "CanSeek", "CanGoNext", "CanGoPrevious", "CanControl"}) {
        EXPECT_EQ(text_of(controls, player, can), "true") << can;
    }
    // The whole dictionary is compared as text, so the order of its keys counts too. The space in
    // the folder's name has to come out as %20 in the art's URI.
    EXPECT_EQ(text_of(controls, player, "Metadata"),
              "{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/tavir/show'>, 'mpris:length': <int64 " +
                  std::to_string(microseconds_at_tick(show_end_tick)) +
                  ">, 'xesam:title': <'TAVIR'>, 'xesam:artist': <['quorlen and friends']>, "
                  "'mpris:artUrl': <'file:///tmp/a%20folder/tavir.png'>}");
    // Reading properties must not give the show a command.
    EXPECT_TRUE(taken.empty());
}

TEST_F(MprisBus, WithoutArtTheTrackHasNone) {
    MprisControls controls("");
    controls.open();
    controls.publish(paused_at(0), false);
    // The key is left out altogether, rather than given with an empty address.
    EXPECT_EQ(text_of(controls, player, "Metadata").find("artUrl"), std::string::npos);
}

struct MethodCase {
    const char* method;
    // A function rather than a value: the call consumes its floating parameters, so they are made
    // just before it.
    GVariant* (*parameters)();
    std::vector<MediaCommand> commands;
};

GVariant* no_parameters() { return nullptr; }

// Times become whole ticks of about 6865.7 microseconds: -5000000 gives -728 and 10000000 gives
// 1456. SetPosition for another track still gets its reply, but no command.
TEST_F(MprisBus, EachMethodIsItsCommandAndAStaleTracksPositionNone) {
    const MethodCase cases[] = {
        {"Play", no_parameters, {{Kind::play, 0}}},
        {"Pause", no_parameters, {{Kind::pause, 0}}},
        {"PlayPause", no_parameters, {{Kind::play_pause, 0}}},
        {"Stop", no_parameters, {{Kind::stop, 0}}},
        {"Next", no_parameters, {{Kind::next, 0}}},
        {"Previous", no_parameters, {{Kind::previous, 0}}},
        {"Seek", [] { return g_variant_new("(x)", gint64{-5000000}); }, {{Kind::seek_by, -728}}},
        {"SetPosition",
         [] { return g_variant_new("(ox)", "/org/mpris/MediaPlayer2/tavir/show", gint64{10000000}); },
         {{Kind::seek_to, 1456}}},
        {"SetPosition", [] { return g_variant_new("(ox)", "/org/mpris/MediaPlayer2/other", gint64{10000000}); }, {}},
    };
    MprisControls controls("");
    controls.open();
    controls.publish(paused_at(100), false);
    for (const MethodCase& c : cases) {
        taken.clear();
        GVariant* reply = call(controls, player, c.method, c.parameters());
        ASSERT_NE(reply, nullptr) << c.method;
        g_variant_unref(reply);
        EXPECT_EQ(taken, c.commands) << c.method;
    }
    taken.clear();
    // Quit belongs to the root interface, not the player's, and reaches the show as the same
    // command as Stop.
    GVariant* reply = call(controls, "org.mpris.MediaPlayer2", "Quit", nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);
    EXPECT_EQ(taken, (std::vector<MediaCommand>{{Kind::stop, 0}}));
}

// Every signal from the controls' object, printed as "MEMBER ARGUMENTS".
void on_signal(GDBusConnection*, const char*, const char*, const char*, const char* member, GVariant* parameters,
               gpointer heard) {
    gchar* printed = g_variant_print(parameters, FALSE);
    // heard is the vector given as user data when subscribing, so it must outlive the
    // subscription.
    static_cast<std::vector<std::string>*>(heard)->push_back(std::string(member) + " " + printed);
    g_free(printed);
}

TEST_F(MprisBus, APublishSaysWhatChangedAndASeekIsSeeked) {
    MprisControls controls("");
    controls.open();
    std::vector<std::string> heard;
    GMainContext* context = g_main_context_new();
    // GLib delivers a subscription's signals to the context that is the thread's default when
    // subscribing. With one of its own, on_signal runs only where the test iterates it.
    g_main_context_push_thread_default(context);
    // The nulls match any sender, interface and member; only the object's path narrows it.
    const guint subscription = g_dbus_connection_signal_subscribe(client_, nullptr, nullptr, nullptr, path, nullptr,
                                                                  G_DBUS_SIGNAL_FLAGS_NONE, on_signal, &heard, nullptr);
    g_main_context_pop_thread_default(context);
    // A round trip after the publishes: their signals came before its answer.
    const auto hear = [&] {
        g_variant_unref(property(controls, player, "PlaybackStatus"));
        while (g_main_context_iteration(context, FALSE)) {
        }
    };
    controls.publish(paused_at(100), false);
    hear();
    // The first publish announces status, rate and metadata together in one signal.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with("PropertiesChanged ('org.mpris.MediaPlayer2.Player', {'PlaybackStatus': <'Paused'>, "
                                     "'Rate': <1.0>, 'Metadata': "))
        << heard[0];
    heard.clear();
    controls.publish(paused_at(1456), true);
    hear();
    // The tick moved from 100 to 1456, yet Seeked is the only signal: a new position is not among
    // the changed properties. The comma is how GLib prints a tuple of one.
    EXPECT_EQ(heard, std::vector<std::string>{"Seeked (" + std::to_string(microseconds_at_tick(1456)) + ",)"});
    heard.clear();
    MediaState playing = paused_at(1456);
    playing.playing = true;
    controls.publish(playing, false);
    hear();
    // Only the status differs from the last publish, so rate and metadata are not sent again.
    EXPECT_EQ(heard, std::vector<std::string>{
                         "PropertiesChanged ('org.mpris.MediaPlayer2.Player', {'PlaybackStatus': <'Playing'>}, [])"});
    g_dbus_connection_signal_unsubscribe(client_, subscription);
    // Unsubscribing can leave work queued on the context, so it is run empty before the context is
    // released.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_unref(context);
}

TEST_F(MprisBus, ASecondShowTakesItsInstancesNameAndClosingGivesTheNamesBack) {
    MprisControls first("");
    MprisControls second("");
    first.open();
    second.open();
    // Both shows live in this process, so the second's name ends in the test's own pid.
    const std::string instance = std::string(name) + ".instance" + std::to_string(getpid());
    EXPECT_TRUE(name_has_owner(name));
    EXPECT_TRUE(name_has_owner(instance));
    first.close();
    second.close();
    EXPECT_FALSE(name_has_owner(name));
    EXPECT_FALSE(name_has_owner(instance));
}

struct NoBusCase {
    const char* address;  // null: unset
    // How the line must begin. The third case leaves out the newline because a reason follows that
    // is not compared.
    const char* said;
};

TEST(MprisNoBus, WithoutABusTheControlsSayOneLineAndDoNothing) {
    const char* kept = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because changing the variable may invalidate the pointer getenv gave. From here on
    // kept only tells whether it was set.
    const std::string before = kept ? kept : "";
    const NoBusCase cases[] = {
        {nullptr, "tavir: the desktop's media controls do not list the show: there is no session bus\n"},
        {"disabled:", "tavir: the desktop's media controls do not list the show: there is no session bus\n"},
        {"unix:path=/nonexistent/bus", "tavir: the desktop's media controls do not list the show: "},
    };
    for (const NoBusCase& c : cases) {
        if (c.address) {
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
        } else {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        MprisControls controls("");
        ::testing::internal::CaptureStderr();
        controls.open();
        // After an open that failed, publish, poll and close must all be harmless and add nothing
        // to the one line counted below.
        controls.publish(paused_at(0), true);
        MediaCommand command;
        EXPECT_FALSE(controls.poll(command));
        controls.close();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(said.starts_with(c.said)) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    if (kept) {
        setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

}  // namespace
}  // namespace tavir
