/*
 * Connects vertical scroll bars, month calendars and flex grids to the corresponding form
 * controls. Changes the person makes in a widget are stored in the view first, then passed to the
 * control through raise_event. sync_kind copies the control's state back into the widget, and only
 * for values that changed. While syncing_ is set, widget signals are ignored, so values the
 * program writes are not sent back to the control as if the person had entered them. The grid also
 * keeps what each cell last showed, so a sync rewrites only cells that changed.
 */
#include "qt/view_kinds.h"

#include "platform/vb/cp1252.h"
#include "qt/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QTableView>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qtfe {

using forms::Kind;

namespace {

// ---- scroll bars: a maximum below the minimum turns the bar round

class ScrollView : public View {
public:
    using View::View;
    // The bar is always vertical. Its value is stored in value_ before the event is raised, so the
    // next sync does not push the same value back to the widget.
    void create(QWidget* parent) override
    {
        auto* s = new QScrollBar(Qt::Vertical, parent);
        QObject::connect(s, &QScrollBar::valueChanged, this, [this](int v) {
            if (!ctl_ || syncing_)
                return;
            value_ = v;
            raise_event([this, v] { static_cast<forms::VScrollBar*>(ctl_)->set_value(v); });
        });
        w_ = s;
        watch(w_, w_);
    }
    // The wheel moves the bar by its small change per notch, as its arrows do.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != w_ || e->type() != QEvent::Wheel)
            return View::eventFilter(o, e);
        // While the control does not accept input, the wheel is swallowed instead of being passed
        // to the bar.
        if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
            return true;
        wheel_ += static_cast<QWheelEvent*>(e)->angleDelta().y();
        // Partial turns add up until they reach a full notch. For example, two deltas of 60 make
        // one notch, and -200 makes -1 notch with -80 kept; integer division truncates toward
        // zero.
        const int notches = wheel_ / 120;
        wheel_ -= notches * 120;
        if (notches != 0)
            raise_event([this, notches] {
                auto& bar = *static_cast<forms::VScrollBar*>(ctl_);
                // Wheel up moves towards the top, where the minimum is (the larger end when
                // the bar is turned round).
                const int step = (bar.max() < bar.min() ? 1 : -1) * bar.small_change;
                const int lo = std::min(bar.min(), bar.max()), hi = std::max(bar.min(), bar.max());
                // The result is kept inside the range whichever end is larger.
                bar.set_value(std::clamp(bar.value() + notches * step, lo, hi));
            });
        // Consumed, so the scroll bar does not also scroll itself from the same wheel event.
        return true;
    }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::VScrollBar&>(*ctl_);
        auto* s = static_cast<QScrollBar*>(w_);
        bool range = differs(min_, c.min());
        range |= differs(max_, c.max());
        if (range) {
            // When max < min, Qt gets the ordered range and the bar is shown and driven upside
            // down, so the minimum stays at the top.
            const bool inverted = max_ < min_;
            s->setRange(std::min(min_, max_), std::max(min_, max_));
            s->setInvertedAppearance(inverted);
            s->setInvertedControls(inverted);
        }
        // The value is also set again after a range change, because setRange may have clamped the
        // widget's value.
        if (differs(value_, c.value()) || range)
            s->setValue(value_);
        s->setSingleStep(std::max(1, c.small_change));
        s->setPageStep(std::max(1, c.large_change));
    }

private:
    // Sentinel values that make the first sync apply the range and the value.
    int min_ = 0, max_ = -1, value_ = -1;
    int wheel_ = 0; // eighths of a degree not yet turned into a notch
};

// ---- month calendar

