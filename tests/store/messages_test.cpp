// The message box, the planner messages and the error window.
#include "support/planner_fixture.h"

#include "store/error_trap.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace planner;
using planner::test::PlannerTest;

namespace {

// LC is the two-character break "\n\r" that every expected box text here is joined with, so a text
// compares equal only when messein and the planner messages keep this break form.
const QString LC = QStringLiteral("\n\r");

// Joins the parts with LC and puts no break after the last one, so lines({"a", "b"}) gives
// "a\n\rb" and a final empty part leaves the text ending in LC.
QString lines(std::initializer_list<QString> parts)
{
    QStringList l(parts);
    return l.join(LC);
}
// Gives n copies of c, e.g. run(3, 'a') is "aaa"; the geometry cases build lines of an exact
// length with it.
QString run(int n, char c) { return QString(n, QLatin1Char(c)); }

// Turns a case label into a gtest parameter name by replacing each character outside A-Z, a-z and
// 0-9 with "_", so "no icon" becomes "no_icon" and ", " becomes "__".
std::string test_name(const char* label)
{
    return QString::fromLatin1(label).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_")).toStdString();
}

// Collects, in ascending order, the indexes 1 to 5 of the nachricht buttons whose visible flag is
// set; the tests compare this list with the expected button set.
std::vector<int> shown_buttons()
{
    std::vector<int> v;
    for (int i = 1; i <= 5; ++i)
        if (nachricht.Command1(i).visible)
            v.push_back(i);
    return v;
}

// Returns the index of the first visible nachricht image among 1 to 5, or 0 when none is visible;
// it does not check whether a second image is visible too.
int shown_icon()
{
    for (int i = 1; i <= 5; ++i)
        if (nachricht.Image1(i).visible)
            return i;
    return 0;
}

// ---- message box geometry --------------------------------------------------------------------

struct Geometry {
    const char* label;
    QString text;
    // buttons and icon are the values passed in; messein takes them by reference and may rewrite
    // them, as in "defaults", where buttons 0 comes back as 1 and icon -1 as 2.
    int buttons;
    int icon;
    int buttons_out;
    int icon_out;
    // The box size expected after layout; the test also derives Shape1 as width - 220 by height -
    // 600 and puts every button top at height - 1100.
    double width;
    double height;
    double label_height;
    // The cases expect 1095 when an icon is shown and 395 when icon is 0.
    double label_left;
    // shown and lefts run in parallel: lefts[k] is the expected left edge of button shown[k].
    std::vector<int> shown;
    std::vector<double> lefts;
    // The text as messein leaves it, with long lines split or shortened.
    QString text_out;
};

class MessageBoxGeometry : public PlannerTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(MessageBoxGeometry, SizesItselfToTextButtonsAndIcon)
{
    const Geometry& c = GetParam();
    QString text = c.text, layout;
    int buttons = c.buttons, icon = c.icon;
    double x = 100, y = 200;
    // x and y are 100 and 200 here and the layout is empty; text, buttons and icon are read back
    // after the call, so what messein writes into them is part of the check.
    nachricht.messein(text, buttons, QStringLiteral("Titel"), x, y, icon, layout);

