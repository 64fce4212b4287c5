#pragma once
// Run-time errors of the language runtime, carrying the platform's numbers.
#include <QString>
#include <stdexcept>

namespace vb {

// A run-time error: number and description as the platform reports them.
class Error : public std::exception {
public:
    Error(int number, QString description = {});
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    std::string what_;
};

// The platform's description of an error number ("Subscript out of range" for 9 ...).
QString error_description(int number);

// Raises run-time error `number`.
[[noreturn]] void raise(int number);

// Thrown by end_program(): ends the program from any depth; no error trap catches it.
struct EndProgram {
    int exit_code = 0;
};

// The text an error trap hands to the error window: str(number) + tag.
QString error_text(int number, const QString& tag);

} // namespace vb
