// Turns a help text (Markdown) into a PDF page set: helpdoc <text file> <pdf file>.
// A heading never stands alone at the foot of a page: it starts the next page instead.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <cstdio>

namespace {

// The page a y position of the laid-out document lies on.
int page_of(double y, double page_height) { return int(std::floor(y / page_height)); }

// Top of a block's first line, in document coordinates.
double first_line_top(const QTextDocument& doc, const QTextBlock& b)
{
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    const QTextLayout* l = b.layout();
    return r.top() + (l && l->lineCount() > 0 ? l->lineAt(0).y() : 0);
}

// Moves each heading whose following text starts on a later page to the top of that page.
void keep_headings_with_text(QTextDocument& doc)
{
    const double page = doc.pageSize().height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        if (b.blockFormat().headingLevel() == 0 || !next.isValid())
            continue;
        if (page_of(first_line_top(doc, next), page) > page_of(first_line_top(doc, b), page)) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(f);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpdoc <text file> <pdf file>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helpdoc: cannot read %s\n", argv[1]);
        return 1;
    }
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setCreator(QStringLiteral("kolvana"));

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    doc.setMarkdown(QString::fromUtf8(in.readAll()));
    // laid out on the printable area of the page, so that the pages are the printed ones
    doc.setPageSize(QSizeF(pdf.width(), pdf.height()));
    keep_headings_with_text(doc);

    pdf.setTitle(doc.toPlainText().section(QLatin1Char('\n'), 0, 0));
    doc.print(&pdf);
    return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
