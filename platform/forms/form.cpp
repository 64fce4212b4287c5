#include "platform/forms/form.h"

#include "platform/forms/runtime.h"
#include "platform/vb/error.h"

#include <utility>

namespace forms {

Form::Form(QString name) : name_(std::move(name)) { runtime().register_form(this); }

Form::~Form()
{
    forget_.clear(); // the slots and arrays it names belong to the derived window, gone by now
    drop();
    runtime().unregister_form(this);
}

void Form::load_design()
{
    if (loaded_ || loading_) return;
    loading_ = true; // design() may touch the window's own properties
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    design();
    loaded_ = true;
    FrontEnd& fe = runtime().front_end();
    fe.form_loaded(*this);
    // timers set up by the design start now that their window is loaded
    for (const auto& c : controls_)
        if (c->kind() == Kind::Timer) fe.timer_changed(static_cast<Timer&>(*c));
}

void Form::load()
{
    if (loaded_ || loading_) return;
    load_design();
    Form_Load();
}

void Form::unload()
{
    if (!loaded_ || unloading_) return;
    unloading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{unloading_};
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel == 0) drop();
}

void Form::drop()
{
    if (!loaded_) return;
    Runtime& rt = runtime();
    FrontEnd& fe = rt.front_end();
    const bool was_visible = p_.visible;
    p_.visible = false;
    rt.modal_stack_.removeOne(this);
    modal_depth_ = 0;
    if (rt.active_ == this) rt.active_ = nullptr;
    if (was_visible) fe.form_hidden(*this);
    for (const auto& c : controls_) {
        if (c->kind() == Kind::Timer) rt.remove_timer(static_cast<Timer*>(c.get()));
        if (rt.focused == c.get()) rt.focused = nullptr;
    }
    focused_ = nullptr;
    loaded_ = false;
    fe.form_unloaded(*this);
    for (const auto& f : forget_) f.second();
    forget_controls();
    rt.bury(std::move(controls_));
    controls_.clear();
    drawing_.clear();
    reset_properties();
}

void Form::reset_properties() { p_ = Properties{}; }

void Form::raise_unloaded() { vb::raise(364); }

void Form::show(ShowMode mode)
{
    ensure_loaded();
    Runtime& rt = runtime();
    if (!p_.visible) {
        p_.visible = true;
        // A window shown modally is modal as it appears: the front end need not show it
        // again to make it so (a window system may lose a window hidden and shown at once).
        if (mode == modal) ++modal_depth_;
        rt.front_end().form_shown(*this);
        if (mode == modal) --modal_depth_;
        Form_Resize();
    }
    if (mode != modal) {
        if (rt.active_ != this) activate();
        return;
    }
    // the window that becomes active again when this one closes
    Form* below = rt.top_modal() ? rt.top_modal() : rt.active_;
    rt.modal_stack_.push_back(this);
    ++modal_depth_;
    {
        struct Pop {
            Form* f;
            ~Pop()
            {
                runtime().modal_stack_.removeOne(f);
                if (f->modal_depth_ > 0) --f->modal_depth_;
            }
        } pop{this};
        activate();
        // a window that closed itself in its Activate has nothing to wait for
        if (loaded_ && p_.visible) rt.front_end().run_modal(*this);
    }
    if (!rt.ended() && below && below != this && below->loaded_ && below->p_.visible) below->activate();
}

void Form::hide()
{
    ensure_loaded();
    Runtime& rt = runtime();
    rt.modal_stack_.removeOne(this);
    modal_depth_ = 0;
    if (rt.active_ == this) rt.active_ = nullptr;
    if (!p_.visible) return;
    p_.visible = false;
    rt.front_end().form_hidden(*this);
}

void Form::move(double l, double t)
{
    left() = l;
    top() = t;
}

void Form::move(double l, double t, double w, double h)
{
    move(l, t);
    width() = w;
    height() = h;
}

void Form::line(double x1, double y1, double x2, double y2, Colour colour)
{
    ensure_loaded();
    drawing_.push_back({x1, y1, x2, y2, colour});
}

void Form::cls()
{
    ensure_loaded();
    drawing_.clear();
}

void Form::popup_menu(Menu& menu, int flags)
{
    Runtime& rt = runtime();
    Menu* chosen = rt.front_end().popup_menu(*this, menu, flags);
    if (chosen && chosen->enabled && chosen->visible && !chosen->is_separator())
        rt.dispatch([chosen] { chosen->click(); });
}

void Form::activate()
{
    Form* before = std::exchange(runtime().active_, this);
    if (before && before != this && before->loaded_)
        before->Form_Deactivate();
    Form_Activate();
}

void Form::resize_event() { Form_Resize(); }

void Form::mouse_down_event(int button, int shift, double x, double y) { Form_MouseDown(button, shift, x, y); }

void Form::close_requested() { unload(); }

} // namespace forms
