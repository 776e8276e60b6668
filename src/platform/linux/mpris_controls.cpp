/*
 * Presents the show on the session bus as a media player and turns the bus's method calls into
 * MediaCommands. open builds a Bus, which connects, registers two interfaces on one object and
 * then takes a name. State flows out through publish, which stores it in the model and signals
 * what changed; calls flow in while poll runs the private main context, where they are answered
 * and queued for poll to hand out. Bus has no lock, so open, publish, poll and close belong on one
 * thread.
 */
#include "mpris_controls.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavir {
namespace {

constexpr const char* object_path = "/org/mpris/MediaPlayer2";
constexpr const char* bus_name = "org.mpris.MediaPlayer2.tavir";
constexpr const char* root_interface = "org.mpris.MediaPlayer2";
constexpr const char* player_interface = "org.mpris.MediaPlayer2.Player";
// How long the start-up waits for the bus to answer for the name.
constexpr int name_timeout_ms = 2000;

// The contract GIO holds callers to: a member not declared here does not reach the callbacks, and
// arguments arrive with these types. Keep it in step with property() and call(), which match the
// same names as strings, and keep the root interface first, since connect registers the interfaces
// by index.
constexpr const char* introspection = R"(
<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

void say_off(const std::string& why) {
    std::fprintf(stderr, "tavir: the desktop's media controls do not list the show: %s\n", why.c_str());
}

}  // namespace

// Everything that lives as long as one connection. It also cleans up after a connect that failed
// halfway, so each handle starts out null or 0 and the destructor releases just what was obtained.
struct MprisControls::Bus {
    GMainContext* context = g_main_context_new();
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint registrations[2] = {0, 0};
    std::string art_url;
    MprisModel model;
    // False until the first publish, which has to announce every watched property because clients
    // have nothing to compare with.
    bool published = false;
    // Filled by call() while poll runs the context, emptied by poll one at a time from the front.
    std::deque<MediaCommand> commands;

    ~Bus() {
        if (connection) {
            // Unregistered before the rest goes, since the registrations carry a bare pointer to
            // this Bus.
            for (guint id : registrations) {
                if (id != 0) g_dbus_connection_unregister_object(connection, id);
            }
            // The answers given last (to Stop, say) go out before the
            // connection closes, which gives the name back.
            g_dbus_connection_flush_sync(connection, nullptr, nullptr);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (node) g_dbus_node_info_unref(node);
        // Whatever the connection left to run on the context goes with it.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_unref(context);
    }

    bool connect(std::string& why);
    bool take_name(std::string& why);
    GVariant* metadata() const;
    GVariant* property(const char* interface, const char* name) const;
    void call(const char* method, GVariant* parameters, GDBusMethodInvocation* invocation);
    void changed(const MediaState& before, bool first);
};

namespace {

// GIO hands back the pointer given at registration; these two functions only lead from its C
// callbacks into the Bus.
void on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer bus) {
    static_cast<MprisControls::Bus*>(bus)->call(method, parameters, invocation);
}

GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char* interface, const char* name,
                          GError** error, gpointer bus) {
    GVariant* value = static_cast<MprisControls::Bus*>(bus)->property(interface, name);
    // GIO needs an error set whenever a getter returns null; it becomes the D-Bus error the caller
    // receives.
    if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
    return value;
}

// No setter: the properties are all declared read-only.
const GDBusInterfaceVTable vtable = {on_method_call, on_get_property, nullptr, {}};

}  // namespace

// Returns false with the reason in why; whatever was made by then is left to the destructor.
bool MprisControls::Bus::connect(std::string& why) {
    // Only the environment's bus: the program has it "disabled:" where there
    // was none (session_bus.hpp), and GIO's own search could autolaunch one.
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = named ? named : "";
    if (address.empty() || address.starts_with("disabled:")) {
        why = "there is no session bus";
        return false;
    }
    GError* error = nullptr;
    // A private connection, not GIO's shared one, so closing it in the destructor cannot cut off
    // other users in the process. The message-bus flag makes GIO greet the bus, without which it
    // would refuse further calls.
    connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
        why = error->message;
        g_error_free(error);
        return false;
    }
    // A bus that goes away takes the controls with it, not the show.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    for (int i = 0; i < 2; ++i) {
        registrations[i] = g_dbus_connection_register_object(connection, object_path, node->interfaces[i], &vtable,
                                                             this, nullptr, &error);
        // 0 is GIO's failure value and is also what the destructor skips, so a second registration
        // that fails leaves the first to be undone.
        if (registrations[i] == 0) {
            why = error->message;
            g_error_free(error);
            return false;
        }
    }
    // The name comes last: a panel that sees it appear may call at once, and the objects must
    // already be there.
    return take_name(why);
}

