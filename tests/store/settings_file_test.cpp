// The settings file "tk.ini": defaults, exact bytes, round trip, damaged records, hooks.
#include "support/planner_fixture.h"

#include "settings/passwoid.h"
#include "store/dateien.h"
#include "store/tksubs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

using namespace planner;
using planner::test::PlannerTest;

namespace {

// The file a first start writes once the settings are saved.
const QStringList default_lines = {
    QStringLiteral("1,\"\",0,1"),
    QStringLiteral("2,\"Gruppe-1\",\"Gruppe\",\"Gruppe-2\",\"Gruppe-3\""),
    QStringLiteral("2,\"\",\"xxx\",\"xxx\",\"xxx\""),
    QStringLiteral("2,\"\",\"xxx\",\"xxx\",\"xxx\""),
    QStringLiteral("2,\"\",\"xxx\",\"xxx\",\"xxx\""),
    QStringLiteral("2,\"\",\"xxx\",\"xxx\",\"xxx\""),
    QStringLiteral("2,\"\",\"xxx\",\"xxx\",\"xxx\""),
    QStringLiteral("3,4,1,6"),
    QStringLiteral("3,480,1020,15"),
    QStringLiteral("4,\"180\""),
    QStringLiteral("5,480,720,720,1020,480,720,720,1020,480,720,720,1020,480,720,720,1020,480,720,720,1020,"
                   "480,720,720,1020,480,720,720,1020,"),
    QStringLiteral("6,0"),
    QStringLiteral("7,\"1100\",\"1100\",\"1100\",\"1100\",\"1100\",\"1100\",\"1100\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("8,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
    QStringLiteral("9,999,999,999"),
    QStringLiteral("11,\"Gruppe-1\",\"\",\"\",\"\",\"\",\"\""),
};

// Joins the lines with CRLF, ends the last one with CRLF too, and encodes through
// sys::encode_1252, so names with umlauts give the bytes the program writes.
QByteArray crlf_file(const QStringList& lines) { return sys::encode_1252(lines.join(QStringLiteral("\r\n")) + "\r\n"); }

class SettingsFileTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        answer_message(1);
        // the state before the start-up reads its settings
        clear_model();
        ui_language = QStringLiteral("deu");
        // master is the role that writes tk.ini; the client test shows another role writes only
        // its key file.
        station_role() = QStringLiteral("master");
        column_count = 18;
        group_table(0, 0) = QStringLiteral("6");
    }

    void write_ini(const QStringList& lines) { sys::write_all_atomic(path(QStringLiteral("tk.ini")), crlf_file(lines)); }
    // The default file with line n (1-based) replaced.
    void write_ini_with(int n, const QString& line)
    {
        // n is 1-based: write_ini_with(9, ...) replaces default_lines[8], the time-model record.
        QStringList lines = default_lines;
        lines[n - 1] = line;
        write_ini(lines);
    }
};

TEST_F(SettingsFileTest, FirstStartShowsMessageOneSetsDefaultsAndWritesNothing)
{
    // With no tk.ini the reader shows the "fehlt" message, sets defaults and creates daten, but
    // writes no settings file.
    tksubs.iniladen();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral(">>tk.ini<<   fehlt !"))) << messages[0].text.toStdString();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(sys::exists(path(QStringLiteral("tk.ini"))));
    EXPECT_TRUE(sys::dir_exists(path(QStringLiteral("daten"))));
    // The default record 9, "3,480,1020,15", fills day_grid(2), day_grid(3) and day_grid(1) from
    // its three values in that order.
    EXPECT_EQ(int(day_grid(1)), 15);
    EXPECT_EQ(int(day_grid(2)), 480);
    EXPECT_EQ(int(day_grid(3)), 1020);
    EXPECT_EQ(int(day_grid(4)), 480);
    // Record 5 holds 7 days times 4 values, 28 in all; day d, field f sits at position (d-1)*4 +
    // (f-5), so day 7 field 8 is the last one, 1020.
    EXPECT_EQ(opening_hours(7, 8), 1020);
    EXPECT_EQ(open_day_count(), 7);
    EXPECT_EQ(closed_day_count(), 0);
    EXPECT_EQ(shown_day_code(3), QStringLiteral("1100"));
    EXPECT_EQ(group_table(1, 2), QStringLiteral("Gruppe-2"));
    EXPECT_EQ(screen_format(), QStringLiteral("180"));
    EXPECT_EQ(column_colour_index(1), 4);
    EXPECT_EQ(int(lock_marking()), 1);
}

