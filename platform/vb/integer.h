#pragma once
// The language's 16-bit Integer: storing a value outside -32768..32767 raises error 6.
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QtGlobal>
#include <concepts>
#include <type_traits>

namespace vb {

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

class Integer {
public:
    constexpr Integer() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Integer(T v) : value_(narrow(v)) {}
    // Rounded half to even, as CInt.
    Integer(double v) : value_(qint16(cint(v))) {}
    Integer(bool) = delete;

    operator int() const { return value_; }

    // Integer op Integer stays an Integer and overflows as one; with another number the
    // arithmetic is done in the wider type and checked when stored back.
#define VB_INTEGER_OPERATOR(op)                                                               \
    friend Integer operator op(Integer a, Integer b) { return Integer(a.value_ op b.value_); } \
    template <Arithmetic T>                                                                   \
    friend auto operator op(Integer a, T b) { return int(a.value_) op b; }                    \
    template <Arithmetic T>                                                                   \
    friend auto operator op(T a, Integer b) { return a op int(b.value_); }                    \
    template <class T>                                                                        \
    Integer& operator op##=(T b) { return *this = Integer(*this op b); }
    VB_INTEGER_OPERATOR(+)
    VB_INTEGER_OPERATOR(-)
    VB_INTEGER_OPERATOR(*)
#undef VB_INTEGER_OPERATOR

    // "/" divides as doubles, as in the language; dividing by zero raises error 11.
    template <class T>
        requires(Arithmetic<T> || std::same_as<T, Integer>)
    friend double operator/(Integer a, T b) { return divide(a.value_, double(b)); }
    template <Arithmetic T>
    friend double operator/(T a, Integer b) { return divide(double(a), b.value_); }

    Integer& operator++() { return *this += Integer(1); }
    Integer& operator--() { return *this -= Integer(1); }
    Integer operator++(int) { Integer old = *this; ++*this; return old; }
    Integer operator--(int) { Integer old = *this; --*this; return old; }

private:
    static double divide(double a, double b)
    {
        if (b == 0)
            raise(11);
        return a / b;
    }

    template <std::integral T>
    static qint16 narrow(T v)
    {
        const bool fits = std::is_signed_v<T> ? (static_cast<long long>(v) >= -32768 && static_cast<long long>(v) <= 32767)
                                              : static_cast<unsigned long long>(v) <= 32767;
        if (!fits)
            raise(6);
        return static_cast<qint16>(v);
    }

    qint16 value_ = 0;
};

template <class T>
concept WholeNumber = (std::integral<T> && !std::same_as<T, bool>) || std::same_as<T, Integer>;

// Int(a / b) on whole numbers: the quotient rounded down, as the language's Int of a
// division gives it (55 / 20 gives 2, -7 / 2 gives -4). Storing `a / b` in an Integer would
// round half to even instead (2.75 becomes 3). Dividing by zero raises error 11.
template <WholeNumber A, WholeNumber B>
int int_div(A a, B b)
{
    const long long n = static_cast<long long>(a), d = static_cast<long long>(b);
    if (d == 0)
        raise(11);
    long long q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0)))
        --q;
    return static_cast<int>(q);
}

} // namespace vb