// The name, or where another show holds it, the name with this one's instance,
// as MPRIS lets a second player of the same kind call itself.
bool MprisControls::Bus::take_name(std::string& why) {
    // For process 4242 the second choice is org.mpris.MediaPlayer2.tavir.instance4242.
    const std::string names[] = {bus_name, std::string(bus_name) + ".instance" + std::to_string(getpid())};
    for (const std::string& name : names) {
        GError* error = nullptr;
        // Not queued behind another owner: 4 is DBUS_NAME_FLAG_DO_NOT_QUEUE.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", name.c_str(), 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, name_timeout_ms,
            nullptr, &error);
        // A call that fails or times out ends the attempt; only a proper answer that the name is
        // taken leads on to the second one.
        if (!reply) {
            why = error->message;
            g_error_free(error);
            return false;
        }
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        // 1: the primary owner now; 4: already.
        if (answer == 1 || answer == 4) return true;
    }
    why = "another program holds its name";
    return false;
}

// Builds the whole dictionary anew for each use. The result is a floating reference, which the
// builder, signal or property reply it is handed to takes over.
GVariant* MprisControls::Bus::metadata() const {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    const MediaState& state = model.state();
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(mpris_track_id));
    g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(model.length()));
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(state.title.c_str()));
    const char* artists[] = {state.artist.c_str(), nullptr};
    g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, 1));
    // Left out when there is no picture, so a client is not sent an empty address.
    if (!art_url.empty()) g_variant_builder_add(&builder, "{sv}", "mpris:artUrl", g_variant_new_string(art_url.c_str()));
    return g_variant_builder_end(&builder);
}

// Reads the model at the moment of asking and returns a new floating value, or null for an unknown
// name, which on_get_property turns into an error.
GVariant* MprisControls::Bus::property(const char* interface, const char* name) const {
    const std::string_view asked = name;
    if (std::string_view(interface) == root_interface) {
        if (asked == "CanQuit") return g_variant_new_boolean(TRUE);
        if (asked == "CanRaise" || asked == "HasTrackList") return g_variant_new_boolean(FALSE);
        if (asked == "Identity") return g_variant_new_string(model.state().title.c_str());
        if (asked == "DesktopEntry") return g_variant_new_string("tavir");
        if (asked == "SupportedUriSchemes" || asked == "SupportedMimeTypes") return g_variant_new_strv(nullptr, 0);
        return nullptr;
    }
    // Only two interfaces are registered, so what is not the root one is the player's.
    if (asked == "PlaybackStatus") return g_variant_new_string(model.playback_status());
    // Minimum and maximum equal the current rate, which leaves clients no range to choose from.
    if (asked == "Rate" || asked == "MinimumRate" || asked == "MaximumRate") return g_variant_new_double(model.state().rate);
    if (asked == "Metadata") return metadata();
    // Computed from the same monotonic clock that publish stamps the state with; another clock
    // would give a meaningless difference.
    if (asked == "Position") return g_variant_new_int64(model.position(g_get_monotonic_time()));
    // Covers the player's six Can properties: next, previous, play, pause, seek and control.
    if (asked.starts_with("Can")) return g_variant_new_boolean(TRUE);
    return nullptr;
}

// Runs inside poll. It queues the request and answers at once, so a reply means the call was
// received, not that the show has acted on it. Each invocation must be answered exactly once.
void MprisControls::Bus::call(const char* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    using Kind = MediaCommand::Kind;
    const std::string_view asked = method;
    if (asked == "Quit" || asked == "Stop") {
        commands.push_back({Kind::stop, 0});
    } else if (asked == "Play") {
        commands.push_back({Kind::play, 0});
    } else if (asked == "Pause") {
        commands.push_back({Kind::pause, 0});
    } else if (asked == "PlayPause") {
        commands.push_back({Kind::play_pause, 0});
    } else if (asked == "Next") {
        commands.push_back({Kind::next, 0});
    } else if (asked == "Previous") {
        commands.push_back({Kind::previous, 0});
    } else if (asked == "Seek") {
        gint64 offset = 0;
        g_variant_get(parameters, "(x)", &offset);
        commands.push_back(MprisModel::seek(offset));
    } else if (asked == "SetPosition") {
        const char* track = nullptr;
        gint64 position = 0;
        // The & borrows the string from parameters, so it is not freed and is good only during
        // this call.
        g_variant_get(parameters, "(&ox)", &track, &position);
        // A foreign track or a position out of range queues nothing, yet the caller still gets the
        // normal empty reply.
        if (const auto command = model.set_position(track, position)) commands.push_back(*command);
    } else if (asked == "OpenUri") {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_NOT_SUPPORTED,
                                              "The show plays only itself");
        // Already answered with the error; falling through would answer a second time.
        return;
    }
    // Raise: the window is the desktop's to raise.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// PropertiesChanged with what differs from before: everything the first time.