TEST_F(SettingsFileTest, EnglishDefaultsNameGroupOneInEnglish)
{
    ui_language = QStringLiteral("eng");
    tksubs.init_basic();
    EXPECT_EQ(group_table(1, 0), QStringLiteral("group-1"));
    EXPECT_EQ(group_table(1, 1), QStringLiteral("group"));
    EXPECT_EQ(group_table(1, 3), QStringLiteral("group-3"));
}

TEST_F(SettingsFileTest, FirstStartSavesTheDefaultFileByteForByte)
{
    tksubs.iniladen();
    // The group buttons are labelled before saving, as at start-up.
    tksubs.gruppen(); // the group buttons, as the start-up labels them
    settings_changed_mark() = QStringLiteral("1");
    dateien.inispeichern();

    EXPECT_EQ(read_file(QStringLiteral("tk.ini")), crlf_file(default_lines));
    EXPECT_TRUE(settings_changed_mark().isEmpty());
    EXPECT_TRUE(sys::exists(path(QStringLiteral("pwa.key")))); // rewritten after the settings
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsFileTest, WrittenFileReadsBackToTheSameVariables)
{
    tksubs.init_basic();
    font_size_code() = QStringLiteral("2");
    delete_warning() = 1;
    lock_marking() = 0;
    // The umlauts test the 1252 round trip; the comma in group 3's name must stay inside its
    // quoted field.
    group_table(1, 0) = QStringLiteral("Ärzte");
    group_table(1, 2) = QString(); // written as "xxx"
    group_table(3, 0) = QStringLiteral("Zahnärzte, Süd");
    group_table(3, 1) = QStringLiteral("Dr. Öhlmann");
    group_table(3, 3) = QStringLiteral("Straße ß");
    column_colour_index(1) = 18;
    column_colour_index(2) = 7;
    column_colour_index(3) = 1;
    day_grid(2) = 420;
    day_grid(3) = 1200;
    day_grid(1) = 20;
    screen_format() = QStringLiteral("222");
    for (int d = 1; d <= 7; ++d)
        for (int f = 5; f <= 8; ++f)
            opening_hours(d, f) = d * 100 + f;
    // Day 6 gets code 0111 here, which after reading makes 6 open days and 1 closed, as checked at
    // the end.
    opening_hours(6, 7) = 0;
    day_code(6) = QStringLiteral("0111");
    pattern_week(2) = QStringLiteral("7");
    week_column_pattern(3, 2) = QStringLiteral("010");
    week_column_pattern(7, 6) = QStringLiteral("000");
    dateien.inispeichern();
    ASSERT_TRUE(errors.empty());

    // Lists every variable the file holds in a fixed order, so one comparison shows any value the
    // round trip changed.
    const auto snapshot = [] {
        QStringList v;
        v << font_size_code() << QString::number(delete_warning()) << QString::number(lock_marking());
        for (int g = 1; g <= 6; ++g)
            for (int i = 0; i <= 3; ++i)
                v << group_table(g, i);
        for (int c = 1; c <= 3; ++c)
            v << QString::number(column_colour_index(c));
        for (int i = 1; i <= 3; ++i)
            v << QString::number(day_grid(i));
        v << screen_format();
        for (int d = 1; d <= 7; ++d) {
            for (int f = 5; f <= 8; ++f)
                v << QString::number(opening_hours(d, f));
            v << day_code(d);
        }
        for (int k = 1; k <= 6; ++k) {
            v << pattern_week(k);
            for (int d = 1; d <= 7; ++d)
                v << week_column_pattern(d, k);
        }
        return v;
    };
    const QStringList written = snapshot();

    // Resets to the state SetUp builds before start-up, so every value checked afterwards must
    // come from the file.
    clear_model();
    ui_language = QStringLiteral("deu");
    station_role() = QStringLiteral("master");
    tksubs.iniladen();

    EXPECT_EQ(snapshot(), written);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shown_day_code(6), QStringLiteral("0111"));
    EXPECT_EQ(open_day_count(), 6);
    EXPECT_EQ(closed_day_count(), 1);
}

