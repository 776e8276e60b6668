#include "gtk_setup_dialog.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "interruptions.hpp"
#include "loop/setup_logic.hpp"
#include "show_icon.hpp"

namespace tavir {

namespace {

// Dialog units to pixels. The layout was drawn for a small 8-point font; these
// factors give GTK's default 10-point font and its taller combo boxes room to
// fit, and they grow with a larger font (GDK_DPI_SCALE, the desktop's text
// size) so labels keep clear of the lists.
constexpr double pixels_per_unit_x = 2.25;
constexpr double pixels_per_unit_y = 2.3;
// The line height, in pixels, of the font the factors were set for.
constexpr double reference_line_height = 17.0;

struct DialogUnits {
    double x = pixels_per_unit_x;
    double y = pixels_per_unit_y;
    int pixels_x(int units) const { return static_cast<int>(std::lround(units * x)); }
    int pixels_y(int units) const { return static_cast<int>(std::lround(units * y)); }
};

// The units for the font widget draws its text in: the factors above, scaled
// by how much taller than the reference a line of that font is.
DialogUnits units_for_font_of(GtkWidget* widget) {
    PangoContext* context = gtk_widget_get_pango_context(widget);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, nullptr, nullptr);
    const double line = static_cast<double>(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                        PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    const double scale = std::max(1.0, line / reference_line_height);
    return DialogUnits{pixels_per_unit_x * scale, pixels_per_unit_y * scale};
}

// What the output and mixer entries mean in this program, by list index.
constexpr const char* output_meanings[] = {
    "Here: the desktop's sound server (PulseAudio or PipeWire)",
    "Here: ALSA directly, past the desktop's sound server",
};
constexpr const char* mixer_meanings[] = {
    "Here: libopenmpt's own choice of interpolation (8-tap windowed sinc)",
    "Here: linear interpolation",
    "Here: linear interpolation, then every sample through 8-bit mu-law and back",
    "Here: no interpolation (each sample held until the next)",
    "Here: cubic interpolation",
    "Here: 8-tap windowed sinc interpolation",
    "Here: 8-tap windowed sinc interpolation, then every sample through 8-bit mu-law and back",
};

template <size_t N>
const char* meaning(const char* const (&meanings)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? meanings[index] : nullptr;
}

struct Placed {
    GtkWidget* widget;
    int x, y, width, height;  // dialog units; a height of 0 keeps the widget's own
};

GtkWidget* new_label(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    return label;
}

// A drop-down list that keeps its placed width: a long device name is cut
// short with an ellipsis instead of widening the list past the dialog.
GtkWidget* new_list(const char* name) {
    GtkWidget* list = gtk_combo_box_text_new();
    gtk_widget_set_name(list, name);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(list));
    for (GList* cell = cells; cell; cell = cell->next) g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    g_list_free(cells);
    return list;
}

// A combo box's own button would take the default while it has the focus;
// in this dialog Enter on a list still means OK.
void leave_default_alone(GtkWidget* widget, gpointer = nullptr) {
    if (GTK_IS_BUTTON(widget)) gtk_widget_set_receives_default(widget, FALSE);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), leave_default_alone, nullptr);
}

// Shows one list of the model, touching the widget only where it differs.
void show_list(GtkWidget* widget, std::vector<std::string>& shown_entries, const ChoiceList& list) {
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
    if (shown_entries != list.entries) {
        gtk_combo_box_text_remove_all(combo);
        for (const std::string& entry : list.entries) gtk_combo_box_text_append_text(combo, entry.c_str());
        shown_entries = list.entries;
    }
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) != list.selection) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), list.selection);
    }
}

// The window over one SetupLogic: it shows the model and forwards every action.
class SetupView {
public:
    explicit SetupView(SetupLogic& logic);
    ~SetupView();
    SetupView(const SetupView&) = delete;
    SetupView& operator=(const SetupView&) = delete;

    // Runs until OK or Cancel; returns the logic's answer.
    SetupAnswer run();

private:
    void build();
    void show_model();
    void finish(const SetupAnswer& answer);
    GtkEntry* mode_entry() const { return GTK_ENTRY(gtk_bin_get_child(GTK_BIN(mode_list_))); }

