// The entry panel: opening a cell, the key filter, the fields' keys, accept and cancel.
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <algorithm>

namespace planner {

namespace {

// What the key filter lets into the name and reason fields (codes of code page 1252).
bool entry_key_allowed(int code)
{
    if (code >= 36 && code <= 122) return true;
    if (code == 8 || code == 13) return true;
    return code > 0 && code <= 255 && QStringLiteral(" !%&€ÄÖÜäöü").contains(vb::chr(code));
}

// Text as the key filter would have let it in; the reason keeps its line breaks.
QString filtered(const QString& text, bool line_breaks)
{
    QString out;
    for (QChar ch : text) {
        const bool line_break = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        const int code = vb::asc(QString(ch));
        const bool kept = line_break ? line_breaks
                                     : code != 8 && entry_key_allowed(code) && vb::chr(code) == QString(ch);
        if (kept)
            out += ch;
    }
    return out;
}

void mark_typing()
{
    form_call_mode = 2;
    main.entry_changed = true;
}

// Each field's text after its last change, to tell what an edit inserted from what was there:
// only the inserted text is cleaned, so a loaded name keeps characters that cannot be typed.
QString field_text[3];

void remember_field_texts()
{
    for (int i = 1; i <= 2; ++i)
        field_text[i] = main.Text20(i).text();
}

} // namespace

void MainForm::lieszeit(int column, int& cell)
{
    if (form_call_mode > 0 || view_mode() == 1)
        return;
    trap(QStringLiteral(" lieszeit"), [&] {
        frm_sperren(10);
        Frame5(0).visible = false;
        Frame2(1).visible = true;
        Frame12().visible = false;
        form_call_mode = 1;
        state_flags(0) = cell;

        forms::Label& clicked = week_cell(column, cell);
        clicked.back_color = 0;
        state_flags(9) = vb::cint(vb::val(clicked.tag));

        int day = 1;
        while (cell > visible_rows) {
            cell -= 20;
            ++day;
        }
        const QString time = Label5(cell).caption;
        QString date = vb::left(vb::trim(Label4(day).caption), 10) + QLatin1Char('.');
        date += vb::lcase(date).contains(QStringLiteral("jan")) ? vb::right(Label8().caption, 4)
                                                                : vb::trim(vb::str(int(day_grid(8))));
        Label20(0).caption = time;
        Label20(1).caption = date;

        QString time_text = time;
        int start = 0;
        tksubs.timechange(time_text, start);
        state_flags(1) = column;
        state_flags(2) = day;
        state_flags(3) = start;

        tksubs.eingabe(time);
        remember_field_texts();
        Text20(1).set_focus();
        state_flags(6) = Check1().value();
        entry_changed = false;

        Frame12().visible = false;
        if (!Text20(1).text().isEmpty())
            Command10().enabled = true;
    });
}

void MainForm::Text20_KeyPress(int index, int& key_ascii)
{
    if (!entry_key_allowed(key_ascii)) {
        key_ascii = 0;
        return;
    }
    mark_typing();
    if (Text20(index).locked) {
        entry_changed = false;
        form_call_mode = 0;
    }
}

void MainForm::Text20_Change(int index)
{
    forms::TextBox& field = Text20(index);
    QString& before = field_text[index];
    const QString now = field.text();
    if (field.locked) {
        before = now;
        return;
    }
    // The inserted text lies between what the edit kept in front and what it kept behind.
    const qsizetype most = std::min(before.size(), now.size());
    qsizetype front = 0;
    while (front < most && before[front] == now[front])
        ++front;
    qsizetype back = 0;
    while (back < most - front && before[before.size() - 1 - back] == now[now.size() - 1 - back])
        ++back;
    const QString inserted = now.mid(front, now.size() - front - back);
    const QString clean = filtered(inserted, index == 2);
    before = now.left(front) + clean + now.right(back);
    if (clean == inserted) {
        mark_typing();
        return;
    }
    field.set_text(before); // raises Change again, which marks the typing
    field.sel_start = int(front + clean.size());
}

void MainForm::Text20_KeyUp(int index, int& key_code, int)
{
    trap(QStringLiteral(" PS_T20_keyup"), [&] {
        forms::TextBox& field = Text20(index);
        if (field.locked)
            return;
        if (index == 1) {
            if (key_code == 13 || key_code == 40 || key_code == 38) {
                Text20(2).set_focus();
            } else if (key_code == 112) {
                field.set_text(last_entry_texts(1));
                mark_typing();
            }
            Label21().caption = field.text();
        } else if (index == 2) {
            if (key_code == 38) {
                Text20(1).set_focus();
            } else if (key_code == 113) {
                field.set_text(last_entry_texts(2));
                mark_typing();
            }
        }
    });
}

void MainForm::Combo1_Click() { entry_changed = true; }

void MainForm::Command4_Click(int index)
{
    if (form_call_mode == 0)
        return;
    // Only an open cell is stored: in another mode (-1 after the lock-range frame, a mode left
    // by an error) the panel is idle and open_cell belongs to an earlier entry.
    const bool cell_open = form_call_mode == 1 || form_call_mode == 2;
    if (index != 1 && cell_open) {
        if (Check1().value() != state_flags(6))
            entry_changed = true;
        if (entry_changed) {
            data_changed = -1;
            QVariant result;
            tksubs.termsave(result);
            if (result.toInt() == 2)
                return;
        }
    }
    close_entry_panel();
}

void MainForm::close_entry_panel()
{
    Check1().set_value(0);
    Check1().enabled = true;
    Label20(0).caption.clear();
    Label20(1).caption.clear();
    for (int i = 1; i <= 2; ++i) {
        Text20(i).locked = true;
        Text20(i).set_text(QString());
    }
    Label21().caption.clear();
    Combo1().locked = false;
    if (Combo1().list_count() > 0)
        Combo1().set_list_index(0);
    entry_changed = false;
    form_call_mode = 0;
    for (int column = 1; column <= 3; ++column)
        paint_highlight(week_cell(column, state_flags(0)));

    if (view_change_state() > 0) {
        Frame6().enabled = true;
        return;
    }
    frm_sperren(1);
    Command5(1).set_focus();
    Frame12().visible = true;
    Command10().enabled = false;
}

} // namespace planner
