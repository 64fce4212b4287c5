// The program's pictures: drawn at the screen's pixels, kept for the next call in a bounded
// number, and gone with the application.
#include "qt_fixture.h"

#include <cstdlib>

namespace qttest {
namespace {

class Pictures : public QtTest {};

TEST_F(Pictures, AreDrawnAtTheScreensPixels)
{
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QPixmap pm = qtfe::picture(QStringLiteral("version_icon"), QSize(20, 30), ratio);
        EXPECT_EQ(pm.devicePixelRatio(), ratio);
        EXPECT_EQ(pm.size(), QSize(20, 30) * ratio);
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(20, 30)) << "the control's size";
    }
}

TEST_F(Pictures, AreKeptInABoundedNumber)
{
    const QPixmap first = qtfe::picture(QStringLiteral("version_icon"), QSize(16, 16), 1.0);
    EXPECT_EQ(qtfe::picture(QStringLiteral("version_icon"), QSize(16, 16), 1.0).cacheKey(), first.cacheKey())
        << "made once";
    for (int side = 17; side < 17 + 150; ++side) {
        qtfe::picture(QStringLiteral("version_icon"), QSize(side, side), 1.0);
        qtfe::picture(QStringLiteral("version_icon"), QSize(16, 16), 1.0); // in use all along
    }
    EXPECT_LE(qtfe::pictures_kept(), 100u);
    EXPECT_EQ(qtfe::picture(QStringLiteral("version_icon"), QSize(16, 16), 1.0).cacheKey(), first.cacheKey())
        << "the one in use stays";
}

// In a process of its own: the application made and destroyed here.
[[noreturn]] void pictures_of_one_application()
{
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "test_qt";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        qtfe::picture(QStringLiteral("version_icon"), QSize(20, 20));
        if (qtfe::pictures_kept() != 1)
            std::_Exit(1);
    }
    std::_Exit(qtfe::pictures_kept() == 0 ? 0 : 2);
}

TEST(PicturesOfTheApplication, GoWithIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pictures_of_one_application(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace qttest
