// Design values of the settings window and the weekday view that other windows rely on.
#include "settings/einstell.h"
#include "support/error_number.h"
#include "support/planner_fixture.h"
#include "editing/hinweiss.h"
#include "store/tksubs.h"
#include "views/arzt2.h"

#include "platform/vb/error.h"

namespace planner::test {
namespace {

using WindowDesignsTest = PlannerTest;


// The control sits in frame, directly or deeper.
bool inside(const forms::Control& c, const forms::Control& frame)
{
    // Walks the container chain upward, so a control inside a nested frame still counts. A null
    // container ends the walk.
    for (const forms::Control* p = c.container; p; p = p->container)
        if (p == &frame) return true;
    return false;
}

// The horizontal middle, used to line captions up with the boxes under them.
double centre(const forms::Control& c) { return c.left + c.width / 2; }

TEST_F(WindowDesignsTest, SwatchesHoldTheSixColumnColoursInEachRow)
{
    struct Swatch {
        int k;
        forms::Colour back, fore;
    };
    // Six back and fore pairs, repeated in rows 0..2 at swatches 1-6, 7-12 and 13-18.
    const Swatch swatches[] = {{1, 16776960, 0}, {2, 65280, 0}, {3, 65535, 0},
                               {4, 16711680, 16777215}, {5, 16512, 0}, {6, 16777215, 0}};
    for (int row = 0; row < 3; ++row)
        for (const Swatch& s : swatches) {
            SCOPED_TRACE(row * 6 + s.k);
            // The swatch index is row * 6 + k; for example, row 2 with k 4 is swatch 16.
            EXPECT_EQ(einstell.Label3(row * 6 + s.k).back_color, s.back);
            EXPECT_EQ(einstell.Label3(row * 6 + s.k).fore_color, s.fore);
        }
    // The default column colours: swatches 4, 1, 6.
    EXPECT_EQ(einstell.Label3(4).back_color, 16711680);
    EXPECT_EQ(einstell.Label3(1).back_color, 16776960);
    EXPECT_EQ(einstell.Label3(6).back_color, 16777215);
    // The array runs 1..18, so indices 0 and 19 raise error 340.
    EXPECT_EQ(error_of([] { einstell.Label3(0); }), 340);
    EXPECT_EQ(error_of([] { einstell.Label3(19); }), 340);
}

TEST_F(WindowDesignsTest, TouchingEitherWindowLoadsItHiddenAndQuietly)
{
    // Neither form may be loaded before the test touches it.
    ASSERT_FALSE(einstell.loaded());
    ASSERT_FALSE(Arzt2.loaded());
    (void)einstell.Label3(4).back_color;
    Arzt2.Label5(1).caption = QStringLiteral("08:00");
    Arzt2.Command2(1).caption = QStringLiteral("Gruppe");

    // Both forms end up loaded but hidden. Loading opens no modal dialog and leaves no untrapped
    // error, logged error or message.
    for (forms::Form* f : std::initializer_list<forms::Form*>{&einstell, &Arzt2}) {
        EXPECT_TRUE(f->loaded());
        EXPECT_FALSE(f->visible());
    }
    EXPECT_TRUE(forms::runtime().modal_stack().isEmpty());
    EXPECT_TRUE(forms::runtime().untrapped_errors.isEmpty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.empty());
    // The weekday view waits covered, its hint timer off, nothing chosen or hovered.
    EXPECT_TRUE(Arzt2.Frame3().visible);
    EXPECT_FALSE(Arzt2.Shape3().visible);
    EXPECT_FALSE(Arzt2.Frame5(0).visible);
    EXPECT_FALSE(Arzt2.Timer4().is_enabled());
    EXPECT_EQ(Arzt2.Timer4().interval(), 500);
    EXPECT_FALSE(einstell.Combo4().visible);
}

TEST_F(WindowDesignsTest, WeekdayCellsFollowTheCellIndexShape)
{
    // The left edge of a cell in columns 1, 2 and 3 within its week frame.
    const double cell_left[3] = {20, 670, 1320};
    for (int c = 1; c <= 3; ++c) {
        auto cell = [c](int i) -> forms::Label& {
            return c == 1 ? Arzt2.Label1(i) : c == 2 ? Arzt2.Label2(i) : Arzt2.Label3(i);
        };
        for (int w = 1; w <= 7; ++w) {
            for (int r = 1; r <= 17; ++r) {
                // The cell index is (w - 1) * 20 + r. For example, week 2 row 3 is index 23, with
                // top 600 + 300 * 3 = 1500 inside Frame1(2).
                forms::Label& l = cell((w - 1) * 20 + r);
                ASSERT_EQ(l.container, &Arzt2.Frame1(w)) << c << " " << w << " " << r;
                EXPECT_EQ(l.left, cell_left[c - 1]);
                EXPECT_EQ(l.top, 600 + 300 * r);
                EXPECT_EQ(l.width, 630);
            }
            // Indices 18..20 of each week are gaps, so one week's rows never run into the next
            // week's.
            for (int gap : {18, 19, 20})
                EXPECT_EQ(error_of([&] { cell((w - 1) * 20 + gap); }), 340);
        }
        EXPECT_EQ(error_of([&] { cell(0); }), 340);
        // Week 7's block ends at index 6 * 20 + 20 = 140, so index 141 is past every week.
        EXPECT_EQ(error_of([&] { cell(141); }), 340);
    }
    for (int w = 1; w <= 7; ++w) {
        // Week frames sit 1970 apart starting at 1200, so frame 7 starts at 1200 + 6 * 1970 =
        // 13020.
        EXPECT_EQ(Arzt2.Frame1(w).left, 1200 + 1970 * (w - 1));
        EXPECT_EQ(Arzt2.Label4(w).container, &Arzt2.Frame1(w));
        EXPECT_EQ(Arzt2.Label11(w).left, 35);
        EXPECT_EQ(Arzt2.Label12(w).left, 680);
        EXPECT_EQ(Arzt2.Label13(w).left, 1325);
        // Each week has three V marks, 3w - 2 to 3w; for example, week 2 has 4, 5 and 6.
        for (int i = 3 * w - 2; i <= 3 * w; ++i)
            EXPECT_EQ(Arzt2.Label16(i).caption, "V");
    }
}

TEST_F(WindowDesignsTest, WeekdayTimeColumnAndButtons)
{
    for (int r = 1; r <= 17; ++r) {
        EXPECT_EQ(Arzt2.Label5(r).container, &Arzt2.Frame6());
        // Row labels sit 300 apart starting at 960, and their captions stay empty until an axis is
        // drawn.
        EXPECT_EQ(Arzt2.Label5(r).top, 960 + 300 * (r - 1));
        EXPECT_TRUE(Arzt2.Label5(r).caption.isEmpty());
    }
    EXPECT_EQ(error_of([] { Arzt2.Label5(18); }), 340);

    // The time column's scroll bar as the design sets it.
    forms::VScrollBar& bar = Arzt2.VScroll1();
    EXPECT_EQ(bar.container, &Arzt2.Frame6());
    EXPECT_EQ(bar.min(), 1);
    EXPECT_EQ(bar.max(), 128);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(bar.large_change, 10);

    for (int g = 1; g <= 6; ++g) {
        forms::CommandButton& b = Arzt2.Command2(g);
        EXPECT_EQ(b.caption, QStringLiteral("Termin-Gruppe-%1").arg(g));
        EXPECT_TRUE(b.enabled && b.visible);
        // Only group 1's button starts with its own back colour; the other five share one.
        EXPECT_EQ(b.back_color, g == 1 ? 0xFFFFFF : 0xE0E0E0);
    }
    EXPECT_EQ(error_of([] { Arzt2.Command2(7); }), 340);
    const char* days[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(Arzt2.Command20(k).caption, days[k - 1]);
        // The weekday buttons lie in element 0 of Frame1, the weekday panel.
        EXPECT_EQ(Arzt2.Command20(k).container, &Arzt2.Frame1(0));
    }
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(Arzt2.Label10(i).container, &Arzt2.Frame6());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Arzt2.Label15(i).container, &Arzt2.Frame5(0));
}

TEST_F(WindowDesignsTest, SettingsOpeningTimesGridAndDayLabels)
{
    for (int d = 1; d <= 7; ++d) {
        for (int k = 1; k <= 4; ++k) {
            // Column k of weekday d is Label10(d + 7(k - 1)); for example, Thursday column 3 is
            // 18. Indices 1..28 fill a 7 by 4 grid.
            forms::Label& t = einstell.Label10(d + 7 * (k - 1));
            EXPECT_EQ(t.width, 825);
            EXPECT_EQ(t.height, 300);
            EXPECT_EQ(t.top, einstell.Label10(d).top);               // a row per weekday
            if (k > 1) {
                // Columns run left to right within a row, and rows run top to bottom.
                EXPECT_GT(t.left, einstell.Label10(d + 7 * (k - 2)).left);
            }
        }
        if (d > 1) {
            EXPECT_GT(einstell.Label10(d).top, einstell.Label10(d - 1).top);
        }
        // Weekday names of the rows, of the shown-day boxes and of the treatment columns.
        const QString name = einstell.Label1(d).caption;
        // The weekday names appear twice more in reverse index order: Label1(22 - d) centred over
        // Check1(d) and Label1(31 - d) centred over Check3(d). Monday uses 21 and 30.
        EXPECT_EQ(einstell.Label1(22 - d).caption, name);
        EXPECT_EQ(einstell.Label1(31 - d).caption, name);
        EXPECT_EQ(centre(einstell.Label1(22 - d)), centre(einstell.Check1(d)));
        EXPECT_EQ(centre(einstell.Label1(31 - d)), centre(einstell.Check3(d)));
        // Check3 holds three columns of seven boxes (d, d + 7, d + 14), each lined up under its
        // weekday.
        for (int c = 2; c <= 3; ++c)
            EXPECT_EQ(einstell.Check3(d + 7 * (c - 1)).left, einstell.Check3(d).left);
    }
    EXPECT_EQ(einstell.Label1(1).caption, "Mo");
    EXPECT_EQ(einstell.Label1(7).caption, "So");
    // Indices 35 and 36 are separate labels, and 29..34 do not exist.
    EXPECT_EQ(einstell.Label10(35).caption, "08:00");
    EXPECT_EQ(einstell.Label10(36).caption, "17:00");
    for (int i = 29; i <= 34; ++i)
        EXPECT_EQ(error_of([&] { einstell.Label10(i); }), 340);
    EXPECT_EQ(einstell.Check1(1).tool_tip_text, "Tag im Kalender sichtbar/unsichtbar machen");
    // Check1(4)'s tip starts with a blank that Check1(1)'s tip lacks.
    EXPECT_EQ(einstell.Check1(4).tool_tip_text, " Tag im Kalender sichtbar/unsichtbar machen");
    EXPECT_EQ(einstell.Combo1().style, 2);
}

TEST_F(WindowDesignsTest, ClientLimitsLeaveFontSizeAndButtonsOutsideTheLockedFrames)
{
    forms::Frame& colours = einstell.Frame2();
    forms::Frame& hours = einstell.Frame5();
    // Frame2 holds the 18 swatches and the 21 treatment boxes. Frame5 holds the 28 opening-time
    // labels and the controls listed next, Label10(35) among them.
    for (int i = 1; i <= 18; ++i)
        EXPECT_TRUE(inside(einstell.Label3(i), colours));
    for (int i = 1; i <= 21; ++i)
        EXPECT_TRUE(inside(einstell.Check3(i), colours));
    for (int i = 1; i <= 28; ++i)
        EXPECT_TRUE(inside(einstell.Label10(i), hours));
    using Controls = std::initializer_list<forms::Control*>;
    for (forms::Control* c : Controls{&einstell.Combo1(), &einstell.Combo4(), &einstell.Check1(1),
                                      &einstell.Command2(), &einstell.Label10(35)})
        EXPECT_TRUE(inside(*c, hours)) << c->name().toStdString();
    // The font-size options, both Command1 buttons and the Label14 pair must lie outside both
    // locked frames.
    for (forms::Control* c : Controls{&einstell.Option2(1), &einstell.Command1(1), &einstell.Command1(2),
                                      &einstell.Label14(1), &einstell.Label14(2)}) {
        EXPECT_FALSE(inside(*c, colours)) << c->name().toStdString();
        EXPECT_FALSE(inside(*c, hours)) << c->name().toStdString();
    }
    // The four font sizes are one group of options.
    einstell.Option2(1).set_value(true);
    // Choosing option 3 clears option 1, because the options form one group.
    einstell.Option2(3).set_value(true);
    EXPECT_FALSE(einstell.Option2(1).value());
    EXPECT_EQ(einstell.Command1(2).caption, "übernehmen");
    EXPECT_EQ(einstell.Command1(1).caption, "abbrechen");
}

// Captions as designed, blanks included: the English tables and the messages rely on them.
TEST_F(WindowDesignsTest, GermanCaptionsKeepTheirBlanks)
{
    einstell.load_design(); // the design values, before the load fills the dialog
    struct Caption {
        forms::Label& label;
        const char* text;
    };
    // Leading, inner and trailing blanks are part of each expected caption.
    const Caption captions[] = {
        {einstell.Label1(12), "Öffnungszeiten"},
        {einstell.Label1(11), "Vormittag"},
        {einstell.Label8(), "Nachmittag"},
        {einstell.Label1(13), "     Beginn          1.Termin"},
        {einstell.Label1(9), "     Beginn          1.Termin"},
        {einstell.Label1(14), "          Ende    [letzter Termin]"},
        {einstell.Label1(10), "          Ende    [letzter Termin]"},
        {einstell.Label1(0), "  Einstellen Termin-Intervall / Minuten"},
        {einstell.Label4(3), "Wochentage :    Einblenden / Ausblenden"},
        {einstell.Label1(23), "Alle Tage anzeigen"},
        {einstell.Label1(8), " Beginn"},
        {einstell.Label1(22), "Ende"},
        {einstell.Label12(0), " Auswahl Farben für Terminspalten"},
        {einstell.Label4(0), "Farbe wählen"},
        {einstell.Label4(2), "Termin/Behandlungstage"},
        {einstell.Label5(0), "Schrift  /  löschen  /  Feld-sperren "},
        {einstell.Label13(0), "Schriftgröße in den Terminfeldern festlegen"},
        {einstell.Label13(1), "Warnhinweis vor dem löschen"},
        {einstell.Label13(2), " Kennzeichnung gesperrte Felder- An/Aus"},
        {einstell.Label11(), "   Einstellungen speichern "},
        {einstell.Label2(2), "Terminspalte-2"},
        {einstell.Label2(6), "B-3"},
        {einstell.Label14(1), "An"},
        {einstell.Label14(2), "gesperrt"},
        {hinweiss.Label1(11), "Name/Termin"},
        {hinweiss.Label1(12), "Name/Spalte"},
        {hinweiss.Label1(13), "Zeit | Datum"},
        {hinweiss.Label1(14), "Minuten"},
        {hinweiss.Label1(10), "Termingrund"},
        {Arzt2.Label6(), "  Für die Terminvergabe bitte einen Wochentag auswählen"},
        {Arzt2.Label15(3), "Doppel-Termin !"},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(c.label.caption, QString::fromUtf8(c.text)) << c.label.name().toStdString();
    const char* sizes[] = {"klein", "mittel", "groß", "groß +"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(einstell.Option2(i).caption, QString::fromUtf8(sizes[i - 1]));
    EXPECT_EQ(einstell.Command2().caption, "einstellen");
    EXPECT_EQ(hinweiss.Command1(1).caption, QString::fromUtf8("bestätigen"));
    EXPECT_EQ(hinweiss.Command1(2).caption, "abbrechen");
    EXPECT_EQ(Arzt2.Command22().caption, QString::fromUtf8("< < < < <  Zurück zum Kolvana"));
    // The window caption starts with 9 blanks, then the title, then 140 blanks.
    EXPECT_TRUE(einstell.caption().startsWith(QString(9, QLatin1Char(' ')) +
                                              QString::fromUtf8("Büro & Praxis-Kolvana    -    Einstellungen") +
                                              QString(140, QLatin1Char(' '))));
    EXPECT_EQ(einstell.Label14(2).back_color, 0xC0C0C0);
    EXPECT_EQ(einstell.Label14(2).fore_color, 0xFFFFFF);
}

// The hidden labels whose colours make the cell palette.
TEST_F(WindowDesignsTest, SaveWindowPaletteLabels)
{
    struct Pair {
        forms::Label& label;
        forms::Colour back, fore;
    };
    // Six hidden labels of tksubs, Label30 to Label35, each holding one back and fore colour pair.
    const Pair palette[] = {{tksubs.Label30(), 192, 16777215},     {tksubs.Label31(), 16711935, 12632256},
                            {tksubs.Label32(), 33023, 16512},      {tksubs.Label33(), 8421504, 16777215},
                            {tksubs.Label34(), 16777215, 4210752}, {tksubs.Label35(), 65280, 0}};
    for (const Pair& p : palette) {
        SCOPED_TRACE(p.label.name().toStdString());
        EXPECT_EQ(p.label.back_color, p.back);
        EXPECT_EQ(p.label.fore_color, p.fore);
        EXPECT_FALSE(p.label.visible);
    }
    // Label1's back colour is built with vb::rgb, and Timer1 is designed with 2000 but switched
    // off.
    EXPECT_EQ(tksubs.Label1().back_color, vb::rgb(0, 128, 0));
    EXPECT_EQ(tksubs.Timer1().interval(), 2000);
    EXPECT_FALSE(tksubs.Timer1().is_enabled());
}

} // namespace
} // namespace planner::test
