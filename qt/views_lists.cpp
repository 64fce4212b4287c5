/*
 * Views for the list controls: combo boxes and drive lists on a QComboBox, list boxes and file
 * lists on a QListView, folder lists on a QListWidget. Each create connects the widget's user
 * signals to the control through raise_event, and each sync_kind compares the control's lines,
 * index and other state with cached copies through differs, rebuilding the widget's lines only on
 * a change. Handlers that Qt also fires for changes made by code return while syncing_ is set, and
 * several store the new value in their cache before raising, so the next sync finds nothing to
 * redo. make_list_view picks the view for a control's kind.
 */
#include "qt/view_kinds.h"

#include "platform/vb/cp1252.h"
#include "qt/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <utility>

namespace qtfe {

using forms::Kind;

namespace {

// Copies the control's lines in order, for comparing with the lines the widget was last given.
QStringList items_of(const forms::ListControl& l)
{
    QStringList items;
    items.reserve(l.list_count());
    for (int i = 0; i < l.list_count(); ++i)
        items << l.list(i);
    return items;
}

// ---- combo boxes and drive lists

class ComboView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* b = new QComboBox(parent);
        const auto& c = static_cast<const forms::ComboBox&>(*ctl_);
        // Style 0 is the editable combo; any other style is a drop-down list with no edit field.
        b->setEditable(c.style == 0);
        b->setMaxVisibleItems(8);
        // activated comes from the user only, so setCurrentIndex in sync_kind raises nothing here.
        QObject::connect(b, &QComboBox::activated, this, [this](int i) {
            if (ctl_ && forms::runtime().accepts_input(*ctl_))
                raise_event([this, i] { static_cast<forms::ComboBox*>(ctl_)->set_list_index(i); });
        });
        if (b->isEditable())
            QObject::connect(b, &QComboBox::editTextChanged, this, [this](const QString& s) {
                // editTextChanged also fires for setEditText, hence the syncing_ test; text_ takes
                // the typed text first so the next sync finds no change and leaves the edit field
                // and its cursor alone.
                if (ctl_ && !syncing_) {
                    text_ = s;
                    raise_event([this, s] { static_cast<forms::ComboBox*>(ctl_)->set_text(s); });
                }
            });
        w_ = b;
        watch(w_, w_);
    }
    // A drop-down list shows its back colour on the whole box.
    void apply_colours(QColor back, QColor fore) override
    {
        const bool list = !static_cast<QComboBox*>(w_)->isEditable();
        set_colours(w_, list ? back : system_face(), back, fore);
    }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::ComboBox&>(*ctl_);
        auto* b = static_cast<QComboBox*>(w_);
        // Lines are replaced whole on any change, which clears the box's current item.
        const bool items_changed = differs(items_, items_of(c));
        if (items_changed) {
            b->clear();
            b->addItems(items_);
        }
        // Hence the index is set again after a rebuild; index_ starts at -2 so even -1 is applied
        // on the first sync, and -1 leaves no item current.
        if (differs(index_, c.list_index()) || items_changed)
            b->setCurrentIndex(index_);
        // After the index, because choosing an item in an editable box writes that item's text
        // into the edit field, and the control's text must win.
        if (b->isEditable() && differs(text_, c.text()))
            b->setEditText(text_);
    }

private:
    QStringList items_;
    QString text_;
    int index_ = -2;
};

class DriveView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* b = new QComboBox(parent);
        QObject::connect(b, &QComboBox::activated, this, [this](int i) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            auto& d = static_cast<forms::DriveListBox&>(*ctl_);
            // The drive is copied out of the control's list, checked against the index Qt gives,
            // before the event is raised.
            if (i >= 0 && i < d.drives.size()) {
                const QString drive = d.drives[i];
                raise_event([&d, drive] { d.set_drive(drive); });
            }
        });
        w_ = b;
        watch(w_, w_);
    }
    void sync_kind() override
    {
        const auto& d = static_cast<const forms::DriveListBox&>(*ctl_);
        auto* b = static_cast<QComboBox*>(w_);
        const bool changed = differs(drives_, d.drives);
        if (changed) {
            b->clear();
            b->addItems(drives_);
        }
        if (differs(drive_, d.drive()) || changed)
            b->setCurrentIndex(int(drives_.indexOf(drive_)));
    }

