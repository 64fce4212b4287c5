#pragma once
// Public holidays of this year and the next.

namespace planner {

// Fills holiday_list with up to 25 public holidays from 15 days before today on.
void fill_holiday_list();

} // namespace planner
