/*
 * Tests the cell string format of the store's planner cells: a four-digit start minute, a dash, a
 * kind digit, then a name, an optional "|reason" and an optional "#duration". Parameterised tables
 * check that the readers (kind, start_minute, name, reason, duration, is_locked, is_continuation)
 * split each field as expected. The builders (make_appointment, make_continuation, make_lock,
 * off_grid_part, join_off_grid) are checked against exact strings and read back with the same
 * readers. A last test ties start and kind to vb::val, so they follow its rules for whatever text
 * stands there.
 */
#include "store/core/cell_string.h"

#include "platform/vb/error.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace planner;
namespace cs = planner::cellstr;

namespace {

// Three U+00AE characters, as the MarkerIsThreeCode174Characters test checks. Every continuation
// expectation below is built from it rather than written out.
const QString M = cs::marker();

// One row of expected readings for the cell string s. The label only names the row in SCOPED_TRACE
// output.
struct Split {
    const char16_t* label;
    QString s;
    int kind;
    int start;
    QString name;
    QString reason;
    int duration;
    bool locked;
    bool continuation;
};

class CellStringSplit : public ::testing::TestWithParam<Split> {};

TEST_P(CellStringSplit, ReadsEveryField)
{
    const Split& c = GetParam();
    SCOPED_TRACE(QString::fromUtf16(c.label).toStdString());
    EXPECT_EQ(cs::kind(c.s), c.kind);
    EXPECT_EQ(cs::start_minute(c.s), c.start);
    EXPECT_EQ(cs::name(c.s), c.name);
    EXPECT_EQ(cs::reason(c.s), c.reason);
    EXPECT_EQ(cs::duration(c.s), c.duration);
    EXPECT_EQ(cs::is_locked(c.s), c.locked);
    EXPECT_EQ(cs::is_continuation(c.s), c.continuation);
}

// Each row traces a field split. In "0510-3Schulz|Massage#45" the first four characters give 510,
// the sixth gives kind 3, the name runs to '|', the reason runs to '#', and 45 follows. In
// "A|b|c#30" only the first bar splits, so the reason is "b|c". A bare "0480-" and an empty "#"
// both give zero fields.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellStringSplit,
    ::testing::Values(
        Split{u"free", QString(), 0, 0, {}, {}, 0, false, false},
        Split{u"short", QStringLiteral("0480-"), 0, 480, {}, {}, 0, false, false},
        Split{u"normal", QStringLiteral("0480-1Meier"), 1, 480, QStringLiteral("Meier"), {}, 0, false, false},
        Split{u"double", QStringLiteral("0495-2Meier|Kontrolle"), 2, 495, QStringLiteral("Meier"),
              QStringLiteral("Kontrolle"), 0, false, false},
        Split{u"long", QStringLiteral("0510-3Schulz|Massage#45"), 3, 510, QStringLiteral("Schulz"),
              QStringLiteral("Massage"), 45, false, false},
        Split{u"continuation", QStringLiteral("0525-3") + M, 3, 525, M, {}, 0, false, true},
        Split{u"kind 4 second", QStringLiteral("0540-4") + M + QStringLiteral("Huber|Kontrolle"), 4, 540,
              M + QStringLiteral("Huber"), QStringLiteral("Kontrolle"), 0, false, false},
        Split{u"lock 7", QStringLiteral("0600-7gesperrt"), 7, 600, QStringLiteral("gesperrt"), {}, 0, true, false},
        Split{u"lock 6", QStringLiteral("0600-6gesperrt"), 6, 600, QStringLiteral("gesperrt"), {}, 0, true, false},
        Split{u"off-grid join", QStringLiteral("0480-108:10 Meier#0480-308:15 Schulz#45"), 1, 480,
              QStringLiteral("08:10 Meier"), {}, 0, false, false},
        Split{u"empty duration", QStringLiteral("0480-1Meier#"), 1, 480, QStringLiteral("Meier"), {}, 0, false, false},
        Split{u"reason with second bar", QStringLiteral("0480-1A|b|c#30"), 1, 480, QStringLiteral("A"),
              QStringLiteral("b|c"), 30, false, false}));

// has_duration only sees that a '#' is present, and duration_text is everything after the first
// '#'. That text starts like another entry, not a plain number, so duration() reads 0 rather than
// 480.
TEST(CellString, OffGridJoinKeepsItsTextButHasNoDuration)
{
    const QString s = QStringLiteral("0480-108:10 Meier#0480-308:15 Schulz#45");
    EXPECT_TRUE(cs::has_duration(s));
    EXPECT_EQ(cs::duration_text(s), QStringLiteral("0480-308:15 Schulz#45"));
    EXPECT_EQ(cs::duration(s), 0);
}

