#pragma once
// The one place that chooses the coroutine header: the standard one, or the experimental one that
// older libc++ (the web build's) still ships.
#if __has_include(<coroutine>)
#include <coroutine>
namespace canopy::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace canopy::coro
#else
#include <experimental/coroutine>
namespace canopy::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace canopy::coro
#endif