private:
    QStringList drives_;
    QString drive_;
};

// ---- list boxes and file lists

// The lines of a list control, read from it as they are shown; reset when they change.
class LinesModel : public QAbstractListModel {
public:
    // Holds a reference to the view's ctl_ pointer rather than a copy, so detach() making it null
    // stops all reading at once.
    LinesModel(forms::Control* const& ctl, QObject* parent) : QAbstractListModel(parent), ctl_(ctl) {}
    // The row count comes from reset, not from the control, so the list sees new lines only after
    // sync_kind resets the model.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !ctl_ || i.row() >= rows_)
            return {};
        return static_cast<const forms::ListControl*>(ctl_)->list(i.row());
    }
    void reset(int rows)
    {
        // The reset makes the list drop its rows, selection and current item and ask for
        // everything again.
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

private:
    forms::Control* const& ctl_; // the view's control; null once the form is gone
    int rows_ = 0;
};

// A list box never scrolls sideways: a line longer than the box is cut at its right side.
class LinesList : public QListView {
public:
    using QListView::QListView;

protected:
    void updateGeometries() override
    {
        QListView::updateGeometries();
        // Set after the base has sized the bar, so neither wheel nor keys can move the lines
        // sideways.
        horizontalScrollBar()->setRange(0, 0);
    }
};

// A line is cut where the list's scroll bar begins, whether the bar shows or not, so a line
// shows the same characters in a short list and in a long one. In a list that wraps its lines,
// a longer line is broken there into as many rows as it needs.
class CutLines : public QStyledItemDelegate {
public:
    CutLines(QListView* list, bool wrap) : QStyledItemDelegate(list), wrap_(wrap) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!wrap_)
            return QStyledItemDelegate::sizeHint(option, index);
        // Measured with the text broken at room() from x 0, so the row height matches the breaks
        // paint draws.
        QStyleOptionViewItem o = option;
        o.rect = QRect(0, 0, room(), 1); // the width the text is broken at
        o.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(o, index);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* list = static_cast<const QListView*>(parent());
        const int room = this->room();
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QStyle* style = list->style();
        QStyleOptionViewItem back = o; // the row's background, selection and focus across the box
        back.text.clear();
        // This first pass draws background, selection and focus over the whole row without text,
        // so a selected row is marked past the cut.
        style->drawControl(QStyle::CE_ItemViewItem, &back, p, list);
        if (wrap_) { // broken at the width it was measured at
            o.features |= QStyleOptionViewItem::WrapText;
            // A wrapping line is laid out in the width up to room(), breaking where sizeHint
            // measured it.
            o.rect.setWidth(std::max(0, room - o.rect.left()));
        }
        // The text is cut at room(); save and restore keep this clip from reaching the next row.
        p->save();
        p->setClipRect(QRect(o.rect.left(), o.rect.top(), std::max(0, room - o.rect.left()), o.rect.height()),
                       Qt::IntersectClip);
        // Focus was drawn in the first pass; drawing it again would put a second mark inside the
        // cut.
        o.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, list);
        p->restore();
    }

private:
    // The viewport width with the scroll bar counted in: with a 200-pixel viewport and a 16-pixel
    // bar, a hidden bar gives 200 - 16 = 184, and a shown bar leaves a 184-pixel viewport, so
    // lines are cut at 184 either way.
    int room() const
    {
        const auto* list = static_cast<const QListView*>(parent());
        int room = list->viewport()->width();
        if (!list->verticalScrollBar()->isVisible())
            room -= list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        return room;
    }
    bool wrap_;
};

