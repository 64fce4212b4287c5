// The program's pictures: drawn at the screen's pixels, kept for the next call in a bounded
// number, and gone with the application.
#include "qt_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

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

// In a process of its own that a hang cannot hold: a PNG of the pictures folder at `key`.
[[noreturn]] void picture_read_from_the_folder(const char* key)
{
    ::alarm(10);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_qt";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QPixmap pm = qtfe::picture(QString::fromLatin1(key), QSize(12, 12), 1.0);
    std::_Exit(pm.size() == QSize(12, 12) ? 0 : 1);
}

TEST(PicturesOfTheFolder, APipeAtAPicturesNameIsDrawnInsteadAndStays)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // the folder beside this executable, as the child's application finds it
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2) +
                           QStringLiteral("/pictures");
    const bool made = QDir().mkpath(folder);
    ASSERT_TRUE(made);
    const QByteArray pipe = QFile::encodeName(folder + QStringLiteral("/pipe_probe.png"));
    struct stat st {};
    // the death test's child runs this body again: it finds the pipe made
    if (::lstat(pipe.constData(), &st) != 0) {
        ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
    }
    EXPECT_EXIT(picture_read_from_the_folder("pipe_probe"), ::testing::ExitedWithCode(0), "")
        << "a pipe at the picture's name held the program";
    EXPECT_TRUE(::lstat(pipe.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "the pipe stays";
    ::unlink(pipe.constData());
    QDir().rmdir(folder); // only where nothing else is in it
}

} // namespace
} // namespace qttest
