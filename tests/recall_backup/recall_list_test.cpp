// The recall list: adding from the entry panel, the due check of the start-up, the file
// when damaged or not writable, and the window's delete mode, help text, extra text,
// calendar proposal and ordering.
#include "recall_backup/recall_fixture.h"
#include "settings/passwoid.h"


using namespace planner;

namespace {

// Adds to the recall fixture a way into the recall window from the menu and a search over the
// recorded message texts.
class RecallList : public test::RecallTest {
protected:
    // Opens the list from the menu; `fn` acts in the window, which then closes.
    void open_from_menu(std::function<void()> fn)
    {
        // fn acts in the window. The window is then closed through the fixture, which records its
        // lines, unless fn already closed it.
        answer(QStringLiteral("erinner"), [this, fn](forms::Form&) {
            fn();
            if (erinner.loaded())
                close_recall_window();
        });
        // The menu handler is called directly instead of through a menu click.
        main.mnuex_erinner_Click();
    }

    bool shown(const QString& text) const
    {
        for (const auto& m : messages)
            if (m.text.contains(text))
                return true;
        return false;
    }
};

// The recall week is the ISO week of the date four days before the appointment. 5 Mar 2025 gives 1
// Mar, week 9, so 2509. 3 Jan 2025 gives 30 Dec 2024, which is already week 1 of 2025, so 2501. 5
// Jan 2027 gives 1 Jan 2027, still week 53 of 2026, so 2653.
TEST_F(RecallList, AddingTakesTheRecallWeekOfTheIsoWeekFourDaysBefore)
{
    const struct {
        QDate date;
        QTime time;
        int group, column;
        QString name, week, line;
    } cases[] = {
        {QDate(2025, 3, 5), QTime(10, 15), 2, 3, QStringLiteral("Kontrolle"), QStringLiteral("2509"),
         QStringLiteral("25-09  05.03.25 10:15  G2,3  Kontrolle")},
        {QDate(2025, 2, 14), QTime(9, 30), 1, 2, QStringLiteral("Meier"), QStringLiteral("2507"),
         QStringLiteral("25-07  14.02.25 09:30  G1,2  Meier")},
        {QDate(2025, 1, 13), QTime(8, 0), 1, 1, QStringLiteral("Meier"), QStringLiteral("2502"), QStringLiteral("25-02")},
        {QDate(2025, 1, 3), QTime(8, 0), 1, 1, QStringLiteral("Meier"), QStringLiteral("2501"), QStringLiteral("25-01")},
        {QDate(2027, 1, 5), QTime(8, 0), 1, 1, QStringLiteral("Meier"), QStringLiteral("2653"), QStringLiteral("26-53")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // Each case starts from a file with one later entry (2510) and an emptied list, so the new
        // entry has to be sorted in with it.
        write_recall_file({{"2510", "10.03.25", "09:00", "G11", "Alt", "alter Text"}});
        erinner.recall_list.reset();
        open_appointment(c.date, c.time, c.group, c.column, c.name);
        ASSERT_TRUE(forms::user::click(main.Command10()));

        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(c.line)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  1")));
        EXPECT_EQ(entry(1)[0], c.week);
        EXPECT_EQ(entry(2), QStringList({"2510", "10.03.25", "09:00", "G11", "Alt", "alter Text"}));
        // Adding closes the entry panel and disables the add button.
        EXPECT_EQ(int(form_call_mode), 0); // the entry panel is closed
        EXPECT_FALSE(main.Command10().enabled);
        EXPECT_TRUE(errors.empty());
    }
    // the last case as stored
    EXPECT_EQ(read_text(QStringLiteral("reco.tkz")),
              QStringLiteral("\"10-032017\"\r\n\"2653\",\"05.01.27\",\"08:00\",\"G11\",\"Meier\",\"\"\r\n"
                             "\"2510\",\"10.03.25\",\"09:00\",\"G11\",\"Alt\",\"alter Text\"\r\n"));
}

TEST_F(RecallList, AnAppointmentOfTodayIsRefusedAndOneAlreadyListedIsSelected)
{
    // An appointment today (days_before 0) is refused before anything is written or the window is
    // opened.
    open_appointment(QDate(2025, 3, 5), QTime(10, 15), 1, 1, QStringLiteral("Heute"), 0);
    ASSERT_TRUE(forms::user::click(main.Command10()));
    EXPECT_TRUE(shown(QStringLiteral("  1 /einen  Tag in der  Zukunft  liegen !")));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("reco.tkz"))));
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(erinner.loaded());

    messages.clear();
    // One day ahead is accepted, and the question is the only message shown.
    open_appointment(QDate(2025, 3, 5), QTime(10, 15), 1, 1, QStringLiteral("Morgen"), 1);
    ASSERT_TRUE(forms::user::click(main.Command10()));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(messages.size(), 1u); // only the question

    // the same date and time in another group and column
    open_appointment(QDate(2025, 3, 5), QTime(10, 15), 2, 3, QStringLiteral("Anders"), 1);
    write_recall_file({{"2509", "01.03.25", "08:00", "G11", "Erster", ""},
                       {"2510", "05.03.25", "10:15", "G11", "Morgen", ""}});
    ASSERT_TRUE(forms::user::click(main.Command10()));
    EXPECT_TRUE(shown(QStringLiteral(" bereits ein Eintrag in der Erinnerungsliste !")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(selected_line, 1);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Morgen")));
}

TEST_F(RecallList, AFullListSaysSoWhenOpenedFromTheMenuAndWhenAdding)
{
    QList<QStringList> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.append({"2510", "10.03.25", "09:00", "G11", QStringLiteral("N%1").arg(i), ""});
    const QString full = QStringLiteral(" Es sind bereits  100 Elemente in der Erinnerungsliste !!");
    // Both ways into a full list of 100 report it. The new entry is dropped, recall_add_mode is
    // back at 0 and the file is unchanged byte for byte.
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "adding" : "menu");
        write_recall_file(hundred);
        const QByteArray before = read_file(QStringLiteral("reco.tkz"));
        messages.clear();
        if (adding) {
            open_appointment(QDate(2025, 3, 5), QTime(10, 15), 1, 1, QStringLiteral("Neu"));
            ASSERT_TRUE(forms::user::click(main.Command10()));
        } else {
            open_from_menu([] {});
        }
        EXPECT_TRUE(shown(full));
        EXPECT_EQ(lines.size(), 100);
        EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("Neu")));
        EXPECT_EQ(int(recall_add_mode()), 0);
        EXPECT_EQ(read_file(QStringLiteral("reco.tkz")), before);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RecallList, AnsweringAbbrechenKeepsTheEntryPanelWithItsTyping)
{
    open_appointment(QDate(2025, 3, 5), QTime(10, 15), 1, 1, QStringLiteral("Meier"));
    ASSERT_TRUE(forms::user::type(name(), QStringLiteral("hofer")));
    const QString typed = name().text();
    ASSERT_TRUE(typed.contains(QStringLiteral("hofer")));
    // The question is answered with abbrechen instead of the fixture's Ja.
    answer_message(btn_abbrechen);
    ASSERT_TRUE(forms::user::click(main.Command10()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Erinnerungs-Liste aufnehmen ?")));
    EXPECT_FALSE(erinner.loaded());
    EXPECT_EQ(name().text(), typed);
    // The typing stays marked as changed in the entry panel, which is still open, and no recall
    // file is created.
    EXPECT_TRUE(main.entry_changed);
    EXPECT_TRUE(main.Command10().enabled);
    EXPECT_NE(int(form_call_mode), 0); // the entry panel is still open
    EXPECT_FALSE(sys::exists(path(QStringLiteral("reco.tkz"))));
}

TEST_F(RecallList, TheStartUpReportsEntriesOfThisWeekAndEarlier)
{
    // An entry is due when its week is at or before today's ISO week. 5 Jan 2026 is week 2 of
    // 2026, so 2552, 2601 and 2602 are due and 2603 is not. 2 Mar 2026 is week 10 and 2 Feb is
    // week 6. 1 Jan 2027 lies in week 53 of 2026, so 2653 is due and 2701 is not.
    const struct {
        QDate today;
        const char* week;
        bool due;
    } cases[] = {
        {QDate(2026, 1, 5), "2552", true},  {QDate(2026, 1, 5), "2601", true},
        {QDate(2026, 1, 5), "2602", true},  {QDate(2026, 1, 5), "2603", false},
        {QDate(2026, 3, 2), "2610", true},  {QDate(2026, 2, 2), "2610", false},
        {QDate(2027, 1, 1), "2653", true},  {QDate(2027, 1, 1), "2701", false},
    };
    forms::runtime().screen_width = 22000;
    forms::runtime().screen_height = 13200;
    passwoid.pwaschreiben(); // a program that has run before has its password file
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.week) + " " + c.today.toString(Qt::ISODate).toStdString());
        // reset() and show() start the program anew. 1500 ms on the headless clock lets the
        // start-up check run.
        forms::runtime().reset();
        set_today(QDateTime(c.today, QTime(8, 0)));
        // The first entry, 2660, lies after today in every case, so whether the notice appears
        // depends on the second entry alone.
        write_recall_file({{"2660", "01.12.26", "08:00", "G11", "Später", ""},
                           {c.week, "01.01.26", "08:00", "G11", "Meier", ""}});
        messages.clear();
        main.show();
        forms::headless().advance(1500);
        EXPECT_EQ(shown(QStringLiteral("ist ein Element aktiviert !")), c.due);
    }
    // a "sub" station has no check
    forms::runtime().reset();
    messages.clear();
    main.show();
    // The role is set after show() but before the clock runs, and the check still skips this
    // station, so the role is read when the check runs.
    station_role() = QStringLiteral("sub");
    forms::headless().advance(1500);
    EXPECT_FALSE(shown(QStringLiteral("ist ein Element aktiviert !")));
    // The screen size goes back to 19200 by 11520.
    forms::runtime().screen_width = 19200;
    forms::runtime().screen_height = 11520;
}

