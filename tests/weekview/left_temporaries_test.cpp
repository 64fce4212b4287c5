// What a kill leaves of the planner's own temporaries in the program folder goes at a later
// start once it is a minute old by the share's time, and nothing else does.
#include "platform/system/staff_folder.h"
#include "support/killed_at_mode_change.h"
#include "support/started_program.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace planner::test {
namespace {

class LeftTemporariesTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // the staff's program folder: what the planner makes there is its owner's alone until
        // it has the staff's mode
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString())).constData(), 02770), 0);
    }

    void TearDown() override
    {
        sys::share_with_group_of(QString());
        StartedProgramTest::TearDown();
    }

    bool start()
    {
        try {
            StartedProgramTest::start();
        } catch (const vb::EndProgram&) {
        }
        return !forms::runtime().ended();
    }

    QStringList entries() const
    {
        return QDir(path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                               QDir::Name);
    }

    // Sets the time of `name` (of a link, not of its target) two minutes back.
    void age(const QString& name) const
    {
        const timespec then[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), then, AT_SYMLINK_NOFOLLOW), 0)
            << name.toStdString();
    }
};

// A first start killed while its password file's temporary gets the staff's mode leaves that
// temporary, its owner's alone. A start at once leaves it (a station of the network edition
// may be writing it now); a start a minute later removes it and an empty folder of the planner's
// own, and leaves an administrator's files and folders of names alike and a link.
TEST_F(LeftTemporariesTest, AStartClearsWhatAKilledFirstStartLeftOnceItIsAMinuteOld)
{
    ASSERT_TRUE(modekill::killed_at_mode_change([&] { start(); }, 022, "pwa.key"));
    const QStringList left = entries().filter(QRegularExpression(QStringLiteral("^pwa\\.key\\.~[A-Za-z0-9]{5}$")));
    ASSERT_EQ(left.size(), 1) << entries().join(u' ').toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path(left[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));

    for (const char* name : {"tk.ini.backup", "pwa.key.backup", "tk.ini.202601"}) {
        QFile file(path(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("export.Maerz1"))));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("daten.~Ab12C"))));
    ASSERT_EQ(::symlink("tk.ini.backup", QFile::encodeName(path(QStringLiteral("tk.ini.~Cd34E"))).constData()), 0);
    const QStringList before = entries();

    EXPECT_TRUE(start());
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    QStringList now = entries();
    now.removeAll(QStringLiteral("pwa.key")); // the start made it anew
    EXPECT_EQ(now, before);

    for (const QString& name : before)
        age(name);
    EXPECT_TRUE(start());
    EXPECT_EQ(entries(), QStringList({"daten", "export.Maerz1", "pwa.key", "pwa.key.backup", "tk.ini.202601",
                                      "tk.ini.backup", "tk.ini.~Cd34E"}));
}

} // namespace
} // namespace planner::test
