// The numbered messages of the backup windows and of the planner as the Qt front end draws
// them on a 1024 x 768 screen, with the real fonts: every line of text stands inside the box
// and clear above its buttons.
#include "desk_fixture.h"

#include "qt/views.h"
#include "recall_backup/backup_window.h"
#include "recall_backup/datensich.h"
#include "store/core/week_file_state.h"
#include "store/nachricht.h"
#include "store/tksubs.h"

#include <QFontMetrics>

namespace planner::test {
namespace {

class MessageLines : public DeskTest {
protected:
    // The box as it is shown: its inner area, its buttons' top and each line's rectangle,
    // all in the inner area's pixels.
    struct Drawn {
        QString text;
        QRect inner;
        int buttons_top = INT_MAX;
        std::vector<QRect> lines;
        QRect box, screen; // the window with its frame, and the usable screen
    };
    Drawn measure() const
    {
        Drawn d;
        d.text = nachricht.Label6().caption;
        const QWidget* label = widget(nachricht.Label6());
        d.inner = QRect(QPoint(0, 0), label->parentWidget()->size());
        d.box = label->window()->frameGeometry();
        d.screen = QRect(0, 0, int(screen_size(1, 1) / 15), int(screen_size(1, 2) / 15)); // the program's screen
        for (int i = 1; i <= 5; ++i)
            if (nachricht.Command1(i).visible)
                d.buttons_top = std::min(d.buttons_top, widget(nachricht.Command1(i))->geometry().top());
        // lines one font height apart from the label's top, as the label draws them
        const QFontMetrics fm(label->font());
        const QRect at = label->geometry();
        int y = at.top();
        for (const QString& line : qtfe::wrap_lines(d.text, fm, at.width())) {
            d.lines.emplace_back(at.left(), y, fm.horizontalAdvance(line), fm.height());
            y += fm.height();
        }
        return d;
    }
    // Shows a message through `show`, answered with its first button, and checks where its
    // lines stand; false when `show` showed no box.
    bool lines_clear_of_the_buttons(const std::function<void()>& show)
    {
        std::vector<Drawn> shown;
        on_tick = [&] {
            if (!nachricht.loaded() || !nachricht.visible())
                return;
            shown.push_back(measure());
            for (int i = 1; i <= 5; ++i)
                if (nachricht.Command1(i).visible) {
                    forms::user::click(nachricht.Command1(i));
                    break;
                }
        };
        fe_->run(show);
        settle();
        on_tick = nullptr;
        if (shown.empty())
            return false;
        const Drawn& d = shown.front();
        EXPECT_FALSE(d.lines.empty());
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            const QRect& r = d.lines[i];
            EXPECT_LE(r.bottom(), d.buttons_top - 1) << "line " << i + 1 << " reaches the buttons: " << d.text.toStdString();
            EXPECT_TRUE(d.inner.contains(r)) << "line " << i + 1 << " leaves the box: " << d.text.toStdString();
        }
        EXPECT_TRUE(d.screen.contains(d.box)) << "the box leaves the screen: " << d.box.x() << "," << d.box.y() << " "
                                              << d.box.width() << "x" << d.box.height() << " on " << d.screen.x() << "," << d.screen.y() << " " << d.screen.width() << "x" << d.screen.height();
        return true;
    }
};

TEST_F(MessageLines, ABoxForALongLineOfTypedTextStaysOnTheScreen)
{
    start(1024, 768);
    for (const int chars : {60, 150}) {
        SCOPED_TRACE(testing::Message() << chars << " characters");
        EXPECT_TRUE(lines_clear_of_the_buttons([&] {
            QString name;
            while (name.size() < chars)
                name += QStringLiteral("WMWMW ");
            QString text = QStringLiteral(" Termin von \"") + name.left(chars) + QStringLiteral("\" verschoben !");
            int buttons = 1, icon = 2;
            double x = 9000, y = 2000;
            QString layout = QStringLiteral("210");
            nachricht.messein(text, buttons, QStringLiteral("Termin"), x, y, icon, layout);
            nachricht.show(forms::modal);
        }));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MessageLines, EveryLineOfABackupMessageStandsInsideTheBoxAboveItsButtons)
{
    QStringList failed;
    for (int i = 1; i <= 12; ++i)
        failed << QStringLiteral("2026-%1_01.tkx").arg(i, 2, 10, QLatin1Char('0'));
    // what the callers append: the count, and the failed files of a restore
    const auto x_of = [&](int n) {
        return n == 11 || n == 12 ? QStringLiteral("1")
             : n == 10            ? QString::number(failed.size()) + listed(failed, QStringLiteral("\n\r"), DatensichForm::failed_files_named)
                                  : QString();
    };
    const struct {
        const char* name;
        DatensichForm& window;
        const char* language;
    } windows[] = {
        {"backup window", datensich, "deu"},
        {"backup window", datensich, "eng"},
        {"older backup window", backup, "deu"},
    };
    start(1024, 768);
    for (const auto& w : windows) {
        ui_language = QString::fromUtf8(w.language);
        for (const int n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
            SCOPED_TRACE(testing::Message() << w.name << " " << w.language << " message " << n);
            EXPECT_TRUE(lines_clear_of_the_buttons([&] {
                int k = n;
                w.window.message(k, x_of(n));
            }));
        }
    }
    ui_language = QStringLiteral("deu");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MessageLines, EveryLineOfAPlannerMessageStandsInsideTheBoxAboveItsButtons)
{
    const auto p_of = [](int n) {
        switch (n) {
        case 9:
        case 12:
        case 13: return QStringLiteral("10:15");
        case 11: return QStringLiteral("10:1512");
        case 15:
        case 16: return QStringLiteral("Vormittag  08:00 - 12:00");
        case 18: return QStringLiteral("08:00 - 12:00   14:00 - 18:00");
        default: return QString();
        }
    };
    start(1024, 768);
    for (const char* language : {"deu", "eng"}) {
        ui_language = QString::fromUtf8(language);
        for (const int n : {1, 4, 9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 30, 41, 45, 50}) {
            SCOPED_TRACE(testing::Message() << language << " message " << n);
            EXPECT_TRUE(lines_clear_of_the_buttons([&] {
                int k = n;
                tksubs.message(k, p_of(n));
            }));
        }
    }
    ui_language = QStringLiteral("deu");
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test
