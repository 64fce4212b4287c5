#pragma once
// The error trap of a procedure: a run-time error inside it is reported through the error
// window as str(number) + tag, and the procedure is left. Ending the program passes through.
#include "platform/vb/error.h"

#include <QString>
#include <optional>
#include <utility>

namespace planner {

// Shows the error window with str(number) + tag.
void report_error(int number, const QString& tag);

// Runs body; on a run-time error reports it and returns false (body left at the failure).
//   if (!trap(" tksubs\\eingabe", [&] { ... })) return;
template <class F>
bool trap(const QString& tag, F&& body)
{
    std::optional<int> failed;
    try {
        std::forward<F>(body)();
    } catch (const vb::Error& e) {
        failed = e.number();
    }
    if (!failed)
        return true;
    report_error(*failed, tag);
    return false;
}

// Tag of errors that no procedure traps and that reach the event dispatcher.
inline const QString untrapped_tag = QStringLiteral(" event");

// Makes the forms runtime show untrapped errors of event handlers in the error window.
void install_error_sink();

} // namespace planner
