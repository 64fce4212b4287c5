/*
 * Holds the process-wide runtime and headless front end, each created on first use and not
 * deleted. It handles window registration, input checks, event dispatch, ending the program and
 * deferred destruction of controls. Handlers run inside a Busy; while any Busy lives, controls
 * passed to bury are moved to a graveyard, which the outermost Busy's destructor empties.
 * front_end falls back to the headless instance while none is set.
 */
#include "platform/forms/runtime.h"

#include <QDebug>

namespace forms {

bool FrontEnd::shell_open(const QString&) { return false; }
bool FrontEnd::start_process(const QString&, const QStringList&) { return false; }

Runtime& Runtime::instance()
{
    // never destroyed: windows built as statics may unload after main() returned
    static Runtime* rt = new Runtime;
    return *rt;
}

Headless& headless()
{
    static Headless* h = new Headless;
    return *h;
}

void Runtime::set_front_end(FrontEnd* fe) { front_end_ = fe; }

FrontEnd& Runtime::front_end() { return front_end_ ? *front_end_ : headless(); }

void Runtime::register_form(Form* f)
{
    // Registering twice keeps one entry.
    if (!forms_.contains(f)) forms_.push_back(f);
}

void Runtime::unregister_form(Form* f)
{
    forms_.removeOne(f);
    modal_stack_.removeOne(f);
    // An unloaded window also leaves the modal stack, so it stops blocking input to other windows.
    if (active_ == f) active_ = nullptr;
}

void Runtime::reset()
{
    for (Form* f : forms_) f->drop();
    focused = nullptr;
    modal_stack_.clear();
    untrapped_errors.clear();
    ended_ = false;
    exit_code_ = 0;
    active_ = nullptr;
}

bool Runtime::accepts_input(Form& f) const
{
    // While a modal window is open only that window accepts input; after the program ended none
    // does.
    return !ended_ && f.loaded_ && f.p_.visible && f.p_.enabled && (!top_modal() || top_modal() == &f);
}

bool Runtime::accepts_input(const Control& c) const
{
    return accepts_input(c.form()) && c.shown() && c.input_enabled();
}

void Runtime::dispatch(const std::function<void()>& handler)
{
    Busy busy;
    try {
        handler();
    } catch (const vb::Error& e) {
        // A caught error goes to the sink when one is set; otherwise it is logged and kept in
        // untrapped_errors.
        if (error_sink) {
            error_sink(e);
        } else {
            qWarning().noquote() << "untrapped error" << e.number() << e.description();
            untrapped_errors.push_back(e);
        }
    }
}

void Runtime::end_program(int code)
{
    ended_ = true;
    exit_code_ = code;
    throw vb::EndProgram{code};
}

void Runtime::remove_timer(Timer* t)
{
    if (timers_.removeOne(t)) front_end().timer_removed(*t);
}

void Runtime::bury(std::vector<std::unique_ptr<Control>> controls)
{
    // With no Busy alive the vector is released when this function returns, destroying the
    // controls at once.
    if (busy_ > 0)
        for (auto& c : controls) graveyard_.push_back(std::move(c));
    // otherwise they go now
}

Runtime::Busy::Busy() { ++runtime().busy_; }

Runtime::Busy::~Busy()
{
    Runtime& rt = runtime();
    if (--rt.busy_ > 0 || rt.graveyard_.empty()) return;
    auto dead = std::move(rt.graveyard_); // destroyed here, with the list already empty
    rt.graveyard_.clear();
}

void msgbox(const QString& text, const QString& title)
{
    runtime().front_end().message_box(text, title.isEmpty() ? runtime().app.title : title);
}

} // namespace forms
