#pragma once
// The main window's layout profiles: per screen diagonal the Width, Height, Left and Top in
// twips of every item of `layout_table`, and the entry panel's font size.
#include <span>

namespace planner::layout {

// One item: entries j = 1..4 of `layout_table`(item, j); 0 where the profile sets nothing.
struct Row {
    int item, w, h, l, t;
};

struct Profile {
    int inches;
    int font_size; // `layout_table`(40, 0); 0 when not set
    std::span<const Row> rows;
};

// The six full profiles 15, 17, 18, 22, 24, 27, in this order.
std::span<const Profile> full_profiles();
// The profile of a diagonal (the full ones and the partial 19); nullptr for any other.
const Profile* find_profile(int inches);

} // namespace planner::layout
