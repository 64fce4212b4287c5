#pragma once
// The hidden window `netz` with the network refresh, and the network edition's writer with
// its messages and redraw (the memo and the merge are in the core).
#include "platform/forms/form.h"
#include "store/core/network_save.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace planner {

class NetzForm : public forms::Form {
public:
    NetzForm();

    FORMS_CONTROL(FileListBox, File1) // hidden: the data folder's "*.tkx*"
    FORMS_CONTROL(ListBox, List1)     // hidden: the week files the last refresh read again

    // "Termine aktualisieren": reads the week files of the one-year window whose time or size
    // differs from this station's memo, or whose time was too recent when this station last
    // read them (network::settle_ms); those whose bytes differ from what this station last
    // read or wrote go into their slot (merged with this station's unsaved changes of that
    // slot). Shows the time in main.Label24 and redraws the shown week when one of them has its
    // week number.
    void routine1();

protected:
    void design() override;
};

NetzForm& netz_instance();
inline NetzForm& netz = netz_instance();

namespace network {

// Tells the user of the clashes (day, time and both names), all in one message.
void report_clashes(const QList<Clash>& clashes);

// The writer of the network edition (called by the week-file writer). Under the week file's
// lock: a file whose bytes differ from this station's memo is merged into the slot (a file
// that vanished counts as empty), the result written and renamed over it. The slot is drawn
// again when it is the shown week; clashes are told after the lock is given back, or added
// to `met` for the caller to tell with those of its other files. Reported on failure; true
// when written.
bool write_week_file(int column, int slot, int year, QList<Clash>* met = nullptr);

class UnfitShare;

// Tells the user, the first time in a program run, that the data folder `dir` cannot hold the
// week lock (`e`: no hard links, or links numbered apart) and what the shared folder needs.
// True when it told it now; false when it was told before (the caller reports the error as
// any other).
bool tell_unfit_share(const UnfitShare& e, const QString& dir);
// Told already in this run.
bool& unfit_share_told();

// Redraws the shown week from the store (refresh and merge).
void redraw_shown_week();
// The same after a command's save when `slot` is the shown week and the week view shows the
// one-year window, the highlight staying on its row.
void redraw_shown_week_of(int slot);

} // namespace network

} // namespace planner
