// Time text and minutes; the order of the month labels.
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

// The number a piece of text begins with; 0 when it does not begin with a digit.
int leading_number(const QString& piece)
{
    int value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString two_digits(qint64 n) { return vb::right(QStringLiteral("0") + QString::number(n), 2); }

template <class N>
void time_text(QString& text, N& minutes)
{
    trap(QStringLiteral(" tksubs\\timechange"), [&] {
        text = vb::trim(text);
        if (!text.isEmpty()) {
            minutes = N(leading_number(vb::left(text, 2)) * 60 + leading_number(vb::right(text, 2)));
        } else {
            const double m = double(minutes);
            text = two_digits(qint64(vb::int_(m / 60))) + QStringLiteral(":") + two_digits(vb::clng(m) % 60);
        }
    });
}

} // namespace

void TksubsForm::timechange(QString& text, int& minutes) { time_text(text, minutes); }
void TksubsForm::timechange(QString& text, vb::Integer& minutes) { time_text(text, minutes); }
void TksubsForm::timechange(QString& text, double& minutes) { time_text(text, minutes); }
void TksubsForm::timechange(QString& text, float& minutes) { time_text(text, minutes); }

void TksubsForm::sortmon(int month)
{
    const double first = main.Label50(1).top;
    for (int i = 1; i <= 12; ++i) {
        forms::Label& label = main.Label50(month);
        label.top = first + (i - 1) * 255;
        label.tag = QString::number(i);
        month = month == 12 ? 1 : month + 1;
    }
}

} // namespace planner
