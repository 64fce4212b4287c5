#include "platform/system/codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Codec1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = sys::decode_1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(sys::encode_1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // €
    EXPECT_EQ(text[0xAE], QChar(0x00AE)); // ®
    EXPECT_EQ(text[0xA0], QChar(0x00A0)); // no-break space
    EXPECT_EQ(text[0x8D], QChar(0x008D)); // undefined code keeps its number
    EXPECT_EQ(text[0x9F], QChar(0x0178)); // Ÿ
}

TEST(Codec1252, UnmappableCharacterBecomesQuestionMark)
{
    EXPECT_EQ(sys::encode_1252(QString::fromUtf8("Ärzte \u4E2D €")), QByteArray("\xC4rzte ? \x80"));
    // a character outside the basic plane is one "?"
    EXPECT_EQ(sys::encode_1252(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b"));
}

} // namespace