    EXPECT_EQ(buttons, c.buttons_out);
    EXPECT_EQ(icon, c.icon_out);
    EXPECT_EQ(text, c.text_out);
    EXPECT_EQ(nachricht.Label6().caption, c.text_out);
    EXPECT_EQ(nachricht.width(), c.width);
    EXPECT_EQ(nachricht.height(), c.height);
    EXPECT_EQ(nachricht.Shape1().width, c.width - 220);
    EXPECT_EQ(nachricht.Shape1().height, c.height - 600);
    EXPECT_EQ(nachricht.Label6().height, c.label_height);
    EXPECT_EQ(nachricht.Label6().left, c.label_left);
    // The title comes back with six leading blanks.
    EXPECT_EQ(nachricht.caption(), QStringLiteral("      Titel"));
    EXPECT_EQ(shown_icon(), c.icon_out);
    // icon_out 0 means no image is shown, so there is no position to check.
    if (c.icon_out > 0) {
        EXPECT_EQ(nachricht.Image1(c.icon_out).left, 300);
        EXPECT_EQ(nachricht.Image1(c.icon_out).top, 650);
    }
    // ASSERT rather than EXPECT, because lefts is indexed by position in shown and would not line
    // up if another set of buttons were visible.
    ASSERT_EQ(shown_buttons(), c.shown);
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
        EXPECT_EQ(nachricht.Command1(c.shown[k]).left, c.lefts[k]) << "button " << c.shown[k];
        EXPECT_EQ(nachricht.Command1(c.shown[k]).top, c.height - 1100);
    }
}

// 150 + 2 + 48 = 200 characters; the case expects the first line cut into 120 and 30 characters.
const QString first150 = run(150, 'a') + LC + run(48, 'b'); // 200 characters
// A line of 149 after a short one; the case expects it cut into 116 and 33 characters.
const QString later149 = QStringLiteral("ab") + LC + run(149, 'b');
// 150 + 2 + 148 = 300 characters; the case expects the first 120 'a's, then one line of ". . . "
// followed by 120 'b's.
const QString long300 = run(150, 'a') + LC + run(148, 'b'); // 300 characters

// In each single-button case the left edge is half the width minus 600, e.g. 4000 / 2 - 600 = 1400
// and 11300 / 2 - 600 = 5050. Buttons 14 = 2 + 4 + 8 shows buttons 2, 3 and 4, and 9 = 1 + 8 shows
// buttons 1 and 4. A single first line of 149 stays whole and widens the box to 16550, and eight
// lines raise the height from 2700 to 3500.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MessageBoxGeometry,
    ::testing::Values(
        Geometry{"defaults", "abc", 0, -1, 1, 2, 4000, 2700, 750, 1095, {1}, {1400}, "abc"},
        Geometry{"no icon", "abc", 1, 0, 1, 0, 2000, 2700, 750, 395, {1}, {400}, "abc"},
        Geometry{"eight lines",
                 lines({"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5", "Zeile 6", "Zeile 7", "Zeile 8"}), 1, 1,
                 1, 1, 4000, 3500, 2500, 1095, {1}, {1400},
                 lines({"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5", "Zeile 6", "Zeile 7", "Zeile 8"})},
        Geometry{"first line of 150, 200 characters", first150, 1, 1, 1, 1, 11300, 2700, 1000, 1095, {1}, {5050},
                 run(120, 'a') + LC + run(30, 'a') + LC + run(48, 'b')},
        Geometry{"later line of 149", later149, 1, 1, 1, 1, 11300, 2700, 1000, 1095, {1}, {5050},
                 QStringLiteral("ab") + LC + run(116, 'b') + LC + run(33, 'b')},
        Geometry{"first line of 149 stays", run(149, 'a'), 1, 1, 1, 1, 16550, 2700, 750, 1095, {1}, {7675},
                 run(149, 'a')},
        Geometry{"300 characters cut in the middle", long300, 1, 1, 1, 1, 11300, 2700, 1000, 1095, {1}, {5050},
                 run(120, 'a') + LC + QStringLiteral(". . . ") + run(120, 'b')},
        Geometry{"three buttons in 5000", run(39, 'c'), 14, 1, 14, 1, 5000, 2700, 750, 1095, {2, 3, 4},
                 {700, 1900, 3100}, run(39, 'c')},
        Geometry{"two buttons", "abc", 9, 4, 9, 4, 4000, 2700, 750, 1095, {1, 4}, {700, 2100}, "abc"}),
    [](const auto& info) { return test_name(info.param.label); });

// ---- position and colours --------------------------------------------------------------------

