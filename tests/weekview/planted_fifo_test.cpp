// A pipe at one of the planner's names, planted by its owner or by another user who may write
// the folder, never keeps a start from its window or a box, and is never removed.
#include "recall_backup/erinner.h"
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "support/ends_within.h"
#include "support/started_program.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace planner::test {
namespace {

constexpr uid_t other_user = 61001;

struct Planted {
    const char* name; // in the program folder
    const char* told; // what a box, message or error line tells of it; nullptr for nothing asked
    bool window;      // the main window shows, else a box
};

class PlantedFifoTest : public StartedProgramTest, public ::testing::WithParamInterface<std::tuple<Planted, uid_t>> {
protected:
    // What a start in a child process showed: "window" when its main window is loaded, then
    // each box, message and error line; nullopt when it did not end within `seconds`.
    std::optional<QString> start_in_child(int seconds)
    {
        return ended_within(seconds, [this] {
            QString text;
            try {
                StartedProgramTest::start();
                forms::headless().advance(10 * 1000); // the timers after the start: the recall check
            } catch (const vb::EndProgram&) {
            }
            if (main.loaded() && !forms::runtime().ended()) {
                text += QStringLiteral("window\n");
                // the settings and the recall list saved: neither replaces the pipe
                dateien.inispeichern();
                (void)erinner.recosave();
            }
            if (year_records(1, 4, 3, 1) == QStringLiteral("0600-1Meier"))
                text += QStringLiteral("other week loaded\n");
            for (const QString& box : forms::headless().message_boxes)
                text += box + u'\n';
            for (const ShownMessage& m : messages)
                text += m.text + u'\n';
            for (const QString& e : errors)
                text += e + u'\n';
            return text;
        });
    }

    // The pipes under the program folder, by their path below it.
    QStringList fifos() const
    {
        QStringList out;
        QDirIterator it(path(QString()), QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            struct stat st;
            if (::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
                out << p.mid(path(QString()).size());
        }
        return out;
    }
};

TEST_P(PlantedFifoTest, StartShowsItsWindowOrABoxAndKeepsThePipe)
{
    const auto& [c, owner] = GetParam();
    QDir().mkpath(path(QStringLiteral("daten")));
    sys::write_all_atomic(path(QStringLiteral("daten/2025-03_01.tkx")), "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n");
    sys::write_all_atomic(path(QStringLiteral("daten/2025-04_01.tkx")), "2025,4,1\r\n3,3,600,\"-1Meier\"\r\n");
    passwoid.pwaschreiben(); // not a first start: the key file is there
    const QByteArray fifo = QFile::encodeName(path(QString::fromUtf8(c.name)));
    ::unlink(fifo.constData());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0666), 0);
    ASSERT_EQ(::chown(fifo.constData(), owner, owner), 0);
    ASSERT_EQ(::chmod(fifo.constData(), 0666), 0);

    const std::optional<QString> shown = start_in_child(20);
    ASSERT_TRUE(shown) << "the start hung";
    EXPECT_EQ(shown->startsWith(QStringLiteral("window\n")), c.window) << shown->toStdString();
    if (c.window) {
        EXPECT_TRUE(shown->contains(QStringLiteral("other week loaded"))) << shown->toStdString();
    }
    if (!c.window) {
        EXPECT_FALSE(shown->trimmed().isEmpty()) << "no box";
    }
    if (c.told) {
        EXPECT_TRUE(shown->contains(QString::fromUtf8(c.told))) << shown->toStdString();
    }
    // the pipe stays, at its name or set aside with the damaged files
    const QStringList left = fifos();
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[0] == QString::fromUtf8(c.name)
                || left[0].startsWith(QStringLiteral("daten/beschädigt/") + QString::fromUtf8(c.name).section(u'/', -1) + u'.'))
        << left[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedFifoTest,
    ::testing::Combine(::testing::Values(Planted{"tk.ini", "tk.ini", true},
                                         Planted{"pwa.key", nullptr, false},
                                         Planted{"daten/2025-03_01.tkx", nullptr, true},
                                         Planted{"reco.tkz", " 75 PS_ti2", true},
                                         Planted{"daten/kolvana.commit", "kolvana.commit", true},
                                         Planted{"daten/kolvana.beiseite", nullptr, true},
                                         Planted{"kolvana_station.txt", nullptr, true},
                                         Planted{"qzinfo.txt", nullptr, true}),
                       ::testing::Values(uid_t(0), other_user)),
    [](const auto& info) {
        QString name = QString::fromUtf8(std::get<0>(info.param).name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return (name + (std::get<1>(info.param) == 0 ? QStringLiteral("_owner") : QStringLiteral("_other_user"))).toStdString();
    });

} // namespace
} // namespace planner::test

namespace planner::test {
namespace {

using PlantedFifoKeyTest = PlannerTest;

// A client station's key file read with a pipe at its name: refused with a box, not waited on,
// and the pipe stays.
TEST_F(PlantedFifoKeyTest, APipeAtAClientKeyFileIsRefusedAndStays)
{
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("client1.key")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0666), 0);
    const std::optional<QString> shown = ended_within(20, [] {
        station_role() = QStringLiteral("client1");
        QString pw;
        try {
            passwoid.pwalesen(pw);
        } catch (const vb::EndProgram&) {
        }
        return forms::headless().message_boxes.join(u'\n');
    });
    ASSERT_TRUE(shown) << "the read hung";
    EXPECT_FALSE(shown->isEmpty());
    struct stat st;
    EXPECT_TRUE(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

} // namespace
} // namespace planner::test