TEST_F(SettingsFileTest, DoubleQuoteInANameIsWrittenAsApostrophe)
{
    tksubs.init_basic();
    // A double quote would end the quoted field, so it is written as an apostrophe; the lone quote
    // in 485 becomes a lone apostrophe.
    group_table(2, 0) = QStringLiteral("Team \"Nord\"");
    group_table(2, 1) = QStringLiteral("\"");
    dateien.inispeichern();

    // Index 2 is the record of group 2: group g sits on line g + 1, after record 1.
    EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[2],
              QStringLiteral("2,\"Team 'Nord'\",\"'\",\"xxx\",\"xxx\""));
    clear_model();
    tksubs.iniladen();
    EXPECT_EQ(group_table(2, 0), QStringLiteral("Team 'Nord'"));
    EXPECT_EQ(group_table(2, 1), QStringLiteral("'"));
    // Group 3's first field still reads empty, so the rewritten quotes shifted no fields.
    EXPECT_EQ(group_table(3, 0), QString()); // the following records still line up
}

// A damaged or unusual record: that record alone takes its default (or the defined result),
// the others are read, and no message or error window appears.
struct RecordCase {
    const char* name;
    int line; // 1-based line replaced in the default file; 0: the file cut after 5 lines
    QString text;
    // Sets earlier values, so the check can tell whether a damaged record kept them.
    std::function<void()> before; // previous values
    std::function<void()> check;
};

class DamagedRecord : public SettingsFileTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DamagedRecord, FallsBackForThatRecordAlone)
{
    const RecordCase& c = GetParam();
    QStringList lines = default_lines;
    lines[9] = QStringLiteral("4,\"242\""); // a good record that must still be read
    if (c.line > 0)
        lines[c.line - 1] = c.text;
    else
        lines = lines.mid(0, 5);
    write_ini(lines);
    if (c.before)
        c.before();

    tksubs.iniladen();

    c.check();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
    if (c.line > 0 && c.line != 10) {
        EXPECT_EQ(screen_format(), QStringLiteral("242"));
    }
}