struct Placement {
    const char* label;
    QString layout;
    double x, y;
    // x and y are passed by reference; x_out and y_out are what messein leaves in them, and left
    // and top are where the form itself ends up.
    double x_out, y_out, left, top;
    // The layout after the call: in the cases everything from the "|" on is dropped, so "210|..."
    // comes back as "210".
    QString layout_out;
};

class MessageBoxPlacement : public PlannerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(MessageBoxPlacement, CentresOrKeepsThePosition)
{
    const Placement& c = GetParam();
    QString text = QStringLiteral("abc"), layout = c.layout;
    int buttons = 1, icon = 1;
    double x = c.x, y = c.y;
    nachricht.messein(text, buttons, QString(), x, y, icon, layout); // box 4000 x 2700
    EXPECT_EQ(x, c.x_out);
    EXPECT_EQ(y, c.y_out);
    EXPECT_EQ(nachricht.left(), c.left);
    EXPECT_EQ(nachricht.top(), c.top);
    EXPECT_EQ(layout, c.layout_out);
}

// The rectangle case centres the 4000 x 2700 box on the numbers after "|": 1875 + 15225 / 2 - 2000
// = 7487.5 and 2070 + 11205 / 2 - 1350 = 6322.5. x and y keep the half, while the form is placed
// at 7487 and 6322. A position passed in (4300, 3100) is kept as is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxPlacement,
    ::testing::Values(Placement{"screen area", "", 0, 0, 5600, 4000, 5600, 4000, ""},
                      Placement{"rectangle", "210|1875,15225,2070,11205", 0, 0, 7487.5, 6322.5, 7487, 6322, "210"},
                      Placement{"given position", "210|1875,15225,2070,11205", 4300, 3100, 4300, 3100, 4300, 3100,
                                "210"}),
    [](const auto& info) { return test_name(info.param.label); });

struct Colours {
    const char* label;
    QString layout;
    // The expected back colour of the form, the fore colour of Label6 and the back colour shared
    // by all five buttons.
    forms::Colour back, text, buttons;
};

class MessageBoxColours : public PlannerTest, public ::testing::WithParamInterface<Colours> {};

TEST_P(MessageBoxColours, TakesTheDigitsOfTheLayout)
{
    const Colours& c = GetParam();
    QString text = QStringLiteral("abc"), layout = c.layout;
    int buttons = 1, icon = 1;
    double x = 0, y = 0;
    nachricht.messein(text, buttons, QString(), x, y, icon, layout);
    EXPECT_EQ(nachricht.back_color(), c.back);
    EXPECT_EQ(nachricht.Label6().fore_color, c.text);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(nachricht.Command1(i).back_color, c.buttons) << i;
}

// With an empty layout the box keeps the system colours. In "210", 2 picks the back colour and 1
// and 0 make text and buttons white. A single "4" gives black text and buttons in the back colour.
// In "300" the text digit 0 is black but the button digit 0 is white, and "567" passes 5, 6 and 7
// through as colour numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxColours,
    ::testing::Values(Colours{"design", "", forms::button_face, forms::window_text, forms::button_face},
                      Colours{"planner", "210", vb::rgb(0, 0, 192), vb::vb_white, vb::vb_white},
                      Colours{"one digit", "4", vb::rgb(255, 255, 0), vb::vb_black, vb::rgb(255, 255, 0)},
                      Colours{"button zero is white", "300", vb::rgb(0, 255, 255), vb::vb_black, vb::vb_white},
                      Colours{"other digits are colour numbers", "567", 5, 6, 7}),
    [](const auto& info) { return test_name(info.param.label); });

using MessageBox = PlannerTest;

