#pragma once
// The forms runtime: modal stack, timers, focus, error dispatch, and the front end it
// hands waiting and drawing to.
#include "platform/forms/form.h"
#include "platform/vb/error.h"

namespace forms {

// What the runtime needs of whatever shows the windows (Qt, or the headless test driver).
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual void form_loaded(Form&) {}
    virtual void form_unloaded(Form&) {}
    virtual void form_shown(Form&) {}
    virtual void form_hidden(Form&) {}
    // Waits until the form is hidden or unloaded; timers keep running meanwhile.
    virtual void run_modal(Form& form) = 0;
    // Shows a popup menu and returns the chosen item, or nullptr.
    virtual Menu* popup_menu(Form& form, Menu& menu, int flags) = 0;
    virtual void timer_changed(Timer&) {}
    virtual void timer_removed(Timer&) {}
    // The system message box with an OK button.
    virtual void message_box(const QString& text, const QString& title) = 0;
    // The printer set-up dialog; false when cancelled.
    virtual bool printer_dialog(CommonDialog&) { return true; }
    // Opens a document through the desktop; false when that failed.
    virtual bool shell_open(const QString& path);
    // Starts a program detached with its arguments (no shell); false when that failed.
    virtual bool start_process(const QString& program, const QStringList& args);
    // Brings the shown widgets up to date with the controls.
    virtual void refresh() {}
    // The width in twips of one line of text drawn in the control's font; 0 where nothing
    // draws (headless).
    virtual double text_width(const Control&, const QString&) { return 0; }
};

// The application object.
struct App {
    QString path;       // the program folder, with a trailing "/"
    QString exe_name = QStringLiteral("kolvana");
    int major = 1, minor = 0, revision = 0;
    QString title = QStringLiteral("kolvana");
};

class Runtime {
public:
    static Runtime& instance();

    void set_front_end(FrontEnd* fe);
    FrontEnd& front_end();

    // Usable screen in twips.
    double screen_width = 19200, screen_height = 11520;
    double twips_per_pixel_x = 15, twips_per_pixel_y = 15;
    App app;

    // Registered windows (every window registers itself on construction).
    void register_form(Form* f);
    void unregister_form(Form* f);
    const QVector<Form*>& forms() const { return forms_; }
    // Unloads every window without Form_Unload (design values come back on the next load),
    // clears the focus, the modal stack, the untrapped errors and the end of the program.
    void reset();

    // Modal stack: input reaches only the top modal window.
    const QVector<Form*>& modal_stack() const { return modal_stack_; }
    Form* top_modal() const { return modal_stack_.isEmpty() ? nullptr : modal_stack_.back(); }
    bool accepts_input(const Control& c) const; // also: visible and enabled with its containers
    bool accepts_input(Form& f) const;

    // Timers of every loaded window.
    const QVector<Timer*>& timers() const { return timers_; }

    // Runs an event handler as the dispatcher does: an untrapped run-time error goes to the
    // error sink; the end of the program is recorded and passed on.
    void dispatch(const std::function<void()>& handler);
    std::function<void(const vb::Error&)> error_sink;
    QVector<vb::Error> untrapped_errors; // when no sink is set

    // end_program(): ends at once from any depth, without unload events.
    [[noreturn]] void end_program(int code = 0);
    bool ended() const { return ended_; }
    int exit_code() const { return exit_code_; }
    void clear_ended() { ended_ = false; }

    Control* focused = nullptr;
    // The window that was activated last (nullptr when it was hidden or unloaded since).
    Form* active_form() const { return active_; }

    // While a Busy lives (every event being raised holds one), controls of a window that
    // unloads are kept alive and destroyed when the outermost Busy ends: a window may unload
    // itself from a handler of its own controls.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    bool busy() const { return busy_ > 0; }

private:
    friend class Form;
    friend class Timer;
    Runtime() = default;
    void remove_timer(Timer* t);
    void bury(std::vector<std::unique_ptr<Control>> controls);
    QVector<Form*> forms_;
    QVector<Form*> modal_stack_;
    QVector<Timer*> timers_;
    FrontEnd* front_end_ = nullptr;
    bool ended_ = false;
    int exit_code_ = 0;
    Form* active_ = nullptr;
    int busy_ = 0;
    std::vector<std::unique_ptr<Control>> graveyard_;
};