const RecordCase record_cases[] = {
    {"hours with 27 values keep the last one", 11,
     QStringLiteral("5,") + QStringLiteral("500,700,730,1000,").repeated(6) + QStringLiteral("500,700,730,"),
     [] { opening_hours(7, 8) = 999; },
     [] {
         // 27 values cover 6 days and 3 fields of day 7: the given ones are taken and day 7 field
         // 8 keeps its earlier 999.
         EXPECT_EQ(opening_hours(1, 5), 500);
         EXPECT_EQ(opening_hours(7, 7), 730);
         EXPECT_EQ(opening_hours(7, 8), 999);
     }},
    {"hours with 29 values ignore the last one", 11,
     QStringLiteral("5,") + QStringLiteral("500,700,730,1000,").repeated(7) + QStringLiteral("1,"), nullptr,
     [] {
         // The 29th value is dropped; the 28th still lands in day 7 field 8, and nothing is
         // written to day 0.
         EXPECT_EQ(opening_hours(7, 8), 1000);
         EXPECT_EQ(opening_hours(0, 5), 0);
     }},
    {"hours are rounded half to even", 11,
     QStringLiteral("5,480.5,720.5,721.5,1020,") + QStringLiteral("480,720,720,1020,").repeated(6), nullptr,
     [] {
         // Half to even: 480.5 gives 480, 720.5 gives 720 and 721.5 gives 722.
         EXPECT_EQ(opening_hours(1, 5), 480);
         EXPECT_EQ(opening_hours(1, 6), 720);
         EXPECT_EQ(opening_hours(1, 7), 722);
     }},
    {"hours outside the day give the default hours", 11,
     QStringLiteral("5,") + QStringLiteral("500,700,730,2000,").repeated(7), nullptr,
     [] {
         // One value of 2000 throws out the whole line, so every day gets the defaults 480, 720,
         // 720, 1020.
         EXPECT_EQ(opening_hours(3, 5), 480);
         EXPECT_EQ(opening_hours(3, 8), 1020);
     }},
    {"empty hours line gives the default hours", 11, QString(), nullptr,
     [] { EXPECT_EQ(opening_hours(5, 6), 720); }},
    {"day code 0000 for Tuesday", 13,
     QStringLiteral("7,\"1100\",\"0000\",\"1100\",\"1100\",\"1100\",\"1100\",\"1100\""), nullptr,
     [] {
         // The stored code stays 1100 while the shown code is 0000, and Tuesday counts as closed.
         EXPECT_EQ(day_code(2), QStringLiteral("1100"));
         EXPECT_EQ(shown_day_code(2), QStringLiteral("0000"));
         EXPECT_EQ(open_day_count(), 6);
         EXPECT_EQ(closed_day_count(), 1);
     }},
    {"malformed day code gives the default codes", 13,
     QStringLiteral("7,\"0111\",\"11x0\",\"1100\",\"1100\",\"1100\",\"1100\",\"1100\""), nullptr,
     [] {
         // One malformed code resets all seven, including Monday's well-formed 0111.
         EXPECT_EQ(day_code(1), QStringLiteral("1100"));
         EXPECT_EQ(shown_day_code(2), QStringLiteral("1100"));
         EXPECT_EQ(open_day_count(), 7);
     }},
    {"slot length 0 gives the default time model", 9, QStringLiteral("3,480,1020,0"), nullptr,
     [] {
         EXPECT_EQ(int(day_grid(1)), 15);
         EXPECT_EQ(int(day_grid(2)), 480);
         EXPECT_EQ(int(day_grid(3)), 1020);
     }},
    {"day start after day end gives the default time model", 9, QStringLiteral("3,1020,480,30"), nullptr,
     [] {
         EXPECT_EQ(int(day_grid(1)), 15);
         EXPECT_EQ(int(day_grid(2)), 480);
     }},
    {"a sound time model is taken", 9, QStringLiteral("3,0,1440,10"), nullptr,
     [] {
         // Day start 0, day end 1440 and slot 10 pass the checks that reject slot 0 and a start
         // after the end.
         EXPECT_EQ(int(day_grid(1)), 10);
         EXPECT_EQ(int(day_grid(3)), 1440);
     }},
    {"screen format 160 becomes 180", 10, QStringLiteral("4,\"160\""), nullptr,
     [] { EXPECT_EQ(screen_format(), QStringLiteral("180")); }},
    {"screen format 2 becomes 180", 10, QStringLiteral("4,\"2\""), nullptr,
     [] { EXPECT_EQ(screen_format(), QStringLiteral("180")); }},
    {"screen format 15 is kept", 10, QStringLiteral("4,\"15\""), nullptr,
     [] { EXPECT_EQ(screen_format(), QStringLiteral("15")); }},
    {"colour index beyond the swatches gives the defaults", 8, QStringLiteral("3,2,19,3"), nullptr,
     [] {
         // Index 19 resets all three colours to 4, 1, 6, although 1 and 3 were valid; the round
         // trip shows 18 is accepted.
         EXPECT_EQ(column_colour_index(1), 4);
         EXPECT_EQ(column_colour_index(2), 1);
         EXPECT_EQ(column_colour_index(3), 6);
     }},
    {"too large a flag gives the default lock marking", 1, QStringLiteral("1,\"3\",99999,0"),
     [] { font_size_code() = QStringLiteral("1"); },
     [] {
         // The whole record 1 is dropped: lock marking takes its default 1 and the font code keeps
         // its earlier 1 rather than the 3 in the line.
         EXPECT_EQ(int(lock_marking()), 1);
         EXPECT_EQ(font_size_code(), QStringLiteral("1"));
     }},
    {"group line with too few items keeps the group", 4, QStringLiteral("2,\"Nord\""),
     [] { group_table(3, 0) = QStringLiteral("vorher"); },
     [] {
         EXPECT_EQ(group_table(3, 0), QStringLiteral("vorher"));
         EXPECT_EQ(group_table(1, 1), QStringLiteral("Gruppe"));
     }},
    {"a file cut after line 5 gives the defaults of the rest", 0, QString(),
     [] { group_table(5, 0) = QStringLiteral("fünf"); },
     [] {
         // Group 5 lies past the cut and keeps its earlier name; the other records after the cut
         // take their defaults.
         EXPECT_EQ(group_table(5, 0), QStringLiteral("fünf"));
         EXPECT_EQ(int(day_grid(1)), 15);
         EXPECT_EQ(screen_format(), QStringLiteral("180"));
         EXPECT_EQ(opening_hours(7, 8), 1020);
         EXPECT_EQ(shown_day_code(1), QStringLiteral("1100"));
         EXPECT_EQ(open_day_count(), 7);
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, ::testing::ValuesIn(record_cases),
                         [](const auto& info) {
                             // gtest test names allow no spaces, so they become underscores.
                             QString n = QString::fromLatin1(info.param.name);
                             n.replace(u' ', u'_');
                             return n.toStdString();
                         });

// The reader redraws the week view only while the main window is loaded (see the time-axis
// tests); without it, reading and writing the settings leave it alone.
TEST_F(SettingsFileTest, ReadingAndWritingDoNotStartTheProgram)
{
    // Mode 99 lets the main window unload without its exit; mode 0 is then restored for the reader
    // and writer.
    form_call_mode = 99; // unloaded without its exit
    main.unload();
    form_call_mode = 0;
    ASSERT_FALSE(main.loaded());
    write_ini(default_lines);
    tksubs.iniladen();
    dateien.inispeichern();
    EXPECT_FALSE(main.loaded());
    // Index 20 is the last record, so the whole file was written back without the main window.
    EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[20], default_lines[20]);
}

TEST_F(SettingsFileTest, FailedWriteIsReportedAndKeepsTheMark)
{
    tksubs.init_basic();
    settings_changed_mark() = QStringLiteral("1");
    // The failed write must leave the mark set, so a later save tries again, and pwa.key is not
    // written after it.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("tk.ini")))); // cannot be replaced by a file

    dateien.inispeichern();

    ASSERT_EQ(errors.size(), 1u);
    // The error names the writer as dat\inispeichern.
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" dat\\inispeichern"))) << errors[0].toStdString();
    EXPECT_EQ(settings_changed_mark(), QStringLiteral("1"));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("pwa.key"))));
}

