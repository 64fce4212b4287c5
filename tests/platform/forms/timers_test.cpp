// The headless scheduler: order of ticks on the virtual clock, restarts, skipping.
#include "demo_form.h"

using namespace demo;

namespace {

class TimersTest : public FormsTest {
protected:
    DemoForm a{QStringLiteral("a")};
    DemoForm b{QStringLiteral("b")};
    QDateTime start;
    QStringList ticks; // "a 100": window and ms since start

    void SetUp() override
    {
        FormsTest::SetUp();
        start = cal::now();
        for (DemoForm* f : {&a, &b}) {
            const QString n = f->name();
            f->react["Timer1.Timer"] = [this, n] { ticks << n + " " + QString::number(elapsed()); };
        }
        a.Timer1().set_enabled(true); // 100 ms, created first
        b.Timer1().set_interval(150);
        b.Timer1().set_enabled(true);
    }
    qint64 elapsed() const { return start.msecsTo(cal::now()); }
};

TEST_F(TimersTest, TicksFireInTimeOrderWithTiesInCreationOrder)
{
    fe().advance(300);
    EXPECT_EQ(ticks, (QStringList{"a 100", "b 150", "a 200", "a 300", "b 300"}));
    EXPECT_EQ(elapsed(), 300);
    fe().advance(50);
    EXPECT_EQ(ticks.size(), 5);
    EXPECT_EQ(elapsed(), 350);
}

TEST_F(TimersTest, CountdownRestartsAndIntervalZeroNeverFires)
{
    b.Timer1().set_enabled(false);
    fe().advance(60);
    a.Timer1().set_interval(100); // restarts: next tick at 160
    fe().advance(60);
    EXPECT_TRUE(ticks.isEmpty());
    fe().advance(40);
    EXPECT_EQ(ticks, QStringList{"a 160"});

    a.Timer1().set_enabled(false);
    fe().advance(70);
    a.Timer1().set_enabled(true); // restarts: next tick at 330
    fe().advance(99);
    EXPECT_EQ(ticks.size(), 1);
    fe().advance(1);
    EXPECT_EQ(ticks.back(), "a 330");

    a.Timer1().set_interval(0);
    fe().advance(1000);
    EXPECT_EQ(ticks.size(), 2);
}

TEST_F(TimersTest, RunningHandlerIsSkippedAndMissedTicksAreNotMadeUp)
{
    // the first tick waits 250 ms (as a modal window would) while the clock runs on
    a.react["Timer1.Timer"] = [this] {
        ticks << "a " + QString::number(elapsed());
        if (ticks.size() == 1) fe().advance(250);
    };
    fe().advance(500);
    EXPECT_EQ(ticks, (QStringList{"a 100", "b 150", "b 300", "a 400", "b 450", "a 500"}));
}

TEST_F(TimersTest, ClockSetByATestGivesNoBacklogAndNoStall)
{
    cal::set_now(start.addDays(1));
    fe().advance(100);
    // one overdue tick each at once, then a's next one; not a day of ticks
    const QString day = QString::number(24 * 3600 * 1000);
    EXPECT_EQ(ticks, (QStringList{"a " + day, "b " + day, "a " + QString::number(24 * 3600 * 1000 + 100)}));
    ticks.clear();
    cal::set_now(start);
    fe().advance(100);
    EXPECT_EQ(ticks, QStringList{"a 100"});
}

TEST_F(TimersTest, UnloadStopsTheWindowsTimers)
{
    a.unload();
    fe().advance(300);
    EXPECT_EQ(ticks, (QStringList{"b 150", "b 300"}));
    EXPECT_EQ(rt().timers().size(), 1);
}

} // namespace

namespace {

// A window whose timer runs from its design on, as a clock does.
class ClockForm : public forms::Form {
public:
    ClockForm() : Form(QStringLiteral("clock")) {}
    FORMS_CONTROL(Timer, Timer1)

protected:
    void design() override
    {
        forms::Timer& t = make(Timer1_, QStringLiteral("Timer1"));
        t.set_interval(1500);
        t.set_enabled(true);
    }
};

// Records what the front end is told about timers, and whether their window was loaded then.
class RecordingFrontEnd : public forms::Headless {
public:
    QStringList told;
    void timer_changed(forms::Timer& t) override
    {
        told << QStringLiteral("%1 %2 %3").arg(t.form().loaded() ? "loaded" : "loading").arg(t.interval()).arg(
                    t.is_enabled() ? "on" : "off");
        Headless::timer_changed(t);
    }
};

TEST_F(FormsTest, FrontEndLearnsOfATimerEnabledInTheDesignOnceItsWindowIsLoaded)
{
    RecordingFrontEnd fe;
    rt().set_front_end(&fe);
    ClockForm clock;
    clock.load();
    // a front end that starts only timers of loaded windows must see this one
    EXPECT_EQ(fe.told.back(), "loaded 1500 on");
    clock.unload();
    rt().set_front_end(nullptr);
}

} // namespace
