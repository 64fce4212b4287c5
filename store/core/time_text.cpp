#include "store/core/time_text.h"

#include "platform/vb/numbers.h"
#include "platform/vb/text.h"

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

} // namespace

QString time_text(double minutes)
{
    return two_digits(qint64(vb::int_(minutes / 60))) + QStringLiteral(":") + two_digits(vb::clng(minutes) % 60);
}

int minutes_of(const QString& text)
{
    const QString t = vb::trim(text);
    if (t.isEmpty())
        return 0;
    return leading_number(vb::left(t, 2)) * 60 + leading_number(vb::right(t, 2));
}

} // namespace planner