    static void on_output_changed(GtkComboBox* combo, SetupView* view);
    static void on_output_popup(GObject* combo, GParamSpec*, SetupView* view);
    static gboolean send_pending_command(gpointer view);
    void drop_pending_command();
    static void on_popup_meanings(GObject* combo, GParamSpec*, gpointer meanings);
    static void on_device_changed(GtkComboBox* combo, SetupView* view);
    static void on_mixer_changed(GtkComboBox* combo, SetupView* view);
    static void on_mode_changed(GtkComboBox* combo, SetupView* view);
    static void on_ok(GtkButton*, SetupView* view);
    static void on_cancel(GtkButton*, SetupView* view);
    static gboolean on_stop_signal(gint fd, GIOCondition condition, gpointer view);
    static gboolean on_delete(GtkWidget*, GdkEvent*, SetupView* view);
    static gboolean on_key(GtkWidget*, GdkEventKey* event, SetupView* view);

    SetupLogic& logic_;
    GMainLoop* loop_ = nullptr;
    SetupAnswer answer_;
    bool finished_ = false;
    // Set while the model is being shown, so the widgets' echoes are not taken for the user.
    bool showing_ = false;
    // The command owed for a drop-down that closed without a change, if any.
    guint pending_command_ = 0;

    GtkWidget* window_ = nullptr;
    GtkWidget* output_list_ = nullptr;
    GtkWidget* device_list_ = nullptr;
    GtkWidget* mixer_list_ = nullptr;
    GtkWidget* mode_list_ = nullptr;
    GtkWidget* ok_ = nullptr;
    GtkWidget* cancel_ = nullptr;
    std::vector<std::string> shown_outputs_, shown_devices_, shown_mixers_, shown_modes_;
};

SetupView::SetupView(SetupLogic& logic) : logic_(logic) {
    build();
    show_model();
}

SetupView::~SetupView() {
    drop_pending_command();
    gtk_widget_destroy(window_);
    if (loop_) g_main_loop_unref(loop_);
}

void SetupView::build() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), "T A V I R - a quorlen & friends presentation");
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    IconImage icon = show_icon();
    if (!icon.rgba.empty()) {
        GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
        GdkPixbuf* picture = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                       icon.width * 4);
        gtk_window_set_icon(GTK_WINDOW(window_), picture);
        g_object_unref(picture);
        g_bytes_unref(bytes);
    }

    output_list_ = new_list("output_list");
    device_list_ = new_list("device_list");
    mixer_list_ = new_list("mixer_list");
    mode_list_ = gtk_combo_box_text_new_with_entry();
    gtk_widget_set_name(mode_list_, "mode_list");
    ok_ = gtk_button_new_with_label("OK");
    gtk_widget_set_name(ok_, "ok");
    cancel_ = gtk_button_new_with_label("Cancel");
    gtk_widget_set_name(cancel_, "cancel");

    // In template order, which is also the tab order and, first on top, the stacking order.
    const Placed controls[] = {
        {output_list_, 13, 83, 177, 0},
        {device_list_, 13, 109, 177, 0},
        {mixer_list_, 13, 137, 177, 0},
        {ok_, 39, 166, 50, 14},
        {cancel_, 106, 166, 50, 14},
        {new_label("Choose a sound device"), 13, 100, 116, 8},
        {new_label("Choose a Mixing driver"), 13, 126, 116, 8},
        {new_label("Choose an output driver"), 13, 73, 116, 8},
        {mode_list_, 13, 32, 177, 0},
        {new_label("Select the mode"), 13, 22, 116, 8},
        {gtk_frame_new("Video options"), 6, 6, 191, 47},
        {gtk_frame_new("Playing Options"), 6, 57, 191, 99},
    };
    const DialogUnits units = units_for_font_of(window_);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, units.pixels_x(206), units.pixels_y(186));
    // GtkFixed draws later children over earlier ones.
    for (auto placed = std::rbegin(controls); placed != std::rend(controls); ++placed) {
        const int height = placed->height == 0 ? -1 : units.pixels_y(placed->height);
        gtk_widget_set_size_request(placed->widget, units.pixels_x(placed->width), height);
        gtk_fixed_put(GTK_FIXED(fixed), placed->widget, units.pixels_x(placed->x), units.pixels_y(placed->y));
    }
    gtk_container_add(GTK_CONTAINER(window_), fixed);

    // Tab reaches the controls in template order; the mode list has no tab stop.
    GList* chain = nullptr;
    for (GtkWidget* stop : {output_list_, device_list_, mixer_list_, ok_, cancel_}) chain = g_list_append(chain, stop);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);

    for (GtkWidget* list : {output_list_, device_list_, mixer_list_, mode_list_}) leave_default_alone(list);
    gtk_widget_set_can_default(ok_, TRUE);
    gtk_window_set_default(GTK_WINDOW(window_), ok_);
    // Drawn as the button Enter presses, the way GTK themes mark it.
    gtk_style_context_add_class(gtk_widget_get_style_context(ok_), GTK_STYLE_CLASS_SUGGESTED_ACTION);
    gtk_widget_grab_focus(output_list_);

    g_signal_connect(output_list_, "changed", G_CALLBACK(on_output_changed), this);
    g_signal_connect(output_list_, "notify::popup-shown", G_CALLBACK(on_output_popup), this);
    g_signal_connect(output_list_, "notify::popup-shown", G_CALLBACK(on_popup_meanings), (gpointer)output_meanings);
    g_signal_connect(mixer_list_, "notify::popup-shown", G_CALLBACK(on_popup_meanings), (gpointer)mixer_meanings);
    g_signal_connect(device_list_, "changed", G_CALLBACK(on_device_changed), this);
    g_signal_connect(mixer_list_, "changed", G_CALLBACK(on_mixer_changed), this);
    g_signal_connect(mode_list_, "changed", G_CALLBACK(on_mode_changed), this);
    g_signal_connect(ok_, "clicked", G_CALLBACK(on_ok), this);
    g_signal_connect(cancel_, "clicked", G_CALLBACK(on_cancel), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
}

