// Time text and minutes; the order of the month labels.
#include "support/planner_fixture.h"

#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <gtest/gtest.h>

using namespace planner;
using planner::test::PlannerTest;

namespace {

using TimeText = PlannerTest;

// Runs timechange with a minutes variable of type N.
template <class N>
std::pair<QString, double> convert(QString text, double minutes)
{
    // The minutes are converted to N before the call, so timechange works on a variable of that
    // type. The result is widened back to double so every type is compared the same way.
    N m = N(minutes);
    tksubs.timechange(text, m);
    return {text, double(m)};
}

// Calls f once for each minutes type, passing the matching convert instantiation and a name that
// appears in failure messages. All four types must give identical results.
template <class F>
void for_each_type(F f)
{
    f(convert<int>, "int");
    f(convert<vb::Integer>, "Integer");
    f(convert<double>, "double");
    f(convert<float>, "float");
}

TEST_F(TimeText, TextGivesMinutes)
{
    struct Case {
        QString text;
        int minutes;
        QString trimmed;
    };
    const Case cases[] = {
        {" 9:5 ", 540, "9:5"}, // ":5" does not begin with a digit
        {"7", 427, "7"},       // first two and last two characters are the same 7
        {"08:30", 510, "08:30"}, {"08.30", 510, "08.30"}, {"0830", 510, "0830"}, {"8:30", 510, "8:30"},
        {"24:00", 1440, "24:00"}, {"ab", 0, "ab"},
    };
    for_each_type([&](auto fn, const char* type) {
        for (const Case& c : cases) {
            // 999 is the starting minutes, so a case that left the minutes untouched would fail.
            // Every case expects another value, and the unreadable "ab" gives 0.
            const auto [text, minutes] = fn(c.text, 999);
            EXPECT_EQ(minutes, c.minutes) << type << " " << c.text.toStdString();
            EXPECT_EQ(text, c.trimmed) << type;
        }
    });
    // No case, not even "ab", may add an error report.
    EXPECT_TRUE(errors.empty());
}

TEST_F(TimeText, MinutesGiveText)
{
    const std::pair<int, const char*> cases[] = {{0, "00:00"},    {59, "00:59"},   {61, "01:01"},  {480, "08:00"},
                                                 {1020, "17:00"}, {1440, "24:00"}, {6000, "00:00"}}; // 100 hours
    for_each_type([&](auto fn, const char* type) {
        for (const auto& [minutes, text] : cases) {
            // With empty text the minutes are formatted into the text and returned unchanged. 1440
            // gives "24:00", but 6000 gives "00:00".
            const auto [out, m] = fn(QString(), minutes);
            EXPECT_EQ(out, QString::fromLatin1(text)) << type << " " << minutes;
            EXPECT_EQ(m, minutes);
        }
    });
}

TEST_F(TimeText, NonEmptyTextOverwritesTheMinutes)
{
    QString text = QStringLiteral("  12:00 ");
    int minutes = 480;
    // The prior 480 is ignored because the text is not empty. "12:00" gives 720, and the text
    // comes back trimmed.
    tksubs.timechange(text, minutes);
    EXPECT_EQ(text, QStringLiteral("12:00"));
    EXPECT_EQ(minutes, 720);
}

TEST_F(TimeText, ErrorIsTrappedAndReported)
{
    QString text = QStringLiteral(" ");
    double minutes = 1e12; // beyond a Long: overflow
    // A text of one blank is trimmed to empty, so the minutes are formatted. The overflow leaves
    // both values as they were and is reported once with code 6 instead of being thrown.
    tksubs.timechange(text, minutes);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(minutes, 1e12);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("  Error-Code :    6 tksubs\\timechange    V-")))
        << errors[0].toStdString();
}

using MonthLabels = PlannerTest;

TEST_F(MonthLabels, SortmonStartsWithTheGivenMonth)
{
    const double first = main.Label50(1).top;
    tksubs.sortmon(3);
    for (int i = 1; i <= 12; ++i) {
        // For i = 1..12 this gives the months in order from March. For example, i = 10 gives 11 %
        // 12 + 1 = 12, and i = 11 gives 0 + 1 = 1.
        const int month = (i + 1) % 12 + 1; // 3, 4 .. 12, 1, 2
        // Each label sits 255 below the one before it, counted from Label50(1)'s original top. Its
        // tag holds its position, 1 to 12.
        EXPECT_EQ(main.Label50(month).top, first + (i - 1) * 255) << month;
        EXPECT_EQ(main.Label50(month).tag, QString::number(i)) << month;
    }
}

TEST_F(MonthLabels, SortmonHasNoTrapOfItsOwn)
{
    try {
        // Month 0 raises error 340 to the caller. Nothing is added to errors.
        tksubs.sortmon(0);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 340);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
