/*
 * Connects the forms runtime to Qt widgets through one process-wide QtFrontEnd. install creates it
 * once, stores it in the_front_end and hooks it into the runtime, the printing module and the
 * event dispatcher. It keeps a FormWindow for each shown form in windows_, windows of unloaded
 * forms in unloaded_, a QTimer for each forms::Timer, and a nested QEventLoop for each form shown
 * modally. Handlers run through run, which dispatches them through the runtime and turns a program
 * end into end_application; refresh then syncs every window with its form, also whenever the
 * dispatcher is about to block. end_application sets ending_, quits modal loops, hides windows,
 * and either calls on_end or exits the application loop.
 */
#include "qt/frontend.h"

#include "qt/printing.h"
#include "qt/views.h"
#include "qt/window.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

namespace qtfe {

namespace {
// Set by install and cleared by the destructor; the captureless lambdas and the native filter
// reach the front end through it.
QtFrontEnd* the_front_end = nullptr;

// Tells the front end when a window of ours is destroyed by another client (a tool that
// destroys windows instead of asking them to close): X11 only.
class DestroyWatch : public QAbstractNativeEventFilter {
public:
    // Always returns false, so Qt still handles every event itself.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // The layout of an X11 DestroyNotify event.
        struct DestroyNotify {
            quint8 response_type, pad;
            quint16 sequence;
            quint32 event, window;
        };
        constexpr quint8 destroy_notify = 17;
        // Only xcb events are read, and only while a front end exists.
        if (type != "xcb_generic_event_t" || !the_front_end)
            return false;
        const auto* e = static_cast<const DestroyNotify*>(message);
        // The top bit of response_type is masked off so that X11 events sent by a client match
        // too.
        if ((e->response_type & 0x7f) == destroy_notify) {
            // Only the window id is captured by value; the event itself is not kept for the queued
            // call.
            const quintptr id = e->window;
            // After the event: the window system's event is not the place for a handler.
            QMetaObject::invokeMethod(
                the_front_end, [id] { the_front_end->native_window_gone(id); },
                Qt::QueuedConnection);
        }
        return false;
    }
};
} // namespace

// A child of the application object, so it is deleted with it unless destroyed first.
QtFrontEnd::QtFrontEnd() : QObject(qApp)
{
    // Widgets must go before the application does: its destructor takes the style and the
    // rest that a widget's destructor still uses.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { close_windows(); });
}

QtFrontEnd::~QtFrontEnd()
{
    // Windows are closed first; the hooks are cleared afterwards, and only when this object is the
    // installed one.
    close_windows();
    if (the_front_end == this) {
        the_front_end = nullptr;
        forms::runtime().set_front_end(nullptr);
        prn::set_document_sink(nullptr);
        prn::printer().set_metrics(nullptr);
    }
}

void QtFrontEnd::close_windows()
{
    // Both sets are gathered as QPointers, so a window already deleted, for example by its
    // deleteLater, reads as null and is skipped.
    std::vector<QPointer<FormWindow>> all(unloaded_.begin(), unloaded_.end());
    for (auto& [f, w] : windows_)
        all.emplace_back(w);
    windows_.clear();
    unloaded_.clear();
    // While the application is gone or closing down, windows are only detached from their forms,
    // not deleted.
    const bool standing = QCoreApplication::instance() && !QCoreApplication::closingDown();
    for (const QPointer<FormWindow>& w : all) {
        if (!w)
            continue;
        w->detach();
        if (standing)
            delete w.data();
    }
}

QtFrontEnd& QtFrontEnd::install()
{
    // Only the first install creates the object, sets the style, hooks aboutToBlock and installs
    // the X11 filter; later calls only reset the state and the hooks below.
    if (!the_front_end) {
        the_front_end = new QtFrontEnd;
        QApplication::setStyle(planner_style());
        // Closing the last window does not quit the application; quitting goes through
        // end_application.
        QApplication::setQuitOnLastWindowClosed(false);
        // Whatever changed outside an event is drawn before the loop waits.
        if (auto* d = QAbstractEventDispatcher::instance())
            QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, the_front_end,
                             [] { the_front_end->refresh(); });
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Static so that the filter outlives this call; it is installed only with the first
            // front end.
            static DestroyWatch watch;
            qApp->installNativeEventFilter(&watch);
        }
    }
    // installed again (a test's next program) it starts afresh: the last one's end is over
    the_front_end->ending_ = false;
    the_front_end->exit_code_ = 0;
    auto& rt = forms::runtime();
    rt.set_front_end(the_front_end);
    // Screen size in twips comes from the available geometry; without a primary screen the
    // runtime's values stay as they are.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        rt.screen_width = r.width() * twips_per_pixel;
        rt.screen_height = r.height() * twips_per_pixel;
    }
    rt.twips_per_pixel_x = rt.twips_per_pixel_y = twips_per_pixel;
    // The sink reaches the front end through the global, not through a capture.
    prn::set_document_sink([](const prn::Document& d) { the_front_end->print_document(d); });
    prn::printer().set_metrics(std::make_shared<QtMetrics>());
    return *the_front_end;
}

