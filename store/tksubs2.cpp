#include "store/tksubs2.h"

#include "store/core/holidays.h"

namespace planner {

Tksubs2Form& tksubs2_instance()
{
    static Tksubs2Form f;
    return f;
}

Tksubs2Form::Tksubs2Form() : Form(QStringLiteral("tksubs2")) {}

// A container of procedures: no controls of its own.
void Tksubs2Form::design() {}

void Tksubs2Form::ber_fdays() { fill_holiday_list(); }

} // namespace planner