// The short day names ("Mo.") get a smaller header font where the columns are too narrow for
// them, instead of being cut to "...".
void fit_day_names(QCalendarWidget* c)
{
    auto* view = c->findChild<QTableView*>();
    if (!view)
        return;
    // A week-number column adds an eighth column.
    const int columns = c->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 7 : 8;
    // For example, a 280-pixel viewport with seven columns leaves 280/7 - 6 = 34 pixels for each
    // name.
    const int room = view->viewport()->width() / columns - 6; // the item's text margins
    const auto widest = [c](const QFont& font) {
        const QFontMetrics m(font);
        int w = 0;
        for (int day = 1; day <= 7; ++day)
            w = std::max(w, m.horizontalAdvance(c->locale().dayName(day, QLocale::ShortFormat)));
        return w;
    };
    QFont font = c->font();
    const int full = QFontInfo(font).pixelSize();
    font.setPixelSize(full);
    // Shrinks one pixel at a time, but never below 8 pixels, even if the names still do not fit.
    while (widest(font) > room && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    QTextCharFormat header = c->headerTextFormat();
    const int now = header.hasProperty(QTextFormat::FontPixelSize) ? header.intProperty(QTextFormat::FontPixelSize) : full;
    // Returns early when the size is unchanged, which avoids setting the header format again on
    // every resize.
    if (now == font.pixelSize())
        return;
    // At full size the property is removed rather than set, so the header keeps following the
    // widget's font.
    if (font.pixelSize() == full)
        header.clearProperty(QTextFormat::FontPixelSize);
    else
        header.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
    c->setHeaderTextFormat(header);
}

class CalendarView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* c = new QCalendarWidget(parent);
        // These defaults match the view's start_ of 2.
        c->setFirstDayOfWeek(Qt::Monday);
        c->setGridVisible(false);
        c->setLocale(QLocale(QLocale::German, QLocale::Germany));
        // A click first selects the date, if it was not already selected, and then reports the
        // click. Input is ignored while the control does not accept it.
        QObject::connect(c, &QCalendarWidget::clicked, this, [this](QDate d) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            value_ = d;
            raise_event([this, d] {
                auto& m = static_cast<forms::MonthView&>(*ctl_);
                if (m.value() != d)
                    m.set_value(d);
                m.date_click(d);
            });
        });
        // Reports selection changes made by the keyboard or by navigation; a change the click
        // already made is not reported a second time, because the value then already matches.
        QObject::connect(c, &QCalendarWidget::selectionChanged, this, [this, c] {
            if (!ctl_ || syncing_)
                return;
            const QDate d = c->selectedDate();
            auto& m = static_cast<forms::MonthView&>(*ctl_);
            if (m.value() != d) {
                value_ = d;
                raise_event([&m, d] { m.set_value(d); });
            }
        });
        w_ = c;
        auto* view = c->findChild<QTableView*>();
        // The day table's viewport takes the mouse, and the focus proxy, if there is one, takes
        // the keys.
        watch(view ? view->viewport() : nullptr, c->focusProxy() ? c->focusProxy() : c);
    }
    // the viewport is watched: its resizes reach this filter
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Any resize of a watched object refits the day names to the new column width.
        if (e->type() == QEvent::Resize && w_)
            fit_day_names(static_cast<QCalendarWidget*>(w_));
        return View::eventFilter(o, e);
    }
    void sync_kind() override
    {
        const auto& m = static_cast<const forms::MonthView&>(*ctl_);
        auto* c = static_cast<QCalendarWidget*>(w_);
        bool range = differs(min_, m.min_date);
        range |= differs(max_, m.max_date);
        if (range)
            c->setDateRange(min_.isValid() ? min_ : QDate(1753, 1, 1),
                            max_.isValid() ? max_ : QDate(9999, 12, 31));
        // An invalid date leaves the widget's selection as it was.
        if ((differs(value_, m.value()) || range) && value_.isValid())
            c->setSelectedDate(value_);
        if (differs(weeks_, m.show_week_numbers))
            c->setVerticalHeaderFormat(weeks_ ? QCalendarWidget::ISOWeekNumbers
                                              : QCalendarWidget::NoVerticalHeader);
        if (differs(start_, m.start_of_week))
            c->setFirstDayOfWeek(start_ == 1 ? Qt::Sunday : Qt::DayOfWeek(start_ - 1));
        // Runs on every sync, since adding or removing week numbers changes the number of columns.
        fit_day_names(c);
    }

private:
    QDate value_, min_, max_;
    bool weeks_ = false;
    int start_ = 2;
};

// ---- flex grid