void MprisControls::Bus::changed(const MediaState& before, bool first) {
    const MediaState& now = model.state();
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    bool any = false;
    if (first || now.playing != before.playing) {
        g_variant_builder_add(&builder, "{sv}", "PlaybackStatus", g_variant_new_string(model.playback_status()));
        any = true;
    }
    if (first || now.rate != before.rate) {
        g_variant_builder_add(&builder, "{sv}", "Rate", g_variant_new_double(now.rate));
        any = true;
    }
    // Metadata is one property, so a change in any of these three sends the whole dictionary.
    if (first || now.title != before.title || now.artist != before.artist || now.length != before.length) {
        g_variant_builder_add(&builder, "{sv}", "Metadata", metadata());
        any = true;
    }
    GVariant* changes = g_variant_builder_end(&builder);
    if (!any) {
        // Nothing has taken the floating reference yet; sinking it first makes it ours to release.
        g_variant_unref(g_variant_ref_sink(changes));
        return;
    }
    // No destination makes it a broadcast. The final null is an empty list of invalidated
    // properties, as new values are always sent along.
    g_dbus_connection_emit_signal(connection, nullptr, object_path, "org.freedesktop.DBus.Properties",
                                  "PropertiesChanged", g_variant_new("(s@a{sv}as)", player_interface, changes, nullptr),
                                  nullptr);
}

MprisControls::MprisControls(std::string art_file) : art_file_(std::move(art_file)) {}

MprisControls::~MprisControls() { close(); }

// Does nothing when already open. After a failure bus_ is still null, so the other methods do
// nothing and open may be tried again.
bool MprisControls::open() {
    if (bus_) return true;
    auto bus = std::make_unique<Bus>();
    if (!art_file_.empty()) {
        // Conversion fails for a path that is not absolute; art_url then stays empty and the
        // controls work without a picture.
        if (gchar* url = g_filename_to_uri(art_file_.c_str(), nullptr, nullptr)) {
            bus->art_url = url;
            g_free(url);
        }
    }
    // The calls are dispatched on the context that is the thread's default
    // when the objects are registered: ours, which only poll runs.
    g_main_context_push_thread_default(bus->context);
    std::string why;
    const bool connected = bus->connect(why);
    // Popped on success and failure alike, and before a failed Bus is destroyed along with its
    // context.
    g_main_context_pop_thread_default(bus->context);
    if (!connected) {
        say_off(why);
        return false;
    }
    bus_ = std::move(bus);
    return true;
}

void MprisControls::publish(const MediaState& state, bool seeked) {
    if (!bus_) return;
    // A copy, because the model's publish overwrites the state that changed() compares against.
    const MediaState before = bus_->model.state();
    const int64_t now = g_get_monotonic_time();
    bus_->model.publish(state, now);
    bus_->changed(before, !bus_->published);
    bus_->published = true;
    if (seeked) {
        // Uses the same now as the publish, so no time has passed and the signal carries the new
        // state's own tick.
        g_dbus_connection_emit_signal(bus_->connection, nullptr, object_path, player_interface, "Seeked",
                                      g_variant_new("(x)", bus_->model.position(now)), nullptr);
    }
}

// Hands out at most one command, the oldest; others wait for the next call. On false, command is
// untouched.
bool MprisControls::poll(MediaCommand& command) {
    if (!bus_) return false;
    // Never blocks: runs what is ready, property reads included, until nothing is left.
    while (g_main_context_iteration(bus_->context, FALSE)) {
    }
    if (bus_->commands.empty()) return false;
    command = bus_->commands.front();
    bus_->commands.pop_front();
    return true;
}

// Destroying the Bus gives up the name and drops commands not yet polled; closing twice is
// harmless.
void MprisControls::close() { bus_.reset(); }

}  // namespace tavir
