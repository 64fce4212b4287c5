#pragma once
// The window `tksubs2`: mainly a container of procedures that other windows call.
#include "platform/forms/form.h"
#include <QVariant>

namespace planner {

class Tksubs2Form : public forms::Form {
public:
    Tksubs2Form();

    // --- controls ---

    // --- procedures ---

    // --- holidays ---
    // Fills holiday_list with up to 25 public holidays from 15 days before today on.
    void ber_fdays();

    // --- time axis ---
    // Shows the last-appointment popup when today's last appointment in the shown week
    // starts below the visible rows.
    void termscroll();

protected:
    void design() override;
};

Tksubs2Form& tksubs2_instance();
inline Tksubs2Form& tksubs2 = tksubs2_instance();

} // namespace planner
