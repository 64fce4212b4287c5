#pragma once
// The hidden window `sprachen`: English texts that other windows take over.
#include "platform/forms/form.h"

#include <functional>

namespace planner {

class SprachenForm : public forms::Form {
public:
    SprachenForm();

    // English lines 1..4 and title of backup message n; l1..l4 are emptied first, the title
    // stays for a number without English text.
    void datensichmessage(int n, const QString& x, QString& l1, QString& l2, QString& l3, QString& l4,
                          QString& title);
    // English captions of the backup window (filled by the English tables).
    std::function<void()> sdatensich;

protected:
    void design() override;
};

SprachenForm& sprachen_instance();
inline SprachenForm& sprachen = sprachen_instance();

} // namespace planner
