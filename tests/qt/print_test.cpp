/*
 * Checks the Qt printing path in two ways. A two-page document is recorded and written to a PDF
 * file whose path is given in an environment variable, and the result is read back with the
 * pdftotext and pdfinfo tools. The front end's font metrics are then compared with expected widths
 * and heights in twips.
 */
#include "qt_fixture.h"
#include "qt/printing.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qttest {
namespace {

class Printing : public QtTest {};

// Returns only standard output. If the tool cannot start or takes longer than 30 seconds, the
// result is empty or partial, and the checks that use it then fail with that text shown.
QString run_tool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Printing, RecordedPagesGoToAPdfWhoseTextReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Set only around the print calls and removed right after end_doc, so no later test prints to
    // this file.
    qputenv("KOLVANA_PRINT_PDF", pdf.toUtf8());
    auto& p = prn::printer();
    p.kill_doc();
    p.font_name = QStringLiteral("Arial");
    p.font_size = 12;
    p.print({QStringLiteral("Termine der Woche")});
    p.print({prn::tab(10), QStringLiteral("Müller")});
    p.line(0, 2000, 5000, 2000);
    // The page break is what makes pdfinfo below report two pages.
    p.new_page();
    p.font_name = QStringLiteral("Courier New");
    p.print({QStringLiteral("Seite zwei")});
    p.end_doc();
    qunsetenv("KOLVANA_PRINT_PDF");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Termine der Woche"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Müller"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seite zwei"))) << text.toStdString();
    const QString info = run_tool(QStringLiteral("pdfinfo"), {pdf});
    // The \b keeps a count such as 20 from matching 2.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
}

TEST_F(Printing, TheFrontEndMeasuresWithRealFonts)
{
    qtfe::QtMetrics m;
    const prn::Font arial{QStringLiteral("Arial"), 10, false, false};
    const prn::Font bold{QStringLiteral("Arial"), 10, true, false};
    const prn::Font mono{QStringLiteral("Courier New"), 10, false, false};
    // Liberation fonts share Arial's and Courier New's widths: 10 points, 200 twips to the em.
    EXPECT_NEAR(m.text_width(mono, QStringLiteral("abcde")), 5 * 120, 1);
    // At 10 points an em is 200 twips, so 189 twips is about 0.945 em.
    EXPECT_NEAR(m.text_width(arial, QStringLiteral("W")), 189, 2);
    EXPECT_GT(m.text_width(bold, QStringLiteral("Termin")), m.text_width(arial, QStringLiteral("Termin")));
    // 230 twips is 1.15 em at 10 points.
    EXPECT_NEAR(m.line_height(arial), 230, 3);
    // a print column is Arial's average character width, 0.441 em
    EXPECT_NEAR(m.average_char_width(arial), 88.2, 1.5);
    // Fractional sizes count.
    const prn::Font small{QStringLiteral("Arial"), 8.25, false, false};
    // 8.25 points is 0.825 of 10 points, so W shrinks to about 156 twips; the size is not rounded
    // to whole points.
    EXPECT_NEAR(m.text_width(small, QStringLiteral("W")), 189 * 0.825, 2);
}

} // namespace
} // namespace qttest
