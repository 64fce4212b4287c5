/*
 * Holds the planner's program-wide variables and the year store behind them. YearRecords keeps one
 * List for each (column, week slot, day), found through slot(). A List holds its elements' texts
 * end to end in one QByteArray, with their cumulative end offsets in characters, and switches from
 * one byte to two a character once a character at or above U+0100 arrives. get() and set() read
 * and edit one element; add(), append() and grow() let a loader write characters in place.
 * clear_model() empties every variable, and reset_model() runs it before setting the defaults.
 */
#include "store/core/model.h"

#include <algorithm>
#include <cstring>

#include "platform/vb/error.h"
#include "store/core/cell_string.h"

namespace planner {

// ---- YearRecords ------------------------------------------------------------------------------

namespace {
// Counts are maxima plus one because every index starts at 0: 19 columns, 54 week slots, 8 days.
constexpr int n_columns = YearRecords::max_column + 1;
constexpr int n_weeks = YearRecords::max_week + 1;
constexpr int n_days = YearRecords::max_day + 1;

int dim_ubound(int dim)
{
    // Only dimensions 1..4 exist; lbound() calls this just to raise error 9 for any other.
    switch (dim) {
    case 1: return YearRecords::max_column;
    case 2: return YearRecords::max_week;
    case 3: return YearRecords::max_day;
    case 4: return YearRecords::max_entry;
    default: vb::raise(9);
    }
}
} // namespace

// One empty List for each of the 19 * 54 * 8 = 8208 day lists.
YearRecords::YearRecords() : lists_(std::size_t(n_columns) * n_weeks * n_days) {}

void YearRecords::check(int c, int w, int d, int e)
{
    if (c < 0 || c > max_column || w < 0 || w > max_week || d < 0 || d > max_day || e < 0 || e > max_entry)
        vb::raise(9);
}

// Row-major position: for example (1, 2, 3) gives (1 * 54 + 2) * 8 + 3 = 451.
std::size_t YearRecords::slot(int c, int w, int d) { return (std::size_t(c) * n_weeks + w) * n_days + d; }

QString YearRecords::get(int c, int w, int d, int e) const
{
    check(c, w, d, e);
    const List& list = lists_[slot(c, w, d)];
    // An element past the last one held reads as "", so the store behaves like a fixed array full
    // of empty strings.
    if (std::size_t(e) >= list.ends.size())
        return QString();
    const qsizetype from = list.begin(std::size_t(e));
    const qsizetype size = qsizetype(list.ends[std::size_t(e)]) - from;
    if (list.wide)
        return QString(reinterpret_cast<const QChar*>(list.text.constData()) + from, size);
    return QString::fromLatin1(list.text.constData() + from, size);
}

void YearRecords::set(int c, int w, int d, int e, const QString& s)
{
    check(c, w, d, e);
    List& list = lists_[slot(c, w, d)];
    const std::size_t i = std::size_t(e);
    // Writing "" past the end stores nothing, which keeps only elements up to the last non-empty
    // one.
    if (i >= list.ends.size() && s.isEmpty())
        return;
    // Widening happens before any byte moves; afterwards every character of s fits one unit of the
    // list.
    if (!list.wide && !QtPrivate::isLatin1(QStringView(s)))
        list.widen();
    const qsizetype size = list.size();
    if (i >= list.ends.size()) {
        // The padding ends equal the current text size, so elements up to e are empty; element e
        // itself is added empty and filled below.
        list.ends.resize(i, quint32(size)); // empty elements up to e
        list.ends.push_back(quint32(size));
    }
    // the element's characters replaced by those of s, the ones after it moved
    const qsizetype from = list.begin(i);
    const qsizetype old_size = qsizetype(list.ends[i]) - from;
    // For example, replacing "abc" with "x" gives delta -2, and every later end drops by 2.
    const qsizetype delta = s.size() - old_size;
    const qsizetype u = list.unit();
    // Growing comes before the move so the tail has room to shift right; when shrinking, the
    // resize waits until after the move so no tail characters are cut off first.
    if (delta > 0)
        list.text.resize((size + delta) * u);
    char* text = list.text.data();
    std::memmove(text + (from + s.size()) * u, text + (from + old_size) * u, std::size_t((size - from - old_size) * u));
    if (list.wide) {
        std::memcpy(text + from * u, s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
    } else {
        // The list is narrow here only if s passed the Latin-1 check, so each UTF-16 unit fits in
        // one byte.
        const ushort* in = s.utf16();
        for (qsizetype k = 0; k < s.size(); ++k)
            text[from + k] = char(in[k]);
    }
    if (delta < 0)
        list.text.resize((size + delta) * u);
    // Ends from i onward shift, so ends[i] becomes from + s.size() and the later elements keep
    // their lengths.
    if (delta != 0)
        for (std::size_t k = i; k < list.ends.size(); ++k)
            list.ends[k] = quint32(qsizetype(list.ends[k]) + delta);
    // keep only up to the last non-empty element
    while (!list.ends.empty() && list.begin(list.ends.size() - 1) == qsizetype(list.ends.back()))
        list.ends.pop_back();
    // An emptied list returns to a fresh List, which also makes it narrow again.
    if (list.ends.empty())
        list = List();
}

void YearRecords::List::widen()
{
    // Each Latin-1 byte becomes the UTF-16 unit of the same value, so no text changes.
    QByteArray wider(text.size() * 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(wider.data());
    const uchar* in = reinterpret_cast<const uchar*>(text.constData());
    for (qsizetype k = 0; k < text.size(); ++k)
        out[k] = in[k];
    text = std::move(wider);
    wide = true;
}

YearRecords::Place YearRecords::List::grow(qsizetype chars)
{
    // The existing characters stay in place; the returned pointer is where the new ones start, as
    // bytes or as QChars depending on the width.
    const qsizetype from = size();
    text.resize((from + chars) * unit());
    if (wide)
        return {nullptr, reinterpret_cast<QChar*>(text.data()) + from};
    return {text.data() + from, nullptr};
}

YearRecords::Place YearRecords::add(int c, int w, int d, int e, qsizetype size, bool latin1)
{
    check(c, w, d, e);
    List& list = lists_[slot(c, w, d)];
    const std::size_t i = std::size_t(e);
    // Nothing is added when e is not past the last element or when size is not positive; the empty
    // Place tests false.
    if (i < list.ends.size() || size <= 0)
        return {};
    if (!latin1 && !list.wide)
        list.widen();
    const qsizetype from = list.size();
    if (list.ends.capacity() == 0)
        list.ends.reserve(32);
    if (i > list.ends.size())
        list.ends.resize(i, quint32(from));
    // Reserving at least double, or 1024 characters, lets a loader that adds a day's entries one
    // by one avoid reallocating each time: from 100 and size 20 reserves 1024 units.
    if (list.text.capacity() < (from + size) * list.unit())
        list.text.reserve(std::max<qsizetype>(2 * (from + size), 1024) * list.unit()); // a day of a load in one go
    list.ends.push_back(quint32(from + size));
    return list.grow(size);
}

void YearRecords::reserve(int c, int w, int d, int entries, qsizetype more)
{
    check(c, w, d, 0);
    List& list = lists_[slot(c, w, d)];
    // Entries are clamped to 0..150, plus one end for element 0.
    list.ends.reserve(std::size_t(std::clamp(entries, 0, int(max_entry))) + 1);
    list.text.reserve(list.text.size() + more * list.unit());
}

int YearRecords::held(int c, int w, int d) const
{
    check(c, w, d, 0);
    return int(lists_[slot(c, w, d)].ends.size());
}

YearRecords::Room YearRecords::append(int c, int w, int d, int entries, qsizetype chars, bool latin1)
{
    check(c, w, d, 0);
    List& list = lists_[slot(c, w, d)];
    if (!latin1 && !list.wide)
        list.widen();
    const qsizetype from = list.size();
    // An empty list first gets element 0 as an empty element, so the new entries start at 1; with
    // 3 entries its ends become four values, all at the old size, and `ends` points at the second.
    const std::size_t first = std::max<std::size_t>(list.ends.size(), 1);
    list.ends.reserve(first + std::size_t(entries));
    // The loader overwrites these placeholder ends with base plus its own offsets.
    list.ends.resize(first + std::size_t(entries), quint32(from)); // element 0 of an empty list: empty
    list.text.reserve((from + chars) * list.unit());
    return {list.grow(chars), list.ends.data() + first, quint32(from)};
}

YearRecords::Held YearRecords::held_list(int c, int w, int d) const
{
    check(c, w, d, 0);
    const List& list = lists_[slot(c, w, d)];
    // Copying the QByteArray shares the data under Qt's implicit sharing; the span points into the
    // vector and follows its lifetime.
    return {list.text, list.ends, list.wide};
}

int YearRecords::lbound(int dim) const
{
    dim_ubound(dim);
    return 0;
}

int YearRecords::ubound(int dim) const { return dim_ubound(dim); }

// Slot years are left alone; clear_model() clears them separately.
void YearRecords::reset()
{
    for (List& list : lists_)
        list = List();
}

void YearRecords::squeeze()
{
    for (List& list : lists_) {
        // Lists are squeezed only when they hold more than 64 spare characters or 8 spare ends, so
        // small lists are not reallocated.
        if (list.text.capacity() > list.text.size() + 64 * list.unit())
            list.text.squeeze();
        if (list.ends.capacity() > list.ends.size() + 8)
            list.ends.shrink_to_fit();
    }
}

void YearRecords::clear_week(int c, int w)
{
    check(c, w, 0, 0);
    // This includes day 0, whose element 0 is the week's dirty mark.
    for (int d = 0; d < n_days; ++d)
        lists_[slot(c, w, d)] = List();
}

int YearRecords::count(int c, int w, int d) const
{
    check(c, w, d, 0);
    const List& list = lists_[slot(c, w, d)];
    int k = 0;
    // The count stops at the first empty entry after the current one: ends {0, 4, 4, 7} give 1,
    // even though entry 3 holds text.
    while (k < max_entry && std::size_t(k + 1) < list.ends.size() && list.ends[k + 1] != list.ends[k])
        ++k;
    return k;
}

bool YearRecords::is_dirty(int c, int w) const
{
    check(c, w, 0, 0);
    const List& list = lists_[slot(c, w, 0)];
    // A first end above 0 means element 0 has at least one character.
    return !list.ends.empty() && list.ends[0] > 0;
}

int YearRecords::slot_year(int w) const
{
    if (w < 1 || w > max_week)
        vb::raise(9);
    return slot_years_[w];
}

void YearRecords::set_slot_year(int w, int year)
{
    if (w < 1 || w > max_week)
        vb::raise(9);
    slot_years_[w] = year;
}

void YearRecords::set_slot_years(const QDate& first_day)
{
    if (!first_day.isValid())
        vb::raise(5);
    clear_slot_years();
    // Thursday of each week names its ISO week-year
    const QDate thursday = first_day.addDays(4 - first_day.dayOfWeek());
    // Each of the 52 consecutive weeks has its own week number, so each lands in its own slot;
    // slots not reached stay 0 from the clear above.
    for (int k = 0; k < 52; ++k) {
        int year = 0;
        const int week = thursday.addDays(7 * k).weekNumber(&year);
        slot_years_[week] = year;
    }
}

void YearRecords::clear_slot_years() { slot_years_.fill(0); }

std::size_t YearRecords::memory_bytes() const
{
    std::size_t bytes = lists_.capacity() * sizeof(List);
    for (const List& list : lists_) {
        bytes += list.ends.capacity() * sizeof(quint32);
        if (!list.text.isNull())
            bytes += 16 + std::size_t(list.text.capacity()) + 1; // header, text, terminator
    }
    return bytes;
}

// ---- the variables ------------------------------------------------------------------------------

YearRecords year_records;

// Each pair gives the lower and upper index of one dimension, both inclusive.
vb::Array<QString, 3> week_records({{0, 18}, {0, 7}, {0, 150}});
vb::Array<QString, 3> week_records2({{0, 18}, {0, 7}, {0, 150}});
vb::Integer weekday_view_group;

vb::Array<vb::Integer, 1> day_grid({{0, 20}});
vb::Array<Long, 2> opening_hours({{0, 7}, {0, 10}});
vb::Array<vb::Integer, 2> slot_status({{0, 7}, {0, 150}});
vb::Array<QString, 2> day_patterns({{0, 7}, {0, 10}});

vb::Array<QString, 2> group_table({{0, 6}, {0, 3}});
vb::Array<vb::Integer, 1> state_flags({{0, 20}});
vb::Array<QString, 1> string_settings({{0, 20}});
vb::Array<QString, 1> network_settings({{0, 10}});
vb::Array<QString, 1> run_marks({{0, 10}});

vb::Integer form_call_mode;
vb::Integer data_changed;
vb::Integer message_answer;
vb::Integer column_count;
vb::Integer visible_rows;
vb::Array<QString, 1> move_buffer({{0, 160}});

vb::Integer current_group;
vb::Integer selected_cell;
vb::Integer selected_column;

vb::Array<Long, 1> cell_palette({{0, 15}});
vb::Array<Long, 1> colour_settings({{0, 35}});

vb::Array<QString, 2> holiday_list({{0, 25}, {0, 1}});

int lent_week_slot = 0;
QString program_folder;
QString data_folder;
QString ui_language;

vb::Array<QString, 1> screen_settings({{0, 20}});
vb::Array<float, 2> screen_size({{0, 5}, {0, 2}});
vb::Array<vb::Integer, 2> layout_table({{0, 60}, {0, 5}});

// ---- element accessors with a range ---------------------------------------------------------------

namespace {
int in_range(int i, int lo, int hi)
{
    // Out-of-range indexes raise error 9, like an index outside a fixed array.
    if (i < lo || i > hi)
        vb::raise(9);
    return i;
}
} // namespace

vb::Integer& open_cell(int i) { return state_flags(in_range(i, 0, 3)); }
// The accessors add offsets: last_entry_texts(2) is string_settings(12), column_colour(3) is
// colour_settings(27), and column_colour_index(1) is colour_settings(28).
QString& last_entry_texts(int i) { return string_settings(10 + in_range(i, 1, 2)); }
Long& column_colour(int i) { return colour_settings(24 + in_range(i, 1, 3)); }
Long& column_colour_index(int i) { return colour_settings(27 + in_range(i, 1, 3)); }

// ---- lifecycle ------------------------------------------------------------------------------------

QString screen_format_to_store()
{
    if (stored_screen_format().isEmpty())
        return screen_format();
    // For example, a stored "241" with a session format of "180" is written as "240".
    return vb::left(stored_screen_format(), 2) + vb::right(screen_format(), 1);
}

void clear_model()
{
    year_records.reset();
    // reset() keeps slot years, so they need their own clear.
    year_records.clear_slot_years();
    week_records.reset();
    week_records2.reset();
    weekday_view_group = 0;
    day_grid.reset();
    opening_hours.reset();
    slot_status.reset();
    day_patterns.reset();
    group_table.reset();
    state_flags.reset();
    string_settings.reset();
    network_settings.reset();
    run_marks.reset();
    form_call_mode = 0;
    data_changed = 0;
    message_answer = 0;
    column_count = 0;
    visible_rows = 0;
    move_buffer.reset();
    current_group = 0;
    selected_cell = 0;
    selected_column = 0;
    cell_palette.reset();
    colour_settings.reset();
    holiday_list.reset();
    lent_week_slot = 0;
    program_folder.clear();
    data_folder.clear();
    ui_language.clear();
    screen_settings.reset();
    screen_size.reset();
    layout_table.reset();
}

void reset_model()
{
    // Everything not set below stays 0 or empty from this clear.
    clear_model();

    // basic settings
    day_grid(1) = 15;
    day_grid(2) = 480;
    day_grid(3) = 1020;
    day_grid(4) = 480;
    for (int d = 1; d <= 7; ++d) {
        opening_hours(d, 5) = 480;
        opening_hours(d, 6) = 720;
        opening_hours(d, 7) = 720;
        opening_hours(d, 8) = 1020;
        day_code(d) = QStringLiteral("1100");
        shown_day_code(d) = QStringLiteral("1100");
    }
    open_day_count() = 7;
    closed_day_count() = 0;
    group_table(1, 0) = QStringLiteral("Gruppe-1");
    group_table(1, 1) = QStringLiteral("Gruppe");
    group_table(1, 2) = QStringLiteral("Gruppe-2");
    group_table(1, 3) = QStringLiteral("Gruppe-3");
    screen_format() = QStringLiteral("180");
    column_colour_index(1) = 4;
    column_colour_index(2) = 1;
    column_colour_index(3) = 6;
    lock_marking() = 1;

    // start-up values
    ui_language = QStringLiteral("deu");
    column_count = 18;
    // The number of groups is kept as text in element (0, 0).
    group_table(0, 0) = QStringLiteral("6");
    station_role() = QStringLiteral("master");
    current_group = 1;
    visible_rows = 17;
    info_mode() = 1;
    practice_name() = QStringLiteral("Praxisname");
    continuation_marker() = cellstr::marker();
    screen_inches() = QStringLiteral("start");
    last_sync_time() = QStringLiteral("01.01.2000");
}

} // namespace planner
