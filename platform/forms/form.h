#pragma once
// A window: one instance, loaded when touched, with its controls and events.
#include "platform/forms/controls.h"

namespace forms {

enum ShowMode { modeless = 0, modal = 1 };

// One line drawn on a window's persistent drawing surface.
struct DrawnLine {
    double x1, y1, x2, y2;
    Colour colour;
};

class Form {
public:
    explicit Form(QString name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }
    bool loaded() const { return loaded_; }
    void load();   // sets the design values and runs Form_Load, once
    // Sets the design values without running Form_Load (test fixtures use it to reach a
    // window's controls without its start-up).
    void load_design();
    void unload(); // Form_Unload(cancel); unless cancelled: timers stop, controls reset
    void show(ShowMode mode = modeless);
    void hide();
    bool is_modal() const { return modal_depth_ > 0; }

    // Window properties; touching one loads the window.
    QString& caption() { return use().p_.caption; }
    double& left() { return use().p_.left; }
    double& top() { return use().p_.top; }
    double& width() { return use().p_.width; }
    double& height() { return use().p_.height; }
    int& window_state() { return use().p_.window_state; } // 0 normal, 1 minimised, 2 maximised
    bool& enabled() { return use().p_.enabled; }
    bool visible() { return use().p_.visible; }
    Colour& back_color() { return use().p_.back_color; }
    int& border_style() { return use().p_.border_style; }
    int& mouse_pointer() { return use().p_.mouse_pointer; }
    double& scale_width() { return use().p_.scale_width; }
    double& scale_height() { return use().p_.scale_height; }
    bool& control_box() { return use().p_.control_box; }
    QString& icon() { return use().p_.icon; }
    void move(double l, double t);
    void move(double l, double t, double w, double h);

    // The persistent drawing surface.
    void line(double x1, double y1, double x2, double y2, Colour colour);
    void cls();
    const QVector<DrawnLine>& drawing() const { return drawing_; }

    // PopupMenu: the chosen item's Click runs before this returns.
    void popup_menu(Menu& menu, int flags = 0);

    // Every control in design order (containers before their children).
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* focused() const { return focused_; }

    // Events raised by the runtime or the front end.
    void activate();
    void resize_event();
    void mouse_down_event(int button, int shift, double x, double y);
    // The close button: Form_Unload with cancel, as the platform's close does.
    void close_requested();

protected:
    // Creates the controls with their design values (and the window's own).
    virtual void design() = 0;
    virtual void Form_Load() {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Activate() {}
    // Another window became the active one.
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}

    // Design helpers: create a control, single or as an array element.
    template <class T>
    T& make(T*& slot, const QString& name, Control* container = nullptr)
    {
        forget_[&slot] = [&slot] { slot = nullptr; };
        slot = &adopt<T>(name, -1, container);
        return *slot;
    }
    template <class T>
    T& make(ControlArray<T>& array, const QString& name, int index, Control* container = nullptr)
    {
        forget_[&array] = [&array] { array.clear(); };
        T& c = adopt<T>(name, index, container);
        array.put(index, &c);
        return c;
    }
    // Accessors used by the named control functions of a window.
    template <class T>
    T& one(T*& slot)
    {
        ensure_loaded();
        if (!slot) raise_unloaded();
        return *slot;
    }
    template <class T>
    T& at(ControlArray<T>& array, int i)
    {
        ensure_loaded();
        return array(i);
    }
    // Loads the window when it is not loaded; error 364 when it unloaded itself while loading.
    void ensure_loaded()
    {
        if (loaded_ || loading_) return;
        load();
        if (!loaded_) raise_unloaded();
    }
    // Called by unload after the controls are dropped (the slots and arrays filled by make()
    // are already cleared): reset any other control pointers here.
    virtual void forget_controls() {}

private:
    friend class Control;
    friend class Runtime;
    template <class T>
    T& adopt(const QString& name, int index, Control* container)
    {
        auto c = std::make_unique<T>(*this, name, index, container);
        T& ref = *c;
        controls_.push_back(std::move(c));
        return ref;
    }
    Form& use()
    {
        ensure_loaded();
        return *this;
    }
    [[noreturn]] static void raise_unloaded();
    void reset_properties();
    // Unload without Form_Unload: hides, stops the timers, drops the controls.
    void drop();

    QString name_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    int modal_depth_ = 0;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<const void*, std::function<void()>> forget_; // clears a slot or array of make()
    Control* focused_ = nullptr;
    QVector<DrawnLine> drawing_;

    // The window's properties; unload restores these defaults.
    struct Properties {
        QString caption;
        double left = 0, top = 0, width = 4800, height = 3600;
        int window_state = 0;
        bool enabled = true;
        bool visible = false;
        Colour back_color = button_face;
        int border_style = 2;
        int mouse_pointer = 0;
        double scale_width = 4680, scale_height = 3195;
        bool control_box = true;
        QString icon;
    } p_;
};

// Declares a window's control: `Label& Label8()` loads the window and returns it.
#define FORMS_CONTROL(Type, Name)                                                        \
public:                                                                                  \
    forms::Type& Name() { return one(Name##_); }                                         \
    forms::Type* Name##_ = nullptr;

// Declares a control array: `Label& Label1(int i)`; error 340 for a missing index.
#define FORMS_ARRAY(Type, Name)                                                          \
public:                                                                                  \
    forms::Type& Name(int i) { return at(Name##_, i); }                                  \
    forms::ControlArray<forms::Type> Name##_;

} // namespace forms
