// The help documents as printed pages: a heading never stands alone at the foot of a page.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// On success it returns the program's standard output; on a failure to finish within 60 seconds or
// a nonzero exit it returns "failed: " and the error output, so callers check for that prefix or
// for an empty result.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(HelpPages, NoHeadingStandsAloneAtTheFootOfAPage)
{
    // The help tool is found beside the test binary's folder, from the link /proc/self/exe, as
    // ../app/helpdoc.
    const QString helpdoc = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2)
        + QStringLiteral("/../app/helpdoc");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!QFile::exists(helpdoc) || pdftotext.isEmpty())
        GTEST_SKIP() << "helpdoc or pdftotext missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // sections of every length, so that headings fall at every height of a page
    QByteArray text = "# Handbuch\n\n";
    // Each section gets (s * 7) % 11 + 1 sentences, from 1 to 11: section 1 gets 8, section 2 gets
    // 4, so headings fall at many heights on the pages.
    for (int s = 1; s <= 70; ++s) {
        text += "## Abschnitt " + QByteArray::number(s) + "\n\n";
        for (int k = 0; k <= (s * 7) % 11; ++k)
            text += "Ein Satz über die Termine der Praxis, der eine Zeile ein gutes Stück füllt. ";
        text += "\n\n";
    }
    const QString md = dir.filePath(QStringLiteral("hilfe.md")), pdf = dir.filePath(QStringLiteral("hilfe.pdf"));
    QFile f(md);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    ASSERT_EQ(run(helpdoc, {md, pdf}), QString());
    const QString all = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(all.startsWith(QStringLiteral("failed")));
    // pdftotext -layout separates pages with form feeds.
    const QStringList pages = all.split(u'\f');
    ASSERT_GT(pages.size(), 3);
    int headings = 0;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList lines = pages[p].split(u'\n');
        // Blank lines are dropped so that the last line is the last printed text of the page.
        lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
        headings += int(lines.filter(QRegularExpression(QStringLiteral("^\\s*Abschnitt \\d+\\s*$"))).size());
        if (!lines.isEmpty()) {
            EXPECT_FALSE(lines.last().trimmed().startsWith(QStringLiteral("Abschnitt "))) << "page " << p + 1 << ": "
                                                                                        << lines.last().toStdString();
        }
    }
    // All 70 headings must be found, so none was lost or broken across lines.
    EXPECT_EQ(headings, 70);
}

} // namespace
