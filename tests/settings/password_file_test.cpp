// The password file "pwa.key", the client key file and the scrambler.
#include "support/planner_fixture.h"

#include "settings/passwoid.h"
#include "settings/scrambler.h"
#include "settings/station_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace planner;
using planner::test::PlannerTest;

namespace {

// Line break used inside the expected message texts: a line feed followed by a carriage return,
// the reverse of the "\r\n" that ends each key-file line.
const QString LC = QStringLiteral("\n\r");

// ---- scrambler ----

TEST(Scrambler, EveryCharacterFromBlankTo255RoundTrips)
{
    // Collects codes 32 to 255 but skips 34, the double quote. The quote does not come back
    // unchanged (see DoubleQuoteBecomesBlank), so leaving it in would break the final equality.
    QString all;
    for (int code = 32; code <= 255; ++code)
        if (code != 34)
            all += vb::chr(code);
    const QString scrambled = scrambler::scramble(all);
    // No scrambled character may be one that would break a quoted field of a key file: the quote
    // itself, CR, LF, or codes 26 and 0.
    for (const QChar c : scrambled) {
        EXPECT_NE(c, u'"');
        EXPECT_NE(c, u'\r');
        EXPECT_NE(c, u'\n');
        EXPECT_NE(c.unicode(), 26);
        EXPECT_NE(c.unicode(), 0);
    }
    EXPECT_EQ(scrambler::unscramble(scrambled), all);
}

TEST(Scrambler, WorksCharacterByCharacter)
{
    EXPECT_EQ(scrambler::scramble(QStringLiteral(" ")).size(), 1); // lowest band: offset only
    EXPECT_EQ(scrambler::scramble(QStringLiteral("ä")).size(), 2); // marker and offset
    // Each input character is scrambled on its own, so scrambling a concatenation gives the
    // concatenation of the scrambled parts.
    EXPECT_EQ(scrambler::scramble(QStringLiteral("ab") + QStringLiteral("cd")),
              scrambler::scramble(QStringLiteral("ab")) + scrambler::scramble(QStringLiteral("cd")));
    // An empty string unscrambles to an empty string, not to an empty optional, so a blank field
    // reads as a valid empty value.
    EXPECT_EQ(scrambler::unscramble(QString()), QString());
}

TEST(Scrambler, DoubleQuoteBecomesBlank)
{
    // The quote is the one character that is lost: it comes back as a blank, so "a\"b" reads back
    // as "a b".
    EXPECT_EQ(scrambler::unscramble(scrambler::scramble(QStringLiteral("a\"b"))), QStringLiteral("a b"));
}

TEST(Scrambler, RefusesTextItCannotHaveWritten)
{
    // None of these texts can come out of scramble: plain letters, stray characters, valid text
    // with a trailing character, and a line feed. unscramble returns an empty optional instead of
    // a best guess, and the stream message names the failing case.
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("#"), scrambler::scramble(QStringLiteral("x")) + "#",
                               QStringLiteral("##\x01"), QStringLiteral("\n")})
        EXPECT_FALSE(scrambler::unscramble(bad).has_value()) << bad.toStdString();
}

