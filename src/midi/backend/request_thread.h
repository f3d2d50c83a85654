// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace xg {

// The thread that makes the requests to a server which may stop answering:
// a JACK server that is stopped, or starved of processor time, blocks a
// client's open, activate, connect and close for as long as it does. The
// caller waits for its request at most the time it gives and then goes on
// without it; the request runs on to its end, if it ever ends, and then its
// `late` step cleans up whatever it made for a caller that is gone.
//
// Requests run one at a time, in turn. One asked for while an earlier one
// is overdue is refused at once: callers never queue up behind a server
// that does not answer, and no thread piles up on another. Once the server
// answers again the overdue request ends and the next one runs.
//
// The thread is never joined: it may be blocked inside the library when the
// program ends, and ends with the process. Whatever a request touches must
// therefore be its own (captured by value, or shared), never the caller's.
class RequestThread {
public:
    enum class Outcome {
        Done,     // the request ran within the patience
        TimedOut, // it did not end in time: it runs on, and `late` after it
        Refused,  // an earlier request is overdue: this one never runs
    };

    RequestThread();
    // Lets the thread end after the request it is running, if any.
    ~RequestThread();
    RequestThread(const RequestThread&) = delete;
    RequestThread& operator=(const RequestThread&) = delete;

    // The one every JACK client of this process goes through: libjack
    // serialises opening and closing clients itself, so a stuck request
    // would hold up any other thread's too.
    static RequestThread& Jack();

    // Runs `request` on the thread and waits until it has run, at most
    // `patience` in all (also while an earlier request that is not yet
    // overdue ends). When the caller has given up, `late` (may be empty)
    // runs on the thread right after the request.
    Outcome Run(std::function<void()> request, std::function<void()> late,
                std::chrono::milliseconds patience);

    // True while a request whose caller gave up has not ended.
    bool Overdue() const;
    // Every caller waiting now gives up at once, as when its patience runs
    // out; for a program that is ending.
    void Interrupt();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace xg
