/*
 * Checks that error_text puts a blank before a positive error number.
 */
#include "platform/vb/error.h"
#include <gtest/gtest.h>

TEST(VbError, TextHasLeadingBlankForPositiveNumbers)
{
    EXPECT_EQ(vb::error_text(9, QStringLiteral(" load")), QStringLiteral(" 9 load"));
    EXPECT_EQ(vb::Error(340).number(), 340);
}
