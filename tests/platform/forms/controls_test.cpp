// Controls: arrays, the events their setters raise, ranges and errors.
#include "demo_form.h"
#include "support/error_number.h"

#include "platform/vb/error.h"

#include <QDir>
#include <QFile>

using namespace demo;

namespace {


// gtest builds a new fixture per test, so each test gets a freshly loaded DemoForm; the log is
// cleared after load so the load events stay out of every expectation.
class ControlsTest : public FormsTest {
protected:
    DemoForm form;
    void SetUp() override
    {
        FormsTest::SetUp();
        form.load();
        form.log.clear();
    }
};

TEST_F(ControlsTest, SparseArraysAndMissingElements)
{
    const auto& cells = form.Cell_;
    // Cell holds indices 1, 2, 3, 21 and 22: the bounds span 1..22 while only 5 elements exist.
    EXPECT_EQ(cells.lbound(), 1);
    EXPECT_EQ(cells.ubound(), 22);
    EXPECT_EQ(cells.count(), 5);
    EXPECT_EQ(form.Cell(21).caption, "21");
    // Index 4 lies inside the bounds but was never made, which gives error 340, as does mnuitem(2)
    // between items 1 and 5.
    EXPECT_EQ(error_of([&] { form.Cell(4); }), 340);
    EXPECT_EQ(error_of([&] { form.mnuitem(2); }), 340);
    // elements of one array in different containers
    EXPECT_EQ(form.Option1(0).container, &form.Frame1());
    // Option1(2) was made without a container, so it sits on the window itself.
    EXPECT_EQ(form.Option1(2).container, nullptr);
}

TEST_F(ControlsTest, CheckBoxAndOptionButtonSetters)
{
    // Starting at 0, the steps 0 to 1 and 1 to 2 each raise Click while setting 1 again raises
    // none, giving two log entries; 3 is out of range.
    form.Check1().set_value(1);
    form.Check1().set_value(1);
    form.Check1().set_value(2);
    EXPECT_EQ(form.log, (QStringList{"Check1.Click", "Check1.Click"}));
    EXPECT_EQ(error_of([&] { form.Check1().set_value(3); }), 380);

    form.log.clear();
    form.Option1(0).set_value(true);
    form.Option1(2).set_value(true);
    // Options in one container exclude each other: choosing Option1(1) clears Option1(0) silently,
    // while Option1(2) on the window is untouched.
    form.Option1(1).set_value(true);
    EXPECT_FALSE(form.Option1(0).value()); // cleared without Click
    EXPECT_TRUE(form.Option1(1).value());
    EXPECT_TRUE(form.Option1(2).value()); // another container
    // Clearing an option raises no Click, so the log ends with the three choices.
    form.Option1(1).set_value(false);
    EXPECT_EQ(form.log, (QStringList{"Option1(0).Click", "Option1(2).Click", "Option1(1).Click"}));
}

TEST_F(ControlsTest, TextAndListSettersRaiseTheirEventsInOrder)
{
    // The reaction copies the combo's text into Text1, so Text1.Change appears nested right after
    // the first Combo1.Click.
    form.react["Combo1.Click"] = [this] { form.Text1().set_text(form.Combo1().text()); };
    form.Combo1().set_list_index(1);
    // Choosing the same index raises Click again, but Text1 receives the same "30" and raises no
    // second Change.
    form.Combo1().set_list_index(1); // Click again, the text stays
    EXPECT_EQ(form.log, (QStringList{"Combo1.Click", "Text1.Change", "Combo1.Click"}));
    EXPECT_EQ(form.Text1().text(), "30");
    // Combo1 holds indices 0..2, so 3 is out of range.
    EXPECT_EQ(error_of([&] { form.Combo1().set_list_index(3); }), 380);

    // Setting a text that is in the list selects its line ("45" is index 2); a text not in the
    // list gives error 383.
    form.Combo1().set_text("45");
    EXPECT_EQ(form.Combo1().list_index(), 2);
    EXPECT_EQ(error_of([&] { form.Combo1().set_text("60"); }), 383);
}

TEST_F(ControlsTest, ListItemsKeepIndexAndDataInStep)
{
    forms::ListBox& list = form.List1();
    list.set_list_index(1); // "zwei"
    // Inserting before the selected line moves the selection with it to index 2, and item_data
    // grows in step to four entries.
    list.add_item("null", 0);
    EXPECT_EQ(list.text(), "zwei");
    EXPECT_EQ(list.item_data.size(), 4);
    list.remove_item(0);
    EXPECT_EQ(list.list_index(), 1);
    // Removing the selected line leaves no selection.
    list.remove_item(1);
    EXPECT_EQ(list.list_index(), -1);
    // Reading past the end returns an empty text, while writing or removing there raises errors
    // 381 and 5.
    EXPECT_EQ(list.list(7), "");
    EXPECT_EQ(error_of([&] { list.set_list(7, "x"); }), 381);
    EXPECT_EQ(error_of([&] { list.remove_item(7); }), 5);

    list.clear();
    list.sorted = true;
    // Sorting ignores case: the order becomes "anfang", "Mitte", "Zuletzt".
    for (const char* s : {"Mitte", "anfang", "Zuletzt"}) list.add_item(s);
    EXPECT_EQ(list.list(0), "anfang");
    EXPECT_EQ(list.list(2), "Zuletzt");
    list.multi_select = 1;
    list.set_selected(2, true);
    // "Ende" sorts into index 1, pushing "Zuletzt" to index 3 with its mark, so index 2 now holds
    // the unmarked "Mitte".
    list.add_item("Ende");
    EXPECT_TRUE(list.selected(3));
    EXPECT_FALSE(list.selected(2));
}

// Lines made on demand count, read, select and change as the same lines added one by one.
TEST_F(ControlsTest, LinesMadeOnDemandBehaveAsAddedOnes)
{
    // Produces "Zeile i" only when asked and counts each call in made, so the test can show that
    // adding lines reads none of them up front.
    class Numbered : public forms::LineSource {
    public:
        explicit Numbered(int n) : n_(n) {}
        int count() const override { return n_; }
        QString line(int i) const override
        {
            ++made;
            return QStringLiteral("Zeile %1").arg(i);
        }
        mutable int made = 0;

    private:
        int n_;
    };
    const struct {
        const char* what;
        std::function<void(forms::ListBox&)> change;
    } cases[] = {
        {"read", [](forms::ListBox&) {}},
        {"chosen", [](forms::ListBox& l) { l.set_list_index(2999); }},
        {"added before", [](forms::ListBox& l) { l.set_list_index(1); l.add_item("neu", 0); }},
        {"added after", [](forms::ListBox& l) { l.add_item("neu"); }},
        {"removed", [](forms::ListBox& l) { l.set_list_index(5); l.remove_item(3); }},
        {"replaced", [](forms::ListBox& l) { l.set_list(7, "anders"); }},
        {"marked", [](forms::ListBox& l) { l.multi_select = 1; l.set_selected(4, true); l.set_selected(2998, true); }},
        {"emptied", [](forms::ListBox& l) { l.set_list_index(3); l.clear(); }},
        {"more lines", [](forms::ListBox& l) { l.add_lines(std::make_shared<Numbered>(2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case applies the same change to a list fed on demand and to one filled line by
        // line, then compares them completely.
        forms::ListBox lazy(form, "lazy", -1, nullptr), eager(form, "eager", -1, nullptr);
        auto lines = std::make_shared<Numbered>(3000);
        const quint64 before = lazy.lines_revision();
        lazy.add_lines(lines);
        EXPECT_NE(lazy.lines_revision(), before);
        // Adding 3000 lines must not read any of them.
        EXPECT_EQ(lines->made, 0);
        for (int i = 0; i < 3000; ++i)
            eager.add_item(QStringLiteral("Zeile %1").arg(i));
        c.change(lazy);
        c.change(eager);
        ASSERT_EQ(lazy.list_count(), eager.list_count());
        // Runs from -1 to one past the end so out-of-range reads must agree as well.
        for (int i = -1; i <= eager.list_count(); ++i) {
            ASSERT_EQ(lazy.list(i), eager.list(i)) << i;
            if (i >= 0 && i < eager.list_count()) {
                ASSERT_EQ(lazy.selected(i), eager.selected(i)) << i;
            }
        }
        EXPECT_EQ(lazy.list_index(), eager.list_index());
        EXPECT_EQ(lazy.text(), eager.text());
    }

    // a sorted list puts each line in its place
    forms::ListBox sorted(form, "sorted", -1, nullptr);
    sorted.sorted = true;
    sorted.add_item("Zeile 15");
    // The on-demand lines are merged in text order: "Zeile 15" sorts before "Zeile 2", giving
    // Zeile 0, Zeile 1, Zeile 15, Zeile 2.
    sorted.add_lines(std::make_shared<Numbered>(3));
    EXPECT_EQ(sorted.list_count(), 4);
    EXPECT_EQ(sorted.list(0), "Zeile 0");
    EXPECT_EQ(sorted.list(2), "Zeile 15");
    EXPECT_EQ(sorted.list(3), "Zeile 2");
}

TEST_F(ControlsTest, ScrollBarClampsAndRaisesChangeOnlyWhenTheValueMoves)
{
    forms::VScrollBar& bar = form.VScroll1(); // 0..10
    // Moving from 0 to 8 raises Change, setting 8 again raises none, and clamping to the new
    // maximum 5 raises the second Change.
    bar.set_value(8);
    bar.set_value(8);
    bar.set_max(5);  // clamps to 5
    bar.set_max(20); // value stays
    EXPECT_EQ(form.log, (QStringList{"VScroll1.Change", "VScroll1.Change"}));
    EXPECT_EQ(bar.value(), 5);
    // The maximum is now 20, so 21 is out of range.
    EXPECT_EQ(error_of([&] { bar.set_value(21); }), 380);

    // max below min: the bar runs backwards
    bar.set_min(10);
    bar.set_max(0);
    EXPECT_EQ(bar.value(), 10);
    bar.set_value(3);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(error_of([&] { bar.set_value(11); }), 380);
}

TEST_F(ControlsTest, MonthViewDatesWeeksAndRange)
{
    forms::MonthView& mv = form.MonthView1();
    // FormsTest fixes the clock at 15 May 2024, which the month view takes as its starting value.
    EXPECT_EQ(mv.value(), QDate(2024, 5, 15)); // today
    mv.set_value(QDate(2021, 1, 1));
    // 1 Jan 2021 is a Friday in ISO week 53 of 2020; day_of_week counts from Sunday as 1, so
    // Friday is 6.
    EXPECT_EQ(mv.week(), 53);
    EXPECT_EQ(mv.day_of_week(), 6); // Friday

    mv.set_value(QDate(2024, 5, 15)); // Wednesday
    // Day of week moves within the Sunday-to-Saturday week of the current value: 1 gives Sunday 12
    // May, 7 gives Saturday 18 May.
    mv.set_day_of_week(1);
    EXPECT_EQ(mv.value(), QDate(2024, 5, 12)); // Sunday of the same week
    mv.set_day_of_week(7);
    EXPECT_EQ(mv.value(), QDate(2024, 5, 18));

    // weekday d of week w: day of week d - 1, week w, one day on
    mv.set_year(2025);
    mv.set_day_of_week(1);
    mv.set_week(1);
    EXPECT_EQ(mv.value().addDays(1), QDate(2024, 12, 30)); // Monday of week 1 of 2025
    EXPECT_EQ(error_of([&] { mv.set_week(53); }), 380);     // 2024 has 52 weeks

    // Values outside min_date..max_date and month 13 both give error 380.
    mv.min_date = QDate(2024, 1, 1);
    mv.max_date = QDate(2024, 12, 31);
    EXPECT_EQ(error_of([&] { mv.set_value(QDate(2025, 1, 1)); }), 380);
    EXPECT_EQ(error_of([&] { mv.set_month(13); }), 380);
    EXPECT_TRUE(form.log.isEmpty()); // DateClick only from a person's click
}

TEST_F(ControlsTest, FlexGridBoundsAndKeptText)
{
    forms::FlexGrid& grid = form.Grid1(); // 2 x 2
    // Growing the grid keeps existing text; row and column then pick the current cell that
    // set_text and set_cell_back_color write to.
    grid.set_text_matrix(1, 1, "a");
    grid.set_rows(5);
    grid.set_cols(4);
    EXPECT_EQ(grid.text_matrix(1, 1), "a");
    grid.set_row(4);
    grid.set_col(3);
    grid.set_text("corner");
    grid.set_cell_back_color(255);
    EXPECT_EQ(grid.cell(4, 3).back, 255);

    // After growing, rows run 0..4 and columns 0..3, so each of these reads or writes lies one
    // past an edge or below zero.
    for (auto bad : std::vector<std::function<void()>>{
             [&] { grid.text_matrix(5, 0); }, [&] { grid.set_text_matrix(0, 4, "x"); },
             [&] { grid.set_row(-1); }, [&] { grid.set_col(4); }, [&] { grid.col_width(9); }})
        EXPECT_EQ(error_of(bad), 381);

    grid.set_rows(3); // rows 3 and 4 go, with their text
    grid.set_rows(5);
    // Shrinking dropped rows 3 and 4 with their text, so growing again gives empty cells there,
    // while row 1 keeps "a".
    EXPECT_EQ(grid.text_matrix(4, 3), "");
    EXPECT_EQ(grid.text_matrix(1, 1), "a");
}

TEST_F(ControlsTest, DirAndFileListsOnAFolder)
{
    // The temporary folder is removed when tmp goes out of scope at the end of the test.
    QTemporaryDir tmp;
    const QString root = tmp.path();
    for (const char* f : {"b.tkx", "A.TKX", "c.txt", "d.tkx.bak"}) {
        QFile file(root + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(root).mkdir("zeta");
    QDir(root).mkdir("Alpha");

    forms::FileListBox& files = form.File1();
    // The pattern field is only applied by the next set_path; the match ignores case, so "A.TKX"
    // is listed and "d.tkx.bak" is not.
    files.pattern = "*.tkx";
    files.set_path(root + "/");
    // The trailing "/" is dropped from the stored path.
    EXPECT_EQ(files.path(), root);
    EXPECT_EQ(files.list_count(), 2);
    EXPECT_EQ(files.list(0), "A.TKX");
    EXPECT_EQ(files.list(1), "b.tkx");
    // Neither this repeat of the same folder nor set_pattern adds a File1.Change, so the log holds
    // one.
    files.set_path(root); // the same folder: no Change
    files.set_pattern("*.txt");
    EXPECT_EQ(files.list(0), "c.txt");
    // A missing folder gives error 76.
    EXPECT_EQ(error_of([&] { files.set_path(root + "/missing"); }), 76);

    forms::DirListBox& dirs = form.Dir1();
    dirs.set_path(root);
    // Unlike the file list, setting the same folder again raises a second Dir1.Change.
    dirs.set_path(root);
    EXPECT_EQ(dirs.list(), (QStringList{root + "/Alpha", root + "/zeta"}));
    // Once root is set, folders outside it and missing folders below it both give error 76.
    dirs.root = root + "/zeta";
    EXPECT_EQ(error_of([&] { dirs.set_path(root + "/Alpha"); }), 76);
    dirs.set_path(root + "/zeta");
    EXPECT_EQ(error_of([&] { dirs.set_path(root + "/zeta/none"); }), 76);

    forms::DriveListBox& drives = form.Drive1();
    drives.drives = QStringList{"/", "/media/stick"};
    drives.set_drive("/media/stick");
    // A drive not in the drives list gives error 68 and leaves the current drive unchanged.
    EXPECT_EQ(error_of([&] { drives.set_drive("/media/other"); }), 68);
    EXPECT_EQ(drives.drive(), "/media/stick");

    EXPECT_EQ(form.log, (QStringList{"File1.Change", "Dir1.Change", "Dir1.Change", "Drive1.Change"}));
}

TEST_F(ControlsTest, PrinterDialogCancel)
{
    forms::CommonDialog& dlg = form.Dialog1();
    // The front end's handler returning false stands for a cancelled dialog: no error unless
    // cancel_error is set, then error 32755.
    fe().on_printer_dialog = [](forms::CommonDialog&) { return false; };
    EXPECT_EQ(error_of([&] { dlg.show_printer(); }), 0);
    dlg.cancel_error = true;
    EXPECT_EQ(error_of([&] { dlg.show_printer(); }), 32755);
    // A handler that returns true after setting copies makes the dialog accept, and the copies are
    // read back.
    fe().on_printer_dialog = [](forms::CommonDialog& d) {
        d.copies = 2;
        return true;
    };
    EXPECT_EQ(error_of([&] { dlg.show_printer(); }), 0);
    EXPECT_EQ(dlg.copies, 2);
}

} // namespace
