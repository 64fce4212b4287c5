// The network edition's panels of the main window: the refresh button and the message panel.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

constexpr forms::Colour grey = 8421504; // &H808080: the input box shows the prompt "Text"

} // namespace

void MainForm::Command3_Click() { netz.routine1(); }

void MainForm::mnuex_mess_Click()
{
    Text5(1).fore_color = grey;
    Text5(1).set_text(QStringLiteral("Text"));
    Frame14().visible = true;
}

void MainForm::Text5_KeyDown(int /*index*/, int& /*key_code*/, int /*shift*/)
{
    if (Text5(1).fore_color != grey)
        return;
    Text5(1).fore_color = 0;
    Text5(1).set_text(QString());
}

void MainForm::Command12_Click(int index)
{
    if (index == 2) {
        Frame14().visible = false;
        return;
    }
    forms::TextBox& input = Text5(1);
    if (input.text().isEmpty() || input.fore_color == grey)
        return;
    const int n = int(input.text().size());
    // a double quote would end the record in the message file
    QString entry = cal::hh_mm_ss(cal::now().time()) + QStringLiteral("\r\n") + vb::trim(input.text()).replace(u'"', u'\'');
    input.set_text(QString());
    message_log() += QStringLiteral("\r\n\r\n") + entry;
    forms::TextBox& log = Text5(0);
    log.set_text(message_log());
    log.sel_start = int(message_log().size()) - n;
    log.sel_length = n;
    dateien.sendinfo(entry);
}

void MainForm::wire_network()
{
    Command3_->on_click = [this] { Command3_Click(); };
    mnuex_mess_->on_click = [this] { mnuex_mess_Click(); };
    for (const auto& [i, box] : Text5_.items())
        box->on_key_down = [this, i](int& key_code, int shift) { Text5_KeyDown(i, key_code, shift); };
    for (const auto& [i, button] : Command12_.items())
        button->on_click = [this, i] { Command12_Click(i); };
}

} // namespace planner