inline Runtime& runtime() { return Runtime::instance(); }
[[noreturn]] inline void end_program(int code = 0) { runtime().end_program(code); }
// The system message box with an OK button.
void msgbox(const QString& text, const QString& title = QString());

// Headless front end for tests: drivers answer modal windows and popups, a virtual clock
// runs the timers.
class Headless : public FrontEnd {
public:
    // A driver runs while its window is shown modally; it must close the window.
    void on_modal(const QString& form_name, std::function<void(Form&)> driver);
    // A driver picks the item of a popup menu (nullptr: no choice).
    void on_popup(const QString& menu_name, std::function<Menu*(Menu&)> driver);
    std::function<void(const QString& text, const QString& title)> on_message_box;
    std::function<bool(CommonDialog&)> on_printer_dialog;
    void clear_drivers();

    // Fires due timer ticks in time order up to now + ms, moving the clock to each tick.
    void advance(qint64 ms);

    QStringList message_boxes;                      // texts of system message boxes shown
    QStringList opened_documents;                   // shell_open paths
    QVector<QPair<QString, QStringList>> started;   // start_process calls

    void run_modal(Form& form) override;
    Menu* popup_menu(Form& form, Menu& menu, int flags) override;
    void timer_changed(Timer& t) override;
    void timer_removed(Timer& t) override;
    void message_box(const QString& text, const QString& title) override;
    bool printer_dialog(CommonDialog& d) override;
    bool shell_open(const QString& path) override;
    bool start_process(const QString& program, const QStringList& args) override;

private:
    std::map<QString, std::function<void(Form&)>> modal_drivers_;
    std::map<QString, std::function<Menu*(Menu&)>> popup_drivers_;
    std::map<Timer*, qint64> due_; // next tick, ms since the epoch on cal::now()'s clock
    void arm(Timer& t);
    void sync(); // arms enabled timers not armed (or armed before the clock was set back)
    static qint64 now_ms();
};

// The process-wide headless front end: what front_end() returns while none is installed.
Headless& headless();

// Raised by the headless front end when a modal window has no driver or stays open.
struct ModalNotAnswered : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a person's actions do: refused (false) while another window is modal or the control
// or one of its containers is disabled or hidden. Errors reach the dispatcher.
namespace user {
bool click(Control& c, double x = 0, double y = 0);
bool right_click(Control& c, double x = 0, double y = 0);
bool dbl_click(Control& c, double x = 0, double y = 0);
bool mouse_down(Control& c, int button, int shift = 0, double x = 0, double y = 0);
bool mouse_move(Control& c, int button = 0, int shift = 0, double x = 0, double y = 0);
bool mouse_up(Control& c, int button, int shift = 0, double x = 0, double y = 0);
// Types text into the focused control: KeyDown, KeyPress, KeyUp per character.
bool type(TextBox& c, const QString& text);
// A key that is not a character (13 Enter, 38 up, 40 down, 112 F1 ...).
bool key(Control& c, int key_code, int shift = 0);
// Pasted text reaches the box without KeyPress.
bool paste(TextBox& c, const QString& text);
bool choose(ListControl& c, int index);
// Marks or unmarks a line of a multi-select list box (toggle), then Click.
bool mark(ListBox& c, int index);
// Chooses a drive of a drive list; opens a folder in a folder list (a double click on it).
bool choose_drive(DriveListBox& c, const QString& drive);
bool open_folder(DirListBox& c, const QString& path);
bool scroll(VScrollBar& c, int value);
bool pick_date(MonthView& c, const QDate& d);
bool menu(Menu& item);
bool close(Form& f);
bool focus(Control& c);
} // namespace user

} // namespace forms
