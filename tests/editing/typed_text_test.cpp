// Text a person typed (names, reasons) or chose (a folder's name) that holds "%" and a digit
// is shown as typed where the program puts it into a message or a line, never taken for the
// place of another value.
#include "editing/hinweiss.h"
#include "editing/network_fixture.h"
#include "support/started_program.h"

#include <QDir>

#include <functional>

using namespace planner;

namespace {

// Adds nothing to NetworkStation; each case below prepares its files itself before the shared
// start().
class TypedText : public test::NetworkStation {};

TEST_F(TypedText, PercentSignsAndDigitsAreShownAsTyped)
{
    // A folder name holding "%1 %2": if a message were built with QString::arg over a text that
    // already held this path, those signs would be filled in instead of shown; the expected
    // message gets the path through one arg call, which does not rescan the text it inserts.
    const QString praxis = path(QStringLiteral("Praxis %1 %2/"));
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<QString()> shown;
        QString expected;
    } cases[] = {
        {"the delete confirmation of a slot of two",
         [this] { other_station(QStringLiteral("2026-11_01.tkx"), "11,1,480,\"-1Raum %2|%1 Kontrolle\"\r\n11,1,480,\"-1Raum %1\"\r\n"); },
         [] {
             QString shown;
             delete_warning() = 1;
             answer(QStringLiteral("hinweiss"), [&shown](forms::Form&) {
                 // Joins both captions and the text box with "|" so one comparison covers all
                 // three; the first booking's own text also holds a "|".
                 shown = QStringList{hinweiss.Label1(1).caption, hinweiss.Text1().text(), hinweiss.Label1(5).caption}.join(u'|');
                 forms::user::click(hinweiss.Command1(2));
             });
             EXPECT_TRUE(test::right_click_choosing(main.Label1(cell(1, 8, 0)), QStringLiteral("mnumaus"), &main.maus(7)));
             return shown;
         },
         QStringLiteral("Raum %2|%1 Kontrolle|Der andere Termin dieses Feldes bleibt bestehen: Raum %1")},
        {"a hit line of the name search",
         [this] { other_station(QStringLiteral("2026-11_01.tkx"), "11,1,480,\"-1Raum %2 %1\"\r\n"); },
         [] {
             EXPECT_TRUE(forms::user::click(main.Command5(3)));
             EXPECT_TRUE(forms::user::type(main.Text1(), QStringLiteral("raum")));
             // Compares only the first 58 characters, the expected line's length (10 + 27 spaces +
             // 21); any hit count other than one yields an empty text and so fails the check.
             return main.List3().list_count() == 1 ? main.List3().list(0).left(58) : QString();
         },
         QStringLiteral("raum %2 %1") + QString(27, u' ') + QStringLiteral("G 1,1  09.03.26 08:00")},
        {"the message of a settings file that cannot be read",
         [&praxis] {
             // the program folder's name holds the signs
             ASSERT_TRUE(QDir().mkpath(praxis + QStringLiteral("tk.ini")));
             // The program folder and the runtime's path both point at praxis, and praxis +
             // "tk.ini" was made a directory, so the settings file is present but cannot be read.
             sys::set_program_folder(praxis);
             forms::runtime().app.path = praxis;
         },
         [] { return forms::headless().message_boxes.value(0); },
         QStringLiteral("Die Einstellungsdatei\n    %1\nkann nicht gelesen werden. Das Programm startet mit den "
                        "Grundeinstellungen.")
             .arg(praxis + QStringLiteral("tk.ini"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Cleared after prepare so value(0) is the first box this start shows, or an empty text if
        // none was shown.
        forms::headless().message_boxes.clear();
        start();
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString());
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

} // namespace
