// The printout of the day overview: its time column and the current group's three columns.
#include "platform/printer/printer.h"
#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "views/drucker.h"
#include "views/overview.h"

namespace planner {

void DruckerForm::druck_ovw()
{
    prn::Printer& p = prn::printer();
    try {
        printer_setup();
    } catch (const vb::Error&) {
        // cancelled (or no printer): nothing printed, nothing said
        p.kill_doc();
        return;
    }
    const auto arial10 = [&p] {
        p.font_name = fonts::arial;
        p.font_size = 10;
    };
    try {
        druckkopf();
        arial10();
        forms::FlexGrid& grid = overview.MSFlexGrid1();
        const int first = (current_group - 1) * 3 + 1;
        int lines = 0;
        for (int r = 1; r < grid.rows(); ++r) {
            QString text[3];
            for (int k = 0; k < 3; ++k)
                text[k] = first + k < grid.cols() ? vb::trim(vb::left(grid.text_matrix(r, first + k), 32)) : QString();
            p.print({prn::tab(6), grid.text_matrix(r, 0), prn::tab(18), text[0], prn::tab(55), text[1], prn::tab(92),
                     text[2]});
            if (++lines > 64) {
                p.new_page();
                druckkopf();
                arial10();
                p.print();
                lines = 0;
            }
        }
        p.end_doc();
    } catch (const vb::Error& e) {
        // a half document must not lead the next printout
        p.kill_doc();
        report_error(e.number(), QStringLiteral(" Drucker_druck"));
    }
}

} // namespace planner