TEST_F(MessageBox, EnglishButtonCaptions)
{
    // The language is set before messein, which chooses the captions.
    ui_language = QStringLiteral("eng");
    QString text = QStringLiteral("x"), layout;
    // 31 = 1 + 2 + 4 + 8 + 16 shows all five buttons, so every caption is checked.
    int buttons = 31, icon = 0;
    double x = 0, y = 0;
    nachricht.messein(text, buttons, QString(), x, y, icon, layout);
    QStringList captions;
    for (int i = 1; i <= 5; ++i)
        captions << nachricht.Command1(i).caption;
    EXPECT_EQ(captions, QStringList({"OK", "YES", "NO", "abort", "repeat"}));
}

TEST_F(MessageBox, ButtonAnswersItsCodeAndUnloads)
{
    for (int index = 1; index <= 5; ++index) {
        QString text = QStringLiteral("x"), layout;
        // A single bit, so only button index is shown; index 3, for example, gives buttons 4.
        int buttons = 1 << (index - 1), icon = 0;
        double x = 0, y = 0;
        nachricht.messein(text, buttons, QString(), x, y, icon, layout);
        // answer registers what to do when nachricht is shown; the click ends the modal show, and
        // the loop then expects message_answer to be that button's bit and the form to be
        // unloaded.
        answer(QStringLiteral("nachricht"), [index](forms::Form&) { forms::user::click(nachricht.Command1(index)); });
        nachricht.show(forms::modal);
        EXPECT_EQ(int(message_answer), 1 << (index - 1));
        EXPECT_FALSE(nachricht.loaded());
    }
}

// Closed through the close button: never the answer of an earlier box.
struct Closing {
    int buttons;
    int stale;
    int answer;
};

class MessageBoxClosed : public PlannerTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(MessageBoxClosed, AnswersForTheBox)
{
    const Closing& c = GetParam();
    // A stale answer is set first, so a box that forgot to write its own would be caught.
    message_answer = c.stale;
    QString text = QStringLiteral("x"), layout = QStringLiteral("210");
    int buttons = c.buttons, icon = 1;
    double x = 0, y = 0;
    nachricht.messein(text, buttons, QString(), x, y, icon, layout);
    answer(QStringLiteral("nachricht"), [](forms::Form& f) { EXPECT_TRUE(forms::user::close(f)); });
    nachricht.show(forms::modal);
    EXPECT_EQ(int(message_answer), c.answer);
    EXPECT_FALSE(nachricht.loaded());
}

// The cases show which answer closing gives: masks with bit 8 (9, 10) answer 8, 6 answers 4, and 1
// and 17 answer 1, whatever stale value was there.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxClosed,
                         ::testing::Values(Closing{9, 1, 8}, Closing{10, 2, 8}, Closing{1, 8, 1}, Closing{6, 2, 4},
                                           Closing{17, 16, 1}));

TEST(MessageDisplayText, EveryLineBreakFormIsOneBreak)
{
    // "\n\r", "\r\n" and "\n" each become one "\n"; "\n\r\n\r" is two breaks, so "d\n\r\n\re"
    // turns into "d\n\ne".
    EXPECT_EQ(message_display_text(QStringLiteral("a\n\rb\r\nc\nd\n\r\n\re")), QStringLiteral("a\nb\nc\nd\n\ne"));
}

// ---- planner messages ------------------------------------------------------------------------

struct Box {
    // What one shown box looked like, recorded by reply before it clicks.
    QString caption, text;
    double left = 0, top = 0;
    std::vector<int> buttons;
    int icon = 0;
    forms::Colour back = 0;
};

class PlannerMessage : public PlannerTest {
protected:
    // Answers the next boxes with the button of `code`, recording what they showed.
    void reply(int code)
    {
        answer(QStringLiteral("nachricht"), [this, code](forms::Form&) {
            boxes.push_back({nachricht.caption(), nachricht.Label6().caption, nachricht.left(), nachricht.top(),
                             shown_buttons(), shown_icon(), nachricht.back_color()});
            // Picks the first index whose bit is at least code, e.g. code 8 walks 1, 2, 4, 8 and
            // clicks button 4.
            int index = 1;
            while ((1 << (index - 1)) < code)
                ++index;
            EXPECT_TRUE(forms::user::click(nachricht.Command1(index)));
        });
    }
    // The tests compare this return with the answer code, e.g. 8 after the fourth button, not with
    // the message number, so they rely on tksubs.message writing the answer into number.
    int show(int number, const QString& p = QString())
    {
        tksubs.message(number, p);
        return number;
    }
    void SetUp() override
    {
        PlannerTest::SetUp();
        // A fixed main window position makes the box positions worked out from it checkable.
        main.left() = 1000;
        main.top() = 500;
    }
    std::vector<Box> boxes;
};

