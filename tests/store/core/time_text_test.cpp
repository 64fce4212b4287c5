// The store core's time text, in a program that links the core alone.
#include "platform/vb/error.h"
#include "store/core/time_text.h"

#include <gtest/gtest.h>

using namespace planner;

namespace {

TEST(CoreTimeText, MinutesGiveText)
{
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},     {59, "00:59"},   {1439, "23:59"}, {1440, "24:00"}, {1500, "25:00"},
        {6000, "00:00"},  // 100 hours: the last two digits
        {90.5, "01:30"},  // half to even
        {91.5, "01:32"},  //
        {-30, "-1:30"},   // hours rounded down, minutes keep their sign
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(time_text(minutes).toStdString(), text) << minutes;
}

TEST(CoreTimeText, TextGivesMinutes)
{
    const std::pair<const char*, int> cases[] = {
        {"08:30", 510}, {" 8:30 ", 510}, {"0830", 510}, {"7", 427}, {"1:5", 60},
        {"24:00", 1440}, {"ab", 0},      {"", 0},       {"   ", 0},
    };
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(minutes_of(QString::fromLatin1(text)), minutes) << text;
}

TEST(CoreTimeText, MinutesBeyondALongRaiseOverflow)
{
    try {
        (void)time_text(1e12);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

} // namespace
