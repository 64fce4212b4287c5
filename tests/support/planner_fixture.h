#pragma once
// Test fixture of the planner: the program state reset (before and after), today's date fixed,
// a fresh program folder, and drivers for the modal boxes.
#include "weekview/main_form.h"
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "store/bb_msg.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "support/program_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace planner::test {

class PlannerTest : public ::testing::Test {
protected:
    struct ShownMessage {
        QString caption; // the window caption: six blanks and the title
        QString text;    // the text label's caption
    };

    void SetUp() override
    {
        forms::headless().clear_drivers();
        forms::headless().started.clear();
        forms::headless().message_boxes.clear();
        reset_program_state();
        set_today(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
        sys::set_program_folder(folder_);
        program_folder = folder_;
        data_folder = folder_ + QStringLiteral("daten/");
        forms::runtime().app.path = folder_;
        // The main window's controls without its start-up; a start-up test resets the
        // runtime and loads it.
        main.load_design();
        // The error window: its line is recorded and the program goes on.
        answer(QStringLiteral("bb_msg"), [this](forms::Form&) {
            errors.push_back(bb_msg.Label1(2).caption);
            forms::user::click(bb_msg.Check1(1));
        });
    }

    void TearDown() override
    {
        forms::headless().clear_drivers();
        reset_program_state();
    }

    static void set_today(const QDateTime& now) { cal::set_now(now); }

    // Runs fn while the window form_name is shown modally; fn must close it.
    static void answer(const QString& form_name, std::function<void(forms::Form&)> fn)
    {
        forms::headless().on_modal(form_name, std::move(fn));
    }

    // Every message box is answered with the button of button_code (1, 2, 4, 8, 16); its
    // caption and text are recorded in `messages`.
    void answer_message(int button_code)
    {
        answer(QStringLiteral("nachricht"), [this, button_code](forms::Form&) {
            messages.push_back({nachricht.caption(), nachricht.Label6().caption});
            int index = 1;
            while ((1 << (index - 1)) < button_code)
                ++index;
            forms::user::click(nachricht.Command1(index));
        });
    }

    // Files of the program folder.
    QString path(const QString& name) const { return folder_ + name; }
    QByteArray read_file(const QString& name) const { return sys::read_all(path(name)); }
    QString read_text(const QString& name) const { return sys::decode_1252(read_file(name)); }

    // The data folder cannot take files: a file stands in its place.
    void block_data_folder() const
    {
        QDir(path(QStringLiteral("daten"))).removeRecursively();
        sys::write_all_atomic(path(QStringLiteral("daten")), "x");
    }
    void unblock_data_folder() const
    {
        QFile::remove(path(QStringLiteral("daten")));
        sys::make_dir(path(QStringLiteral("daten")));
    }

    std::vector<QString> errors;         // error lines shown in the error window
    std::vector<ShownMessage> messages; // message boxes answered by answer_message

private:
    QTemporaryDir dir_;
    QString folder_;
};

} // namespace planner::test