void SetupView::show_model() {
    const SetupModel& model = logic_.model();
    showing_ = true;
    show_list(output_list_, shown_outputs_, model.output_list);
    show_list(device_list_, shown_devices_, model.device_list);
    show_list(mixer_list_, shown_mixers_, model.mixer_list);
    show_list(mode_list_, shown_modes_, model.mode_list);
    gtk_widget_set_tooltip_text(output_list_, meaning(output_meanings, model.output_list.selection));
    gtk_widget_set_tooltip_text(mixer_list_, meaning(mixer_meanings, model.mixer_list.selection));
    if (model.mode_text != gtk_entry_get_text(mode_entry())) gtk_entry_set_text(mode_entry(), model.mode_text.c_str());
    showing_ = false;
}

SetupAnswer SetupView::run() {
    gtk_widget_show_all(window_);
    loop_ = g_main_loop_new(nullptr, FALSE);
    // Hang-up, Ctrl-C and termination are the dialog's Cancel.
    guint stop_watch = 0;
    if (interruptions::stop_fd() >= 0) {
        stop_watch = g_unix_fd_add(interruptions::stop_fd(), G_IO_IN, on_stop_signal, this);
    }
    if (interruptions::stop_requested()) on_cancel(nullptr, this);
    if (!finished_) g_main_loop_run(loop_);
    if (stop_watch != 0) g_source_remove(stop_watch);
    return answer_;
}

gboolean SetupView::on_stop_signal(gint, GIOCondition, gpointer view) {
    if (!static_cast<SetupView*>(view)->finished_) on_cancel(nullptr, static_cast<SetupView*>(view));
    return G_SOURCE_CONTINUE;
}

void SetupView::finish(const SetupAnswer& answer) {
    finished_ = true;
    answer_ = answer;
    if (loop_) g_main_loop_quit(loop_);
}

void SetupView::on_output_changed(GtkComboBox* combo, SetupView* view) {
    if (view->showing_ || view->finished_) return;
    view->drop_pending_command();
    view->logic_.select_output(gtk_combo_box_get_active(combo));
    view->logic_.output_list_command();
    view->show_model();
}

// Closing the drop-down counts as a command even when the same entry is picked
// again. GTK closes it before it reports a change, so the command waits until
// idle, and a change arriving first takes its place: one pick, one command.
void SetupView::on_output_popup(GObject* combo, GParamSpec*, SetupView* view) {
    if (view->showing_ || view->finished_) return;
    gboolean shown = FALSE;
    g_object_get(combo, "popup-shown", &shown, nullptr);
    if (!shown && view->pending_command_ == 0) view->pending_command_ = g_idle_add(send_pending_command, view);
}