TEST_F(RecallList, ADamagedFileKeepsItsCompleteEntries)
{
    QList<QStringList> hundred_and_one;
    for (int i = 1; i <= 101; ++i)
        hundred_and_one.append({"2510", "10.03.25", "09:00", "G11", QStringLiteral("N%1").arg(i), ""});
    // 101 entries load as 100, and the last one kept is N100.
    write_recall_file(hundred_and_one);
    erinner.recoload();
    EXPECT_EQ(erinner.recall_list(0, 0), QStringLiteral("100"));
    EXPECT_EQ(entry(100)[4], QStringLiteral("N100"));

    // A file cut off inside its second entry keeps only the complete first one; entry 2 stays as
    // six empty fields.
    sys::write_all_atomic(path(QStringLiteral("reco.tkz")),
                          "\"10-032017\"\r\n\"2510\",\"10.03.25\",\"09:00\",\"G11\",\"Ganz\",\"\"\r\n\"2511\",\"17.03.25\"");
    erinner.recall_list.reset();
    erinner.recoload();
    EXPECT_EQ(erinner.recall_list(0, 0), QStringLiteral("1"));
    EXPECT_EQ(entry(2), QStringList({"", "", "", "", "", ""}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(RecallList, DeletingTheFirstOfAHundredKeepsTheOthersWhole)
{
    QList<QStringList> hundred;
    // A 60-character name in entry 50 and a sixth field on entry 100 show whether fields shift or
    // get cut when every entry moves up by one.
    const QString long_name = QStringLiteral("Sechzig").leftJustified(60, QLatin1Char('x'));
    for (int i = 1; i <= 100; ++i)
        hundred.append({"2510", "10.03.25", "09:00", "G11", i == 50 ? long_name : QStringLiteral("N%1").arg(i),
                        i == 100 ? "hundert" : ""});
    write_recall_file(hundred);
    open_from_menu([] {
        ASSERT_TRUE(forms::user::click(erinner.Command2(1)));
        ASSERT_TRUE(forms::user::mark(erinner.List2(), 0));
        ASSERT_TRUE(forms::user::click(erinner.Command2(1)));
        EXPECT_EQ(erinner.List1().list_count(), 99);
        EXPECT_EQ(erinner.selected_entry, 0);
        EXPECT_FALSE(erinner.List2().visible);
    });
    erinner.recall_list.reset();
    erinner.recoload();
    EXPECT_EQ(erinner.recall_list(0, 0), QStringLiteral("99"));
    EXPECT_EQ(entry(1)[4], QStringLiteral("N2"));
    EXPECT_EQ(entry(49)[4], long_name);
    EXPECT_EQ(entry(99)[4], QStringLiteral("N100"));
    EXPECT_EQ(entry(99)[5], QStringLiteral("hundert"));
    // In the window's line the name is cut to 40 characters and followed by the entry number 49.
    EXPECT_TRUE(lines[48].contains(long_name.left(40) + QStringLiteral("  49")));
}

TEST_F(RecallList, TheHelpTextIsNeverStoredAndClosingWithoutChangesWritesNothing)
{
    // The header "99-032017" differs from the one adding writes. Since nothing changes, closing
    // leaves even the header as it was, byte for byte.
    write_recall_file({{"2510", "10.03.25", "09:00", "G11", "Meier", "eigener Text"}}, "\"99-032017\"\r\n");
    const QByteArray before = read_file(QStringLiteral("reco.tkz"));
    open_from_menu([] {
        // Command3 puts the help text, containing "Jahr-KW", into Text1. A click into Text1 and
        // Command3 again bring back the entry's own text.
        ASSERT_TRUE(forms::user::click(erinner.Command3()));
        EXPECT_TRUE(erinner.Text1().text().contains(QStringLiteral("Jahr-KW")));
        ASSERT_TRUE(forms::user::click(erinner.Text1()));
        ASSERT_TRUE(forms::user::click(erinner.Command3()));
        EXPECT_EQ(erinner.Text1().text(), QStringLiteral("eigener Text"));
    });
    EXPECT_EQ(read_file(QStringLiteral("reco.tkz")), before);
}

TEST_F(RecallList, TheExtraTextAndANewRecallWeekGoToTheirEntry)
{
    write_recall_file({{"2512", "24.03.25", "09:00", "G11", "Spät", ""},
                       {"2505", "31.01.25", "09:00", "G11", "Früh", ""}});
    set_today(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
    open_from_menu([] {
        forms::ListBox& list = erinner.List1();
        // Früh (2505) is shown before Spät (2512), although the file stores it second.
        EXPECT_TRUE(list.list(0).contains(QStringLiteral("Früh"))); // ordered by week
        // calendar: tomorrow to the appointment
        EXPECT_EQ(erinner.MonthView1().min_date, QDate(2025, 1, 16));
        EXPECT_EQ(erinner.MonthView1().max_date, QDate(2025, 1, 31));
        EXPECT_EQ(erinner.MonthView1().value(), QDate(2025, 1, 31));
        ASSERT_TRUE(forms::user::click(erinner.Text1()));
        ASSERT_TRUE(forms::user::type(erinner.Text1(), QStringLiteral("sagt \"bitte\"")));
        // a proposal is dropped by a click on another line
        ASSERT_TRUE(forms::user::pick_date(erinner.MonthView1(), QDate(2025, 1, 20)));
        EXPECT_TRUE(erinner.Command1().enabled);
        EXPECT_TRUE(erinner.Label1().caption.startsWith(QStringLiteral("25-04  31.01.25")));
        ASSERT_TRUE(forms::user::choose(list, 1));
        EXPECT_FALSE(erinner.Command1().enabled);
        // the later one moves before the other
        ASSERT_TRUE(forms::user::pick_date(erinner.MonthView1(), QDate(2025, 1, 20)));
        ASSERT_TRUE(forms::user::click(erinner.Command1()));
        EXPECT_TRUE(list.list(0).startsWith(QStringLiteral("25-04  24.03.25")));
    });
    // Spät is stored first with 2504. The typed double quotes are stored as single quotes, and the
    // extra text went to Früh, the line selected while it was typed.
    EXPECT_EQ(read_text(QStringLiteral("reco.tkz")),
              QStringLiteral("\"10-032017\"\r\n\"2504\",\"24.03.25\",\"09:00\",\"G11\",\"Spät\",\"\"\r\n"
                             "\"2505\",\"31.01.25\",\"09:00\",\"G11\",\"Früh\",\"sagt 'bitte'\"\r\n"));
}

TEST_F(RecallList, SortingByWeekSwapsWholeEntries)
{
    // Two entries share week 2505. After sorting, C (2501) is first and B comes before A, each
    // keeping its own six fields.
    write_recall_file({{"2505", "01.02.25", "09:00", "G11", "A", "a"},
                       {"2505", "02.02.25", "09:00", "G11", "B", "b"},
                       {"2501", "03.01.25", "09:00", "G11", "C", "c"}});
    open_from_menu([] {});
    EXPECT_EQ(entry(1), QStringList({"2501", "03.01.25", "09:00", "G11", "C", "c"}));
    EXPECT_EQ(entry(2)[4], QStringLiteral("B"));
    EXPECT_EQ(entry(3), QStringList({"2505", "01.02.25", "09:00", "G11", "A", "a"}));
}

TEST_F(RecallList, AFailedWriteIsReportedAndTheWindowKeepsItsChanges)
{
    // A folder in place of reco.tkz makes the write fail.
    sys::make_dir(path(QStringLiteral("reco.tkz")));
    open_appointment(QDate(2025, 3, 5), QTime(10, 15), 1, 1, QStringLiteral("Meier"));
    answer(QStringLiteral("erinner"), [this](forms::Form&) {
        // Closing with Command2(5) cannot write, so the window stays loaded and one error names
        // the file. Once the folder is removed, the second close writes.
        forms::user::click(erinner.Command2(5));
        EXPECT_TRUE(erinner.loaded());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(path(QStringLiteral("reco.tkz")))) << errors[0].toStdString();
        QDir().rmdir(path(QStringLiteral("reco.tkz")));
        close_recall_window();
    });
    ASSERT_TRUE(forms::user::click(main.Command10()));
    EXPECT_FALSE(erinner.loaded());
    EXPECT_TRUE(read_text(QStringLiteral("reco.tkz")).contains(QStringLiteral("\"Meier\"")));
}

} // namespace

namespace {

TEST_F(RecallList, EndToEndFromTheEntryPanelToTheNextStart)
{
    forms::runtime().screen_width = 22000;
    forms::runtime().screen_height = 13200;
    passwoid.pwaschreiben();
    // Each start() is a new run: the runtime and the list are reset, today is set, and the
    // start-up check gets 1500 ms.
    const auto start = [](const QDate& today) {
        forms::runtime().reset();
        erinner.recall_list.reset(); // a new run of the program
        set_today(QDateTime(today, QTime(8, 0)));
        main.show();
        forms::headless().advance(1500);
    };
    start(QDate(2025, 1, 6));
    messages.clear();
    main.Label6_Click(2504); // the week strip's jump to week 4 of 2025
    ASSERT_EQ(main.Label4(3).tag, QStringLiteral("22.01.25"));
    // 10:00 is slot 9 by the fixture's (600 − 480) / 15 + 1; the 2 * 20 moves it to the Wednesday.
    const int wednesday_1000 = 2 * 20 + 9;
    ASSERT_TRUE(click(1, wednesday_1000));
    ASSERT_TRUE(forms::user::type(name(), QStringLiteral("Meier")));
    // Command4(2) stores the typed name. The cell is clicked again to reopen it for the recall
    // button.
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    ASSERT_TRUE(click(1, wednesday_1000));

    answer(QStringLiteral("erinner"), [](forms::Form&) {
        // 22.01.25 minus four days is 18.01.25, in ISO week 3, so the line starts 25-03.
        EXPECT_TRUE(erinner.List1().list(0).startsWith(QStringLiteral("25-03  22.01.25 10:00  G1,1  Meier")));
        ASSERT_TRUE(forms::user::click(erinner.Text1()));
        ASSERT_TRUE(forms::user::type(erinner.Text1(), QStringLiteral("anrufen")));
        ASSERT_TRUE(forms::user::click(erinner.Command2(5)));
    });
    ASSERT_TRUE(forms::user::click(main.Command10()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Erinnerungs-Liste aufnehmen ?")));

    messages.clear();
    // 13 Jan 2025 is in week 3, so the stored entry is due and reported at start-up, and it still
    // carries its extra text.
    start(QDate(2025, 1, 13));
    EXPECT_TRUE(shown(QStringLiteral("ist ein Element aktiviert !")));
    answer(QStringLiteral("erinner"), [](forms::Form&) {
        EXPECT_TRUE(erinner.List1().list(0).startsWith(QStringLiteral("25-03  22.01.25 10:00  G1,1  Meier")));
        EXPECT_EQ(erinner.Text1().text(), QStringLiteral("anrufen"));
        forms::user::click(erinner.Command2(5));
    });
    ASSERT_TRUE(forms::user::menu(main.mnuex_erinner()));
    EXPECT_TRUE(errors.empty());
    forms::runtime().screen_width = 19200;
    forms::runtime().screen_height = 11520;
}

} // namespace

namespace {

// An empty or blank recall file is an empty list; one not read whole is copied aside
// unchanged before the window writes it anew, and named.
TEST_F(RecallList, BlankAndDamagedFiles)
{
    const struct {
        const char* what;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"empty", "", false},
        {"blanks and line ends", "  \r\n\r\n \n", false},
        {"stray quote", "\"10-032017\"\r\n\"2510\",\"10.03.25\",\"09:00\",\"G11\",\"Meier \"Hans\"\",\"\"\r\n"
                        "\"2511\",\"17.03.25\",\"10:00\",\"G12\",\"Schulz\",\"\"\r\n\"2512\",\"24.03.25\",\"11:00\",\"G13\",\"Weber\",\"\"\r\n",
         true},
        {"missing quote", "\"10-032017\"\r\n\"2510\",\"10.03.25\",\"09:00\",\"G11\",\"Meier,\"\"\r\n"
                          "\"2511\",\"17.03.25\",\"10:00\",\"G12\",\"Schulz\",\"\"\r\n",
         true},
    };
    const QString copies = path(QStringLiteral("daten/beschädigt/"));
    QDir().mkpath(path(QStringLiteral("daten")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(copies).removeRecursively();
        sys::write_all_atomic(path(QStringLiteral("reco.tkz")), c.bytes);
        // Cleared so that the single box expected below covers both the check and the window's
        // load.
        forms::headless().message_boxes.clear();
        int due = 0;
        // The start-up check finds nothing due in any of these files.
        erinner.erinnercheck(due);
        EXPECT_EQ(due, 0);
        const int n = erinner.entry_count();
        // With no entries the window shows one placeholder line and nothing is deleted. Otherwise
        // one entry is deleted, which makes the window write the file.
        open_from_menu([n] {
            if (n == 0) {
                EXPECT_EQ(erinner.List1().list(0), QStringLiteral("     keine Einträge"));
                return;
            }
            EXPECT_EQ(erinner.List1().list_count(), n);
            // one entry deleted: the file is written anew
            ASSERT_TRUE(forms::user::click(erinner.Command2(1)));
            ASSERT_TRUE(forms::user::mark(erinner.List2(), 0));
            ASSERT_TRUE(forms::user::click(erinner.Command2(1)));
        });
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors[0].toStdString());
        const QStringList kept = QDir(copies).entryList(QDir::Files);
        if (!c.damaged) {
            EXPECT_EQ(erinner.recall_list(0, 0), QStringLiteral("0"));
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
            continue;
        }
        // Exactly one copy, named reco.tkz. plus a suffix, holding the file's original bytes.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].startsWith(QStringLiteral("reco.tkz.")));
        EXPECT_EQ(sys::read_all(copies + kept[0]), c.bytes);
        EXPECT_NE(read_file(QStringLiteral("reco.tkz")), c.bytes); // written anew after the copy
        ASSERT_EQ(forms::headless().message_boxes.size(), 1); // named once, not at every load
        EXPECT_TRUE(forms::headless().message_boxes[0].startsWith(
            QStringLiteral("Die Erinnerungsliste reco.tkz konnte nicht vollständig gelesen werden.")));
    }
}

} // namespace
