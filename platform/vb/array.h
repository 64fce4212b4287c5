#pragma once
// Fixed arrays with declared bounds per dimension, stored contiguously (last index fastest).
// An index outside the bounds raises error 9.
#include "platform/vb/error.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace vb {

struct Bound {
    int lower;
    int upper;
};

template <class T, int Dims>
class Array {
    static_assert(Dims >= 1 && Dims <= 4, "1 to 4 dimensions");

public:
    // No elements until redim(); every index raises error 9.
    Array() = default;
    // vb::Array<QString, 2> a({{0, 6}, {0, 3}});
    Array(std::initializer_list<Bound> bounds) { redim(bounds); }

    template <class... I>
        requires(sizeof...(I) == Dims && ((std::convertible_to<I, int> && !std::is_floating_point_v<I>) && ...))
    T& operator()(I... index)
    {
        return cells_[offset({int(index)...})].value;
    }

    template <class... I>
        requires(sizeof...(I) == Dims && ((std::convertible_to<I, int> && !std::is_floating_point_v<I>) && ...))
    const T& operator()(I... index) const
    {
        return cells_[offset({int(index)...})].value;
    }

    // Bounds of dimension 1..Dims; another dimension raises error 9.
    int lbound(int dim = 1) const { return bound(dim).lower; }
    int ubound(int dim = 1) const { return bound(dim).upper; }
    std::size_t size() const { return cells_.size(); }

    void fill(const T& value)
    {
        for (Cell& c : cells_)
            c.value = value;
    }
    void reset() { fill(T{}); }

    // New bounds; every element back to its default. A bound list of the wrong size or an
    // upper bound below the lower one raises error 9.
    void redim(std::initializer_list<Bound> bounds)
    {
        if (bounds.size() != std::size_t(Dims))
            raise(9);
        std::size_t count = 1;
        int d = 0;
        for (const Bound& b : bounds) {
            if (b.upper < b.lower)
                raise(9);
            bounds_[d++] = b;
            count *= std::size_t(b.upper - b.lower + 1);
        }
        cells_.assign(count, Cell{});
        sized_ = true;
    }

private:
    // A wrapper keeps std::vector<bool> from packing bits, so operator() can hand out T&.
    struct Cell {
        T value{};
    };

    const Bound& bound(int dim) const
    {
        if (!sized_ || dim < 1 || dim > Dims)
            raise(9);
        return bounds_[dim - 1];
    }

    std::size_t offset(const std::array<int, Dims>& index) const
    {
        if (!sized_)
            raise(9);
        std::size_t at = 0;
        for (int d = 0; d < Dims; ++d) {
            const Bound& b = bounds_[d];
            if (index[d] < b.lower || index[d] > b.upper)
                raise(9);
            at = at * std::size_t(b.upper - b.lower + 1) + std::size_t(index[d] - b.lower);
        }
        return at;
    }

    std::array<Bound, Dims> bounds_{};
    std::vector<Cell> cells_;
    bool sized_ = false;
};

} // namespace vb
