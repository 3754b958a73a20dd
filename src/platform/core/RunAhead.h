#pragma once

// Work handed to a worker thread so that the main thread can go on meanwhile.
//
// RunAhead(job) starts `job` on a thread of its own and returns the future of its result, as
// std::async(std::launch::async, ...) does. The browser build runs without threads: there the job
// runs before RunAhead returns, so the future is ready at once (its exception, if any, kept in it)
// and every caller that waits for it, or polls it, goes on as it does once a worker has finished.

#include <future>
#include <type_traits>
#include <utility>

namespace canopy {

template <class Job>
[[nodiscard]] std::future<std::invoke_result_t<std::decay_t<Job>>> RunAhead(Job&& job) {
#ifdef __EMSCRIPTEN__
    std::packaged_task<std::invoke_result_t<std::decay_t<Job>>()> task(std::forward<Job>(job));
    auto result = task.get_future();
    task();
    return result;
#else
    return std::async(std::launch::async, std::forward<Job>(job));
#endif
}

}  // namespace canopy
