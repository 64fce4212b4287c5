// Time text and minutes; the order of the month labels.
#include "platform/vb/vb.h"
#include "store/core/time_text.h"
#include "store/error_trap.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

template <class N>
void convert(QString& text, N& minutes)
{
    // Runs the conversion inside trap, labelled with this procedure's name.
    trap(QStringLiteral(" tksubs\\timechange"), [&] {
        // Trimming first makes a text of blanks count as empty: "  " becomes "", and then the
        // minutes are written out as time text.
        text = vb::trim(text);
        if (!text.isEmpty())
            minutes = N(minutes_of(text));
        else
            text = time_text(double(minutes));
    });
}

} // namespace

void TksubsForm::timechange(QString& text, int& minutes) { convert(text, minutes); }
void TksubsForm::timechange(QString& text, vb::Integer& minutes) { convert(text, minutes); }
void TksubsForm::timechange(QString& text, double& minutes) { convert(text, minutes); }
void TksubsForm::timechange(QString& text, float& minutes) { convert(text, minutes); }

void TksubsForm::sortmon(int month)
{
    // The top of Label50(1) is read before the loop because the loop moves that label whenever
    // month is not 1.
    const double first = main.Label50(1).top;
    // Example with month 11: Label50(11) stays at first, Label50(12) goes 255 lower, then
    // Label50(1) 510 lower, and so on; each tag holds the label's place 1..12.
    for (int i = 1; i <= 12; ++i) {
        forms::Label& label = main.Label50(month);
        label.top = first + (i - 1) * 255;
        label.tag = QString::number(i);
        month = month == 12 ? 1 : month + 1;
    }
}

} // namespace planner