TEST_F(PlannerMessage, Message1MissingSettingsFile)
{
    // One box is expected: text over three lines, one button, icon 2 and the planner back colour,
    // at 5000 by 3300.
    reply(1);
    EXPECT_EQ(show(1), 1);
    ASSERT_EQ(boxes.size(), 1u);
    const Box& b = boxes[0];
    EXPECT_EQ(b.text, lines({" die Datei   >>tk.ini<<   fehlt !", " Einstellungen müssen erneut", " eingegeben werden !"}));
    EXPECT_EQ(b.caption, QStringLiteral("       tk.ini"));
    EXPECT_EQ(b.buttons, std::vector<int>{1});
    EXPECT_EQ(b.icon, 2);
    EXPECT_EQ(b.left, 5000);
    EXPECT_EQ(b.top, 3300);
    EXPECT_EQ(b.back, vb::rgb(0, 0, 192));
}

TEST_F(PlannerMessage, Message11TakesTimeAndCountFromItsText)
{
    reply(1);
    // The parameter is the time followed by the count: "10:153" shows 10:15 with 3 entries and
    // "10:1512" shows 10:15 with 12.
    for (const QString& count : {QStringLiteral("3"), QStringLiteral("12")})
        EXPECT_EQ(show(11, QStringLiteral("10:15") + count), 1);
    ASSERT_EQ(boxes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(boxes[k].text,
                  lines({"zur Zeit :      10:15", "besteht bereits ein Termin !", "",
                         "Der Termin wird als Doppel-Termin eingetragen !", "",
                         QStringLiteral("Anzahl Termin-Einträge im geplanten Zeitraum :  ") + (k ? "12" : "3")}));
        EXPECT_EQ(boxes[k].caption, QStringLiteral("      Doppel-Belegung"));
        EXPECT_EQ(boxes[k].buttons, std::vector<int>{1});
        EXPECT_EQ(boxes[k].icon, 1);
        EXPECT_EQ(boxes[k].left, 1300); // low: main.Left + 300, main.Top + 7600
        EXPECT_EQ(boxes[k].top, 8100);
    }
}

TEST_F(PlannerMessage, Message20AsksJaOrAbbrechen)
{
    // Both answers come back from the same message: 2 from the second button and 8 from the
    // fourth.
    for (int code : {2, 8}) {
        reply(code);
        EXPECT_EQ(show(20), code);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, lines({"Diesen Eintrag in die ", "", "Erinnerungs-Liste aufnehmen ?"}));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("      Erinnerung"));
    EXPECT_EQ(boxes[0].buttons, std::vector<int>({2, 4}));
    EXPECT_EQ(boxes[0].icon, 4);
    EXPECT_EQ(boxes[0].left, 5000);
    EXPECT_EQ(boxes[0].top, 3300);
}

TEST_F(PlannerMessage, Message30SitsAtTheLowerLeft)
{
    // Message 30 uses the lower position that message 11 uses: 1000 + 300 by 500 + 7600.
    for (int code : {1, 8}) {
        reply(code);
        EXPECT_EQ(show(30), code);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, lines({" Der angewählte Bereich enthält bereits", " Termin-Daten.", "",
                                    "        verschieben nicht möglich !", "",
                                    "  wählen Sie einen neuen Bereich aus    >OK<",
                                    "  oder   >abbrechen<   um die Aktion abzubrechen. "}));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("      Termin verschieben"));
    EXPECT_EQ(boxes[0].buttons, std::vector<int>({1, 4}));
    EXPECT_EQ(boxes[0].icon, 2);
    EXPECT_EQ(boxes[0].left, 1300);
    EXPECT_EQ(boxes[0].top, 8100);
}

