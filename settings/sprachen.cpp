// The English caption tables of the windows and the English planner messages.
#include "settings/sprachen.h"

#include "editing/hinweiss.h"
#include "recall_backup/backup_window.h"
#include "recall_backup/datensich.h"
#include "recall_backup/erinner.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "settings/version_tk.h"
#include "views/overview.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "weekview/main_form.h"
#include "weekview/pictures.h"

namespace planner {

// A function-local static, so the form is built on the first call and the same object is returned
// on every later call.
SprachenForm& sprachen_instance()
{
    static SprachenForm f;
    return f;
}

// The name passed to Form is the name this form is known by.
SprachenForm::SprachenForm() : Form(QStringLiteral("sprachen")) {}

// Lays out the English artwork that englisch later copies onto the main window: a banner, a title
// strip and seven day strips.
void SprachenForm::design()
{
    forms::Image& banner = make(Image19_, QStringLiteral("Image19"));
    banner.move(120, 120, 7770, 675);
    banner.picture = pictures::search_banner_en;
    forms::Image& title = make(Image10_, QStringLiteral("Image10"));
    title.move(120, 900, 405, 3285);
    title.picture = pictures::week_strip_title_en;
    // Strip d sits 540 units right of strip d-1. Strip 1 starts at x=600, so strip 7 starts at
    // 600+6*540=3840.
    for (int d = 1; d <= 7; ++d) {
        // The third argument is the control index, so the seven strips form one indexed set named
        // Image12 with indexes 1..7.
        forms::Image& strip = make(Image12_, QStringLiteral("Image12"), d);
        strip.move(600 + (d - 1) * 540, 900, 495, 4005);
        // The second argument of day_strip is true for every strip this form makes.
        strip.picture = pictures::day_strip(d, true);
    }
}

// Overwrites the captions, tool tips and pictures of the main window in place with English text.
// Nothing here restores the previous text.
void SprachenForm::englisch()
{
    // menu bar
    main.mnudatei().caption = QStringLiteral("file");
    main.mnuspeichern().caption = QStringLiteral("save data");
    main.mnudruck().caption = QStringLiteral("print data");
    main.mnuende().caption = QStringLiteral("end");
    // The leading blanks are part of the caption, as on the other top-level menus below.
    main.mnuextras().caption = QStringLiteral("        extras");
    main.mnuex_erinner().caption = QStringLiteral("open reminder list");
    main.mnuex_mess().caption = QStringLiteral("send message");
    main.mnuex_ein().caption = QStringLiteral("settings");
    main.mnusuchen().caption = QStringLiteral("search appointment entry");
    main.mnuex_twoch().caption = QStringLiteral("appointment on weekday");
    main.mnuex_praxis().caption = QStringLiteral("change practice-/company- name");
    main.mnuex_passwort().caption = QStringLiteral("change password");
    main.mnualte().caption = QStringLiteral("see records from the past");
    main.mnubackup().caption = QStringLiteral("data backup");
    main.mnu_up().caption = QStringLiteral("update");
    main.mnubezug().caption = QStringLiteral("        software supply/version");
    main.mnu_bv1().caption = QStringLiteral("version");
    // mnu_5 and mnubild are indexed sets. The mnubild indexes used are 1, 15, 18, 22, 24 and 99,
    // not a running count.
    main.mnu_5(0).caption = QStringLiteral("        display size");
    main.mnubild(1).caption = QStringLiteral("set display size");
    main.mnubild(15).caption = QStringLiteral("   15300:09000");
    main.mnubild(18).caption = QStringLiteral("   19200:11100");
    main.mnubild(22).caption = QStringLiteral("   22000:13200");
    main.mnubild(24).caption = QStringLiteral("   28000:14600");
    main.mnubild(99).caption = QStringLiteral("   x:y");
    main.mnuhilfe().caption = QStringLiteral("        help \\ manual");
    main.mnuhilfe_kurz().caption = QStringLiteral("quick start guide");
    main.mnuhilfe_feat().caption = QStringLiteral("Features");

    // popup menus; entry 8 names what a click on it does, as maus_lupe writes it
    const char* const field[] = {"lock box / single", "lock box / permanently", "unlock box",
                                 "unlock box / permanently", "shift shedule", "paste", "delete shedule"};
    // field is 0-based while maus starts at 1, so field[i-1] goes to entry i, entries 1..7.
    for (int i = 1; i <= 7; ++i)
        main.maus(i).caption = QString::fromLatin1(field[i - 1]);
    // When info_mode() returns 1 the entry reads OFF; any other value gives ON.
    main.maus(8).caption = info_mode() == 1 ? QStringLiteral("schedule info  OFF") : QStringLiteral("schedule info  ON");
    main.maus(9).caption = QStringLiteral("list all dates");
    main.maus(10).caption = QStringLiteral("abort");
    const char* const column[] = {"change name", "lock column", "unlock column", "lock day_all groups",
                                  "unlock day_all groups", "abort"};
    // maus2 starts at index 0, so column[i] maps straight onto entry i, entries 0..5.
    for (int i = 0; i <= 5; ++i)
        main.maus2(i).caption = QString::fromLatin1(column[i]);

    // caption, week view and panels; the window caption is main.formname's, already English
    main.Label15(3).caption = QStringLiteral("double appointment");
    main.Label19().caption = QStringLiteral("change name of schedule group");
    main.Command11(1).caption = QStringLiteral("accept");
    main.Command11(2).caption = QStringLiteral("cancel");
    main.Label27().caption = QStringLiteral("send message");
    main.Command12(1).caption = QStringLiteral("ok/send");
    main.Command12(2).caption = QStringLiteral("abort/close");
    main.Label28(0).caption = QStringLiteral("last shedule today at:");
    main.Command5(2).caption = QStringLiteral("forward");
    main.Command5(1).caption = QStringLiteral("back");
    main.Command5(0).caption = QStringLiteral("today");
    // a group button keeps its group's name; only an unnamed group gets the English default
    for (int g = 1; g <= 6; ++g)
        if (vb::trim(group_table(g, 0)).isEmpty())
            main.Command2(g).caption = QStringLiteral("schedule group-") + QString::number(g);
    main.Command5(4).caption = QStringLiteral("appointment by weekday");
    main.Command5(3).caption = QStringLiteral("search entry-name");
    main.Label10(6).caption = QStringLiteral("time");
    for (int d = 1; d <= 7; ++d) {
        // Takes the picture that design() gave this form's strip d and puts it on the main
        // window's strip d.
        main.Image12(d).picture = Image12(d).picture;
        // Only headers that already carry a tool tip get the English one, so an empty tool tip
        // stays empty.
        if (!main.Label4(d).tool_tip_text.isEmpty()) // a sub station's headers have none
            main.Label4(d).tool_tip_text = QStringLiteral("schedule overview day - mouse right");
    }

    // entry panel, refresh panel and past-records view
    main.Label20(2).caption = QStringLiteral("creating schedule");
    main.Label20(5).caption = QStringLiteral("by");
    main.Label20(3).caption = QStringLiteral("name");
    main.Label20(4).caption = QStringLiteral("date basic");
    main.Label26().caption = QStringLiteral("at time");
    main.Check1().caption = QStringLiteral("double appointment");
    main.Label20(7).caption = QStringLiteral("app. length/Min.");
    main.Command4(2).caption = QStringLiteral("transfer");
    main.Command4(1).caption = QStringLiteral("abort");
    main.Command10().caption = QStringLiteral("remain");
    main.Command3().caption = QStringLiteral("update schedule");
    main.Command1(1).caption = QStringLiteral("delete");
    main.Command1(2).caption = QStringLiteral("open");
    main.Command1(3).caption = QStringLiteral("close");
    main.Label14(0).caption = QStringLiteral("number appointment files");
    // The 26 blanks push the key names away from the label's first words.
    main.Label7().caption = QStringLiteral("multiple selection  by  pressing") + vb::space(26) +
                            QStringLiteral("<Strg>    or   <Shift>  ");

    // lock-range frame, month labels of the week strip and search panel
    main.Command6(1).caption = QStringLiteral("transfer");
    main.Command6(0).caption = QStringLiteral("abort");
    main.Option2(1).caption = QStringLiteral("weeks");
    main.Option2(2).caption = QStringLiteral("always");
    main.Option3(1).caption = QStringLiteral("only this column");
    main.Option3(2).caption = QStringLiteral("all 3 groups");
    main.Option3(3).caption = QStringLiteral("all groups");
    main.Label22(2).caption = QStringLiteral("to");
    main.Label22(1).caption = QStringLiteral("from");
    main.Label22(4).caption = QStringLiteral("column-1");
    main.Label22(5).caption = QStringLiteral("group-1");
    main.Label22(6).caption = QStringLiteral("group 1-6");
    main.Label22(0).caption = QStringLiteral("lock appointment box");
    const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // months is 0-based and Label50 starts at 1, so January goes to Label50(1) and December to
    // Label50(12).
    for (int m = 1; m <= 12; ++m)
        main.Label50(m).caption = QString::fromLatin1(months[m - 1]);
    main.Command8().caption = QStringLiteral("close");
    main.Option1(1).caption = QStringLiteral("name begins with letter . . .");
    main.Option1(2).caption = QStringLiteral("name contains letters . . .");

    // Like the day strips, the banner and the title picture are taken from this form's own images.
    main.Image19().picture = Image19().picture;
    main.Image10().picture = Image10().picture;
}

// Sets the English captions of the hinweiss window's labels and buttons.
void SprachenForm::hinweis()
{
    hinweiss.Label1(11).caption = QStringLiteral("name/schedule");
    hinweiss.Label1(12).caption = QStringLiteral("name/column");
    hinweiss.Label1(13).caption = QStringLiteral("time | date");
    hinweiss.Label1(14).caption = QStringLiteral("minutes");
    hinweiss.Command1(1).caption = QStringLiteral("confirm");
    hinweiss.Command1(2).caption = QStringLiteral("cancel");
    hinweiss.Label1(10).caption = QStringLiteral("date basic");
}

// Sets the English captions and texts of the password dialog, including its title bar.
void SprachenForm::sp_pass()
{
    passwoid.caption() = QStringLiteral("Office and practical organizer") + vb::space(30) + QStringLiteral("password input");
    passwoid.Command6().caption = QStringLiteral("accept");
    passwoid.Command7().caption = QStringLiteral("abort");
    passwoid.Command1(1).caption = QStringLiteral("accept");
    passwoid.Command1(2).caption = QStringLiteral("abort");
    // Puts a default practice name into the input box, replacing whatever it held.
    passwoid.Text1().set_text(QStringLiteral("practice"));
    passwoid.Label1().caption = QStringLiteral("Enter the name of the practice/office");
    // The lines are joined with CR LF inside one literal, so the box shows three lines.
    passwoid.Text2().set_text(QStringLiteral(" The password must be at least  3 characters long.\r\n"
                                             " If the software should be accessible without  a\r\n"
                                             " password, set the password to an empty string."));
}

// Only two labels of the version window get English text.
void SprachenForm::version()
{
    Version_tk.Label1(1).caption = QStringLiteral("project");
    Version_tk.Label1(2).caption = QStringLiteral("Office and practical organizer");
}

// Sets the English captions of the settings dialog. Label14(1)'s caption is chosen from its
// current colour, so the toggle is read where it stands.
void SprachenForm::einstellungen()
{
    // no web address of our own after the title
    einstell.caption() = vb::space(12) + QStringLiteral("Office and practical organizer  -  settings") + vb::space(40);
    einstell.Label12(0).caption = QStringLiteral("choice of colors");
    einstell.Label4(2).caption = QStringLiteral("treatment days");
    for (int i = 1; i <= 3; ++i)
        einstell.Label2(i).caption = QStringLiteral("date column-") + QString::number(i);
    einstell.Label4(0).caption = QStringLiteral("choose color");
    einstell.Label5(0).caption = QStringLiteral("font / delete / lock box");
    einstell.Label13(0).caption = QStringLiteral("Font size in the date fileds");
    const char* const sizes[] = {"small", "medium", "big", "big+"};
    for (int i = 1; i <= 4; ++i)
        einstell.Option2(i).caption = QString::fromLatin1(sizes[i - 1]);
    einstell.Label13(1).caption = QStringLiteral("warning when delete");
    // the toggle names its state, which its colour holds
    einstell.Label14(1).caption = einstell.Label14(1).back_color == cell_palette(2) ? QStringLiteral("Off") : QStringLiteral("On");
    einstell.Label13(2).caption = QStringLiteral(" marking of locked fields On/Off");
    einstell.Label14(2).caption = QStringLiteral("locked");
    einstell.Label11().caption = QStringLiteral("save all settings");
    einstell.Command1(2).caption = QStringLiteral("OK");
    einstell.Command1(1).caption = QStringLiteral("cancel");
    einstell.Label1(12).caption = QStringLiteral("opening times");
    einstell.Label1(11).caption = QStringLiteral("morning");
    einstell.Label8().caption = QStringLiteral("afternoon");
    // Labels 13 and 9 get the same caption, as do labels 14 and 10 in the next loop.
    for (int i : {13, 9})
        einstell.Label1(i).caption = QStringLiteral("       start           first entry");
    for (int i : {14, 10})
        einstell.Label1(i).caption = QStringLiteral("           end                 [last  entry]");
    einstell.Label1(0).caption = QStringLiteral("setting schedule intervals / minutes");
    einstell.Label4(3).caption = QStringLiteral("weekdays fade in / fade out");
    einstell.Label1(23).caption = QStringLiteral("show all days");
    einstell.Label1(8).caption = QStringLiteral("start");
    einstell.Label1(22).caption = QStringLiteral("end");
    einstell.Command2().caption = QStringLiteral("set >");
    const char* const days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // Fills three rows of day names. Worked example: d=0 ("Mo") goes to Label1(30), Label1(1) and
    // Label1(21), and d=6 ("Su") to Label1(24), Label1(7) and Label1(15).
    for (int d = 0; d < 7; ++d) {
        const QString day = QString::fromLatin1(days[d]);
        einstell.Label1(30 - d).caption = day;
        einstell.Label1(1 + d).caption = day;
        einstell.Label1(21 - d).caption = day;
    }
}

// Sets the English captions of the overview window's two buttons.
void SprachenForm::sp_overview()
{
    overview.Command1().caption = QStringLiteral("back");
    overview.Command2().caption = QStringLiteral("p r i n t");
}

// Besides setting the captions, writes the English help text into the caller's string and replaces
// what it held.
void SprachenForm::sp_erinner(QString& help)
{
    erinner.Command2(1).caption = QStringLiteral("delete entry");
    erinner.Command2(2).caption = QStringLiteral("abort");
    erinner.Command2(5).caption = QStringLiteral("close");
    erinner.Command1().caption = QStringLiteral("transfer data");
    erinner.Label2(1).caption = QStringLiteral("year Kw");
    erinner.Label2(0).caption = QStringLiteral("reminder list");
    erinner.Label4().caption = QStringLiteral("additional text  -->");
    help = QStringLiteral(" click on an element of the list-box, shows in the\r\n"
                          " calendar  - date/week of the selected element\r\n"
                          " To change the memorial date of an element - \r\n"
                          "\r\n"
                          " select it in the list-box, select date/week \r\n"
                          " in the calender and then\r\n"
                          "    >>take memorial date<<\r\n"
                          "\r\n");
}

namespace {

// The rows that both backup windows share.
void backup_common(DatensichForm& w)
{
    // Used by both sdatensich and sbackup, so a change here shows in both windows.
    w.Label20(0).caption = QStringLiteral("data backup for personal organizer");
    w.Label1(30).caption = QStringLiteral("last backup was performed on");
    w.Label1(31).caption = QStringLiteral("to path");
    // The blank runs of 28 and 102 spread the column headings across one long label.
    w.Label20(1).caption = QStringLiteral("     existing  files") + vb::space(28) +
                           QStringLiteral("number of  files              KW-Year") + vb::space(102) +
                           QStringLiteral("from                to");
}

} // namespace

// Sets the English captions of the datensich window, then the rows it shares with the backup
// window, then its group check boxes.
void SprachenForm::sdatensich()
{
    datensich.Label9(0).caption = QStringLiteral("what action is to be performed ?");
    datensich.Option2(1).caption = QStringLiteral("data backup");
    datensich.Option2(2).caption = QStringLiteral("restoring data");
    datensich.Command3(10).caption = QStringLiteral("OK");
    datensich.Command3(11).caption = QStringLiteral("abort");
    datensich.Label1(32).caption = QStringLiteral("set path for backup files");
    datensich.Label1(0).caption = QStringLiteral("chosen path for backup files");
    datensich.Command3(1).caption = QStringLiteral("OK    copy files");
    datensich.Command3(2).caption = QStringLiteral("abort");
    datensich.Label1(7).caption = QStringLiteral("choose source files from stick");
    datensich.Label7(0).caption = QStringLiteral("files found");
    datensich.Command4(1).caption = QStringLiteral("abort");
    datensich.Command4(2).caption = QStringLiteral("copy files from stick/restore");
    backup_common(datensich);
    // Check boxes 1..6 get "Group-1" to "Group-6".
    for (int g = 1; g <= 6; ++g)
        datensich.Check1(g).caption = QStringLiteral("Group-") + QString::number(g);
    // Check box 20 is the all-groups choice, apart from the numbered ones.
    datensich.Check1(20).caption = QStringLiteral("all groups");
    datensich.Option1(1).caption = QStringLiteral("transfer all files");
    datensich.Option1(2).caption = QStringLiteral("only transfer data since the last backup");
    datensich.Option1(3).caption = QStringLiteral("copy files from USB-stick");
    datensich.Command1().caption = QStringLiteral("close window");
    datensich.Command2().caption = QStringLiteral("copy listed files and select destination");
}

// The backup window gets only the shared rows; none of its other captions change here.
void SprachenForm::sbackup() { backup_common(backup); }

namespace {

// One English message: its number, up to seven lines and its title.
struct EnglishMessage {
    int number;
    const char* lines[8]; // slots 1..7 at indexes 1..7; nullptr leaves a slot empty
    // The title is always set when the number matches; no entry in the table leaves it null.
    const char* title;
};

// Where the German message appends the caller's text, the English one does the same (see
// tksubs_message): 9, 12, 13 line 1; 11 lines 1 and 6; 15, 16 line 5; 18 line 2.
const EnglishMessage english_messages[] = {
    {1, {nullptr, " the file   >>tk.ini<<   is missing", " Settings must be retyped ! "}, " tk.ini"},
    {3, {nullptr, "at least one entra for names", "has no letter !"}, "Note"},
    {4,
     {nullptr, "No data were input", "data save - canceled", nullptr, "data is automatically saved", "when you  exit ! "},
     "save data"},
    {9, {nullptr, "caution:    the time:    ", "is beyond the treatment times"}, "stopband"},
    {10, {nullptr, "you entered treatment", "but no name !", nullptr, "Please enter a name !"}, "Input Error"},
    {11,
     {nullptr, "by the time :      ", "is already a schedule !", nullptr,
      "The appointment will be enterd as double appointment !", nullptr,
      "Number of entries in the planned period :  "},
     "double occupancy "},
    {12, {nullptr, "caution: by the time :     ", "is locked for input on schedule !"}, "stopband"},
    {13,
     {nullptr, "by the time :     ", "there is already a longtime or double-",
      "appointment which will overlap with another entry !", nullptr,
      "         appointment could not be created !!!"},
     "stopband"},
    {14,
     {nullptr, "The chosen date field includes a longterm  ", "and a double term appointment !", nullptr,
      "should the longtime appointment be deletet?", "[delete the schedule with input/change !] "},
     "delete"},
    {15,
     {nullptr, " between the appointments  >begin/end<", " must be at least 2 schedule intervals.",
      " The |End-Time| must be greater than the|Start-Time| !", nullptr, "                         "},
     "Input Error  appointment times"},
    {16,
     {nullptr, "      The opening times ->Afternoon<  must", "      be chronological later than in the morning ",
      " The |End-Time| must be greater than |Start-Time| !", nullptr, "                         "},
     "Input Error  appointment times"},
    {17,
     {nullptr, "by the change of the schedule intervals  can lead", "to complications with other appointments !",
      nullptr, "Restart the software to compare with the  ", "new requirements."},
     "order"},
    {18, {nullptr, "The times are set daily uniform ", "for all :  "}, "Note"},
    {20, {nullptr, "Bookmark this entry in the recall list ? "}, "Recall"},
    {21,
     {nullptr, " There are already 100 items in the recall list !!", nullptr, "Additional items could not be recorded",
      nullptr, "possibly delete older records !"},
     "Recall"},
    {24, {nullptr, "   Should the changed data be saved ? "}, "change data"},
    {30,
     {nullptr, " The selected area already", " contains data.", nullptr, "        move not possible !", nullptr,
      "  select a new area   >OK<", "  or   >abort<   to cancel this action "},
     "shift shedule"},
    {40,
     {nullptr, "   The selected period contains ", "  no data/schedules !", nullptr, "       print canceled"},
     "print schedule data"},
    {41,
     {nullptr, "     To update the software", "   the application will be closed ", nullptr, "press   >abort<   if you",
      " do not want to run an update"},
     "Software - updating"},
    {45,
     {nullptr, "  In the register Kolvana\\daten ", "  there are more than 3.000 files.", nullptr,
      "  It is recommended, to take older files out of this  ", "  directory. [ex. Kolvana\\datay1-y2"},
     "Data archiving"},
    {50, {nullptr, " there are no printable data available. "}, "no printable data"},
};

} // namespace

// Clears slots 1..7 first, then fills them from the first table entry whose number matches. For a
// number not in the table, all seven slots stay empty and title keeps its old value.
void SprachenForm::tksubs_message(int number, const QString& extra, TksubsForm::MessageLines& lines, QString& title)
{
    // lines must accept indexes 1..7; slot 0 is never touched.
    for (int i = 1; i <= 7; ++i)
        lines[i].clear();
    for (const EnglishMessage& m : english_messages) {
        if (m.number != number)
            continue;
        for (int i = 1; i <= 7; ++i)
            if (m.lines[i])
                lines[i] = QString::fromLatin1(m.lines[i]);
        title = QString::fromLatin1(m.title);
        switch (number) {
        case 9:
        case 12:
        case 13: lines[1] += extra; break;
        case 11:
            // the time, then the count of entries already in the period
            lines[1] += vb::left(extra, 5);
            lines[6] += vb::mid(extra, 6);
            break;
        case 15:
        case 16: lines[5] += extra; break;
        case 18: lines[2] += extra; break;
        default: break;
        }
        // Stops at the first match, so a number entered twice in the table would use only its
        // first entry.
        return;
    }
}

} // namespace planner