QtFrontEnd* QtFrontEnd::instance()
{
    return the_front_end;
}

FormWindow* QtFrontEnd::window(const forms::Form& form) const
{
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtFrontEnd::widget(const forms::Control& control) const
{
    FormWindow* w = window(control.form());
    // Null when the form has no window or the control has no built view.
    View* v = w ? w->built_view(&control) : nullptr;
    return v ? v->widget() : nullptr;
}

void QtFrontEnd::form_loaded(forms::Form&) {}

void QtFrontEnd::form_unloaded(forms::Form& form)
{
    // Quitting the form's modal loop lets run_modal's while see that the form is no longer loaded.
    if (auto it = modal_loops_.find(&form); it != modal_loops_.end())
        it->second->quit();
    auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    FormWindow* w = it->second;
    windows_.erase(it);
    // The window leaves windows_ at once but is deleted later. A QPointer to it stays in
    // unloaded_, after null entries are pruned, so close_windows can still delete it if the event
    // loop does not.
    w->detach();
    w->hide();
    w->deleteLater();
    std::erase_if(unloaded_, [](const QPointer<FormWindow>& p) { return p.isNull(); });
    unloaded_.emplace_back(w);
}

void QtFrontEnd::form_shown(forms::Form& form)
{
    // operator[] inserts a null entry for a new form, and the window is created on its first show.
    FormWindow*& w = windows_[&form];
    if (!w)
        w = new FormWindow(*this, form);
    const bool modal = form.is_modal() || forms::runtime().top_modal() == &form;
    // Modality is set only while hidden, since Qt applies it on showing.
    if (!w->isVisible()) {
        w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        if (modal) {
            // winId creates the native window so that windowHandle exists and can be made
            // transient for the window that has focus.
            w->winId();
            if (QWindow* parent = QGuiApplication::focusWindow(); parent && w->windowHandle())
                w->windowHandle()->setTransientParent(parent);
        }
    }
    // The flag makes a refresh started during sync return at once. It is restored rather than
    // cleared, since form_shown can run inside refresh.
    const bool was = refreshing_;
    refreshing_ = true;
    w->sync();
    refreshing_ = was;
    const int state = form.window_state();
    if (state == 2)
        w->showMaximized();
    else if (state == 1)
        w->showMinimized();
    else
        w->show();
    // raise is skipped on the offscreen platform.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
}

void QtFrontEnd::native_window_gone(quintptr id)
{
    FormWindow* w = nullptr;
    for (auto& [f, fw] : windows_)
        if (id && quintptr(fw->internalWinId()) == id)
            w = fw;
    // Nothing happens when no window matches, the window has no form, or the program is ending.
    if (!w || !w->form() || ending_)
        return;
    // A hidden window only lets go of it. A shown one is back on a new native window first,
    // so that the form is asked as it would be with its window on screen, and windows it
    // opens come on top.
    const bool shown = w->isVisible();
    w->drop_native_window();
    if (!shown)
        return;
    form_shown(*w->form());
    // A modal window stays on top of it.
    if (forms::Form* m = forms::runtime().top_modal(); m && m != w->form())
        if (FormWindow* mw = window(*m)) {
            mw->raise();
            mw->activateWindow();
        }
    w->request_close();
}

void QtFrontEnd::form_hidden(forms::Form& form)
{
    if (auto it = modal_loops_.find(&form); it != modal_loops_.end())
        it->second->quit();
    if (FormWindow* w = window(form))
        w->hide();
}

// The window that had the keys before a modal window gets them back when it closes: without
// a window manager nobody else gives them back.
void QtFrontEnd::give_keys_back(QWidget* before)
{
    if (before && before->isVisible() && before != QApplication::activeWindow())
        before->activateWindow();
}

void QtFrontEnd::run_modal(forms::Form& form)
{
    FormWindow* w = window(form);
    if (!w) {
        form_shown(form);
        w = window(form);
    }
    // A window already shown non-modal is hidden, made modal and shown again.
    if (w->windowModality() != Qt::ApplicationModal) {
        // Modality takes effect on showing.
        w->hide();
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        w->activateWindow();
    }
    // A QPointer, so a window destroyed during the wait reads as null in give_keys_back.
    QPointer<QWidget> before = QApplication::activeWindow();
    QEventLoop loop;
    // A nested run_modal for the same form saves the outer loop and puts it back afterwards, so
    // form_unloaded and form_hidden always quit the innermost one.
    QEventLoop* outer = modal_loops_.count(&form) ? modal_loops_[&form] : nullptr;
    modal_loops_[&form] = &loop;
    refresh();
    // exec returns on any quit, and the condition is checked again, so the wait continues while
    // the form stays loaded and visible.
    while (!ending_ && form.loaded() && form.visible())
        loop.exec();
    if (outer)
        modal_loops_[&form] = outer;
    else
        modal_loops_.erase(&form);
    // A window hidden by now goes back to non-modal, so a later plain show is not modal.
    if (FormWindow* still = window(form); still && !still->isVisible())
        still->setWindowModality(Qt::NonModal);
    if (!ending_)
        give_keys_back(before);
    // EndProgram unwinds the code that showed the form modally, carrying the exit code that
    // end_application stored.
    if (ending_)
        throw vb::EndProgram{exit_code_};
    refresh();
}

forms::Menu* QtFrontEnd::popup_menu(forms::Form& form, forms::Menu& menu, int flags)
{
    QMenu popup;
    std::map<QAction*, forms::Menu*> chosen;
    // Builds the popup recursively: invisible items are skipped, items with children become
    // submenus, and each leaf action is mapped to its menu item in chosen.
    std::function<void(QMenu&, forms::Menu&)> fill = [&](QMenu& into, forms::Menu& m) {
        for (forms::Menu* item : m.items()) {
            if (!item->visible)
                continue;
            if (item->is_separator()) {
                into.addSeparator();
                continue;
            }
            if (!item->items().isEmpty()) {
                QMenu* sub = into.addMenu(item->caption);
                sub->setEnabled(item->enabled);
                fill(*sub, *item);
                continue;
            }
            QAction* a = into.addAction(item->caption);
            a->setEnabled(item->enabled);
            // Only checked items are checkable, so an unchecked item shows no check mark.
            a->setCheckable(item->checked);
            a->setChecked(item->checked);
            chosen[a] = item;
        }
    };
    fill(popup, menu);
    // With nothing visible no popup is shown and the result is null.
    if (popup.isEmpty())
        return nullptr;
    QPoint at = QCursor::pos();
    if (flags & 4) // centred on the cursor
        at.rx() -= popup.sizeHint().width() / 2;
    else if (flags & 8) // right edge at the cursor
        at.rx() -= popup.sizeHint().width();
    (void)form;
    // exec blocks until a choice; a cancel gives null, which is not in chosen, so nullptr is
    // returned.
    QAction* a = popup.exec(at);
    auto it = chosen.find(a);
    return it == chosen.end() ? nullptr : it->second;
}

void QtFrontEnd::timer_changed(forms::Timer& t)
{
    // One QTimer per forms::Timer, created on the first change and owned by the front end. The
    // lambda captures only the pointer, and tick checks timers_ before using it.
    QTimer*& q = timers_[&t];
    if (!q) {
        q = new QTimer(this);
        forms::Timer* p = &t;
        connect(q, &QTimer::timeout, this, [this, p] { tick(p); });
    }
    // It runs only while enabled, with a positive interval and a loaded form; otherwise it is
    // stopped but kept.
    if (t.is_enabled() && t.interval() > 0 && t.form().loaded())
        q->start(t.interval());
    else
        q->stop();
}

void QtFrontEnd::timer_removed(forms::Timer& t)
{
    auto it = timers_.find(&t);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    // Erased from timers_ at once, so a timeout that still arrives finds no entry and tick
    // returns.
    timers_.erase(it);
}

void QtFrontEnd::tick(forms::Timer* t)
{
    // A timer whose handler is still running (in a modal window, say) is not re-entered.
    if (ending_ || !timers_.count(t) || t->running())
        return;
    // Through run, so program end and exceptions are handled as for any other handler.
    run([t] { t->tick(); });
}

void QtFrontEnd::message_box(const QString& text, const QString& title)
{
    QPointer<QWidget> before = QApplication::activeWindow();
    // An empty title falls back to the application title; the active window is the parent.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? forms::runtime().app.title : title,
                    text, QMessageBox::Ok, before);
    box.exec();
    give_keys_back(before);
    refresh();
}