TEST_F(SettingsFileTest, ClientStationWritesOnlyItsKeyFile)
{
    tksubs.init_basic();
    // A client writes only its own key file, here client2.key, yet clears the mark just as the
    // master does.
    station_role() = QStringLiteral("client2");
    settings_changed_mark() = QStringLiteral("1");

    dateien.inispeichern();

    EXPECT_FALSE(sys::exists(path(QStringLiteral("tk.ini"))));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("pwa.key"))));
    EXPECT_TRUE(sys::exists(path(QStringLiteral("client2.key"))));
    EXPECT_TRUE(settings_changed_mark().isEmpty());
}

TEST_F(SettingsFileTest, SavingTheSettingsKeepsPasswordAndPracticeName)
{
    tksubs.init_basic();
    passwoid.stored_password = QStringLiteral("geheim");
    practice_name() = QStringLiteral("Praxis Süd");
    dateien.inispeichern();

    QString pw;
    passwoid.stored_password.clear();
    practice_name().clear();
    // pwalesen fills pw and the practice name from the key file, which shows that saving the
    // settings kept both in it.
    passwoid.pwalesen(pw);
    EXPECT_EQ(pw, QStringLiteral("geheim"));
    EXPECT_EQ(practice_name(), QStringLiteral("Praxis Süd"));
}

} // namespace