TEST(KeyMake, ScramblesInPlaceAndRefusesForeignText)
{
    // key_make works in place: mode 1 replaces the text with its scrambled form, mode 2 turns it
    // back, and mode 0 on text that is not scrambled throws vb::Error number 5.
    QString text = QStringLiteral("Kennwort 1ü");
    passwoid.key_make(text, 1);
    EXPECT_EQ(text, scrambler::scramble(QStringLiteral("Kennwort 1ü")));
    passwoid.key_make(text, 2);
    EXPECT_EQ(text, QStringLiteral("Kennwort 1ü"));
    QString plain = QStringLiteral("plain");
    try {
        passwoid.key_make(plain, 0);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

// ---- key files ----

class PasswordFileTest : public PlannerTest {
protected:
    void SetUp() override
    {
        // passwoid and the headless message list are shared by all tests, so the stored password,
        // the status and old messages are cleared after the fixture setup to keep one test from
        // seeing another's state.
        PlannerTest::SetUp();
        passwoid.stored_password.clear();
        passwoid.pw_status.clear();
        forms::headless().message_boxes.clear();
    }

    // The quoted fields of a key file, unscrambled.
    QStringList key_lines(const QString& name)
    {
        QStringList out;
        // Splitting on the quote puts the quoted fields at odd indexes: "\"A\"\r\n\"B\"\r\n" gives
        // "", "A", "\r\n", "B", "\r\n", so i visits 1 and 3. A field that fails to unscramble
        // shows as "<bad>" and makes the list comparison fail visibly.
        const QStringList parts = read_text(name).split(u'"');
        for (int i = 1; i < parts.size(); i += 2)
            out << scrambler::unscramble(parts[i]).value_or(QStringLiteral("<bad>"));
        return out;
    }

    // pwalesen on a file that must be refused: the message is shown and the program ends.
    void expect_refused(const QString& message_start)
    {
        // pw starts as "caller" so the last check proves a refused read leaves the caller's
        // variable alone.
        QString pw = QStringLiteral("caller");
        EXPECT_THROW(passwoid.pwalesen(pw), vb::EndProgram);
        EXPECT_TRUE(forms::runtime().ended());
        // A refusal goes through exactly one message box and ends the program; the error log must
        // stay empty.
        ASSERT_EQ(forms::headless().message_boxes.size(), 1);
        EXPECT_TRUE(forms::headless().message_boxes[0].startsWith(message_start))
            << forms::headless().message_boxes[0].toStdString();
        EXPECT_EQ(pw, QStringLiteral("caller"));
        EXPECT_TRUE(errors.empty());
    }

    // Writes the given bytes as pwa.key in the test folder, replacing whatever file is there.
    void SetPasswordFile(const QByteArray& bytes) { sys::write_all_atomic(path(QStringLiteral("pwa.key")), bytes); }
};

TEST_F(PasswordFileTest, FirstStartWithoutSettingsFileWritesPasswordFile)
{
    // With no pwa.key the read is a first start. It writes the file with the default practice name
    // "Praxisname", sets pw_status to "neu" and leaves pw empty.
    practice_name().clear();
    QString pw;
    passwoid.pwalesen(pw);

    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(pw.isEmpty());
    EXPECT_EQ(practice_name(), QStringLiteral("Praxisname"));
    EXPECT_EQ(passwoid.pw_status, QStringLiteral("neu"));
    // no tk.ini yet: the prefix is the clock's time
    EXPECT_EQ(key_lines(QStringLiteral("pwa.key")),
              QStringList({QStringLiteral("15.01.2025 10:00"), QStringLiteral("Praxisname")}));
    // Every line of the key file, including the last, ends with the closing quote and CRLF.
    EXPECT_TRUE(read_text(QStringLiteral("pwa.key")).endsWith(QStringLiteral("\"\r\n")));

    // the next start reads it: no password
    practice_name().clear();
    // pw is set beforehand so the second read is seen to clear it to the empty password.
    pw = QStringLiteral("x");
    passwoid.pwalesen(pw);
    EXPECT_TRUE(pw.isEmpty());
    EXPECT_EQ(practice_name(), QStringLiteral("Praxisname"));
}

TEST_F(PasswordFileTest, PasswordAndPracticeNameRoundTrip)
{
    // Password and name hold commas, parentheses, blanks, umlauts and characters above 127, so
    // they must survive both scrambling and the Windows-1252 encoding of the file.
    const QString password = QStringLiteral("pä,ss(wo)rd ÿ~!");
    const QString name = QStringLiteral("Zahnärzte Müller & Söhne");
    passwoid.stored_password = password;
    practice_name() = name;
    passwoid.pwaschreiben();
    ASSERT_TRUE(errors.empty());

    passwoid.stored_password.clear();
    practice_name().clear();
    QString pw;
    passwoid.pwalesen(pw);

    EXPECT_EQ(pw, password);
    EXPECT_EQ(passwoid.stored_password, password);
    // Besides the out parameter and stored_password, the read also puts the password into
    // string_settings(4).
    EXPECT_EQ(string_settings(4), password);
    EXPECT_EQ(practice_name(), name);
    EXPECT_EQ(passwoid.Text1().text(), name);
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
}

TEST_F(PasswordFileTest, PrefixIsTheSettingsFileTimeEvenAtMidnight)
{
    // tk.ini exists and its modification time is set to midnight; the prefix must still show the
    // hour and minutes as "00:00".
    sys::write_all_atomic(path(QStringLiteral("tk.ini")), "x");
    QFile ini(path(QStringLiteral("tk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ASSERT_TRUE(ini.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(0, 0)), QFileDevice::FileModificationTime));
    ini.close();
    passwoid.stored_password.clear();
    practice_name() = QStringLiteral("P");

    passwoid.pwaschreiben();

    EXPECT_EQ(key_lines(QStringLiteral("pwa.key")), QStringList({QStringLiteral("09.03.2024 00:00"), QStringLiteral("P")}));
}

TEST_F(PasswordFileTest, OnlyTheFirstLineGivesAnEmptyPracticeName)
{
    passwoid.stored_password = QStringLiteral("abc");
    passwoid.pwaschreiben();
    const QString text = read_text(QStringLiteral("pwa.key"));
    // indexOf finds the first CRLF and + 2 keeps both of its characters, so only the first line is
    // written back as 1252 bytes. That line alone carries the password; the missing second line
    // gives an empty practice name.
    SetPasswordFile(sys::encode_1252(text.left(text.indexOf(QStringLiteral("\r\n")) + 2)));

    QString pw;
    passwoid.pwalesen(pw);
    EXPECT_EQ(pw, QStringLiteral("abc"));
    EXPECT_TRUE(practice_name().isEmpty());
}

// A damaged password file never means "no password": message 9 and the end.
struct DamagedCase {
    // Used as the name of the test instance.
    const char* name;
    // Maps the bytes of a correctly written file to the damaged bytes.
    std::function<QByteArray(const QByteArray& good)> damage;
};

class DamagedPasswordFile : public PasswordFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPasswordFile, EndsTheProgramWithMessage9)
{
    // A real password is written first so that reading the damaged file as "no password" would
    // show up as a wrong result.
    passwoid.stored_password = QStringLiteral("geheim");
    practice_name() = QStringLiteral("Praxis");
    passwoid.pwaschreiben();
    SetPasswordFile(GetParam().damage(read_file(QStringLiteral("pwa.key"))));
    // Cleared so that expect_refused plus the check below prove nothing was read from the damaged
    // file.
    passwoid.stored_password.clear();

    expect_refused(QStringLiteral("Ihre Passwort-Datei ist beschädigt, - ") + LC + QStringLiteral("oder wurde manipuliert!"));
    EXPECT_TRUE(passwoid.stored_password.isEmpty());
}

const DamagedCase damaged_cases[] = {
    {"zero_bytes", [](const QByteArray&) { return QByteArray(); }},
    {"only_a_line_end", [](const QByteArray&) { return QByteArray("\r\n"); }},
    {"cut_in_line_1", [](const QByteArray& good) { return good.left(10); }},
    {"cut_in_line_2", [](const QByteArray& good) { return good.left(good.size() - 4); }},
    {"plain_text", [](const QByteArray&) { return QByteArray("\"geheim\"\r\n\"Praxis\"\r\n"); }},
    {"shorter_than_the_prefix",
     [](const QByteArray&) {
         // A scrambled date alone, shorter than the "dd.MM.yyyy hh:mm" prefix a correct file
         // starts with.
         return sys::encode_1252(QStringLiteral("\"") + scrambler::scramble(QStringLiteral("01.01.2025")) + "\"\r\n");
     }},
};

// The lambda names each instance after its case, so a failure reads as ".../cut_in_line_2".
INSTANTIATE_TEST_SUITE_P(PasswordFile, DamagedPasswordFile, ::testing::ValuesIn(damaged_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordFileTest, MissingWhileTheRecallListExistsEndsWithMessage4)
{
    // reco.tkz exists but pwa.key does not, so this is not a first start. The read is refused with
    // the "manipuliert" message and no pwa.key is created.
    sys::write_all_atomic(path(QStringLiteral("reco.tkz")), "\"x\"\r\n");
    expect_refused(QStringLiteral("       Zugriffsdatei wurde manipuliert") + LC + LC
                   + QStringLiteral("                    kein Zugriff !"));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("pwa.key"))));
}

TEST_F(PasswordFileTest, EnglishMessageText)
{
    // "eng" selects the English text of the damaged-file message; the damage is an empty file.
    ui_language = QStringLiteral("eng");
    SetPasswordFile(QByteArray());
    expect_refused(QStringLiteral("password file is corrupted !") + LC + LC + LC + QStringLiteral("No Access !"));
}

TEST_F(PasswordFileTest, FailedWriteIsReportedAndNotCountedAsWritten)
{
    // A folder at the file's path makes the write fail. pwaschreiben must log exactly one error
    // tagged " pass\pwaschreiben" and must not set pw_status to "neu".
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("pwa.key"))));
    passwoid.pwaschreiben();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" pass\\pwaschreiben"))) << errors[0].toStdString();
    EXPECT_TRUE(passwoid.pw_status.isEmpty());
}