// Only empty lines are dropped at the end; a last line of blanks stays whole.
TEST_F(PlannerMessage, TrailingEmptyLinesGoALastLineOfBlanksStays)
{
    reply(1);
    show(15);
    // The language changes between two shows of the same message, so the second box must take the
    // English lines.
    ui_language = QStringLiteral("eng");
    show(15);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, lines({"Zwischen den Termin-Zeiten   Beginn  -u.-  Ende  ",
                                    " müssen  mindestens  2  Termin-Intervalle  liegen !",
                                    " Die   End-Zeit   muss größer sein, als die   Beginn-Zeit  !", "", "          "}));
    EXPECT_EQ(boxes[1].text, lines({" between the appointments  >begin/end<", " must be at least 2 schedule intervals.",
                                    " The |End-Time| must be greater than the|Start-Time| !", "",
                                    "                         "}));
}

TEST_F(PlannerMessage, UnknownNumberShowsAnEmptyBox)
{
    reply(1);
    // An unknown number still shows a box with one button at the usual place, but with no text and
    // no icon.
    EXPECT_EQ(show(99), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString());
    EXPECT_EQ(boxes[0].buttons, std::vector<int>{1});
    EXPECT_EQ(boxes[0].icon, 0);
    EXPECT_EQ(boxes[0].left, 5000);
    EXPECT_EQ(boxes[0].back, vb::rgb(0, 0, 192));
}

TEST_F(PlannerMessage, ClosedWithoutAButtonAnswersAbbrechen)
{
    // Closing must replace this earlier answer with 8.
    message_answer = 2; // a "Ja" of an earlier box
    answer(QStringLiteral("nachricht"), [](forms::Form& f) { EXPECT_TRUE(forms::user::close(f)); });
    EXPECT_EQ(show(20), 8);
}

TEST_F(PlannerMessage, EnglishTwinsReplaceLinesAndTitle)
{
    ui_language = QStringLiteral("eng");
    reply(2);
    // The "!" passed to message 20 does not appear in the expected English text.
    EXPECT_EQ(show(20, QStringLiteral("!")), 2);
    reply(1);
    // The time passed in ends up in the first line of the English text for message 13.
    show(13, QStringLiteral("08:15"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, lines({"Bookmark this entry in the recall list ? "}));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("      Recall"));
    EXPECT_EQ(boxes[1].text, lines({"by the time :     08:15", "there is already a longtime or double-",
                                    "appointment which will overlap with another entry !", "",
                                    "         appointment could not be created !!!"}));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("      stopband"));
    EXPECT_EQ(boxes[0].buttons, std::vector<int>({2, 4}));
}

// ---- error window ----------------------------------------------------------------------------

class ErrorWindow : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // With version 6.0.2 the error label ends in "V-602".
        forms::runtime().app.major = 6;
        forms::runtime().app.minor = 0;
        forms::runtime().app.revision = 2;
        // The error window is expected 1000 to the right of and 800 below this corner: 2000 by
        // 1300.
        main.left() = 1000;
        main.top() = 500;
    }
};