// Only the field up to the next '#' counts as a duration. "45" gives 45, while "4x" gives 0 rather
// than 4.
TEST(CellString, LongAppointmentJoinedWithAnOffGridEntryKeepsItsDuration)
{
    EXPECT_EQ(cs::duration(QStringLiteral("0480-3Lang#45#0480-108:00 B")), 45);
    EXPECT_EQ(cs::duration(QStringLiteral("0480-3Lang#4x#0480-108:00 B")), 0);
}

// Arguments for make_appointment plus the exact string it must build.
struct Build {
    int minute;
    int kind;
    QString name;
    QString reason;
    int duration;
    QString expected;
};

class CellStringRoundTrip : public ::testing::TestWithParam<Build> {};

TEST_P(CellStringRoundTrip, BuildsAndReadsBack)
{
    const Build& b = GetParam();
    const QString s = cs::make_appointment(b.minute, b.kind, b.name, b.reason, b.duration);
    EXPECT_EQ(s, b.expected);
    EXPECT_EQ(cs::start_minute(s), b.minute);
    EXPECT_EQ(cs::kind(s), b.kind);
    EXPECT_EQ(cs::name(s), b.name);
    EXPECT_EQ(cs::reason(s), b.reason);
    EXPECT_EQ(cs::duration(s), b.duration);
    EXPECT_FALSE(cs::is_continuation(s));
}

// An empty reason leaves out the '|' and a zero duration leaves out the '#', as the Meier and
// Öztürk rows show. CR, LF and the euro sign in a reason pass through unchanged. The constants
// kind_continuation and kind_continuation_double write the digits 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellStringRoundTrip,
    ::testing::Values(
        Build{480, kind_normal, QStringLiteral("Meier"), {}, 0, QStringLiteral("0480-1Meier")},
        Build{75, kind_double, QStringLiteral("Müller"), QStringLiteral("Röntgen"), 0,
              QStringLiteral("0075-2Müller|Röntgen")},
        Build{510, kind_continuation, QStringLiteral("Schulz"), QStringLiteral("Massage"), 45,
              QStringLiteral("0510-3Schulz|Massage#45")},
        Build{1440, kind_continuation_double, QStringLiteral("Öztürk"), {}, 180,
              QStringLiteral("1440-4Öztürk#180")},
        Build{0, kind_normal, QStringLiteral("Jäger"), QStringLiteral("Zeile 1\r\nZeile 2 €"), 30,
              QStringLiteral("0000-1Jäger|Zeile 1\r\nZeile 2 €#30")}));

TEST(CellString, StartMinuteIsFourDigits)
{
    EXPECT_EQ(cs::start_text(75), QStringLiteral("0075"));
    EXPECT_EQ(cs::start_text(1440), QStringLiteral("1440"));
    EXPECT_EQ(cs::start_text(5), QStringLiteral("0005"));
}

TEST(CellString, MarkerIsThreeCode174Characters)
{
    EXPECT_EQ(M, QString(3, QChar(0x00AE)));
}

// Nine characters: four for the minute, "-3", and the three-character marker.
TEST(CellString, PureContinuationIsNineCharacters)
{
    const QString s = cs::make_continuation(525);
    EXPECT_EQ(s, QStringLiteral("0525-3") + M);
    EXPECT_EQ(s.size(), 9);
    EXPECT_TRUE(cs::is_continuation(s));
    EXPECT_TRUE(cs::has_marker(s));
    // nine characters of another kind, or kind 3 of another length, are not continuations
    EXPECT_FALSE(cs::is_continuation(cs::with_kind(s, kind_continuation_double)));
    EXPECT_FALSE(cs::is_continuation(QStringLiteral("0525-3Abc#")));
}

// The marker sits before the name. name() keeps it, and name_without_marker strips it.
TEST(CellString, ContinuationHoldingASecondAppointment)
{
    const QString s = cs::make_continuation_double(540, QStringLiteral("Hübner"), QStringLiteral("Kontrolle"));
    EXPECT_EQ(s, QStringLiteral("0540-4") + M + QStringLiteral("Hübner|Kontrolle"));
    EXPECT_EQ(cs::kind(s), kind_continuation_double);
    EXPECT_TRUE(cs::has_marker(s));
    EXPECT_FALSE(cs::is_continuation(s));
    EXPECT_EQ(cs::name(s), M + QStringLiteral("Hübner"));
    EXPECT_EQ(cs::name_without_marker(s), QStringLiteral("Hübner"));
    EXPECT_EQ(cs::reason(s), QStringLiteral("Kontrolle"));
    EXPECT_EQ(cs::duration(s), 0);
    // a name that merely contains the marker character keeps it
    EXPECT_EQ(cs::name_without_marker(QStringLiteral("0480-1Ab\u00AEc")), QStringLiteral("Ab\u00AEc"));
}