// ---- client key file ----

TEST_F(PasswordFileTest, ClientKeyFileRoundTrip)
{
    // A role starting with "client" makes pwaschreiben write "<role>.key" instead of pwa.key.
    station_role() = QStringLiteral("client_Empfang-2");
    // "(" and " " scramble to a tab and code 1
    const QString password = QStringLiteral("( tür, 1)");
    passwoid.stored_password = password;
    font_size_code() = QStringLiteral("3");
    screen_format() = QStringLiteral("242");
    settings_changed_mark() = QStringLiteral("1");

    passwoid.pwaschreiben(); // a client writes its own key file instead

    EXPECT_FALSE(sys::exists(path(QStringLiteral("pwa.key"))));
    // The trailing CRLF yields an empty fifth element. Only the password field is scrambled; tags
    // 2 and 3 hold the font size code and the screen format as plain text.
    const QStringList lines = read_text(QStringLiteral("client_Empfang-2.key")).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("\"client_Empfang-2\""));
    EXPECT_EQ(lines[1], QStringLiteral("1,\"") + scrambler::scramble(password) + "\"");
    EXPECT_EQ(lines[2], QStringLiteral("2,\"3\""));
    EXPECT_EQ(lines[3], QStringLiteral("3,\"242\""));
    EXPECT_EQ(passwoid.pw_status, QStringLiteral("neu"));
    // Writing the client key file clears the settings-changed mark.
    EXPECT_TRUE(settings_changed_mark().isEmpty());

    passwoid.stored_password.clear();
    font_size_code().clear();
    screen_format().clear();
    QString pw;
    passwoid.pwalesen(pw);
    EXPECT_EQ(pw, password);
    EXPECT_EQ(font_size_code(), QStringLiteral("3"));
    EXPECT_EQ(screen_format(), QStringLiteral("242"));
}

