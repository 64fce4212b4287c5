// The settings dialog from the menu of a started program: filling, the time picker, the
// uniform times, the check of the times and the store of the settings.
#include "support/started_program.h"

#include "settings/einstell.h"
#include "store/tksubs.h"
#include "views/arzt2.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace planner;
using forms::user::click;

namespace {

// Caption of a closed time; it is also the first entry of the picker.
const QString closed = QStringLiteral("x x x");

class SettingsDialogTest : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // Starts the program, then drops the start-up messages so each test sees only those from
        // its own dialog.
        start();
        messages.clear();
    }

    // Opens the dialog from the menu and runs fn in it; closes it with "abbrechen" when fn
    // left it open.
    void in_dialog(const std::function<void()>& fn)
    {
        // The handler runs when the form "einstell" is shown. If fn already stored with
        // Command1(2), the dialog is unloaded and is not clicked again.
        answer(QStringLiteral("einstell"), [&](forms::Form&) {
            fn();
            if (einstell.loaded() && einstell.visible())
                click(einstell.Command1(1));
        });
        // Opening from the menu must succeed, or fn never runs.
        ASSERT_TRUE(forms::user::menu(main.mnuex_ein()));
    }

    // The entries of the time picker.
    static QStringList picker_entries()
    {
        QStringList entries;
        for (int i = 0; i < einstell.Combo4().list_count(); ++i)
            entries << einstell.Combo4().list(i);
        return entries;
    }

    // Mouse over time label `label`, then the entry `time` of the picker.
    static void pick(int label, const QString& time)
    {
        // Moving the mouse over a time label places the picker on it. ASSERT_GE fails when the
        // time is not offered for the current interval.
        ASSERT_TRUE(forms::user::mouse_move(einstell.Label10(label)));
        const int i = int(picker_entries().indexOf(time));
        ASSERT_GE(i, 0) << time.toStdString();
        ASSERT_TRUE(forms::user::choose(einstell.Combo4(), i));
    }

    static void set_interval(const QString& minutes)
    {
        // Chooses the entry equal to minutes; when none matches, nothing is chosen and nothing
        // fails.
        forms::ComboBox& box = einstell.Combo1();
        for (int i = 0; i < box.list_count(); ++i)
            if (box.list(i) == minutes) {
                ASSERT_TRUE(forms::user::choose(box, i));
            }
    }

    // Captions of every weekday's four time labels.
    static void set_all_days(const QString& b1, const QString& e1, const QString& b2, const QString& e2)
    {
        // Label10 index scheme: d is the weekday 1 to 7; d + 7 is the first end, d + 14 the second
        // begin and d + 21 the second end, so labels 1 to 28 form the week grid.
        for (int d = 1; d <= 7; ++d) {
            einstell.Label10(d).caption = b1;
            einstell.Label10(d + 7).caption = e1;
            einstell.Label10(d + 14).caption = b2;
            einstell.Label10(d + 21).caption = e2;
        }
    }

    QByteArray ini_bytes() const
    {
        // "none" stands for a missing tk.ini, so before-and-after comparisons work either way.
        return QFile::exists(path(QStringLiteral("tk.ini"))) ? read_file(QStringLiteral("tk.ini")) : QByteArray("none");
    }

    QStringList ini_lines() const { return read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n")); }
};

