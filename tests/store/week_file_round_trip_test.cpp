// The loader's own number reading and byte splitting against the general path: a generated
// year loads and saves back byte for byte, and number texts read as Val reads them.
#include "platform/system/records.h"
#include "platform/vb/cp1252.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "store/core/week_file_format.h"
#include "store/core/week_file_state.h"
#include "support/planner_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace planner::test {
namespace {

TEST(WeekFileNumbers, ReadAsValReadsThem)
{
    for (const char* text : {" 12", "012", "+5", "1e2", "&H10", "", "12a", "-0", "480", "0", "999999999",
                             "1234567890", "12.5", "1d2", "\t7", "&O17"}) {
        SCOPED_TRACE(text);
        const QByteArray bytes(text);
        const weekfile::Item item{bytes.constData(), bytes.size(), false};
        EXPECT_EQ(weekfile::number(item), vb::val(QString::fromLatin1(bytes)));
    }
}

TEST(WeekFileLines, TheUsualEntryLineIsToldApartWhereverItStands)
{
    struct Case {
        const char* line;
        bool plain;
        std::array<int, 3> values;
        const char* text;
    };
    const Case cases[] = {
        {"10,1,480,\"-1A\"\r\n", true, {10, 1, 480}, "-1A"},
        {"012,7,0,\"\"\r\n", true, {12, 7, 0}, ""},
        {"5,3,99,\"a,b\"\n", true, {5, 3, 99}, "a,b"},
        {"999999,999999,999999,\"x\"\r\n", true, {999999, 999999, 999999}, "x"},
        {"1,22,333333,\"x\"\r\n", true, {1, 22, 333333}, "x"},
        {"1234567,1,480,\"x\"\r\n", false, {}, ""},
        {"12,1,1234567,\"x\"\r\n", false, {}, ""},
        {",1,480,\"x\"\r\n", false, {}, ""},
        {"12,,480,\"x\"\r\n", false, {}, ""},
        {"12,1,480,x\r\n", false, {}, ""},
        {"12,1, 480,\"x\"\r\n", false, {}, ""},
        {"12,1,480,\"x\" \r\n", false, {}, ""},
        {"12,1,480,\"x\"\r", false, {}, ""},
        {"12,1,4a0,\"x\"\r\n", false, {}, ""},
        {"12,1,480,\"open\r\n", false, {}, ""},
        {"2024,10,1\r\n", false, {}, ""},
    };
    for (const Case& c : cases)
        for (const bool alone : {true, false}) { // the last line, or one with more lines after it
            SCOPED_TRACE(std::string(c.line) + (alone ? " alone" : " with more"));
            const QByteArray bytes = QByteArray(c.line) + (alone ? "" : "10,1,480,\"-1Meier|Kontrolle\"\r\n");
            weekfile::Reader in(bytes);
            weekfile::Record r;
            ASSERT_EQ(in.next_plain(r), c.plain);
            if (!c.plain)
                continue;
            EXPECT_EQ(r.values, c.values);
            EXPECT_EQ(QByteArray(r.items[3].data, r.items[3].size), QByteArray(c.text));
            EXPECT_EQ(r.items[1].data + r.items[1].size + 1, r.items[2].data);
            EXPECT_EQ(in.at_end(), alone);
        }
}

TEST(WeekFileText, EveryByteDecodesAsCodePage1252AtEveryLength)
{
    // lengths around the 8 and 16 bytes decoded at once, each byte value at every position
    QByteArray all(256 + 40, Qt::Uninitialized);
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i] = char((i * 7 + 0x80) & 0xff);
    for (qsizetype size : {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 40})
        for (qsizetype from = 0; from + size <= all.size(); ++from) {
            const weekfile::Item item{all.constData() + from, size, true};
            QString expected;
            for (qsizetype i = 0; i < size; ++i)
                expected += vb::cp1252_to_unicode(uchar(all[from + i]));
            ASSERT_EQ(weekfile::text(item), expected) << "size " << size << " from " << from;
            ASSERT_EQ(weekfile::cell(495, item), QStringLiteral("0495") + expected);
        }
}

TEST(WeekFileText, ACellWrittenAsBytesIsTheStartAndTheTextAndNothingMore)
{
    // lengths around the pieces copied at once; the bytes after the cell stay untouched
    QByteArray all(64, Qt::Uninitialized);
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i] = char('a' + i % 26);
    for (qsizetype size = 0; size <= 40; ++size)
        for (qsizetype from : {0, 1, 5}) {
            QByteArray out(4 + size + 16, '#');
            weekfile::write_cell(out.data(), 495, weekfile::Item{all.constData() + from, size, true});
            ASSERT_EQ(out.left(4 + size), "0495" + all.mid(from, size)) << "size " << size << " from " << from;
            ASSERT_EQ(out.mid(4 + size), QByteArray(16, '#')) << "size " << size;
        }
}

class WeekFileRoundTrip : public PlannerTest {};

