#pragma once

// std::make_unique_for_overwrite and std::bit_cast where the standard library
// lacks them (emscripten's libc++ 14).

#include <cstddef>
#include <memory>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace bidsim::port {

#if defined(__cpp_lib_smart_ptr_for_overwrite)
using std::make_unique_for_overwrite;
#else
// An array whose elements are left uninitialised, to be written over.
template <class T>
    requires std::is_unbounded_array_v<T>
std::unique_ptr<T> make_unique_for_overwrite(std::size_t size) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
}
#endif

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace bidsim::port