// List boxes and file lists: rows come from LinesModel, and a change of the current row (single
// selection) or of the selection (multiple selection) is sent to the control.
class ListView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* l = new LinesList(parent);
        // The model belongs to the list widget and reads through the view's own ctl_ member.
        model_ = new LinesModel(ctl_, l);
        l->setModel(model_);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lines are cut by CutLines rather than ended with an ellipsis.
        l->setTextElideMode(Qt::ElideNone);
        const bool wrap = ctl_->kind() == Kind::ListBox && static_cast<const forms::ListBox&>(*ctl_).wrap_items;
        l->setItemDelegate(new CutLines(l, wrap));
        // one line of one font each: no row measured on its own, unless a line can take several
        l->setUniformItemSizes(!wrap);
        if (wrap) {
            l->setWordWrap(true);
            l->setResizeMode(QListView::Adjust); // rows measured again at a new width
        }
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (ctl_->kind() == Kind::ListBox) {
            const int m = static_cast<const forms::ListBox&>(*ctl_).multi_select;
            // multi_select 1 toggles a row per click, 2 extends with Shift and Ctrl, any other
            // value selects one row; a file list keeps single selection.
            l->setSelectionMode(m == 1   ? QAbstractItemView::MultiSelection
                                : m == 2 ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
            multi_ = m != 0;
        }
        QObject::connect(l->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this](const QModelIndex& current) {
                             // Single selection only; index_ takes the new row first so the next
                             // sync does not set it back, and no current row becomes -1.
                             if (!ctl_ || syncing_ || multi_)
                                 return;
                             const int row = current.isValid() ? current.row() : -1;
                             index_ = row;
                             raise_event([this, row] { static_cast<forms::ListControl*>(ctl_)->set_list_index(row); });
                         });
        QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, l] {
            if (!ctl_ || syncing_ || !multi_)
                return;
            raise_event([this, l] {
                auto& b = static_cast<forms::ListBox&>(*ctl_);
                const QItemSelectionModel& s = *l->selectionModel();
                // Copies each row's selection to the control, stopping at the shorter of the
                // model's rows and the control's lines.
                for (int i = 0; i < model_->rowCount({}) && i < b.list_count(); ++i)
                    b.set_selected(i, s.isSelected(model_->index(i)));
                const int current = s.currentIndex().isValid() ? s.currentIndex().row() : -1;
                // A changed current row goes through set_list_index; otherwise click() is called,
                // so each selection change reaches the control one way or the other.
                if (b.list_index() != current)
                    b.set_list_index(current);
                else
                    b.click();
            });
        });
        w_ = l;
        // Mouse events arrive at the scroll area's viewport, keys at the list itself.
        watch(l->viewport(), l);
    }
    void before_press(QPoint p) override
    {
        auto* l = static_cast<QListView*>(w_);
        // p is in the list's coordinates; rows are found in the viewport's.
        const QModelIndex i = l->indexAt(l->viewport()->mapFrom(l, p));
        // Pressing the row that is already current changes no row and so fires no
        // currentRowChanged; click_on_release raises Click for it instead, while multiple
        // selection reports through selectionChanged.
        pressed_again_ = !multi_ && i.isValid() && i.row() == l->currentIndex().row();
    }
    bool click_on_release() const override { return pressed_again_; }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::ListControl&>(*ctl_);
        auto* l = static_cast<QListView*>(w_);
        // lines_revision stands for the control's lines, so they need not be compared one by one.
        const bool items_changed = differs(revision_, c.lines_revision());
        if (items_changed) {
            model_->reset(c.list_count());
            l->scrollToTop(); // new lines are shown from the first, as after a clear
        }
        if (differs(index_, c.list_index()) || items_changed) {
            QItemSelectionModel& s = *l->selectionModel();
            // Applied again after a reset, which drops the current row; a negative index clears
            // it.
            if (index_ < 0)
                s.setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
            else
                s.setCurrentIndex(model_->index(index_), multi_ ? QItemSelectionModel::NoUpdate
                                                                : QItemSelectionModel::ClearAndSelect);
        }
        if (multi_) {
            const auto& b = static_cast<const forms::ListBox&>(*ctl_);
            QItemSelectionModel& s = *l->selectionModel();
            for (int i = 0; i < model_->rowCount({}); ++i)
                if (s.isSelected(model_->index(i)) != b.selected(i))
                    s.select(model_->index(i), b.selected(i) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        }
        if (ctl_->kind() == Kind::ListBox) {
            const int top = static_cast<const forms::ListBox&>(*ctl_).top_index;
            // top_ takes the value even when it is out of range; only a row that exists is
            // scrolled to the top.
            if (differs(top_, top) && top >= 0 && top < model_->rowCount({}))
                l->scrollTo(model_->index(top), QAbstractItemView::PositionAtTop);
        }
    }