TEST_F(SettingsFileTest, DefaultedUnreadableAndUnwritableAreToldAtStartUp)
{
    // The first 8 lines stop before the time model, so records 3 through 11 take defaults.
    QStringList cut = default_lines.mid(0, 8);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QStringList told; // parts of the one message box; empty: none
        // The copy holds the bytes tk.ini had before it was read.
        bool copied;      // tk.ini lies unchanged in daten/beschädigt
    };
    const Case cases[] = {
        {"sound file", [&] { write_ini(default_lines); }, {}, false},
        {"bad time model", [&] { write_ini_with(9, QStringLiteral("3,480,1020,7")); },
         {QStringLiteral("tk.ini ist unvollständig"), QStringLiteral("Tagesbeginn, Tagesende, Taktung")}, true},
        {"cut after line 8", [&] { write_ini(cut); },
         {QStringLiteral("Tagesbeginn"), QStringLiteral("Bildschirmformat"), QStringLiteral("Öffnungszeiten"),
          QStringLiteral("Wochenmuster 6")},
         true},
        {"a folder", [&] { QDir().mkpath(path(QStringLiteral("tk.ini"))); },
         {QStringLiteral("kann nicht gelesen werden")}, false},
        {"daten is a file",
         [&] {
             write_ini(default_lines);
             sys::write_all_atomic(path(QStringLiteral("daten")), "x");
         },
         {QStringLiteral("Datenordner"), path(QStringLiteral("daten"))}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // tk.ini and daten may be a file or a folder from the case before, so both forms are
        // removed and the message lists cleared.
        QDir(path(QStringLiteral("tk.ini"))).removeRecursively();
        QFile::remove(path(QStringLiteral("tk.ini")));
        QFile::remove(path(QStringLiteral("daten")));
        QDir(path(QStringLiteral("daten"))).removeRecursively();
        forms::headless().message_boxes.clear();
        messages.clear();
        c.prepare();
        // A folder named tk.ini has no bytes to compare, so it counts as empty.
        const QByteArray before = QFileInfo(path(QStringLiteral("tk.ini"))).isFile() ? read_file(QStringLiteral("tk.ini")) : QByteArray();
        tksubs.iniladen();
        EXPECT_TRUE(messages.empty()); // never "fehlt"
        if (c.told.isEmpty()) {
            EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
        } else {
            ASSERT_EQ(forms::headless().message_boxes.size(), 1);
            for (const QString& part : c.told)
                EXPECT_TRUE(forms::headless().message_boxes[0].contains(part)) << forms::headless().message_boxes[0].toStdString();
        }
        // A file that is read but partly defaulted leaves exactly one copy in daten/beschädigt; a
        // sound file, an unreadable one or a blocked data folder leave none.
        const QStringList copies = QDir(path(QStringLiteral("daten/beschädigt"))).entryList(QDir::Files);
        ASSERT_EQ(copies.size(), c.copied ? 1 : 0);
        if (c.copied) {
            EXPECT_EQ(read_file(QStringLiteral("daten/beschädigt/") + copies[0]), before);
        }
        EXPECT_EQ(int(day_grid(1)), 15); // every case starts with a usable time model
    }
}
