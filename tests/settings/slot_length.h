#pragma once
// The settings dialog opened from the menu, a slot length of `minutes` chosen and stored.
#include "platform/forms/runtime.h"
#include "settings/einstell.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

#include <gtest/gtest.h>

namespace planner::test {

inline void store_slot_length(const QString& minutes)
{
    forms::headless().on_modal(QStringLiteral("einstell"), [minutes](forms::Form&) {
        forms::ComboBox& box = einstell.Combo1();
        for (int i = 0; i < box.list_count(); ++i) {
            if (box.list(i) == minutes) {
                ASSERT_TRUE(forms::user::choose(box, i));
            }
        }
        ASSERT_TRUE(forms::user::click(einstell.Command1(2)));
    });
    ASSERT_TRUE(forms::user::menu(main.mnuex_ein()));
    ASSERT_EQ(day_grid(1), minutes.toInt());
}

} // namespace planner::test
