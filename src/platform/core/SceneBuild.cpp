/*
 * Drives a builder coroutine one group at a time: each step first settles any pending worker job,
 * then resumes the frame until its next suspension, and a reset waits for the job before
 * destroying that frame.
 */
#include "platform/core/SceneBuild.h"

#include <chrono>

namespace canopy {

bool SceneBuild::Step() {
    if (!handle_ || handle_.done()) {
        return true;
    }
    promise_type& p = handle_.promise();
    if (p.work.valid()) {
        if (p.work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        // get() also empties the future, so the next step does not wait on this job again.
        p.work.get();  // rethrows the job's exception
    }
    handle_.resume();
    // The final suspension keeps the frame alive, so the promise can still be read after the
    // builder ends.
    if (p.error) {
        std::rethrow_exception(std::exchange(p.error, nullptr));
    }
    return handle_.done();
}

void SceneBuild::WaitForWorker() {
    if (handle_ && !handle_.done() && handle_.promise().work.valid()) {
        handle_.promise().work.wait();
    }
}

float SceneBuild::built() const {
    if (!handle_ || handle_.done()) {
        return 1.0f;
    }
    return handle_.promise().built;
}

void SceneBuild::Reset() {
    if (handle_) {
        // A job still running holds references into the builder's frame: let it finish first.
        if (handle_.promise().work.valid()) {
            handle_.promise().work.wait();
        }
        handle_.destroy();
        handle_ = {};
    }
}

}  // namespace canopy