double QtFrontEnd::text_width(const forms::Control& c, const QString& text)
{
    const QFontMetrics fm(screen_font(c.font_name, c.font_size, c.font_bold, c.font_italic, c.font_underline));
    // The pixel advance of the screen font is converted to twips.
    return fm.horizontalAdvance(text) * twips_per_pixel;
}

QPrinter& QtFrontEnd::printer()
{
    // Created once in high resolution and reused. The PDF variable is read on every call, so the
    // output file follows the environment.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString pdf = qEnvironmentVariable("KOLVANA_PRINT_PDF");
    if (!pdf.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdf);
    }
    return *printer_;
}

bool QtFrontEnd::printer_dialog(forms::CommonDialog& d)
{
    QPrinter& chosen = printer();
    // When a PDF file is set, no dialog is shown and printing goes straight to the file.
    if (qEnvironmentVariableIsEmpty("KOLVANA_PRINT_PDF")) {
        // The dialog starts with at least one copy.
        chosen.setCopyCount(std::max(1, d.copies));
        QPrintDialog dialog(&chosen, QApplication::activeWindow());
        if (d.flags & 0x100000) // the print-to-file box hidden
            dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        const bool ok = dialog.exec() == QDialog::Accepted;
        refresh();
        if (!ok)
            return false;
        // Copies are written back only when the dialog is accepted.
        d.copies = chosen.copyCount();
    }
    // the printout is laid out on the paper as the user set it up
    set_paper_of(chosen);
    return true;
}

