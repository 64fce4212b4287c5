#pragma once
// The Qt Widgets front end of the forms runtime: shows loaded forms as windows, turns real
// input into control events, runs modal loops and timers, prints recorded documents.
#include "platform/forms/runtime.h"
#include "platform/printer/printer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QPrinter;
class QStyle;
class QTimer;
class QTranslator;
class QWidget;

namespace qtfe {

constexpr double twips_per_pixel = 15;

// Window decoration the forms measure their outer size with: a 4 pixel frame on each side
// and a 19 pixel title bar (none for a window without border).
constexpr int frame_width = 4;
constexpr int title_height = 19;

// A platform colour number (red in the low byte; 0x80000000 + n: system colour n).
QColor colour(qint32 c);
// The font family standing in for a platform font name.
QString font_family(const QString& name);
// A screen font at 96 logical dots per inch, whatever the screen says.
QFont screen_font(const QString& name, double points, bool bold, bool italic = false,
                  bool underline = false);
// The program's pictures by name, drawn at `size` at `ratio` device pixels to a pixel (0: the
// screens' ratio); a PNG of that name in the "pictures" folder beside the executable, or one
// registered, is used as it is; a neutral placeholder for a name we do not know. Those made
// are kept for the next call, a bounded number, until the application goes.
QPixmap picture(const QString& name, QSize size = {}, qreal ratio = 0);
// How many made pictures are kept.
std::size_t pictures_kept();
bool known_picture(const QString& name);
void register_picture(const QString& name, const QPixmap& pixmap);

// The widget style of the program (Fusion), made anew.
QStyle* planner_style();

// Platform key code (virtual key) of a Qt key; 0 when it has none.
int key_code(int qt_key, Qt::KeyboardModifiers mods);
// Platform shift state of Qt modifiers (1 shift, 2 ctrl, 4 alt).
int shift_state(Qt::KeyboardModifiers mods);

class FormWindow;

class QtFrontEnd : public QObject, public forms::FrontEnd {
public:
    QtFrontEnd();
    ~QtFrontEnd() override;

    // Creates the front end (once) and installs it into the runtime and the printer; needs a
    // QApplication.
    static QtFrontEnd& install();
    static QtFrontEnd* instance();

    void form_loaded(forms::Form&) override;
    void form_unloaded(forms::Form&) override;
    void form_shown(forms::Form&) override;
    void form_hidden(forms::Form&) override;
    void run_modal(forms::Form& form) override;
    forms::Menu* popup_menu(forms::Form& form, forms::Menu& menu, int flags) override;
    void timer_changed(forms::Timer&) override;
    void timer_removed(forms::Timer&) override;
    void message_box(const QString& text, const QString& title) override;
    bool printer_dialog(forms::CommonDialog&) override;
    bool shell_open(const QString& path) override;
    bool start_process(const QString& program, const QStringList& args) override;
    void refresh() override;
    double text_width(const forms::Control& c, const QString& text) override;
    bool refreshing() const { return refreshing_; }
    // The program has ended (vb::EndProgram reached the front end).
    bool ending() const { return ending_; }

    // Runs an event handler through the runtime's dispatcher, ends the application when the
    // program ends, and brings the widgets up to date.
    void run(const std::function<void()>& handler);

    // The window of a shown form and the widget of a control (nullptr when none).
    FormWindow* window(const forms::Form& form) const;
    QWidget* widget(const forms::Control& control) const;

    // The printer of the next printout: the one chosen in the last printer dialog (the default
    // printer before that), writing into the PDF named by KOLVANA_PRINT_PDF when that is set.
    QPrinter& printer();
    // Prints a document on printer().
    void print_document(const prn::Document& doc);

    // The native window of a shown form was destroyed from outside (not by Qt): the form is
    // asked as its close button asks it, and a window that stays is shown anew.
    void native_window_gone(quintptr id);

    // Called when the program has ended: closes the windows and leaves every event loop.
    std::function<void(int code)> on_end;

    // The program's language ("deu", "eng"); Qt's own texts (a text box's context menu,
    // standard buttons) follow it from the next refresh on.
    std::function<QString()> language;

private:
    void end_application(int code);
    void tick(forms::Timer* t);
    static void give_keys_back(QWidget* before);
    // Destroys every window while the application still stands; once it is going down the
    // windows are only let go of (the process ends with them).
    void close_windows();

    std::map<const forms::Form*, FormWindow*> windows_;
    // Windows of unloaded forms waiting for their deferred deletion.
    std::vector<QPointer<FormWindow>> unloaded_;
    std::map<forms::Timer*, QTimer*> timers_;
    std::map<const forms::Form*, QEventLoop*> modal_loops_;
    std::unique_ptr<QPrinter> printer_;
    void follow_language();
    QString language_;
    std::unique_ptr<QTranslator> translator_;
    bool refreshing_ = false;
    bool ending_ = false;
    int exit_code_ = 0;
};

} // namespace qtfe
