// The week strip, month labels, year digits, duration list and cell fonts; the strip and
// month-label clicks.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

namespace planner {

namespace {

constexpr forms::Colour strip_white = 16777215;
constexpr forms::Colour strip_grey = 8421504;
const QString strip_click_mark = QStringLiteral("l6click");

QString two_digits(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }

void set_colours(forms::Label& box, forms::Colour fore, forms::Colour back)
{
    box.fore_color = fore;
    box.back_color = back;
}

// Row of month m of year y from box b: the weeks of the 1st, 8th, 15th, 22nd and 29th; a
// 29th in the next year's week 1 is a box of the next year.
void fill_month(MainForm& w, int b, int m, int y)
{
    const QDate first(y, m, 1);
    for (int j = 0; j <= 4; ++j)
        w.Label6(b + j).caption = two_digits(cal::iso_week(first.addDays(7 * j)));
    if (cal::iso_week(first.addDays(28)) == 1)
        set_colours(w.Label6(b + 4), cell_palette(8), cell_palette(9));
}

// The redisplay after a week was shown from the strip.
void redisplay()
{
    tksubs.docnachpw(day_grid(6));
    main.redisplay_chain(MainForm::RedisplayEnd::week_strip);
}

void set_cell_fonts(MainForm& w)
{
    QString name = fonts::small_fonts;
    double size = 6.75;
    const QString& code = font_size_code();
    if (code == QStringLiteral("1") || code == QStringLiteral("2") || code == QStringLiteral("3")) {
        name = fonts::arial;
        size = 7 + code.toInt();
    }
    if (w.Label1(1).font_name == name && w.Label1(10).font_size == size)
        return;
    for (int block = 0; block <= 120; block += 20) {
        for (int i = block + 1; i <= block + visible_rows; ++i) {
            for (forms::Label* cell : {&w.Label1(i), &w.Label2(i), &w.Label3(i), &Arzt2.Label1(i),
                                       &Arzt2.Label2(i), &Arzt2.Label3(i)}) {
                cell->font_name = name;
                cell->font_size = size;
            }
        }
    }
}

} // namespace

void MainForm::anzeigen_rest()
{
    trap(QStringLiteral(" anzeigen_rest"), [&] {
        const QDate today = cal::today();
        int m = today.month();
        if (day_grid(7) == 0)
            day_grid(7) = today.year();
        // The first row is today's month of today's year: day_grid(7) still holds the year
        // of the week last shown as current (the year before on a Sunday 1 January, or after
        // the program ran on into a new year), which would give the rows another year's weeks.
        int y = today.year();

        const QString this_year = two_digits(today.year());
        const QString next_year = two_digits(y + 1);
        Label9(3).caption = this_year.left(1);
        Label9(4).caption = this_year.right(1);
        Label9(7).caption = next_year.left(1);
        Label9(8).caption = next_year.right(1);

        // Every box starts in its normal colours, so no grey of an earlier fill stays.
        for (int i = 1; i <= 60; ++i)
            set_colours(Label6(i), 0, strip_white);

        bool year_changed = false;
        for (int r = 1; r <= 12; ++r) {
            const int b = 5 * r - 4;
            if (year_changed) {
                for (int j = 0; j <= 4; ++j)
                    Label6(b + j).caption = two_digits(j + 1);
                year_changed = false;
            } else {
                fill_month(*this, b, m, y);
            }
            Label50(m).top = 90 + 253 * (r - 1);
            if (++m > 12) {
                m = 1;
                ++y;
                year_changed = true;
                for (int i = 5 * r + 1; i <= 60; ++i)
                    set_colours(Label6(i), cell_palette(8), cell_palette(9));
            }
        }
        for (int i = 56; i <= 60; ++i)
            if (vb::val(Label6(i).caption) > 49)
                set_colours(Label6(i), 0, cell_palette(8));

        // The reset above cleared the selected box: keep it selected while it still holds the
        // shown week, with the colour it has now kept for its release; otherwise the next
        // showing of a week selects afresh.
        forms::Label& keeper = Label6(0);
        const int selected = int(vb::val(keeper.caption));
        if (selected >= 1 && selected <= 60 && vb::val(Label6(selected).caption) == day_grid(6)) {
            keeper.back_color = Label6(selected).back_color;
            Label6(selected).back_color = cell_palette(11);
        } else {
            keeper.caption.clear();
        }

        Combo1().clear();
        for (int i = 1; i <= 12; ++i)
            Combo1().add_item(QString::number(day_grid(1) * i));
        Combo1().set_list_index(0);

        set_cell_fonts(*this);
    });
}

void MainForm::Label6_Click(int index)
{
    if (index >= 101) {
        const int yy = index / 100;
        QString key = week_key(2000 + yy, index - 100 * yy);
        anzeigen_kw(key);
        if (key != QStringLiteral("999"))
            redisplay();
        return;
    }

    bool grey = false;
    for (int i = 1; i <= 60; ++i) {
        grey = grey || Label6(i).back_color == strip_grey;
        Label6(i).back_color = grey ? strip_grey : strip_white;
    }
    forms::Label& keeper = Label6(0);
    const int selected = int(vb::val(keeper.caption));
    if (selected > 0)
        Label6(selected).back_color = keeper.back_color;
    forms::Label& box = Label6(index);
    keeper.caption = QString::number(index);
    keeper.back_color = box.back_color;

    // The year the strip shows for the box: the second year's digits for a grey box, the
    // year before for a white one. A week 52 or 53 that opens a January row belongs to the
    // year before that.
    const int week = int(vb::val(box.caption));
    int year = 2000 + int(vb::val(Label9(7).caption + Label9(8).caption));
    if (box.back_color != strip_grey)
        --year;
    if (index % 5 == 1 && week >= 52)
        --year;
    QString key = week_key(year, week);

    keeper.tag = strip_click_mark;
    anzeigen_kw(key);
    if (key != QStringLiteral("999")) {
        redisplay();
        box.back_color = cell_palette(11);
    }
    keeper.tag.clear();
}

void MainForm::Label50_Click(int index)
{
    forms::MonthView& calendar = MonthView1();
    calendar.set_day(1);
    calendar.set_month(index);
    const int week = calendar.week();
    int k = 0;
    for (int i = 1; i <= 60 && k == 0; ++i)
        if (vb::val(Label6(i).caption) == week)
            k = i;
    if (k == 0)
        return;
    if (k < 60 && vb::val(Label6(k + 1).caption) == week)
        ++k;
    Label6_Click(k);
}

} // namespace planner