TEST_F(SettingsDialogTest, UniformTimesForAllDays)
{
    // begin and end go into the uniform labels 35 and 36. The four captions are expected for every
    // day, and shown is the text of the confirming message.
    struct Case {
        const char *begin, *end;
        const char *b1, *e1, *b2, *e2;
        const char* shown;
    } cases[] = {
        {"08:00", "17:00", "08:00", "12:00", "12:00", "17:00", "08:00 bis 17:00"},
        {"13:00", "18:00", "x x x", "x x x", "13:00", "18:00", "x x x bis 18:00"},
        {"07:00", "11:00", "07:00", "11:00", "x x x", "x x x", "07:00 bis x x x"},
    };
    // The cases show the split at 12:00. 08:00 to 17:00 becomes 08:00-12:00 and 12:00-17:00; 13:00
    // to 18:00 leaves the morning closed; 07:00 to 11:00 leaves the afternoon closed. The message
    // pairs the first begin with the second end.
    for (const Case& c : cases) {
        messages.clear();
        in_dialog([&] {
            einstell.Label10(35).caption = c.begin;
            einstell.Label10(36).caption = c.end;
            ASSERT_TRUE(click(einstell.Command2()));
            for (int d = 1; d <= 7; ++d) {
                EXPECT_EQ(einstell.Label10(d).caption, c.b1) << c.begin << " day " << d;
                EXPECT_EQ(einstell.Label10(d + 7).caption, c.e1);
                EXPECT_EQ(einstell.Label10(d + 14).caption, c.b2);
                EXPECT_EQ(einstell.Label10(d + 21).caption, c.e2);
            }
            // Applying uniform times marks the dialog as changed.
            EXPECT_NE(einstell.dialog_changed, 0);
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("einheitlich festgelegt :  ") + c.shown))
            << messages[0].text.toStdString();
    }
}

TEST_F(SettingsDialogTest, PickerOffersTheTimesOfTheChosenInterval)
{
    // Every-20-minutes list: the closed marker, then 01:00 to 22:40 in 20-minute steps, then only
    // 23:00. The hourly list runs from 01:00 to 23:00.
    QStringList every20{closed};
    for (int h = 1; h <= 22; ++h)
        for (const char* m : {":00", ":20", ":40"})
            every20 << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')) + m;
    every20 << QStringLiteral("23:00");
    QStringList hourly{closed};
    for (int h = 1; h <= 23; ++h)
        hourly << QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));

    in_dialog([&] {
        set_interval(QStringLiteral("20"));
        ASSERT_TRUE(forms::user::mouse_move(einstell.Label10(1)));
        EXPECT_EQ(picker_entries(), every20);
        EXPECT_TRUE(einstell.Combo4().visible);
        // The picker covers the label and shows its current caption.
        EXPECT_EQ(einstell.Combo4().left, einstell.Label10(1).left);
        EXPECT_EQ(einstell.Combo4().top, einstell.Label10(1).top);
        EXPECT_EQ(einstell.Combo4().text(), einstell.Label10(1).caption);

        set_interval(QStringLiteral("60"));
        ASSERT_TRUE(forms::user::mouse_move(einstell.Label10(1)));
        EXPECT_EQ(picker_entries(), hourly);

        // With a 15-minute interval and 08:30 as Monday's begin, the picker over end label 8
        // starts at 08:00, not at the closed marker.
        set_interval(QStringLiteral("15"));
        einstell.Label10(1).caption = QStringLiteral("08:30");
        ASSERT_TRUE(forms::user::mouse_move(einstell.Label10(8)));
        EXPECT_EQ(picker_entries().value(0), QStringLiteral("08:00"));

        // Moving onto Image8 hides the picker again.
        ASSERT_TRUE(forms::user::mouse_move(einstell.Image8()));
        EXPECT_FALSE(einstell.Combo4().visible);
    });
}

TEST_F(SettingsDialogTest, PickedTimesMoveTheirPartnerLabel)
{
    in_dialog([&] {
        // The end 08:00 lies before the new begin 08:30, so the end moves to one hour after it,
        // written as "9:00" without a leading zero.
        einstell.Label10(36).caption = QStringLiteral("08:00");
        pick(35, QStringLiteral("08:30"));
        EXPECT_EQ(einstell.Label10(35).caption, QStringLiteral("08:30"));
        EXPECT_EQ(einstell.Label10(36).caption, QStringLiteral("9:00"));

        // Closing a begin also closes its end label.
        pick(1, closed);
        EXPECT_EQ(einstell.Label10(1).caption, closed);
        EXPECT_EQ(einstell.Label10(8).caption, closed);

        // Opening a closed period at 14:00 proposes 15:00 as its end; Tuesday's afternoon begin
        // keeps the 12:00 it had after start-up.
        einstell.Label10(15).caption = closed;
        einstell.Label10(22).caption = closed;
        pick(15, QStringLiteral("14:00"));
        EXPECT_EQ(einstell.Label10(22).caption, QStringLiteral("15:00"));
        EXPECT_EQ(einstell.Label10(16).caption, QStringLiteral("12:00")) << "no other label changes";
    });
}

