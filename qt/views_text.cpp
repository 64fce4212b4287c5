/*
 * Connects text boxes to a one-line or multi-line Qt editor and converts between the text box's CR
 * LF line ends and the widget's LF. Typed and pasted characters go through the text box's own key
 * handling; the view receives edits made directly in the widget, such as delete or cut, and passes
 * them on as new text. When sync_kind writes the text back, a change made while the person is
 * editing goes in as a small replacement, so the widget's undo history survives. Any other change
 * replaces the text and the history. The selection is moved both ways, converted between the two
 * kinds of positions.
 */
#include "qt/view_kinds.h"

#include "platform/vb/cp1252.h"
#include "qt/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <memory>
#include <utility>

namespace qtfe {

using forms::Kind;

namespace {

// ---- text boxes

// Positions in a multi-line box's text (CR LF line ends) and in its widget (LF alone).
int widget_position(const QString& text, int pos)
{
    // Subtracts one for each CR LF before pos. For example, in "a\r\nb" position 4 becomes 3.
    return pos - int(QStringView(text).left(std::clamp(pos, 0, int(text.size()))).count(QStringLiteral("\r\n")));
}
int text_position(const QString& plain, int pos)
{
    // Adds one for each LF before pos. For example, in "a\nb" position 2 becomes 3.
    return pos + int(QStringView(plain).left(std::clamp(pos, 0, int(plain.size()))).count(u'\n'));
}

class TextView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        const auto& t = static_cast<const forms::TextBox&>(*ctl_);
        // Fixed when the widget is created; a later change to multi_line does not swap the widget.
        multi_ = t.multi_line;
        if (multi_) {
            auto* e = new QPlainTextEdit(parent);
            e->setTabChangesFocus(true);
            // Bit 1 of scroll_bars turns wrapping off, and bit 2 keeps a vertical bar always
            // shown.
            e->setLineWrapMode(t.scroll_bars & 1 ? QPlainTextEdit::NoWrap
                                                 : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((t.scroll_bars & 2) ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
            QObject::connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
                // Converts every LF to CR LF before passing the text to the text box.
                if (!syncing_)
                    edited(e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            });
            QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this] { selected(); });
            QObject::connect(e, &QPlainTextEdit::selectionChanged, this, [this] { selected(); });
            w_ = e;
            watch(e->viewport(), e);
            clean_menu_paste(e);
        } else {
            auto* e = new QLineEdit(parent);
            // textEdited fires only for the person's edits, not for setText, so the program's own
            // text is never sent back as an edit.
            QObject::connect(e, &QLineEdit::textEdited, this, [this](const QString& s) {
                if (!syncing_)
                    edited(s);
            });
            QObject::connect(e, &QLineEdit::cursorPositionChanged, this, [this] { selected(); });
            QObject::connect(e, &QLineEdit::selectionChanged, this, [this] { selected(); });
            w_ = e;
            watch(e, e);
            clean_menu_paste(e);
        }
    }
    bool click_on_release() const override { return true; }
    void sync_kind() override
    {
        const auto& t = static_cast<const forms::TextBox&>(*ctl_);
        bool text_changed = differs(text_, t.text());
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            if (text_changed)
                show_text(QString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            if (differs(locked_, t.locked))
                e->setReadOnly(locked_);
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            if (text_changed)
                show_text(text_);
            if (differs(locked_, t.locked))
                e->setReadOnly(locked_);
            if (differs(max_length_, t.max_length))
                e->setMaxLength(max_length_ > 0 ? max_length_ : 32767);
            if (differs(password_, t.password_char)) {
                e->setEchoMode(password_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
                // the box's own mask character
                e->setStyleSheet(password_.isEmpty() ? QString()
                                                     : QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                                           .arg(password_.at(0).unicode()));
            }
            if (differs(alignment_, t.alignment))
                e->setAlignment(horizontal(alignment_) | Qt::AlignVCenter);
            if (differs(border_, t.border_style))
                e->setFrame(border_ != 0);
        }
        // The selection is applied again after any text change, since replacing the text moves the
        // widget's cursor.
        if (text_changed || sel_start_ != t.sel_start || sel_length_ != t.sel_length) {
            sel_start_ = t.sel_start;
            sel_length_ = t.sel_length;
            select(sel_start_, sel_length_);
        }
    }

private:
    EditKey edit_key(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Paste)) {
            // Paste is handled here, character by character, instead of by the widget.
            paste();
            return EditKey::done;
        }
        // Ctrl+Z and Ctrl+Y on every desktop, besides the desktop's own keys
        const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (e->matches(QKeySequence::Undo) || (ctrl && e->key() == Qt::Key_Z)) {
            undo(false);
            return EditKey::done;
        }
        if (e->matches(QKeySequence::Redo) || (ctrl && e->key() == Qt::Key_Y)) {
            undo(true);
            return EditKey::done;
        }
        for (auto k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut})
            if (e->matches(k))
                return EditKey::widget;
        // Any other key is left to the caller.
        return EditKey::none;
    }
    // The widget undoes or redoes its own edits; the text box takes the result as an edit.
    void undo(bool redo)
    {
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            // The widget's resulting text change then arrives through edited like any other edit.
            redo ? e->redo() : e->undo();
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            redo ? e->redo() : e->undo();
        }
    }
    // The context menu's paste is the key's.
    template <class Edit> void clean_menu_paste(Edit* e)
    {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(e, &QWidget::customContextMenuRequested, this, [this, e](QPoint at) {
            // The menu is deleted once exec returns.
            std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("edit-paste")) {
                    // The standard paste action is disconnected and connected to paste() instead,
                    // so a paste from the menu goes through the same path as the paste key.
                    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                    QObject::connect(a, &QAction::triggered, this, [this] { paste(); });
                }
            menu->exec(e->mapToGlobal(at));
        });
    }
    // Pasted text goes in character by character through KeyPress, as if typed; a line end
    // is a blank in a one-line box.
    void paste()
    {
        // A locked box takes no paste.
        if (!ctl_ || static_cast<forms::TextBox*>(ctl_)->locked)
            return;
        // One UserEdit covers the whole paste, so every change it makes is applied as an edit the
        // widget can undo.
        const QString text = QGuiApplication::clipboard()->text();
        const UserEdit edit(*this);
        // The loop stops if the control goes away while events run.
        for (qsizetype i = 0; i < text.size() && ctl_; ++i) {
            QChar ch = text[i];
            // The CR of a CR LF pair is skipped, so the pair counts as one line end.
            if (ch == u'\r' && text.mid(i + 1, 1) == QStringLiteral("\n"))
                continue;
            auto* t = static_cast<forms::TextBox*>(ctl_);
            if ((ch == u'\r' || ch == u'\n') && multi_) {
                raise_event([t] { t->input(QStringLiteral("\r\n")); });
                continue;
            }
            if (ch == u'\r' || ch == u'\n' || ch == u'\t')
                ch = u' ';
            if (ch.unicode() < 32)
                continue;
            int ascii = vb::unicode_to_cp1252(ch);
            // Captured by reference, so the value left after the key press decides whether the
            // character is typed; below 32 it is dropped.
            raise_event([t, &ascii] { t->key_press(ascii); });
            if (ctl_ && ascii >= 32)
                typed(ascii);
        }
    }
    // Characters typed go through the text box's own input, as a person's typing does.
    bool typed(int ascii) override
    {
        const UserEdit edit(*this);
        auto* t = static_cast<forms::TextBox*>(ctl_);
        // Backspace, and Enter in a multi-line box, are text box operations; other codes below 32
        // return false so the caller can handle them.
        if (ascii == 8)
            raise_event([t] { t->backspace(); });
        else if (ascii == 13 && multi_)
            raise_event([t] { t->input(QStringLiteral("\r\n")); });
        else if (ascii >= 32)
            raise_event([t, ascii] { t->input(QString(vb::cp1252_to_unicode(uchar(ascii)))); });
        else
            return false;
        return true;
    }
    // Other edits (delete, cut, paste) come from the widget; the caret stays where it is.
    void edited(const QString& s)
    {
        if (!ctl_)
            return;
        const UserEdit edit(*this);
        // Stored first, so the sync that follows sees no text change and does not write the text
        // back.
        text_ = s;
        // The caret is read in the widget's own positions and converted to text-box positions with
        // CR LF line ends.
        const int caret = multi_ ? text_position(static_cast<QPlainTextEdit*>(w_)->toPlainText(),
                                                 static_cast<QPlainTextEdit*>(w_)->textCursor().position())
                                 : static_cast<QLineEdit*>(w_)->cursorPosition();
        raise_event([this, s, caret] {
            auto& t = static_cast<forms::TextBox&>(*ctl_);
            t.set_text(s);
            // The caret is stored only when the text box kept the text exactly and left the
            // selection at the start with nothing selected.
            if (t.text() == s && t.sel_start == 0 && t.sel_length == 0)
                t.sel_start = caret;
        });
    }
    void selected()
    {
        if (!ctl_ || syncing_)
            return;
        int start, length;
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            const QTextCursor c = e->textCursor();
            const QString plain = e->toPlainText();
            start = text_position(plain, c.selectionStart());
            length = text_position(plain, c.selectionEnd()) - start;
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            // Without a selection, the caret position is the start and the length is 0.
            start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            length = int(e->selectedText().size());
        }
        auto& t = static_cast<forms::TextBox&>(*ctl_);
        // Written straight to the control and to the cached values, so the next sync does not
        // reselect the same range.
        t.sel_start = sel_start_ = start;
        t.sel_length = sel_length_ = length;
    }
    void select(int start, int length)
    {
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            QTextCursor c = e->textCursor();
            // characterCount includes the document's closing paragraph separator, so the last
            // position is one less.
            const int end = int(e->document()->characterCount()) - 1;
            // The anchor goes to the start and the cursor is moved to the end while keeping the
            // anchor, which selects the range.
            c.setPosition(std::clamp(widget_position(text_, start), 0, end));
            c.setPosition(std::clamp(widget_position(text_, start + length), 0, end), QTextCursor::KeepAnchor);
            e->setTextCursor(c);
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            const int end = int(e->text().size());
            // Start and length are each clamped to the text's length; a zero length then places
            // the caret at start.
            e->setSelection(std::clamp(start, 0, end), std::clamp(length, 0, end));
            if (length == 0)
                e->setCursorPosition(std::clamp(start, 0, end));
        }
    }
    // A change of the text while the person types or pastes reaches the widget as an edit
    // of the widget's own, which its undo and redo keep; the program's own text replaces the
    // widget's text and history, as setting a text box's text does.
    struct UserEdit {
        // The previous flag is saved and put back on destruction, so nested edits, such as typing
        // during a paste, restore it correctly.
        explicit UserEdit(TextView& v) : v_(v), was_(std::exchange(v.user_edit_, true)) {}
        ~UserEdit() { v_.user_edit_ = was_; }
        UserEdit(const UserEdit&) = delete;
        UserEdit& operator=(const UserEdit&) = delete;
        TextView& v_;
        const bool was_;
    };
    void show_text(const QString& now)
    {
        const QString before = multi_ ? static_cast<QPlainTextEdit*>(w_)->toPlainText() : static_cast<QLineEdit*>(w_)->text();
        // When the program sets the text itself, the widget's text and undo history are replaced.
        if (!user_edit_) {
            if (multi_)
                static_cast<QPlainTextEdit*>(w_)->setPlainText(now);
            else
                static_cast<QLineEdit*>(w_)->setText(now);
            return;
        }
        // the part that changed, between what both keep at the front and at the end
        qsizetype front = 0;
        while (front < before.size() && front < now.size() && before[front] == now[front])
            ++front;
        qsizetype back = 0;
        // The matching tail is counted only within what is left after the matching front, so the
        // two never overlap.
        while (back < before.size() - front && back < now.size() - front &&
               before[before.size() - 1 - back] == now[now.size() - 1 - back])
            ++back;
        // For example, from "abcd" to "abXd" the front is 2 and the back is 1, so "c" is replaced
        // by "X".
        const QString insert = now.mid(front, now.size() - front - back);
        if (multi_) {
            QTextCursor c(static_cast<QPlainTextEdit*>(w_)->document());
            c.setPosition(int(front));
            c.setPosition(int(before.size() - back), QTextCursor::KeepAnchor);
            c.insertText(insert);
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            // The changed range is selected, then replaced by inserting over it.
            e->setSelection(int(front), int(before.size() - back - front));
            e->insert(insert);
        }
    }
    bool multi_ = false;
    // True only while a UserEdit is alive; show_text reads it to choose between replacing the text
    // and editing it.
    bool user_edit_ = false;
    QString text_, password_;
    bool locked_ = false;
    // Start at -1 so the first sync applies each of these properties.
    int max_length_ = -1, alignment_ = -1, border_ = -1, sel_start_ = 0, sel_length_ = 0;
};

} // namespace

View* make_text_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    return new TextView(fe, win, c);
}

} // namespace qtfe
