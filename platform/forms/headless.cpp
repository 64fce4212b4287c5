/*
 * Answers the front-end calls without a screen: modal windows and popup menus go to drivers
 * registered under the window or menu name, while message boxes, opened documents and started
 * programs are only recorded. Timers run on a virtual clock, and each timer's next tick is kept in
 * due_. arm sets that tick when the runtime reports a change, and sync catches timers changed
 * without such a report. advance repeatedly picks the earliest due tick up to its end time, moves
 * the clock there and calls tick. When a driver ends the program, run_modal throws the end on to
 * its caller.
 */
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"

namespace forms {

void Headless::on_modal(const QString& form_name, std::function<void(Form&)> driver)
{
    // A second registration for the same name replaces the first.
    modal_drivers_[form_name] = std::move(driver);
}

void Headless::on_popup(const QString& menu_name, std::function<Menu*(Menu&)> driver)
{
    popup_drivers_[menu_name] = std::move(driver);
}

void Headless::clear_drivers()
{
    modal_drivers_.clear();
    popup_drivers_.clear();
    on_message_box = nullptr;
    on_printer_dialog = nullptr;
}

qint64 Headless::now_ms() { return cal::now().toMSecsSinceEpoch(); }

void Headless::arm(Timer& t)
{
    // A disabled timer, or one with an interval of 0 or less, is taken out of due_, so advance
    // never picks it. For example, interval 500 armed at clock 1000 is due at 1500.
    if (t.is_enabled() && t.interval() > 0)
        due_[&t] = now_ms() + t.interval();
    else
        due_.erase(&t);
}

void Headless::sync()
{
    // catches timers switched through their plain `enabled` field, and a clock set back
    const qint64 now = now_ms();
    // A due time more than one interval ahead means the clock went back, so the timer is armed
    // again from now.
    for (Timer* t : runtime().timers()) {
        if (!t->is_enabled() || t->interval() <= 0)
            due_.erase(t);
        else if (!due_.count(t) || due_[t] > now + t->interval())
            arm(*t);
    }
}

void Headless::advance(qint64 ms)
{
    Runtime& rt = runtime();
    cal::advance_ms(0); // the clock stands still from here on
    const qint64 end = now_ms() + ms;
    const bool outermost = !rt.busy();
    Runtime::Busy busy;
    try {
        while (!rt.ended()) {
            sync();
            // the earliest due tick; ties in creation order
            Timer* next = nullptr;
            qint64 at = 0;
            for (Timer* t : rt.timers()) {
                auto it = due_.find(t);
                if (it != due_.end() && it->second <= end && (!next || it->second < at)) {
                    next = t;
                    at = it->second;
                }
            }
            // When no tick falls by end, the loop stops and the clock moves to end below.
            if (!next) break;
            // a clock set forward gives one tick now, not every tick missed
            if (at > now_ms()) cal::advance_ms(at - now_ms());
            // The timer is re-armed before tick, so a handler that disables or re-arms it through
            // timer_changed overrides this due time.
            due_[next] = now_ms() + next->interval();
            // While running() reports true the timer is not ticked again, but it is still
            // re-armed.
            if (!next->running()) next->tick();
        }
    } catch (const vb::EndProgram&) {
        // Inside another Busy the end goes up to the outer caller. At the outermost level advance
        // returns without moving the clock on to end.
        if (!outermost) throw;
        return;
    }
    if (end > now_ms()) cal::advance_ms(end - now_ms());
}

void Headless::run_modal(Form& form)
{
    auto it = modal_drivers_.find(form.name());
    if (it == modal_drivers_.end())
        throw ModalNotAnswered("no driver for the modal window " + form.name().toStdString());
    auto driver = it->second; // the driver may replace itself
    driver(form);
    // a driver's gesture that ended the program returned normally: end here, as on screen
    if (runtime().ended())
        throw vb::EndProgram{runtime().exit_code()};
    // A driver must hide or unload the window; otherwise the call fails here.
    if (!runtime().ended() && form.loaded() && form.visible())
        throw ModalNotAnswered("the modal window " + form.name().toStdString() + " is still open after its driver");
}

Menu* Headless::popup_menu(Form&, Menu& menu, int)
{
    auto it = popup_drivers_.find(menu.name());
    if (it == popup_drivers_.end())
        throw ModalNotAnswered("no driver for the popup menu " + menu.name().toStdString());
    auto driver = it->second;
    return driver(menu);
}

void Headless::timer_changed(Timer& t) { arm(t); }

void Headless::timer_removed(Timer& t) { due_.erase(&t); }

void Headless::message_box(const QString& text, const QString& title)
{
    message_boxes << text;
    if (on_message_box) on_message_box(text, title);
}

bool Headless::printer_dialog(CommonDialog& d) { return on_printer_dialog ? on_printer_dialog(d) : true; }

bool Headless::shell_open(const QString& path)
{
    opened_documents << path;
    return true;
}

bool Headless::start_process(const QString& program, const QStringList& args)
{
    started.push_back({program, args});
    return true;
}

} // namespace forms
