#pragma once
// Fixed arrays with declared bounds per dimension, stored contiguously (last index fastest).
// An index outside the bounds raises error 9.
#include "platform/vb/error.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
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
    // A copy holds every element made: what is deferred is made in the source first.
    Array(const Array& o) : bounds_(o.bounds_), cells_((o.settle(), o.cells_)), sized_(o.sized_) {}
    Array(Array&& o) : bounds_(o.bounds_), cells_((o.settle(), std::move(o.cells_))), sized_(o.sized_) {}
    Array& operator=(const Array& o)
    {
        if (this != &o) {
            o.settle();
            drop_deferred();
            bounds_ = o.bounds_;
            cells_ = o.cells_;
            sized_ = o.sized_;
        }
        return *this;
    }
    Array& operator=(Array&& o)
    {
        if (this != &o) {
            o.settle();
            drop_deferred();
            bounds_ = o.bounds_;
            cells_ = std::move(o.cells_);
            sized_ = o.sized_;
        }
        return *this;
    }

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
        drop_deferred();
        for (Cell& c : cells_)
            c.value = value;
    }
    void reset() { fill(T{}); }

    // Deferred filling: the elements under first index i (one of `firsts`) are made by
    // make(i) the first time any of them is reached, through any access; settle() makes all
    // that are still deferred. fill, reset and redim drop what is still deferred.
    void defer(const std::vector<int>& firsts, std::function<void(int)> make)
    {
        const Bound& b = bound(1);
        deferred_.assign(std::size_t(b.upper - b.lower + 1), false);
        for (int i : firsts) {
            if (i < b.lower || i > b.upper)
                raise(9);
            deferred_[std::size_t(i - b.lower)] = true;
        }
        make_ = std::move(make);
        any_deferred_ = !firsts.empty();
    }
    void settle() const
    {
        for (int i = bounds_[0].lower; any_deferred_ && i <= bounds_[0].upper; ++i)
            settle(i);
    }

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
        drop_deferred();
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
        if (any_deferred_) [[unlikely]]
            settle(index[0]);
        return at;
    }

    void settle(int first) const
    {
        const std::size_t k = std::size_t(first - bounds_[0].lower);
        if (!deferred_[k])
            return;
        deferred_[k] = false; // before make, which reaches these elements itself
        any_deferred_ = std::find(deferred_.begin(), deferred_.end(), true) != deferred_.end();
        const auto make = make_; // make may defer anew
        make(first);
    }
    void drop_deferred()
    {
        any_deferred_ = false;
        deferred_.clear();
        make_ = nullptr;
    }

    std::array<Bound, Dims> bounds_{};
    std::vector<Cell> cells_;
    bool sized_ = false;
    // deferred filling (mutable: a const access may complete the elements it reaches)
    mutable std::vector<bool> deferred_;
    mutable bool any_deferred_ = false;
    std::function<void(int)> make_;
};

} // namespace vb