gboolean SetupView::send_pending_command(gpointer data) {
    auto* view = static_cast<SetupView*>(data);
    view->pending_command_ = 0;
    if (!view->finished_) {
        view->logic_.output_list_command();
        view->show_model();
    }
    return G_SOURCE_REMOVE;
}

void SetupView::drop_pending_command() {
    if (pending_command_ != 0) g_source_remove(pending_command_);
    pending_command_ = 0;
}

void SetupView::on_device_changed(GtkComboBox* combo, SetupView* view) {
    if (view->showing_ || view->finished_) return;
    view->logic_.select_device(gtk_combo_box_get_active(combo));
}

void SetupView::on_mixer_changed(GtkComboBox* combo, SetupView* view) {
    if (view->showing_ || view->finished_) return;
    view->logic_.select_mixer(gtk_combo_box_get_active(combo));
    view->show_model();
}

// Each entry of an open drop-down says what it means here, as its tooltip.
// GTK builds the drop-down's items itself, so they are labelled as it opens.
void SetupView::on_popup_meanings(GObject* combo, GParamSpec*, gpointer meanings) {
    gboolean shown = FALSE;
    g_object_get(combo, "popup-shown", &shown, nullptr);
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo));
    GtkWidget* popup = shown && accessible != nullptr ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
    if (popup == nullptr || !GTK_IS_MENU(popup)) return;
    const auto* texts = static_cast<const char* const*>(meanings);
    const int count = texts == output_meanings ? static_cast<int>(std::size(output_meanings))
                                               : static_cast<int>(std::size(mixer_meanings));
    GList* items = gtk_container_get_children(GTK_CONTAINER(popup));
    int index = 0;
    for (GList* item = items; item != nullptr && index < count; item = item->next, ++index) {
        gtk_widget_set_tooltip_text(GTK_WIDGET(item->data), texts[index]);
    }
    g_list_free(items);
}

// GTK reports typing in the edit field as a change to no selection.
void SetupView::on_mode_changed(GtkComboBox* combo, SetupView* view) {
    if (view->showing_ || view->finished_) return;
    const int active = gtk_combo_box_get_active(combo);
    if (active >= 0) {
        view->logic_.select_mode(active);
    } else {
        view->logic_.edit_mode_text(gtk_entry_get_text(view->mode_entry()));
    }
    view->show_model();
}

void SetupView::on_ok(GtkButton*, SetupView* view) {
    if (view->finished_) return;
    view->finish(view->logic_.accept());
}

void SetupView::on_cancel(GtkButton*, SetupView* view) {
    if (view->finished_) return;
    view->finish(view->logic_.cancel());
}

gboolean SetupView::on_delete(GtkWidget*, GdkEvent*, SetupView* view) {
    on_cancel(nullptr, view);
    return TRUE;
}

// Seen before the focused control: Enter presses the focused push button or
// else OK, as in a classic dialog, and Escape always cancels.
gboolean SetupView::on_key(GtkWidget*, GdkEventKey* event, SetupView* view) {
    switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        gtk_window_activate_default(GTK_WINDOW(view->window_));
        return TRUE;
    case GDK_KEY_Escape:
        on_cancel(nullptr, view);
        return TRUE;
    default:
        return FALSE;
    }
}

// True when GTK has a display to show the dialog on.
bool open_toolkit() {
    // The rest of the program keeps the C locale, whatever the desktop's is.
    static bool locale_left_alone = false;
    if (!locale_left_alone) {
        gtk_disable_setlocale();
        locale_left_alone = true;
    }
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // GDK has put its own X I/O error handler in place.
    interruptions::keep_lost_display_reported();
    return true;
}

}  // namespace

SetupAnswer GtkSetupDialog::run(const SetupOffer& offer) {
    if (!open_toolkit()) return {};

    SetupLogic logic(offer, message_box_);
    logic.open();
    const SetupAnswer answer = SetupView(logic).run();
    // Let the window really go away before SDL opens its own.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return answer;
}

}  // namespace tavir
