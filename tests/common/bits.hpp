#pragma once
// The bits of a value as another type of the same size, for the tests that
// compare numbers bit for bit. The compiler's own built-in does the work:
// the C++ library of the web build (the browser's) has no std::bit_cast,
// and GCC and Clang both give the built-in std::bit_cast is made of.
#include <type_traits>

namespace zarvo_test {

template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "bit_cast of a type that is not trivially copyable");
    return __builtin_bit_cast(To, from);
}

}  // namespace zarvo_test