// Below 15 gives the smallest format, 15; a format the menu does not offer gives 180.
TEST_F(PasswordFileTest, ClientScreenFormatIsChecked)
{
    station_role() = QStringLiteral("client1");
    // Each pair is the format field written and the screen format read back; 182 is kept and 16
    // becomes 180.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "15"}, {"", "15"}, {"182", "182"}, {"15", "15"}, {"16", "180"}, {"999", "180"}};
    for (const auto& [field, format] : cases) {
        sys::write_all_atomic(path(QStringLiteral("client1.key")),
                              QByteArray("\"client1\"\r\n1,\"\"\r\n2,\"1\"\r\n3,\"") + field + "\"\r\n");
        QString pw = QStringLiteral("vorher");
        // clientlesen is called directly; the password field is empty, so pw is cleared from
        // "vorher".
        passwoid.clientlesen(pw);
        EXPECT_EQ(screen_format(), QString::fromLatin1(format)) << field;
        EXPECT_EQ(font_size_code(), QStringLiteral("1"));
        EXPECT_TRUE(pw.isEmpty());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PasswordFileTest, MissingClientKeyFileChangesNothing)
{
    station_role() = QStringLiteral("client1");
    screen_format() = QStringLiteral("170");
    // Unlike a missing pwa.key, a missing client key file is no refusal: pw and the screen format
    // keep their values and no message appears.
    QString pw = QStringLiteral("vorher");
    passwoid.pwalesen(pw);
    EXPECT_EQ(pw, QStringLiteral("vorher"));
    EXPECT_EQ(screen_format(), QStringLiteral("170"));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
}

TEST_F(PasswordFileTest, DamagedClientKeyFileEndsWithMessage9)
{
    station_role() = QStringLiteral("client1");
    // Cases: an empty file, a password field holding plain letters that unscramble refuses, and a
    // file that ends after the password line.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\"client1\"\r\n1,\"geheim\"\r\n2,\"1\"\r\n3,\"180\"\r\n"),
                                    QByteArray("\"client1\"\r\n1,\"\"\r\n")}) {
        // expect_refused checks the ended flag and the message count, so both are reset before
        // each case.
        forms::runtime().clear_ended();
        forms::headless().message_boxes.clear();
        sys::write_all_atomic(path(QStringLiteral("client1.key")), bytes);
        expect_refused(QStringLiteral("Ihre Passwort-Datei ist beschädigt"));
    }
}

