// Fixed-bound arrays whose every access tests its index: an index outside
// the bounds raises the subscript error instead of touching memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/error.hpp"

namespace support {

[[noreturn]] void raise_subscript(long long index, std::size_t size);

template <typename T, std::size_t N>
class checked_array {
public:
    using value_type = T;
    static constexpr std::size_t size() noexcept { return N; }

    T& operator[](long long i) {
        if (i < 0 || static_cast<unsigned long long>(i) >= N) raise_subscript(i, N);
        return items_[static_cast<std::size_t>(i)];
    }
    const T& operator[](long long i) const {
        if (i < 0 || static_cast<unsigned long long>(i) >= N) raise_subscript(i, N);
        return items_[static_cast<std::size_t>(i)];
    }

    T* data() noexcept { return items_.data(); }
    const T* data() const noexcept { return items_.data(); }
    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }
    void fill(const T& v) { items_.fill(v); }
    bool operator==(const checked_array&) const = default;

private:
    std::array<T, N> items_{};
};

// Two-index array, first index running fastest: element (i, j) lies at
// i + I * j, so the I elements of one j are contiguous.
template <typename T, std::size_t I, std::size_t J>
class checked_array2 {
public:
    static constexpr std::size_t extent0() noexcept { return I; }
    static constexpr std::size_t extent1() noexcept { return J; }

    T& operator()(long long i, long long j) { return items_[offset(i, j)]; }
    const T& operator()(long long i, long long j) const { return items_[offset(i, j)]; }

    T* data() noexcept { return items_.data(); }
    const T* data() const noexcept { return items_.data(); }
    void fill(const T& v) { items_.fill(v); }

private:
    static std::size_t offset(long long i, long long j) {
        if (i < 0 || static_cast<unsigned long long>(i) >= I) raise_subscript(i, I);
        if (j < 0 || static_cast<unsigned long long>(j) >= J) raise_subscript(j, J);
        return static_cast<std::size_t>(i) + I * static_cast<std::size_t>(j);
    }
    std::array<T, I * J> items_{};
};

}  // namespace support
