// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/request_thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace xg {

struct RequestThread::State {
    struct Job {
        std::function<void()> request;
        std::function<void()> late;
        bool done = false;
        bool abandoned = false;
    };

    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable finished;
    // The request asked for or running; empty when the thread is free.
    std::shared_ptr<Job> job;
    bool ending = false;
    // Counts Interrupt(): a caller waiting gives up when it changes.
    std::uint64_t interrupts = 0;

    static void Serve(const std::shared_ptr<State>& state) {
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->asked.wait(lock, [&] { return state->job || state->ending; });
            if (!state->job) {
                return;
            }
            const std::shared_ptr<Job> job = state->job;
            lock.unlock();
            job->request();
            lock.lock();
            job->done = true;
            state->finished.notify_all();
            if (job->abandoned && job->late) {
                // Still counted as running: the next request waits for it.
                lock.unlock();
                job->late();
                lock.lock();
            }
            // What the request held goes now, not with the next request.
            job->request = {};
            job->late = {};
            state->job.reset();
            state->finished.notify_all();
        }
    }
};

RequestThread::RequestThread() : state_(std::make_shared<State>()) {
    std::thread([state = state_] { State::Serve(state); }).detach();
}

RequestThread::~RequestThread() {
    const std::lock_guard lock(state_->mutex);
    state_->ending = true;
    state_->asked.notify_all();
}

RequestThread& RequestThread::Jack() {
    // Never destroyed: its thread may be inside libjack at the end.
    static auto* const jack = new RequestThread;
    return *jack;
}

RequestThread::Outcome RequestThread::Run(std::function<void()> request, std::function<void()> late,
                                          std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::unique_lock lock(state_->mutex);
    if (state_->job && state_->job->abandoned) {
        return Outcome::Refused;
    }
    const std::uint64_t interrupts = state_->interrupts;
    // Another caller's request that is not overdue yet ends first.
    if (!state_->finished.wait_until(
            lock, deadline, [&] { return !state_->job || state_->interrupts != interrupts; }) ||
        state_->job) {
        return state_->job && state_->job->abandoned ? Outcome::Refused : Outcome::TimedOut;
    }
    auto job = std::make_shared<State::Job>();
    job->request = std::move(request);
    job->late = std::move(late);
    state_->job = job;
    state_->asked.notify_all();
    if (!state_->finished.wait_until(
            lock, deadline, [&] { return job->done || state_->interrupts != interrupts; }) ||
        !job->done) {
        job->abandoned = true;
        return Outcome::TimedOut;
    }
    return Outcome::Done;
}

void RequestThread::Interrupt() {
    const std::lock_guard lock(state_->mutex);
    ++state_->interrupts;
    state_->finished.notify_all();
}

bool RequestThread::Overdue() const {
    const std::lock_guard lock(state_->mutex);
    return state_->job && state_->job->abandoned;
}

} // namespace xg