class GridView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* t = new QTableWidget(parent);
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        // rows and columns as narrow as the grid sets them, not as the font would like
        t->horizontalHeader()->setMinimumSectionSize(1);
        t->verticalHeader()->setMinimumSectionSize(1);
        // The widget neither selects nor edits; the current cell is kept in the control.
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setWordWrap(false);
        w_ = t;
        watch(t->viewport(), t);
    }
    bool click_on_release() const override { return true; }
    // Before the press is handled, the current cell becomes the one under the pointer; a press
    // outside any cell leaves it unchanged.
    void before_press(QPoint p) override
    {
        auto* t = static_cast<QTableWidget*>(w_);
        // The point is given in table coordinates, while indexAt expects viewport coordinates.
        const QModelIndex i = t->indexAt(t->viewport()->mapFrom(t, p));
        if (!i.isValid())
            return;
        auto& g = static_cast<forms::FlexGrid&>(*ctl_);
        raise_event([&g, i] {
            g.set_row(i.row());
            g.set_col(i.column());
        });
    }
    void sync_kind() override
    {
        const auto& g = static_cast<const forms::FlexGrid&>(*ctl_);
        auto* t = static_cast<QTableWidget*>(w_);
        if (differs(rows_, g.rows()))
            t->setRowCount(rows_);
        // A font change forces every cell to be rewritten, because each item stores its own copy
        // of the font.
        bool fresh = font_changed_; // every cell carries the grid's font
        if (differs(cols_, g.cols())) {
            t->setColumnCount(cols_);
            // Cells are cached row by row at r * cols_ + c, so a new column count moves every
            // index, while extra rows only add entries at the end.
            fresh = true; // the cells moved in the cache
        }
        if (differs(grid_, g.grid_color))
            t->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                                 .arg(colour(grid_).name()));
        // Bit 1 of scroll_bars allows the horizontal bar and bit 2 the vertical one.
        t->setHorizontalScrollBarPolicy(g.scroll_bars & 1 ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(g.scroll_bars & 2 ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        widths_.resize(cols_);
        heights_.resize(rows_);
        // Whole pixels downwards, so that a grid sized for its rows and columns holds them.
        const auto cell_px = [](double twips) { return std::max(1, int(twips / twips_per_pixel)); };
        for (int c = 0; c < cols_; ++c)
            if (differs(widths_[c], cell_px(g.col_width(c))))
                t->setColumnWidth(c, widths_[c]);
        for (int r = 0; r < rows_; ++r)
            if (differs(heights_[r], cell_px(g.row_height(r))))
                t->setRowHeight(r, heights_[r]);
        cells_.resize(qsizetype(rows_) * cols_);
        if (fresh)
            cells_.assign(cells_.size(), Drawn{});
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                sync_cell(t, g, r, c);
    }

private:
    struct Drawn {
        QString text;
        // Sentinel values that make a reset entry differ from the cell's own values.
        qint32 back = -2, fore = -2;
        int alignment = -2;
        bool bold = false;
        bool operator==(const Drawn&) const = default;
    };
    void sync_cell(QTableWidget* t, const forms::FlexGrid& g, int r, int c)
    {
        const auto& cell = g.cell(r, c);
        // Cells in a fixed row or column fall back to the fixed background colour.
        const bool fixed = r < g.fixed_rows || c < g.fixed_cols;
        // Negative values in the cell mean "use the grid's default", whether background,
        // foreground or alignment.
        Drawn now{cell.text,
                  cell.back >= 0 ? cell.back : fixed ? g.back_color_fixed : g.back_color,
                  cell.fore >= 0 ? cell.fore : g.fore_color,
                  cell.alignment >= 0 ? cell.alignment : g.col_alignment(c), cell.bold};
        // Unchanged cells are skipped; items are created only for cells that are actually written.
        if (!differs(cells_[qsizetype(r) * cols_ + c], now))
            return;
        auto* item = t->item(r, c);
        if (!item) {
            item = new QTableWidgetItem;
            t->setItem(r, c, item);
        }
        item->setText(now.text);
        item->setBackground(colour(now.back));
        item->setForeground(colour(now.fore));
        // Flex grid alignments: 0-2 left, 3-5 centre, 6-8 right; 9 general.
        const int a = now.alignment;
        // Any alignment outside 3 to 8, including the general alignment 9, is drawn left-aligned.
        item->setTextAlignment((a >= 6 && a <= 8   ? Qt::AlignRight
                                : a >= 3 && a <= 5 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        QFont f = font_;
        // A cell shows bold if it is bold itself or if the grid's font is bold.
        f.setBold(now.bold || font_.bold());
        item->setFont(f);
    }
    int rows_ = -1, cols_ = -1;
    qint32 grid_ = -1;
    std::vector<int> widths_, heights_;
    std::vector<Drawn> cells_;
};

} // namespace

View* make_scroll_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    return new ScrollView(fe, win, c);
}

View* make_calendar_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    return new CalendarView(fe, win, c);
}

View* make_grid_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    return new GridView(fe, win, c);
}

} // namespace qtfe