// Entry texts reach the store as code page 1252 reads them, whether their day list is kept one
// byte a character or turned wide by a character at or above U+0100 (a plain file's day at
// once; an odd file's or a second file's after Latin-1 entries; Latin-1 entries after it).
TEST_F(WeekFileRoundTrip, EntryTextsLoadAsCodePage1252InEveryDay)
{
    set_today(QDateTime(QDate(2027, 1, 8), QTime(10, 0)));
    QDir().mkpath(data_folder);
    auto put = [](const char* name, const QByteArray& bytes) {
        QFile f(data_folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // plain
    put("2027-05_01.tkx", "2027,5,1\r\n5,1,480,\"-1Meier\"\r\n5,1,495,\"-1\x80uro\"\r\n5,2,480,\"-1M\xfcller\"\r\n"
                          "5,3,480,\"-1\x81\x8d\x8f\x90\x9d\"\r\n5,4,480,\"\"\r\n");
    // odd (a blank before a number): entry by entry
    put("2027-05_02.tkx", "2027,5,2\r\n5,1, 480,\"-1J\xe4ger\"\r\n5,1,495,\"-1\x9c\"\r\n5,1,510,\"-1Wei\xdf\"\r\n"
                          "5,2,480,\"-1\x84\x93\"\r\n5,2,495,\"-1plain\"\r\n");
    // two name forms of one week, both plain
    put("2027-05_03.tkx", "2027,5,3\r\n5,1,480,\"-1\xd6zt\xfcrk\"\r\n");
    put("2027-05_3.tkx", "2027,5,3\r\n5,1,470,\"-1\x8a\"\r\n5,1,490,\"-1Gr\xf6\xdf" "e\"\r\n");
    dateien.datladen(QString());
    struct Entry {
        int column, day, e;
        QString text;
    };
    const Entry entries[] = {
        {1, 1, 1, QStringLiteral("0480-1Meier")},
        {1, 1, 2, QStringLiteral("0495-1€uro")},
        {1, 2, 1, QStringLiteral("0480-1Müller")},
        {1, 3, 1, QStringLiteral("0480-1\u0081\u008d\u008f\u0090\u009d")},
        {1, 4, 1, QStringLiteral("0480")},
        {2, 1, 1, QStringLiteral("0480-1Jäger")},
        {2, 1, 2, QStringLiteral("0495-1œ")},
        {2, 1, 3, QStringLiteral("0510-1Weiß")},
        {2, 2, 1, QStringLiteral("0480-1„“")},
        {2, 2, 2, QStringLiteral("0495-1plain")},
        {3, 1, 1, QStringLiteral("0470-1Š")},
        {3, 1, 2, QStringLiteral("0480-1Öztürk")},
        {3, 1, 3, QStringLiteral("0490-1Größe")},
    };
    for (const Entry& x : entries)
        EXPECT_EQ(year_records(x.column, 5, x.day, x.e).value(), x.text) << x.column << " " << x.day << " " << x.e;
    EXPECT_EQ(year_records.count(1, 5, 1), 2);
    EXPECT_EQ(year_records.count(2, 5, 1), 3);
    EXPECT_EQ(year_records.count(3, 5, 1), 3);
}

TEST_F(WeekFileRoundTrip, AGeneratedYearSavesBackByteForByte)
{
    set_today(QDateTime(QDate(2027, 1, 8), QTime(10, 0))); // the window crosses the turn of the year
    // a year of durable writes is slow on a disk: in memory when the machine offers it
    QTemporaryDir shm(QStringLiteral("/dev/shm/kolvana-XXXXXX"));
    if (shm.isValid())
        data_folder = shm.path() + QStringLiteral("/daten/");
    QDir().mkpath(data_folder);
    const QStringList names = {QStringLiteral("Müller"), QStringLiteral("Weiß|Überweisung 5 €"), QStringLiteral("Öz, Jäger|Kontrolle, neu")};
    std::map<QString, QByteArray> written;
    QDate monday = cal::monday_of(cal::today().addDays(-7));
    int seed = 0;
    for (int k = 0; k < 52; ++k, monday = monday.addDays(7)) {
        const int year = cal::iso_week_year(monday), week = cal::iso_week(monday);
        for (int c = 1; c <= 18; ++c) {
            sys::RecordWriter out;
            out.write_record({year, week, c});
            for (int d = 1; d <= 7; ++d)
                for (int e = 0; e < 1 + (seed++ % 4); ++e) {
                    const int minute = 460 + 15 * e + (seed % 3 == 0 ? 5 : 0); // before the day's start, off the grid
                    QString cell;
                    switch (seed % 5) {
                    case 0: cell = cellstr::make_lock(minute); break;
                    case 1: cell = cellstr::make_appointment(minute, kind_double, names[seed % 3]); break;
                    case 2: cell = cellstr::make_continuation_double(minute, names[seed % 3]); break;
                    default: cell = cellstr::make_appointment(minute, kind_normal, names[seed % 3], {}, 15 * (seed % 4));
                    }
                    out.write_record({week, d, minute, cell.mid(4)});
                }
            const QString name = QStringLiteral("%1-%2_%3.tkx").arg(year).arg(week, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0'));
            out.commit(data_folder + name);
            written[name] = out.bytes();
        }
    }

    dateien.datladen(QString());
    EXPECT_TRUE(week_file_state().damaged.isEmpty());
    for (int c = 1; c <= 18; ++c)
        for (int w = 1; w <= 53; ++w)
            if (week_slot_year(w) != 0)
                year_records(c, w, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    QDir(data_folder).removeRecursively(); // every byte comes from the store
    QDir().mkpath(data_folder);
    tksubs.docsave(0, 0, 0);
    EXPECT_TRUE(errors.empty());
    const QStringList files = QDir(data_folder).entryList(QDir::Files);
    ASSERT_EQ(std::size_t(files.size()), written.size());
    for (const auto& [name, bytes] : written)
        ASSERT_EQ(sys::read_all(data_folder + name), bytes) << name.toStdString();
}

} // namespace
} // namespace planner::test
