// What a start shows, in order: the password prompt, the report of damaged week files and the
// recall check after the start-up, in German and in English.
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <QDir>

using namespace planner;

namespace {

// Test fixture that starts the planner twice on a fresh folder and records, in order, the password
// prompt, each message box's title and each planner message's text, answering each one so the
// start goes on. Its test runs once with no station file and once with an English station file,
// and checks both the order of what was shown and that the intact record of the damaged week file
// still loads.
class StartupOrder : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0)));
        // Only the title of a message box is recorded, so the expected entries for them are
        // titles.
        forms::headless().on_message_box = [this](const QString&, const QString& title) { shown.push_back(title); };
        answer(QStringLiteral("nachricht"), [this](forms::Form&) {
            // Whitespace is simplified so the message's line breaks compare as single spaces.
            shown.push_back(nachricht.Label6().caption.simplified());
            forms::user::click(nachricht.Command1(1));
        });
        answer(QStringLiteral("passwoid"), [this](forms::Form&) {
            shown.push_back(QStringLiteral("password"));
            forms::user::type(passwoid.Text6(), QStringLiteral("geheim"));
            forms::user::click(passwoid.Command6());
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the fixture is destroyed.
        forms::headless().on_message_box = nullptr;
        StartedProgramTest::TearDown();
    }
    std::vector<QString> shown; // password prompt, message boxes and planner messages in order
};

TEST_F(StartupOrder, PasswordThenDamagedFilesThenTheRecallCheck)
{
    struct Case {
        const char* station_file;
        std::vector<QString> expected;
    } cases[] = {
        {"", {"password", "beschädigte Dateien", "In der Erinnerungsliste ist ein Element aktiviert ! Aufruf mit: Extras \\ Erinnerungsliste"}},
        {"language=eng\r\n", {"password", "damaged files", "an element is activated in the reminder list! call: extras\\reminder list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station_file);
        // Removing these makes every case a first start.
        QFile::remove(path(QStringLiteral("kolvana_station.txt")));
        QFile::remove(path(QStringLiteral("tk.ini")));
        QDir(path(QStringLiteral("daten"))).removeRecursively();
        start(); // a first start: settings and password file
        passwoid.stored_password = QStringLiteral("geheim");
        dateien.inispeichern(); // tk.ini, then pwa.key with the password
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station_file);
        sys::write_all_atomic(path(QStringLiteral("daten/2008-49_01.tkx")),
                              "2008,49,1\r\n49,1e999,480,\"-1X\"\r\n49,1,600,\"-1Meier\"\r\n");
        sys::write_all_atomic(path(QStringLiteral("reco.tkz")),
                              "\"10-032017\"\r\n\"0849\",\"01.12.08\",\"10:00\",\"G11\",\"Meier\",\"\"\r\n");
        // Only what the second start shows is compared.
        shown.clear();
        start();
        // The recall check comes after the start-up, so the clock is advanced before counting.
        forms::headless().advance(1500);
        // This is an ASSERT so the loop below never indexes past either list.
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], c.expected[i]);
        EXPECT_EQ(year_records(1, 49, 1, 1), "0600-1Meier");
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

} // namespace