TEST_F(ErrorWindow, TrapShowsNumberTagAndVersionAndLeavesTheProcedure)
{
    bool after = false;
    double left = 0, top = 0;
    QString title;
    // Check1(1) is clicked, the button that lets the program go on; the label text is recorded
    // here for the check below.
    answer(QStringLiteral("bb_msg"), [&](forms::Form&) {
        errors.push_back(bb_msg.Label1(2).caption);
        left = bb_msg.left();
        top = bb_msg.top();
        title = bb_msg.caption();
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(bb_msg.Check1(i).style, 1) << "check box " << i << " is drawn as a button";
        EXPECT_TRUE(forms::user::click(bb_msg.Check1(1)));
    });
    // trap returns false when its body raised, and after stays false because the rest of the body
    // is skipped; the label holds the number 9, the tag " load" and the version.
    EXPECT_FALSE(trap(QStringLiteral(" load"), [&] {
        vb::raise(9);
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("  Error-Code :    9 load    V-602"));
    EXPECT_EQ(left, 2000);
    EXPECT_EQ(top, 1300);
    EXPECT_EQ(title, QStringLiteral("  Laufzeitfehler"));
    EXPECT_FALSE(bb_msg.loaded());
    EXPECT_FALSE(forms::runtime().ended());
}

TEST_F(ErrorWindow, InnerTrapLeavesOnlyTheInnerProcedure)
{
    bool outer_went_on = false;
    EXPECT_TRUE(trap(QStringLiteral(" outer"), [&] {
        // The inner trap catches 13 and returns, so the outer body goes on and the outer trap
        // returns true; only one error with the inner tag is recorded.
        trap(QStringLiteral(" tksubs\\eingabe"), [] { vb::raise(13); });
        outer_went_on = true;
    }));
    EXPECT_TRUE(outer_went_on);
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("  Error-Code :    13 tksubs\\eingabe    V-602")});
}

TEST_F(ErrorWindow, ProgrammAbbrechenEndsAtOnce)
{
    // Check1(2) is "Programm abbrechen": vb::EndProgram leaves dispatch, and the code after the
    // trap never runs.
    answer(QStringLiteral("bb_msg"), [](forms::Form&) { forms::user::click(bb_msg.Check1(2)); });
    bool after = false;
    // as in the running program, the error happens inside an event handler
    EXPECT_THROW(forms::runtime().dispatch([&] {
        trap(QStringLiteral(" load"), [] { vb::raise(53); });
        after = true;
    }),
                 vb::EndProgram);
    EXPECT_FALSE(after);
    EXPECT_TRUE(forms::runtime().ended());
}

TEST_F(ErrorWindow, CloseButtonMeansContinue)
{
    // Closing the window behaves like Check1(1): trap returns false and the program is not ended.
    answer(QStringLiteral("bb_msg"), [](forms::Form& f) { EXPECT_TRUE(forms::user::close(f)); });
    EXPECT_FALSE(trap(QStringLiteral(" load"), [] { vb::raise(5); }));
    EXPECT_FALSE(bb_msg.loaded());
    EXPECT_FALSE(forms::runtime().ended());
}

TEST_F(ErrorWindow, EndingTheProgramPassesThroughATrap)
{
    // vb::EndProgram is not caught as an error: it passes out of trap and no error window appears.
    EXPECT_THROW(trap(QStringLiteral(" load"), [] { forms::end_program(); }), vb::EndProgram);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ErrorWindow, UntrappedErrorOfAHandlerShowsTheWindow)
{
    // dispatch itself shows the window for an error that no trap caught, with the tag " event",
    // and the program goes on.
    forms::runtime().dispatch([] { vb::raise(6); });
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("  Error-Code :    6 event    V-602")});
    EXPECT_FALSE(forms::runtime().ended());
}

} // namespace

namespace {

// "Programm abbrechen" in the error window ends the program there: the code after the modal
// window never runs, as on screen.
TEST_F(MessageBox, ErrorWindowAbortEndsTheProgramWhereItWasShown)
{
    answer(QStringLiteral("bb_msg"), [](forms::Form&) { forms::user::click(bb_msg.Check1(2)); });
    bool went_on = false;
    EXPECT_THROW(
        {
            report_error(6, QStringLiteral(" load"));
            went_on = true;
        },
        vb::EndProgram);
    EXPECT_FALSE(went_on);
    EXPECT_TRUE(forms::runtime().ended());
}

} // namespace
