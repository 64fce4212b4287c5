// The past-records view: the weeks with week files in a folder, one of them shown read-only
// in the week view, and the way back to the one-year window.
#include "platform/vb/vb.h"
#include "recall_backup/datensich.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::mnualte_Click()
{
    if (names_hidden())
        return;
    trap(QStringLiteral(" PS_mnualte"), [&] {
        Frame4().visible = true;
        List2().visible = true;
        Command1(2).visible = true;
        List1().visible = false;
        Command1(1).visible = false;
        Label7().visible = false;
        Command1(2).tag = QStringLiteral("1");
        Command1(1).tag = QStringLiteral("0");
        if (form_call_mode == 0 && view_mode() != 2)
            view_mode() = 1;
        frm_sperren(0);
        if (view_mode() != 2) {
            const QString folder = program_folder + QStringLiteral("daten");
            if (Dir1().path() == folder)
                Dir1_Change();
            else
                Dir1().set_path(folder);
        }
        dateien.Lbox1();
    });
}

void MainForm::mnuusb_Click()
{
    if (names_hidden())
        return;
    view_mode() = 2;
    datensich.search_for_drive_view();
    if (view_mode() != 3) {
        mnualte_Click();
        return;
    }
    view_mode() = 0;
}

void MainForm::Dir1_Change()
{
    File1().set_path(Dir1().path());
    File1().refresh();
    for (int i = 1; i <= 2; ++i)
        if (Command1(i).tag == QStringLiteral("1"))
            Command1(i).visible = true;
    dateien.Lbox1();
}

void MainForm::Command1_Click(int index)
{
    if (index == 2)
        open_past_week();
    else if (index == 3)
        close_past_records();
}

void MainForm::List2_DblClick() { open_past_week(); }

void MainForm::open_past_week()
{
    if (vb::trim(List2().list(0)).isEmpty() || List2().list_index() < 0)
        return;
    frm_sperren(1);
    frm_sperren(10);
    for (int g = 1; g <= vb::int_div(column_count, 3); ++g)
        Command2(g).enabled = true;
    Frame6().enabled = true;
    for (int i = 1; i <= 7; ++i)
        maus(i).visible = false;
    view_change_state() = 1;
    if (view_mode() == 2)
        view_mode() = 1;
    oldview();
    mnudatei().enabled = true;
    mnuspeichern().enabled = false;
    mnudruck().enabled = true;
}

void MainForm::oldview()
{
    trap(QStringLiteral(" oldview"), [&] {
        const QString line = vb::trim(List2().text());
        const QString year = vb::left(line, 4), week = vb::right(line, 2);
        week_records.settle(); // the shown grid as it stands, before the store changes under it
        dateien.datladen(year + u'-' + week);
        // the loader refused (the slot's unsaved weeks could not be written): the shown
        // week stays as it is
        const int w = int(vb::val(week));
        if (lent_week_slot != w || week_slot_year(w) != int(vb::val(year)))
            return;
        QString key = year + week;
        anzeigen_kw(key);
        if (key == QStringLiteral("999"))
            return;
        tksubs.docnachpw(day_grid(6));
        redisplay_chain(RedisplayEnd::full);
    });
}

void MainForm::close_past_records()
{
    Frame4().visible = false;
    frm_sperren(1);
    view_mode() = 0;
    // the borrowed slot goes back to the window even when the reload stops early
    dateien.give_back_lent_slot();
    reload();
    view_change_state() = 0;
    data_changed = -1;
    for (int i = 1; i <= 7; ++i)
        maus(i).visible = true;
    mnudatei().enabled = true;
    mnuspeichern().enabled = true;
    mnudruck().enabled = true;
}

void MainForm::wire_past_records()
{
    mnualte_->on_click = [this] { mnualte_Click(); };
    Dir1_->on_change = [this] { Dir1_Change(); };
    for (const auto& [i, button] : Command1_.items())
        button->on_click = [this, i] { Command1_Click(i); };
    List2_->on_dbl_click = [this] { List2_DblClick(); };
}

} // namespace planner