void QtFrontEnd::print_document(const prn::Document& doc)
{
    // Printing that fails raises error 482.
    if (!print_on(printer(), doc))
        vb::raise(482); // printer error
}

bool QtFrontEnd::shell_open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtFrontEnd::start_process(const QString& program, const QStringList& args)
{
    return QProcess::startDetached(program, args);
}

void QtFrontEnd::follow_language()
{
    // Without a language callback the code is empty, which removes any translator.
    const QString code = language ? language() : QString();
    // Only a changed code does any work, so refresh can call this every time.
    if (code == language_)
        return;
    language_ = code;
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    // Only "deu" and "eng" map to a locale; any other code leaves no translator installed.
    const QString locale = code == u"deu" ? QStringLiteral("de") : code == u"eng" ? QStringLiteral("en") : QString();
    if (locale.isEmpty())
        return;
    auto t = std::make_unique<QTranslator>();
    // Qt's own translations are loaded from the Qt installation; when loading fails no translator
    // is kept.
    if (t->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t.get());
        translator_ = std::move(t);
    }
}

void QtFrontEnd::refresh()
{
    // Guard against re-entry while windows are being synced.
    if (refreshing_)
        return;
    follow_language();
    refreshing_ = true;
    // Forms are copied first and each window is looked up again, so a window removed from windows_
    // during an earlier sync is skipped rather than used.
    std::vector<const forms::Form*> forms;
    for (auto& [f, w] : windows_)
        forms.push_back(f);
    for (const forms::Form* f : forms)
        if (FormWindow* w = window(*f))
            w->sync();
    refreshing_ = false;
}

void QtFrontEnd::run(const std::function<void()>& handler)
{
    // Nothing runs once the program is ending.
    if (ending_)
        return;
    try {
        forms::runtime().dispatch(handler);
    } catch (const vb::EndProgram& e) {
        end_application(e.exit_code);
        return;
    } catch (const std::exception& e) {
        // Other exceptions are only logged; the program goes on and the windows are still
        // refreshed.
        qWarning("kolvana: %s", e.what());
    }
    // The runtime can also end without an EndProgram reaching here, and its own exit code is then
    // used.
    if (forms::runtime().ended()) {
        end_application(forms::runtime().exit_code());
        return;
    }
    refresh();
}

void QtFrontEnd::end_application(int code)
{
    // Only the first call counts; the code of a later call is ignored.
    if (ending_)
        return;
    ending_ = true;
    exit_code_ = code;
    for (auto& [f, loop] : modal_loops_)
        loop->quit();
    for (auto& [f, w] : windows_)
        w->hide();
    // With on_end set, the application loop is not exited here.
    if (on_end) {
        on_end(code);
        return;
    }
    // QCoreApplication::exit does nothing when no loop is running, hence the queued call below,
    // which repeats it once the loop runs.
    QCoreApplication::exit(code);
    // Also when the main loop has not started yet.
    QMetaObject::invokeMethod(qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace qtfe
