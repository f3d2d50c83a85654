// SPDX-License-Identifier: GPL-3.0-or-later
// The thread that makes requests to a server which may stop answering: a
// request that outlasts its caller's patience runs on and cleans up after
// itself, nothing queues up behind it, and the next request runs once it
// has ended. A request that blocks on a gate stands for a stopped server.

#include "midi/backend/request_thread.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using xg::RequestThread;

namespace {

// A server that answers once opened.
class Gate {
public:
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

bool Eventually(const std::atomic<bool>& flag) {
    for (int i = 0; i < 500 && !flag; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return flag;
}

} // namespace

class RequestThreadTest : public QObject {
    Q_OBJECT

private slots:
    void answeredRequestRunsInTurn() {
        RequestThread thread;
        int result = 0;
        std::atomic<bool> late{false};
        QCOMPARE(thread.Run([&] { result = 42; }, [&] { late = true; }, 5s),
                 RequestThread::Outcome::Done);
        QCOMPARE(result, 42);
        QVERIFY(!thread.Overdue());
        std::this_thread::sleep_for(50ms);
        QVERIFY(!late); // only for a caller that gave up
    }

    // The caller goes on; the request ends when the server answers, and its
    // late step runs then. Meanwhile every request is refused at once.
    void unansweredRequestIsGivenUpAndCleansUp() {
        RequestThread thread;
        auto gate = std::make_shared<Gate>();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto cleaned = std::make_shared<std::atomic<bool>>(false);
        const auto before = std::chrono::steady_clock::now();
        QCOMPARE(thread.Run(
                     [gate, ended] {
                         gate->Wait();
                         *ended = true;
                     },
                     [ended, cleaned] { *cleaned = bool(*ended); }, 200ms),
                 RequestThread::Outcome::TimedOut);
        QVERIFY(std::chrono::steady_clock::now() - before < 2s);
        QVERIFY(thread.Overdue());

        bool ran = false;
        const auto refusedAt = std::chrono::steady_clock::now();
        QCOMPARE(thread.Run([&] { ran = true; }, {}, 5s), RequestThread::Outcome::Refused);
        QVERIFY(std::chrono::steady_clock::now() - refusedAt < 1s);
        QVERIFY(!ran);
        QVERIFY(!*cleaned);

        gate->Open();
        QVERIFY(Eventually(*cleaned));
        QCOMPARE(thread.Run([&] { ran = true; }, {}, 5s), RequestThread::Outcome::Done);
        QVERIFY(ran);
        QVERIFY(!thread.Overdue());
    }

    // A request that is slow but within its caller's patience holds up a
    // second caller only as long as it runs.
    void secondCallerWaitsForARunningRequest() {
        RequestThread thread;
        std::atomic<RequestThread::Outcome> firstOutcome{RequestThread::Outcome::Refused};
        std::thread first([&] {
            firstOutcome =
                thread.Run([] { std::this_thread::sleep_for(300ms); }, {}, std::chrono::seconds(5));
        });
        std::this_thread::sleep_for(50ms);
        bool ran = false;
        QCOMPARE(thread.Run([&] { ran = true; }, {}, 5s), RequestThread::Outcome::Done);
        first.join();
        QVERIFY(ran);
        QCOMPARE(firstOutcome.load(), RequestThread::Outcome::Done);
    }

    // A program that ends stops waiting for the server at once.
    void interruptEndsTheWait() {
        RequestThread thread;
        auto gate = std::make_shared<Gate>();
        std::atomic<RequestThread::Outcome> outcome{RequestThread::Outcome::Done};
        std::atomic<bool> returned{false};
        std::thread caller([&] {
            outcome = thread.Run([gate] { gate->Wait(); }, {}, std::chrono::seconds(60));
            returned = true;
        });
        std::this_thread::sleep_for(100ms);
        QVERIFY(!returned);
        thread.Interrupt();
        const bool gaveUp = Eventually(returned);
        gate->Open();
        caller.join();
        QVERIFY(gaveUp);
        QCOMPARE(outcome.load(), RequestThread::Outcome::TimedOut);
    }

    // A thread stuck in a request at the end does not hold the program up:
    // the object goes, the thread is left to end with the process.
    void destroyedWhileARequestIsStuck() {
        auto gate = std::make_shared<Gate>();
        {
            RequestThread thread;
            QCOMPARE(thread.Run([gate] { gate->Wait(); }, {}, 50ms),
                     RequestThread::Outcome::TimedOut);
        }
        gate->Open();
    }
};

QTEST_GUILESS_MAIN(RequestThreadTest)
#include "test_request_thread.moc"