// Whatever stands at pwa.key without being a readable file is never a first start: a folder or
// a broken link is damaged, a file whose read fails is told as unreadable.
TEST_F(PasswordFileTest, PasswordFileThatIsNoReadableFileEndsTheProgram)
{
    const QString p = path(QStringLiteral("pwa.key"));
    const struct {
        const char* what;
        std::function<void()> make;
        QString message_start;
    } cases[] = {
        {"folder", [&] { QDir().mkdir(p); }, QStringLiteral("Ihre Passwort-Datei ist beschädigt")},
        {"broken link", [&] { QFile::link(p + QStringLiteral(".nirgends"), p); },
         QStringLiteral("Ihre Passwort-Datei ist beschädigt")},
        {"unreadable", [&] { QFile::link(QStringLiteral("/proc/self/mem"), p); },
         QStringLiteral("Die Passwort-Datei\n    %1\nkann nicht gelesen werden: das System meldet").arg(p)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::runtime().clear_ended();
        forms::headless().message_boxes.clear();
        // Removes whatever the previous case left at p, a folder or a link, before the next one is
        // made.
        QDir(p).removeRecursively();
        QFile::remove(p);
        c.make();
        expect_refused(c.message_start);
        // After the refusal the folder or link is still at p, so the read did not write a new file
        // in its place.
        EXPECT_TRUE(QFileInfo(p).isDir() || QFileInfo(p).isSymLink()); // nothing written in its place
    }
}

// A client key file with a changed byte or an odd field is refused as damaged, never read as
// an empty password and never an error window.
TEST_F(PasswordFileTest, ClientKeyFileWithAChangedByteEndsWithMessage9)
{
    station_role() = QStringLiteral("client1");
    passwoid.stored_password = QStringLiteral("geheim");
    font_size_code() = QStringLiteral("1");
    screen_format() = QStringLiteral("180");
    passwoid.clientschreiben();
    const QByteArray good = read_file(QStringLiteral("client1.key"));
    // For the file written here, "1,\"" starts at index 11, after the 9 characters of
    // "\"client1\"" and the CRLF, so the password begins at 14.
    const qsizetype password = good.indexOf("1,\"") + 3; // first byte of the scrambled password
    // Returns a copy of the good file with one byte replaced.
    auto changed = [&](qsizetype at, char to) {
        QByteArray b = good;
        b[at] = to;
        return b;
    };
    // password - 1 is the opening quote and password + 1 the second scrambled byte.
    // indexOf("2,\"") hits the tag digit, and indexOf("2,\"1") + 3 hits the font size digit. 1e999
    // is a number too large for a double.
    const std::pair<const char*, QByteArray> cases[] = {
        {"quote before the password to a comma", changed(password - 1, ',')},
        {"password byte to a line end", changed(password + 1, '\n')},
        {"password byte to a quote", changed(password + 1, '"')},
        {"tag to a comma", changed(good.indexOf("2,\""), ',')},
        {"font size to a comma", changed(good.indexOf("2,\"1") + 3, ',')},
        {"screen format 1e999", QByteArray(good).replace("3,\"180\"", "3,\"1e999\"")},
        {"station line to a comma", changed(0, ',')},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        forms::runtime().clear_ended();
        forms::headless().message_boxes.clear();
        // Must survive the refusal: the damaged file leaves the stored password alone.
        passwoid.stored_password = QStringLiteral("vorher");
        sys::write_all_atomic(path(QStringLiteral("client1.key")), bytes);
        expect_refused(QStringLiteral("Ihre Passwort-Datei ist beschädigt"));
        EXPECT_EQ(passwoid.stored_password, QStringLiteral("vorher"));
    }
}

TEST_F(PasswordFileTest, ClientRoleMustBeAPlainFileName)
{
    // A role with a path separator, a blank or a dot is refused. Each must log one error tagged
    // "52 pass\clientschreiben".
    for (const QString& role : {QStringLiteral("client/../pwa"), QStringLiteral("client x"), QStringLiteral("client.ini")}) {
        errors.clear();
        station_role() = role;
        passwoid.clientschreiben();
        ASSERT_EQ(errors.size(), 1u) << role.toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("52 pass\\clientschreiben"))) << errors[0].toStdString();
    }
    // No file of any kind was written to the folder by the refused roles.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList());
}

// The key file and the temporary written beside it are named after the role: every client role
// the command line takes has its key file written, and a role too long for a file name is
// refused at the start, not at the first save.
TEST_F(PasswordFileTest, EveryClientRoleTheCommandLineTakesHasItsKeyFileWritten)
{
    // A role of 6 + 234 = 240 characters is accepted and one of 6 + 250 = 256 is not.
    EXPECT_TRUE(valid_station_role(QStringLiteral("client") + QString(234, u'x')));
    EXPECT_FALSE(valid_station_role(QStringLiteral("client") + QString(250, u'x'))); // "<role>.key" over 255 bytes
    // Tries every total length from 240 to 256 and skips the ones valid_station_role refuses. Each
    // accepted role must get its key file written without an error, temporary file included.
    for (qsizetype length = 240; length <= 256; ++length) {
        const QString role = QStringLiteral("client") + QString(length - 6, u'x');
        if (!valid_station_role(role))
            continue;
        SCOPED_TRACE(length);
        errors.clear();
        station_role() = role;
        passwoid.clientschreiben();
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        EXPECT_TRUE(QFile::exists(path(role + QStringLiteral(".key"))));
    }
}

} // namespace
