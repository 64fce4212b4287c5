// The older backup window, shown directly: every panel open, the restore panel on the first
// removable drive, and the copy's checks and failures shared with the backup window.
#include "recall_backup/backup_fixture.h"
#include "recall_backup/backup_window.h"

#include "platform/forms/runtime.h"

using namespace planner;

namespace {

// The older backup window is shown directly as a modal form, not through the menu. The same
// handler pattern acts inside it and then closes it with Command1.
class OlderBackup : public test::BackupTest {
protected:
    void show(std::function<void()> fn)
    {
        answer(QStringLiteral("backup"), [fn](forms::Form&) {
            fn();
            if (backup.loaded())
                forms::user::click(backup.Command1());
        });
        backup.show(forms::modal);
    }
    QByteArray info_file() const { return read_file(QStringLiteral("kolvana_bini.txt")); }
};

TEST_F(OlderBackup, TheRestorePanelCoversTheGroupTableUntilItIsClosed)
{
    // One week file on the first stick, which the restore panel opens on and counts as 1.
    week_file(stick1, QStringLiteral("2025-02_01.tkx"), "x");
    show([this] {
        EXPECT_TRUE(backup.Frame4().visible);
        EXPECT_TRUE(backup.Frame3().visible);
        EXPECT_EQ(backup.Dir3().path(), stick1);
        EXPECT_EQ(backup.Label7(1).caption, QStringLiteral("1"));
        EXPECT_TRUE(backup.Command4(2).enabled);
        // Choosing Option1(3) and then Command4(1) closes the restore panel, clears both options 2
        // and 3 and uncovers the group table.
        ASSERT_TRUE(forms::user::click(backup.Option1(3)));
        ASSERT_TRUE(forms::user::click(backup.Command4(1)));
        EXPECT_FALSE(backup.Frame4().visible);
        EXPECT_FALSE(backup.Option1(3).value());
        EXPECT_FALSE(backup.Option1(2).value());
    });
    sticks(false);
    show([] {
        // Without a stick the restore path is empty and its button disabled.
        EXPECT_EQ(backup.Dir3().path(), QString());
        EXPECT_FALSE(backup.Command4(2).enabled);
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(OlderBackup, TheCopyChecksItsChoiceAndItsTarget)
{
    week_file(data(), QStringLiteral("2025-02_01.tkx"), "w");
    const QString target = path(QStringLiteral("ziel"));
    sys::make_dir(target);
    week_file(target, QStringLiteral("alt.tkx"), "a");
    sys::write_all_atomic(path(QStringLiteral("kolvana_bini.txt")),
                          "\"Datensicherung/Backup Kolvana\"\r\n\"" + target.toUtf8() + "\"\r\n#2020-01-10#\r\n");
    const QByteArray before = info_file();
    show([&] {
        // nothing chosen yet
        ASSERT_TRUE(forms::user::click(backup.Command3(1)));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("markieren Sie ein Kästchen")));

        ASSERT_TRUE(forms::user::click(backup.Command2()));
        EXPECT_EQ(backup.Label6().caption, QStringLiteral("  ") + target);
        // Unlike the backup window, a blank or relative path here is reported as the last backup's
        // path not being found. The data folder is refused the same way as there.
        const struct {
            QString target;
            const char* message;
        } cases[] = {
            {QStringLiteral(" "), "Der Pfad der letzten Sicherung"},
            {QStringLiteral("praxis"), "Der Pfad der letzten Sicherung"},
            {data(), "Das Sicherungs-Verzeichnis darf nicht im"},
        };
        for (const auto& c : cases) {
            messages.clear();
            backup.Label6().caption = c.target;
            ASSERT_TRUE(forms::user::click(backup.Command3(1)));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.message))) << messages[0].text.toStdString();
        }
        // a target folder removed meanwhile
        messages.clear();
        backup.Label6().caption = QStringLiteral("  ") + target;
        // The target is deleted after it was accepted into the label. The copy then gives a count
        // message ending with nothing after "Anzahl  : " and lists the week file as not copied,
        // and the info file keeps its old content.
        QDir(target).removeRecursively();
        ASSERT_TRUE(forms::user::click(backup.Command3(1)));
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Anzahl  : ")));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Anzahl  : 1   2025-02_01.tkx")));
    EXPECT_EQ(info_file(), before);
}

} // namespace
