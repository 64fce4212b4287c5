// Printouts on the paper the printer is set up with: the page size and margins chosen in the
// printer dialog hold, and every printed line lies inside the printable area, also where the
// printer object has to start a new page before the printout's own line count does.
#include "qt/frontend.h"
#include "qt/printing.h"
#include "store/dateien.h"
#include "support/planner_fixture.h"
#include "qt_application.h"
#include "views/drucker.h"
#include "views/overview.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <set>

namespace planner::test {
namespace {

struct Word {
    int page;
    QString text;
    double x1, y1, x2, y2; // points from the paper's top left corner
};

struct Pdf {
    double width = 0, height = 0; // points
    std::vector<Word> words;
};

// The words of a PDF file with their boxes, read back by pdftotext.
Pdf read_pdf(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    Pdf pdf;
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = -1;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            pdf.width = m.captured(1).toDouble();
            pdf.height = m.captured(2).toDouble();
        } else {
            pdf.words.push_back({page, m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                 m.captured(5).toDouble(), m.captured(6).toDouble()});
        }
    }
    return pdf;
}

class PrintedPaper : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        ensure_qt_application();
        fe_ = &qtfe::QtFrontEnd::install();
        // windows stay headless; the printer set-up and the printout are the front end's
        forms::runtime().set_front_end(nullptr);
        forms::headless().on_printer_dialog = [this](forms::CommonDialog& d) { return fe_->printer_dialog(d); };
        pdf_ = path(QStringLiteral("printout.pdf"));
        qputenv("KOLVANA_PRINT_PDF", pdf_.toUtf8());
        prn::printer().kill_doc();
        practice_name() = QStringLiteral("Praxis");
    }
    void TearDown() override
    {
        qunsetenv("KOLVANA_PRINT_PDF");
        prn::set_document_sink(nullptr);
        prn::printer().set_metrics(nullptr);
        prn::printer().set_paper(11426, 16358, prn::portrait);
        PlannerTest::TearDown();
    }

    // The paper the user sets up in the printer dialog.
    void set_up(QPageSize::PageSizeId size, double margin_mm, QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        QPrinter& p = fe_->printer();
        p.setFullPage(false);
        p.setPageSize(QPageSize(size));
        p.setPageOrientation(orientation);
        p.setPageMargins(QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter);
        margin_ = margin_mm / 25.4 * 72;
    }

    // The day overview's grid with `rows` - 1 time rows, each with three names.
    static void overview_of(int rows)
    {
        forms::FlexGrid& grid = overview.MSFlexGrid1();
        grid.set_rows(rows);
        grid.set_cols(19);
        for (int r = 1; r < rows; ++r) {
            grid.set_text_matrix(r, 0, QStringLiteral("Z%1").arg(r, 3, 10, QLatin1Char('0')));
            for (int c = 1; c <= 3; ++c)
                grid.set_text_matrix(r, c, QStringLiteral("Name%1-%2").arg(r).arg(c));
        }
    }

    // Every word of the printout lies inside the printable area of the paper set up.
    void expect_inside(const Pdf& pdf) const
    {
        const double slack = 0.5;
        for (const Word& w : pdf.words) {
            EXPECT_GE(w.x1, margin_ - slack) << w.text.toStdString() << " page " << w.page;
            EXPECT_GE(w.y1, margin_ - slack) << w.text.toStdString() << " page " << w.page;
            EXPECT_LE(w.x2, pdf.width - margin_ + slack) << w.text.toStdString() << " page " << w.page;
            EXPECT_LE(w.y2, pdf.height - margin_ + slack) << w.text.toStdString() << " page " << w.page;
        }
    }

    qtfe::QtFrontEnd* fe_ = nullptr;
    QString pdf_;
    double margin_ = 0; // points
};

TEST_F(PrintedPaper, ALongOverviewKeepsEveryLineInsideThePrintableArea)
{
    const struct {
        const char* what;
        QPageSize::PageSizeId size;
        double margin_mm;
        double width, height; // points
    } cases[] = {
        {"A4, a printer's wide margin", QPageSize::A4, 12.7, 595, 842},
        {"Letter", QPageSize::Letter, 6.35, 612, 792},
        {"Letter, a printer's wide margin", QPageSize::Letter, 12.7, 612, 792},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_up(c.size, c.margin_mm);
        overview_of(140);
        Drucker.druck_ovw();
        EXPECT_TRUE(errors.empty());
        const Pdf pdf = read_pdf(pdf_);
        EXPECT_NEAR(pdf.width, c.width, 1);
        EXPECT_NEAR(pdf.height, c.height, 1);
        expect_inside(pdf);
        // every row printed once
        std::set<QString> rows;
        for (const Word& w : pdf.words) {
            if (w.text.startsWith(u'Z')) {
                EXPECT_TRUE(rows.insert(w.text).second) << w.text.toStdString();
            }
        }
        EXPECT_EQ(rows.size(), 139u);
    }
}

TEST_F(PrintedPaper, TheCardFollowsTheChosenPaperAndOrientation)
{
    set_up(QPageSize::Letter, 10, QPageLayout::Landscape);
    for (int i = 0; i < 30; ++i)
        dateien.List2().add_item(QStringLiteral("Muster").leftJustified(25) + QStringLiteral("Mo 08.12.25  08:%1").arg(i, 2, 10, QLatin1Char('0')));
    dateien.Label3().caption = QStringLiteral("Muster");
    Drucker.druckterminliste();
    EXPECT_TRUE(errors.empty());
    const Pdf pdf = read_pdf(pdf_);
    EXPECT_NEAR(pdf.width, 792, 1);
    EXPECT_NEAR(pdf.height, 612, 1);
    expect_inside(pdf);
    int appointments = 0;
    for (const Word& w : pdf.words)
        appointments += w.text.startsWith(QStringLiteral("Termin-"));
    EXPECT_EQ(appointments, 30);
}

TEST_F(PrintedPaper, APrinterThatCannotPrintIsReported)
{
    set_up(QPageSize::A4, 6.35);
    qputenv("KOLVANA_PRINT_PDF", path(QStringLiteral("missing/printout.pdf")).toUtf8());
    overview_of(10);
    Drucker.druck_ovw();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("482"))) << errors[0].toStdString();
}

} // namespace
} // namespace planner::test