TEST_F(SettingsDialogTest, OpeningALatePeriodProposesAnHourUpToMidnightAndItIsStored)
{
    const struct {
        int begin_label;
        const char* begin;
        const char* end;
    } cases[] = {
        {1, "22:00", "23:00"},
        {2, "22:30", "23:30"},
        {17, "23:00", "24:00"}, // Wednesday afternoon
    };
    in_dialog([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.begin_label) + " " + c.begin);
            // The end of a period sits seven labels after its begin.
            const int end_label = c.begin_label + 7;
            einstell.Label10(c.begin_label).caption = closed;
            einstell.Label10(end_label).caption = closed;
            pick(c.begin_label, QString::fromLatin1(c.begin));
            EXPECT_EQ(einstell.Label10(end_label).caption, QString::fromLatin1(c.end));
        }
        // Wednesday 08:00 - 12:00 and 23:00 - 24:00 is accepted and stored
        for (int label : {1, 2, 8, 9})
            einstell.Label10(label).caption = closed;
        ASSERT_TRUE(click(einstell.Command1(2)));
        EXPECT_FALSE(einstell.loaded());
    });
    EXPECT_TRUE(messages.empty());
    // Times are stored in minutes: 23:00 is 23 * 60 = 1380 and 24:00 is 1440. The day window's
    // end, day_grid(3), reaches 1440.
    EXPECT_EQ(opening_hours(3, 7), 1380);
    EXPECT_EQ(opening_hours(3, 8), 1440);
    EXPECT_EQ(day_grid(3), 1440);
    // The value is zeroed and then reloaded by iniladen, which proves 1440 was written to tk.ini.
    opening_hours(3, 8) = 0;
    tksubs.iniladen();
    EXPECT_EQ(opening_hours(3, 7), 1380);
    EXPECT_EQ(opening_hours(3, 8), 1440);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsDialogTest, RejectedTimeStoresNothing)
{
    struct Case {
        int begin_label, end_label;
        const char *begin, *end;
        int message;
        const char* where;
    } cases[] = {
        {1, 8, "08:00", "x x x", 15, "Mo  -  Vormittag"},
        {2, 9, "08:00", "08:00", 15, "Di  -  Vormittag"},
        {17, 24, "11:30", "17:00", 16, "Mi  -  Nachmittag"},
    };
    const QByteArray ini = ini_bytes();
    const int colour = int(column_colour_index(1));
    const QString monday = day_code(1);
    for (const Case& c : cases) {
        messages.clear();
        in_dialog([&] {
            // The interval, a colour swatch and a treatment-day box change in the same dialog, so
            // the checks below show a rejection discards these changes too.
            set_interval(QStringLiteral("30"));
            ASSERT_TRUE(click(einstell.Label3(2)));
            ASSERT_TRUE(click(einstell.Check3(8)));
            einstell.Label10(c.begin_label).caption = c.begin;
            einstell.Label10(c.end_label).caption = c.end;
            ASSERT_TRUE(click(einstell.Command1(2)));
            EXPECT_TRUE(einstell.visible()) << c.where << ": the dialog stays open";
            // The dialog stays open in form_call_mode 12.
            EXPECT_EQ(form_call_mode, 12);
        });
        ASSERT_EQ(messages.size(), 1u) << c.where << ": no message 17";
        const char* first_line = c.message == 15 ? "Zwischen den Termin-Zeiten" : "Die Öffnungszeiten";
        EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(first_line))) << messages[0].text.toStdString();
        // The message ends with ten blanks and the day and half.
        EXPECT_TRUE(messages[0].text.endsWith(QString(10, u' ') + c.where)) << messages[0].text.toStdString();
        // The interval stays at 15, and colour, day code and Tuesday's morning end (720, 12:00)
        // are unchanged, as is tk.ini.
        EXPECT_EQ(day_grid(1), 15);
        EXPECT_EQ(column_colour_index(1), colour);
        EXPECT_EQ(day_code(1), monday);
        EXPECT_EQ(opening_hours(2, 6), 720);
        EXPECT_EQ(ini_bytes(), ini);
    }

    messages.clear();
    in_dialog([&] {
        // 08:00 to 08:15 fits the 15-minute interval and is stored: 8 * 60 + 15 = 495.
        einstell.Label10(2).caption = QStringLiteral("08:00");
        einstell.Label10(9).caption = QStringLiteral("08:15");
        ASSERT_TRUE(click(einstell.Command1(2)));
        EXPECT_FALSE(einstell.loaded());
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(opening_hours(2, 6), 495);
}

TEST_F(SettingsDialogTest, StoreSetsTheDayWindowAndBothScrollBars)
{
    struct Case {
        const char* interval;
        const char *b1, *e1, *b2, *e2;
        bool sunday_closed;
        int start, end;
        bool bars;
        // start and end are the expected day window (day_grid 2 and 3). bars says whether both
        // scroll bars show, and max is their maximum.
        int max;
    } cases[] = {
        {"15", "08:00", "11:00", "x x x", "x x x", true, 480, 720, false, 0},
        {"15", "08:00", "12:00", "12:00", "17:00", false, 480, 1020, true, 21}, // shown again
        {"60", "08:00", "12:00", "12:00", "17:00", false, 300, 1260, false, 0},
    };
    for (const Case& c : cases) {
        in_dialog([&] {
            set_interval(c.interval);
            set_all_days(c.b1, c.e1, c.b2, c.e2);
            if (c.sunday_closed)
                for (int k = 0; k < 4; ++k)
                    einstell.Label10(7 + 7 * k).caption = closed;
            ASSERT_TRUE(click(einstell.Command1(2)));
            EXPECT_FALSE(einstell.loaded());
        });
        EXPECT_EQ(day_grid(2), c.start) << c.interval << " " << c.e2;
        EXPECT_EQ(day_grid(3), c.end);
        EXPECT_EQ(day_grid(4), c.start);
        // The main view and Arzt2 have their scroll bars set alike.
        for (forms::VScrollBar* bar : {&main.VScroll1(), &Arzt2.VScroll1()}) {
            EXPECT_EQ(bar->visible, c.bars);
            if (c.bars) {
                EXPECT_EQ(bar->max(), c.max);
                EXPECT_EQ(bar->value(), 1);
            }
        }
        // the widening moves the window, never an opening time
        EXPECT_EQ(opening_hours(7, 5), c.sunday_closed ? 0 : 480);
        EXPECT_EQ(opening_hours(7, 7), c.sunday_closed ? 0 : 720);
        EXPECT_EQ(opening_hours(7, 8), c.sunday_closed ? 0 : 1020);
        // The time axis starts at the window's hour: 480 / 60 = 8 gives "08:00". Integer division
        // only fits here because every start in these cases is a whole hour.
        EXPECT_EQ(main.Label5(1).caption, QStringLiteral("%1:00").arg(c.start / 60, 2, 10, QLatin1Char('0')));
        messages.clear();
        // Storing again without changes must pass with no message.
        in_dialog([&] {
            ASSERT_TRUE(click(einstell.Command1(2)));
            EXPECT_FALSE(einstell.loaded()) << "a second store passes";
        });
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(SettingsDialogTest, UntouchedDialogWritesNothingAndTogglesAreStored)
{
    const QByteArray ini = ini_bytes();
    // Sentinel caption: a rebuilt week view would overwrite it.
    main.Label1(1).caption = QStringLiteral("still drawn");
    in_dialog([&] { ASSERT_TRUE(click(einstell.Command1(2))); });
    EXPECT_EQ(ini_bytes(), ini);
    EXPECT_EQ(main.Label1(1).caption, QStringLiteral("still drawn")) << "the week view is not rebuilt";

    // With the delete warning on, Label14(1) shows "An". Unloading makes the next opening load the
    // dialog afresh from the current settings.
    delete_warning() = 1;
    einstell.unload(); // loaded hidden by the start-up's colour tables
    in_dialog([&] {
        EXPECT_EQ(einstell.Label14(1).caption, QStringLiteral("An"));
        ASSERT_TRUE(click(einstell.Label14(1)));
        EXPECT_EQ(einstell.Label14(1).caption, QStringLiteral("Aus"));
        ASSERT_TRUE(click(einstell.Label14(2)));
        // After the click the text colour equals the background, so the label's text no longer
        // shows; afterwards lock_marking is 0.
        EXPECT_EQ(einstell.Label14(2).fore_color, einstell.Label14(2).back_color);
        ASSERT_TRUE(click(einstell.Command1(2)));
    });
    EXPECT_EQ(delete_warning(), 0);
    EXPECT_EQ(lock_marking(), 0);
    EXPECT_TRUE(ini_lines().value(0).startsWith(QStringLiteral("1,\"\",0,0"))) << ini_lines().value(0).toStdString();
    EXPECT_NE(main.Label1(1).caption, QStringLiteral("still drawn"));
}

TEST_F(SettingsDialogTest, ClientStationChangesOnlyTheFontSize)
{
    station_role() = QStringLiteral("client2");
    const QByteArray ini = ini_bytes();
    in_dialog([&] {
        // On a client the grid controls refuse input: click and mouse_move return false.
        EXPECT_FALSE(click(einstell.Check3(8)));
        EXPECT_FALSE(click(einstell.Label14(1)));
        EXPECT_FALSE(forms::user::mouse_move(einstell.Label10(1)));
        // Option2(3) gives font size code "2"; it goes to client2.key under tag 2, and tk.ini
        // stays as it was.
        ASSERT_TRUE(click(einstell.Option2(3)));
        ASSERT_TRUE(click(einstell.Command1(2)));
    });
    EXPECT_EQ(font_size_code(), QStringLiteral("2"));
    EXPECT_EQ(ini_bytes(), ini);
    EXPECT_TRUE(read_text(QStringLiteral("client2.key")).contains(QStringLiteral("2,\"2\"")));
}

TEST_F(SettingsDialogTest, AtLeastOneWeekdayStaysShown)
{
    in_dialog([&] {
        // Clicking all seven days unchecks the first six; the last click is refused, so Sunday
        // stays checked.
        for (int d = 1; d <= 7; ++d)
            click(einstell.Check1(d));
        EXPECT_EQ(einstell.Check1(7).value(), 1);
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(einstell.Check1(d).value(), 0);
        // a treatment day keeps a column in the same way
        click(einstell.Check3(1));
        EXPECT_EQ(einstell.Check3(1).value(), 1);
    });
}

TEST_F(SettingsDialogTest, ColourIndexBeyondTheFirstRowTakesTheSameColour)
{
    // Unloading makes the dialog read the new index when it opens.
    column_colour_index(2) = 9; // swatch 3 of the reader's second row
    einstell.unload();
    in_dialog([&] {
        // Label2(5) shows the same colour as swatch Label3(3).
        EXPECT_EQ(einstell.Label2(5).back_color, einstell.Label3(3).back_color);
        ASSERT_TRUE(click(einstell.Command1(2)));
    });
    // Storing writes index 3 in place of 9, with swatch 3's colour.
    EXPECT_EQ(column_colour_index(2), 3);
    EXPECT_EQ(column_colour(2), einstell.Label3(3).back_color);
}

TEST_F(SettingsDialogTest, EndToEndAnEarlierMondayMovesTheTimeAxis)
{
    in_dialog([&] {
        // Monday's begin 07:30 is earlier than the start-up window.
        pick(1, QStringLiteral("07:30"));
        ASSERT_TRUE(click(einstell.Command1(2)));
    });
    EXPECT_FALSE(einstell.visible());
    EXPECT_TRUE(ini_lines().value(10).startsWith(QStringLiteral("5,450,720,720,1020,480,720,")))
        << ini_lines().value(10).toStdString();
    // The time axis now starts at 07:30 and the scroll bar maximum becomes 23.
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("07:30"));
    EXPECT_EQ(main.VScroll1().max(), 23);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace
