/*
 * Checks the file layer against a fresh temporary folder for each test. Rewrites and appends that
 * fail when the disk fills must leave the old bytes. Bad targets, renames onto taken names,
 * over-long reads and missing files each give their own error number. The tests also cover listing
 * and sorting of names, modification times, copies, folders and removals, and the name form of the
 * planner's temporaries. The FolderTest helpers put, bytes, path and entries do the setup;
 * error_of gives the error number a call raised, and 0 when none was raised.
 */
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "system_test_util.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {


// Adds nothing to FolderTest, so each test gets its own empty folder.
class Files : public systest::FolderTest {};

TEST_F(Files, FailedRewriteKeepsTheOldBytes)
{
    put("tk.ini", "old contents");
    sys::RecordWriter w;
    // Writes 500 characters, well past the 100-byte limit below, so the commit fails partway
    // through.
    w.print_line(QString(500, u'x'));
    {
        systest::FileSizeLimit limit(100); // the disk fills up in the middle of the write
        // The limit is lifted when the block ends, so the second commit below runs without it.
        EXPECT_EQ(error_of([&] { w.commit(path("tk.ini")); }), 61);
    }
    EXPECT_EQ(bytes("tk.ini"), QByteArray("old contents"));
    EXPECT_EQ(entries(), QStringList{"tk.ini"}); // no temporary file left behind

    // The same writer still holds its bytes after the failed commit, and a second commit now lands
    // them whole.
    w.commit(path("tk.ini"));
    EXPECT_EQ(bytes("tk.ini"), w.bytes());
    EXPECT_EQ(entries(), QStringList{"tk.ini"});
}

TEST_F(Files, FailedAppendIsCutBack)
{
    put("qzinfo.txt", "\"first\"\r\n");
    sys::RecordWriter w;
    w.write_record({QString(500, u'x')});
    {
        systest::FileSizeLimit limit(100);
        // The append fails partway through with the same number as the rewrite, and the file is
        // cut back to its 9 old bytes.
        EXPECT_EQ(error_of([&] { w.append(path("qzinfo.txt")); }), 61);
    }
    EXPECT_EQ(bytes("qzinfo.txt"), QByteArray("\"first\"\r\n"));
}

