#include "platform/crash/ControlWindow.h"

#include <gtk/gtk.h>

#include <vector>

namespace platform {

namespace {

struct Timer
{
    std::function<void()> onTick;
};

void ApplyFont(GtkWidget* widget, const ControlFont& font)
{
    if (font.face.empty())
        return;
    // The faces the windows ask for are mapped by the system's font configuration.
    gchar* css = g_strdup_printf("* { font-family: \"%s\"; font-size: %dpt; font-weight: %d; }", font.face.c_str(),
        font.points, font.weight);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    g_free(css);
}

} // namespace

struct ControlWindow::Impl
{
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<GtkWidget*> controls;  // the text view or the button
    std::vector<std::unique_ptr<std::function<void()>>> presses;
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<guint> timerIds;
    std::function<void()> onClose;
};

bool ControlWindow::Available()
{
    static int state = -1;
    if (state < 0)
        state = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    return state == 1;
}

ControlWindow::ControlWindow(const std::string& title, int x, int y, int width, int height)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(m_impl->window);
    gtk_window_set_title(GTK_WINDOW(m_impl->window), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(m_impl->window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(m_impl->window), width, height);
    gtk_window_move(GTK_WINDOW(m_impl->window), x, y);
    gtk_window_set_keep_above(GTK_WINDOW(m_impl->window), TRUE);
    m_impl->fixed = gtk_fixed_new();
    gtk_widget_set_size_request(m_impl->fixed, width, height);
    gtk_container_add(GTK_CONTAINER(m_impl->window), m_impl->fixed);
    g_signal_connect(m_impl->window, "delete-event",
        G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
            auto* impl = static_cast<Impl*>(data);
            if (impl->onClose)
                impl->onClose();
            return TRUE;  // the owner decides when the window goes
        }),
        m_impl.get());
}

ControlWindow::~ControlWindow()
{
    for (guint id : m_impl->timerIds)
        g_source_remove(id);
    gtk_widget_destroy(m_impl->window);
    g_object_unref(m_impl->window);
}

int ControlWindow::AddText(int x, int y, int width, int height, const std::string& text, bool readOnly, bool border,
    bool verticalScroll, const ControlFont& font)
{
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !readOnly);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), !readOnly);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
    ApplyFont(view, font);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
        verticalScroll ? GTK_POLICY_ALWAYS : GTK_POLICY_NEVER);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), border ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_widget_set_size_request(scroller, width, height);
    gtk_fixed_put(GTK_FIXED(m_impl->fixed), scroller, x, y);
    m_impl->controls.push_back(view);
    return static_cast<int>(m_impl->controls.size()) - 1;
}

int ControlWindow::AddButton(int x, int y, int width, int height, const std::string& label, bool enabled,
    const ControlFont& font, std::function<void()> onPress)
{
    GtkWidget* button = gtk_button_new_with_label(label.c_str());
    gtk_widget_set_size_request(button, width, height);
    gtk_widget_set_sensitive(button, enabled);
    ApplyFont(gtk_bin_get_child(GTK_BIN(button)), font);
    m_impl->presses.push_back(std::make_unique<std::function<void()>>(std::move(onPress)));
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
        auto* press = static_cast<std::function<void()>*>(data);
        if (*press)
            (*press)();
    }),
        m_impl->presses.back().get());
    gtk_fixed_put(GTK_FIXED(m_impl->fixed), button, x, y);
    m_impl->controls.push_back(button);
    return static_cast<int>(m_impl->controls.size()) - 1;
}

void ControlWindow::SetText(int control, const std::string& text)
{
    if (control < 0 || control >= static_cast<int>(m_impl->controls.size()))
        return;
    GtkWidget* widget = m_impl->controls[static_cast<size_t>(control)];
    if (GTK_IS_TEXT_VIEW(widget))
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget)), text.c_str(), -1);
    else if (GTK_IS_BUTTON(widget))
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
}

std::string ControlWindow::GetText(int control, size_t maxBytes) const
{
    if (control < 0 || control >= static_cast<int>(m_impl->controls.size()))
        return std::string();
    GtkWidget* widget = m_impl->controls[static_cast<size_t>(control)];
    if (!GTK_IS_TEXT_VIEW(widget))
        return std::string();
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string result(text ? text : "");
    g_free(text);
    if (result.size() > maxBytes)
        result.resize(maxBytes);
    return result;
}

void ControlWindow::Focus(int control)
{
    if (control >= 0 && control < static_cast<int>(m_impl->controls.size()))
        gtk_widget_grab_focus(m_impl->controls[static_cast<size_t>(control)]);
}

void ControlWindow::AddTimer(unsigned periodMs, std::function<void()> onTick)
{
    m_impl->timers.push_back(std::make_unique<Timer>(Timer{std::move(onTick)}));
    guint id = g_timeout_add(periodMs, +[](gpointer data) -> gboolean {
        static_cast<Timer*>(data)->onTick();
        return G_SOURCE_CONTINUE;
    },
        m_impl->timers.back().get());
    m_impl->timerIds.push_back(id);
}

void ControlWindow::OnClose(std::function<void()> onClose) { m_impl->onClose = std::move(onClose); }

void ControlWindow::Show() { gtk_widget_show_all(m_impl->window); }

void ControlWindow::Hide() { gtk_widget_hide(m_impl->window); }

void RunControlLoop(const std::function<bool()>& done)
{
    while (!done())
        gtk_main_iteration_do(TRUE);
}

bool AskRetryCancel(const std::string& title, const std::string& text)
{
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s",
        text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(box), "_Retry", GTK_RESPONSE_OK, "_Cancel", GTK_RESPONSE_CANCEL, nullptr);
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    int answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return answer == GTK_RESPONSE_OK;
}

} // namespace platform