// make_lock defaults to kind 7. kind_lock_outside_hours writes 6, and both read as locked in the
// Split table.
TEST(CellString, Locks)
{
    EXPECT_EQ(cs::make_lock(600), QStringLiteral("0600-7gesperrt"));
    EXPECT_EQ(cs::make_lock(600, kind_lock_outside_hours), QStringLiteral("0600-6gesperrt"));
    // a reason that ends with the word reads as locked, as the panel treats it
    EXPECT_TRUE(cs::is_locked(QStringLiteral("0480-1Meier|gesperrt")));
}

// with_kind swaps the character at index 5 only. kind_code is characters 4–5 ("-4"), and cell_text
// starts at index 6. A string too short to hold a kind digit throws vb::Error.
TEST(CellString, WithKindReplacesTheDigitOnly)
{
    EXPECT_EQ(cs::with_kind(QStringLiteral("0510-4Schulz#45"), kind_continuation), QStringLiteral("0510-3Schulz#45"));
    EXPECT_EQ(cs::kind_code(QStringLiteral("0510-4Schulz#45")), QStringLiteral("-4"));
    EXPECT_EQ(cs::cell_text(QStringLiteral("0510-4Schulz#45")), QStringLiteral("Schulz#45"));
    EXPECT_THROW(cs::with_kind(QStringLiteral("0510"), 1), vb::Error);
}

// off_grid_part writes the slot's start and keeps the entry's kind digit, then puts the entry's
// own start before the name as hh:mm. For example, 495 minutes becomes "08:15". Joining onto an
// empty string gives the part alone, and later parts follow after '#'.
TEST(CellString, OffGridEntriesJoinInTheirSlot)
{
    const QString a = cs::off_grid_part(480, QStringLiteral("0495-1Meier|Kontrolle"));
    EXPECT_EQ(a, QStringLiteral("0480-108:15 Meier|Kontrolle"));
    const QString b = cs::off_grid_part(480, QStringLiteral("0490-3Schulz#45"));
    const QString joined = cs::join_off_grid(cs::join_off_grid(QString(), a), b);
    EXPECT_EQ(joined, QStringLiteral("0480-108:15 Meier|Kontrolle#0480-308:10 Schulz#45"));
    // read as its first occupant, never as a duration of 480 minutes
    EXPECT_EQ(cs::kind(joined), kind_normal);
    EXPECT_EQ(cs::name(joined), QStringLiteral("08:15 Meier"));
    EXPECT_EQ(cs::duration(joined), 0);
    // a slot start below ten minutes still gives four digits
    EXPECT_EQ(cs::off_grid_part(5, QStringLiteral("0007-1X")), QStringLiteral("0005-100:07 X"));
}

TEST(CellString, AnOffGridEntrysTimeIsThePlannersTimeText)
{
    // Two-digit hours and minutes; an hour count of 100 or more keeps its last two digits.
    const struct {
        const char* entry;
        const char* part;
    } cases[] = {
        {"0495-1Meier", "2715-108:15 Meier"},   {"0000-1Früh", "2715-100:00 Früh"},
        {"1440-1Mitternacht", "2715-124:00 Mitternacht"}, {"6000-2Hundert", "2715-200:00 Hundert"},
        {"9999-1Nie", "2715-166:39 Nie"},
    };
    // Hours are minutes / 60, cut to their last two digits. For example, 6000 gives 100:00 and so
    // "00:00", and 9999 gives 166:39 and so "66:39".
    for (const auto& c : cases)
        EXPECT_EQ(cs::off_grid_part(2715, QString::fromUtf8(c.entry)), QString::fromUtf8(c.part)) << c.entry;
}

} // namespace

namespace {

// The start minute and the kind digit read as Val reads them, whatever stands there.
TEST(CellString, StartAndKindReadAsValReadsThem)
{
    // The kind comes from index 5, whatever stands before it. So "480-1A" gives kind vb::val("A"),
    // not 1, while its start is vb::val("480-"). Strings shorter than six characters give kind 0.
    for (const char* text : {"0480-1A", "480-1A", " 480-1", "-480-1", "0045-3", "1e2X-1", "&H10-2", "", "12",
                             "0480-", "0480-x", "0480- ", "9999-7gesperrt"}) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        EXPECT_EQ(cs::start_minute(s), int(vb::val(s.left(4))));
        EXPECT_EQ(cs::kind(s), s.size() < 6 ? 0 : int(vb::val(s.mid(5, 1))));
    }
    // The expected text is the last four characters of "000" plus the number. So 10000 gives
    // "0000" and -5 gives "00-5".
    for (int minute : {0, 5, 45, 480, 1439, 9999, 10000, -5})
        EXPECT_EQ(cs::start_text(minute), vb::right(QStringLiteral("000") + QString::number(minute), 4)) << minute;
}

} // namespace