TEST_F(Files, RewriteRefusesBadTargets)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("daten"));
    put("daten/keep.txt", "keep");
    // a folder in the way of the file: nothing changes inside it
    EXPECT_EQ(error_of([&] { sys::write_all_atomic(path("daten"), "new"); }), 75);
    EXPECT_EQ(bytes("daten/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(entries(), QStringList{"daten"});
    // A missing parent folder and an empty path each give their own number, and append_all gives
    // the same number as the rewrite for a missing folder.
    EXPECT_EQ(error_of([&] { sys::write_all_atomic(path("nofolder/a.txt"), "new"); }), 76);
    EXPECT_EQ(error_of([&] { sys::write_all_atomic(QString(), "new"); }), 52);
    EXPECT_EQ(error_of([&] { sys::append_all(path("nofolder/a.txt"), "new"); }), 76);
    EXPECT_EQ(entries(), QStringList{"daten"});
}

TEST_F(Files, RenameNeverReplaces)
{
    put("2025-01_03.tkx", "source");
    put("2025-01_3.tkx", "target");
    // The target name is taken, so neither file changes, even though the names differ only by a
    // zero.
    EXPECT_EQ(error_of([&] { sys::rename_no_replace(path("2025-01_3.tkx"), path("2025-01_03.tkx")); }), 58);
    EXPECT_EQ(bytes("2025-01_03.tkx"), QByteArray("source"));
    EXPECT_EQ(bytes("2025-01_3.tkx"), QByteArray("target"));

    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // A folder at the target name is refused too.
    EXPECT_EQ(error_of([&] { sys::rename_no_replace(path("2025-01_3.tkx"), path("sub")); }), 58);
    EXPECT_EQ(error_of([&] { sys::rename_no_replace(path("none.tkx"), path("x.tkx")); }), 53);
    EXPECT_EQ(error_of([&] { sys::rename_no_replace(path("2025-01_3.tkx"), path("nofolder/x")); }), 76);

    // With a free name inside sub, the file moves and keeps its bytes.
    sys::rename_no_replace(path("2025-01_3.tkx"), path("sub/2025-01_13.tkx"));
    EXPECT_FALSE(sys::exists(path("2025-01_3.tkx")));
    EXPECT_EQ(bytes("sub/2025-01_13.tkx"), QByteArray("target"));
}

// A reading with a limit takes no room beyond it, whatever the file says of its size, and never
// waits on a pipe.
TEST_F(Files, ReadAtMostNeverTakesMoreThanItsLimit)
{
    put("ten", "0123456789");
    put("empty", "");
    {
        QFile huge(path("huge"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 40)); // sparse
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    // A reading either succeeds with exactly the given bytes and error 0, or fails with the given
    // error and yields nothing. "ten" at limit 9 fails rather than returning nine bytes, the
    // sparse 1 TiB file fails at 8 MiB, and the folder and the pipe are refused, the pipe without
    // waiting for a writer.
    struct Case {
        QString file;
        qint64 limit;
        QByteArray bytes;
        int error;
    } cases[] = {
        {path("ten"), 10, "0123456789", 0},
        {path("ten"), 9, {}, 7},
        {path("empty"), 0, "", 0},
        {path("huge"), qint64(8) << 20, {}, 7},
        {QStringLiteral("/proc/self/status"), 16, {}, 7}, // tells a size of 0
        {path("folder"), 100, {}, 75},
        {path("pipe"), 100, {}, 75},
        {path("none"), 100, {}, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + std::to_string(c.limit));
        QByteArray got;
        EXPECT_EQ(error_of([&] { got = sys::read_at_most(c.file, c.limit); }), c.error);
        EXPECT_EQ(got, c.bytes);
    }
    // Although /proc/self/status tells a size of 0, its text is still read once the limit is large
    // enough.
    EXPECT_TRUE(sys::read_at_most(QStringLiteral("/proc/self/status"), 1 << 20).contains("VmSize"));
}

TEST_F(Files, ListByCaseInsensitivePatternSortedByName)
{
    for (const char* name : {"2025-10_02.tkx", "2025-01_02.TKX", "2024-52_01.tkx", "2025-01_2.tkx",
                             "tk.ini", "a.tkx.bak", "B.tkx", "a.tkx"})
        put(name, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.tkx"));

    // The folder folder.tkx and a.tkx.bak are not listed. .TKX matches .tkx, and a.tkx sorts
    // before B.tkx.
    EXPECT_EQ(sys::list_files(dir.path(), "*.tkx"),
              (QStringList{"2024-52_01.tkx", "2025-01_02.TKX", "2025-01_2.tkx", "2025-10_02.tkx",
                           "a.tkx", "B.tkx"}));
    EXPECT_EQ(sys::list_files(dir.path() + "/", "????" "-??_??.TKX"),
              (QStringList{"2024-52_01.tkx", "2025-01_02.TKX", "2025-10_02.tkx"}));
    // No match gives an empty list, not an error.
    EXPECT_EQ(sys::list_files(dir.path(), "*.txt"), QStringList());
    EXPECT_EQ(error_of([&] { sys::list_files(path("nofolder"), "*.tkx"); }), 76);
}

TEST(SortNames, CaseInsensitiveThenInCodeOrderWhateverTheCharacters)
{
    QStringList names = {"2025-01_02.tkx", "2025-01_02.TKX", "2025-01_02.Tkx", "2025-01_2.tkx", "2025-01_02.tkx.bak",
                         "B.tkx", "a.tkx", "A.tkx", "[x].tkx", "_x.tkx", "Äpfel.tkx", "äpfel.tkx", "Apfel.tkx",
                         "apfel", "2025-01_02.t\u212Ax", "2025-01_02.tKx", "Zoo", "zoo", "zo", "", "ß.tkx", "ss.tkx"};
    QStringList expected = names;
    // The order is case-insensitive first, with ties broken by UTF-16 code order, so "A.tkx" comes
    // before "a.tkx".
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Twenty shuffles, each a rotation by 7 plus one swap, hand sort_names different starting
    // orders, and it must give the same result every time.
    for (int turn = 0; turn < 20; ++turn) {
        std::rotate(names.begin(), names.begin() + 7, names.end());
        std::swap(names[turn % names.size()], names[(turn * 5) % names.size()]);
        QStringList sorted = names;
        sys::sort_names(sorted);
        ASSERT_EQ(sorted, expected);
    }
}

TEST_F(Files, ModificationTime)
{
    put("tk.ini", "x");
    // The 250 ms must survive in mtime, while mtime_text drops them in its dd.MM.yyyy hh:mm:ss
    // form.
    const QDateTime t(QDate(2025, 2, 3), QTime(8, 5, 9, 250));
    {
        QFile f(path("tk.ini"));
        // Opened for appending so the file is not emptied; setFileTime needs an open file.
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(sys::mtime(path("tk.ini")), t);
    EXPECT_EQ(sys::mtime_text(path("tk.ini")), QStringLiteral("03.02.2025 08:05:09"));
    EXPECT_EQ(error_of([&] { sys::mtime(path("none")); }), 53);
}

TEST_F(Files, CopyReplacesTheTargetAndKeepsTheTime)
{
    put("a.tkx", "new week");
    put("b.tkx", "old week");
    const QDateTime t(QDate(2024, 12, 30), QTime(17, 0, 1));
    {
        QFile f(path("a.tkx"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    // b.tkx is replaced and also takes a.tkx's modification time.
    sys::copy_file(path("a.tkx"), path("b.tkx"));
    EXPECT_EQ(bytes("b.tkx"), QByteArray("new week"));
    EXPECT_EQ(sys::mtime(path("b.tkx")), t);
    EXPECT_EQ(bytes("a.tkx"), QByteArray("new week"));
    EXPECT_EQ(entries(), (QStringList{"a.tkx", "b.tkx"}));

    EXPECT_EQ(error_of([&] { sys::copy_file(path("none.tkx"), path("c.tkx")); }), 53);
    EXPECT_EQ(error_of([&] { sys::copy_file(path("a.tkx"), path("stick/a.tkx")); }), 76);
}

TEST_F(Files, MakeDirAndRemove)
{
    sys::make_dir(path("daten"));
    EXPECT_TRUE(sys::dir_exists(path("daten")));
    // exists() answers false for a folder, which is checked with dir_exists().
    EXPECT_FALSE(sys::exists(path("daten")));
    // Making an existing folder, or a folder over a file, gives one number; a missing parent gives
    // another.
    EXPECT_EQ(error_of([&] { sys::make_dir(path("daten")); }), 75);
    put("file", "x");
    EXPECT_EQ(error_of([&] { sys::make_dir(path("file")); }), 75);
    EXPECT_EQ(error_of([&] { sys::make_dir(path("a/b")); }), 76);

    EXPECT_TRUE(sys::exists(path("file")));
    sys::remove_file(path("file"));
    EXPECT_FALSE(sys::exists(path("file")));
    EXPECT_EQ(error_of([&] { sys::remove_file(path("file")); }), 53);
    // Removing a folder gives the same number as removing a missing file.
    EXPECT_EQ(error_of([&] { sys::remove_file(path("daten")); }), 53);
    EXPECT_EQ(error_of([&] { sys::remove_file(path("none/file")); }), 76);
}

// The planner's own temporaries have a name nobody else gives a file: "<base>.~" and five letters
// and digits, seven characters after the base as older builds' "<base>.XXXXXX", whose readers
// take any seven. An administrator's names of the older form are none of them.
TEST_F(Files, ThePlannersOwnTemporariesHaveANameNobodyElseGives)
{
    const QByteArray base = QFile::encodeName(path("pwa.key"));
    QByteArray file, folder;
    const int fd = sys::create_unique(base, file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(sys::make_unique_dir(base, folder, 0700));
    for (const QByteArray& made : {file, folder}) {
        // The seven characters after the base are '.', '~' and five letters or digits.
        EXPECT_EQ(made.size(), base.size() + 7);
        EXPECT_TRUE(made.startsWith(base + '.'));
        EXPECT_TRUE(sys::planners_temporary(made.mid(made.lastIndexOf('/') + 1))) << made.toStdString();
    }
    const struct {
        const char* name;
        bool own;
    } names[] = {
        {"pwa.key.~Ab12C", true}, {"x.~00000", true},        {"daten.backup", false},  {"Archiv.202601", false},
        {"tk.ini.Ab12Cd", false}, {".~Ab12C", false},        {"x.~Ab12", false},       {"x.~Ab1-C", false},
        {"x.~Ab12CD", false},     {"x.~Ab12C.tmp", false},   {"x.~Äb12C", false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(sys::planners_temporary(QString::fromUtf8(n.name)), n.own) << n.name;
        // The QString and byte forms must agree.
        EXPECT_EQ(sys::planners_temporary(QByteArray(n.name)), n.own) << n.name;
    }
}

TEST(ProgramFolder, ExecutableFolderOrTheTestsChoice)
{
    const QString own = sys::program_folder();
    // The folder the running executable lies in, as /proc/self/exe points to it, with a trailing
    // slash.
    EXPECT_EQ(own, QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath() + "/");

    QTemporaryDir dir;
    // sub is never made, yet the result drops "sub/..".
    sys::set_program_folder(dir.path() + "/sub/..");
    EXPECT_EQ(sys::program_folder(), dir.path() + "/");
    // data_folder follows the set folder: it is that folder plus "daten/".
    EXPECT_EQ(sys::data_folder(), dir.path() + "/daten/");
    // Set back so later tests see the executable's folder.
    sys::set_program_folder(own);
    EXPECT_EQ(sys::program_folder(), own);
}

} // namespace
