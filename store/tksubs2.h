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

    // --- delete rule ---
    // Deletes what the open cell (open_cell) holds from week_records and year_records: one
    // slot, the slots of a long appointment, or the second appointment of a further slot,
    // and repaints the touched cells. With delete_warning on and quiet_flag 0 it asks first
    // in `hinweiss`; a cancel sets result to 2 and changes nothing. The network edition
    // writes the week file at once.
    void termkill(QVariant& result);

protected:
    void design() override;
};

Tksubs2Form& tksubs2_instance();
inline Tksubs2Form& tksubs2 = tksubs2_instance();

} // namespace planner
