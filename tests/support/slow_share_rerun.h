#pragma once
// Tests of this binary run again, in a process of their own, on the slow share of
// tests/station/slow_share.cpp (LD_PRELOAD=SLOW_SHARE) with some of its settings.
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace planner::test {

// Runs the tests `filter` ("Suite.Name", wildcards allowed) again under the shim with the
// environment `settings` (name, value) and expects at least one of them to run, and all to pass.
inline void expect_passes_on_slow_share(const QString& filter,
                                        std::initializer_list<std::pair<const char*, QString>> settings,
                                        int wait_ms = 60000)
{
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_SHARE));
    for (const auto& [name, value] : settings)
        env.insert(QString::fromLatin1(name), value);
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(again.waitForFinished(wait_ms));
    const QByteArray out = again.readAll();
    EXPECT_EQ(again.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ]") && !out.contains("[  PASSED  ] 0 tests")) << out.toStdString();
}

// The filter of the test that runs now.
inline QString current_test()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
}

} // namespace planner::test