private:
    LinesModel* model_ = nullptr;
    quint64 revision_ = 0;
    int index_ = -2, top_ = 0;
    bool multi_ = false;
    bool pressed_again_ = false;
};

// ---- folder lists: the path's folders from the top, then its sub-folders

class DirView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* l = new QListWidget(parent);
        // itemActivated fires on a double click or Enter, as the platform decides; each item
        // carries its full path in Qt::UserRole.
        QObject::connect(l, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            const QString path = item->data(Qt::UserRole).toString();
            raise_event([this, path] { static_cast<forms::DirListBox*>(ctl_)->set_path(path); });
        });
        w_ = l;
        watch(l->viewport(), l);
    }
    void sync_kind() override
    {
        const auto& d = static_cast<const forms::DirListBox&>(*ctl_);
        // A folder list with no path shows no sub-folders.
        const QStringList subs = d.path().isEmpty() ? QStringList() : d.list();
        bool changed = differs(path_, d.path());
        // |= rather than ||, so both caches are brought up to date even when the path already
        // differs.
        changed |= differs(subs_, subs);
        if (!changed)
            return;
        auto* l = static_cast<QListWidget*>(w_);
        l->clear();
        QStringList chain;
        // Walks up from the path, putting each folder in front, until the root set on the control
        // or the top of the file system; an empty path gives no chain.
        for (QDir dir(path_); !path_.isEmpty();) {
            chain.prepend(dir.absolutePath());
            if (!d.root.isEmpty() && QDir::cleanPath(dir.absolutePath()) == QDir::cleanPath(d.root))
                break;
            if (!dir.cdUp())
                break;
        }
        int depth = 0;
        for (const QString& p : chain) {
            // A top folder such as / has an empty dirName and is shown by its full path.
            const QString name = QDir(p).dirName().isEmpty() ? p : QDir(p).dirName();
            // Each level is indented two more blanks: /home/a gives /, /home and /home/a at 0, 2
            // and 4 blanks, and its sub-folders at 6.
            auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, l);
            item->setData(Qt::UserRole, p);
            ++depth;
        }
        // The path itself, last of the chain, becomes the current row; with no chain this is -1.
        l->setCurrentRow(int(chain.size()) - 1);
        for (const QString& s : subs_) {
            const QString name = s.contains(QLatin1Char('/')) ? QDir(s).dirName() : s;
            auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, l);
            // A sub-folder given with slashes is shown and opened by its last part, under the
            // path.
            item->setData(Qt::UserRole, QDir(path_).absoluteFilePath(name));
        }
    }

private:
    QString path_;
    QStringList subs_;
};

} // namespace

// List boxes and file lists share ListView; kinds without a list view get null.
View* make_list_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    switch (c.kind()) {
    case Kind::ComboBox: return new ComboView(fe, win, c);
    case Kind::ListBox:
    case Kind::FileListBox: return new ListView(fe, win, c);
    case Kind::DriveListBox: return new DriveView(fe, win, c);
    case Kind::DirListBox: return new DirView(fe, win, c);
    default: return nullptr;
    }
}

} // namespace qtfe
