// The version window `Version_tk`.
#include "settings/version_tk.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "settings/pictures.h"
#include "settings/sprachen.h"
#include "store/core/model.h"
#include "weekview/resolut.h"

#include <algorithm>

namespace planner {

namespace {

// Text colours of the labels: white for the fixed texts, light cyan for the two address lines,
// yellow for the banner.
constexpr forms::Colour white = vb::rgb(255, 255, 255);
constexpr forms::Colour light_cyan = vb::rgb(128, 255, 255);
constexpr forms::Colour yellow = vb::rgb(255, 255, 0);

// The distributor's name and the two web addresses: none of our own.
const QString distributor;
const QString distributor_address;
const QString maker_address;

// Our front end's inner drawing area of the 4245 x 2685 window (border and title bar off).
constexpr double inner_width = 4125;
constexpr double inner_height = 2280;

// Rounds a gradient component with vb::cint and clamps it to 0..255, so every component handed to
// vb::rgb stays in that range even when a gradient's end lies outside it.
int component(double v) { return std::clamp(int(vb::cint(v)), 0, 255); }

} // namespace

VersionTkForm& version_tk_instance()
{
    static VersionTkForm f;
    return f;
}

VersionTkForm::VersionTkForm() : Form(QStringLiteral("Version_tk")) {}

void VersionTkForm::design()
{
    width() = 4245;
    height() = 2685;
    // The scale is the inner area, so every position set below and the gradient's width and height
    // are in these units.
    scale_width() = inner_width;
    scale_height() = inner_height;
    border_style() = 1;
    back_color() = vb::rgb(192, 192, 192);
    mouse_pointer() = 99;

    struct Text {
        int index;
        double left, top, width;
        const char* caption;
        int alignment;
        bool bold;
        forms::Colour colour;
    };
    // Index, place, caption and look of each fixed label; indices 0 and 4 hold placeholders, and
    // 10 and 11 stay empty until Form_Load writes the month, the running version and the two
    // addresses.
    const Text texts[] = {
        {1, 240, 450, 960, "Projekt", 1, false, white},
        {2, 1300, 450, 2700, "Büro+Praxis-Kolvana", 0, true, white},
        {3, 240, 860, 960, "Version", 1, false, white},
        {0, 1300, 860, 900, "12-2015", 0, true, white},
        {4, 2300, 860, 900, "4.5", 2, true, white},
        {5, 240, 1260, 960, "Zeitraum", 1, false, white},
        {6, 1300, 1260, 1500, "2008-2015", 0, true, white},
        {10, 800, 1630, 2700, "", 2, false, light_cyan},
        {11, 800, 1850, 2700, "", 2, false, light_cyan},
    };
    for (const Text& t : texts) {
        forms::Label& l = make(Label1_, QStringLiteral("Label1"), t.index);
        l.caption = QString::fromUtf8(t.caption);
        l.move(t.left, t.top, t.width, 255);
        l.back_style = 0;
        l.alignment = t.alignment;
        l.font_bold = t.bold;
        l.fore_color = t.colour;
    }
    // The banner along the bottom and the icon sit inside the inner area.
    forms::Label& banner = make(Label1_, QStringLiteral("Label1"), 12);
    banner.caption = QStringLiteral(" Kolvana");
    // The banner sits 285 units above the inner bottom (top 1995) and 30 in from each side (width
    // 4065); the icon at top 2010 lies inside it.
    banner.move(30, inner_height - 285, inner_width - 60, 255);
    banner.back_style = 0;
    banner.border_style = 1;
    banner.alignment = 2;
    banner.font_bold = true;
    banner.fore_color = yellow;
    forms::Image& icon = make(Image1_, QStringLiteral("Image1"));
    icon.move(75, inner_height - 270, 225, 225);
    icon.picture = pictures::version_icon;
    icon.stretch = true;

    // Every label closes the window on a mouse press, as a press on the form itself does, so a
    // click on text closes it too.
    for (const auto& [i, label] : Label1_.items())
        label->on_mouse_down = [this, i](int b, int s, double x, double y) { Label1_MouseDown(i, b, s, x, y); };
}

void VersionTkForm::Form_Load()
{
    farbverlauf(QStringLiteral("Version"), 0, 0, 50, 40, 90, 290);
    const forms::App& app = forms::runtime().app;
    const QString version = QString::number(app.major) + u'.' + QString::number(app.minor);
    // Label 4 shows major.minor-revision, e.g. 4, 5 and 12 give "4.5-12"; the caption shows only
    // "4.5".
    Label1(4).caption = version + u'-' + QString::number(app.revision);
    caption() = QStringLiteral("     Version  ") + version + QString(32, QLatin1Char(' ')) + distributor;
    Label1(10).caption = distributor_address;
    Label1(11).caption = maker_address;
    QString month;
    vdate(month);
    Label1(0).caption = month;
    // The right four characters of today's short date, the year when the date ends with it, so the
    // label reads e.g. "2008/2015".
    Label1(6).caption = QStringLiteral("2008/") + vb::right(cal::short_date(cal::today()), 4);
    // fencent receives the window's size in l and t and hands back the values taken as left and
    // top.
    double l = width(), t = height();
    resolut.fencent(l, t);
    left() = l;
    top() = t;
    // The English caption table runs after everything else is set, so it writes over the German
    // captions.
    if (ui_language == QStringLiteral("eng"))
        sprachen.version();
}

void VersionTkForm::farbverlauf(const QString& name, double r1, double r2, double g1, double g2, double b1,
                                double b2)
{
    // Only the name "Version" draws; any other name leaves the surface as it is.
    if (name != QStringLiteral("Version"))
        return;
    const int w = int(scale_width());
    const int h = int(scale_height());
    // The steps are per unit of width while i runs over the height: with Form_Load's values (w
    // 4125, h 2280) blue climbs from 90 at the bottom to about 200 at the top, and green falls
    // from 50 to about 44.
    const double dr = (r2 - r1) / w, dg = (g2 - g1) / w, db = (b2 - b1) / w;
    // Each pass draws one full-width line at y = h - i, so i = 0 is the bottom edge (y 2280) and
    // the last pass reaches y 1.
    for (int i = 0; i < h; ++i)
        line(0, h - i, w - 1, h - i,
             vb::rgb(component(r1 + i * dr), component(g1 + i * dg), component(b1 + i * db)));
}

void VersionTkForm::vdate(QString& text)
{
    text.clear();
    const forms::App& app = forms::runtime().app;
    try {
        // dd.mm.yyyy hh:mm:ss: the month and the year
        const QString time = sys::mtime_text(app.path + app.exe_name);
        // vb::mid counts from 1: "31.12.2015 10:00:00" gives "12" and "2015", so the text is
        // "12-2015".
        text = vb::mid(time, 4, 2) + u'-' + vb::mid(time, 7, 4);
    } catch (const vb::Error&) {
        // the program file's time cannot be read: no month
    }
}

// Any mouse button on the window closes it.
void VersionTkForm::Form_MouseDown(int, int, double, double) { unload(); }

void VersionTkForm::Label1_MouseDown(int, int, int, double, double) { unload(); }

} // namespace planner
