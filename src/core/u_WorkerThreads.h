// Jobs made in order on the calling thread, run on worker threads, and taken back in the same
// order, with a bounded number in flight.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// The threads for count jobs when requested are asked for (0 or less: the machine's cores):
// never more than the jobs or 8, never fewer than 1.
int32_t WorkerThreadCount(int32_t requested, int32_t count);

// Threads that run posted work first in, first out. With a count of 0 or less none start and
// Post runs the work at once on the calling thread; when the system gives fewer threads than
// asked, those that started do the work (the calling thread, when none did). A name, when given,
// names each thread as the system lists it, so that a profile or a test can tell them apart.
class WorkerThreads {
public:
    explicit WorkerThreads(int32_t count, const char* name = nullptr);
    // Work not yet started is dropped; work running is waited for.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // The threads that started.
    int32_t Count() const { return int32_t(m_threads.size()); }
    // The work must not throw on a worker thread (RunInOrder keeps what its jobs throw).
    void Post(std::function<void()> work);

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    std::vector<std::jthread> m_threads;
};

// Jobs a worker takes ahead of the one the caller waits for: enough to keep every thread busy
// while one job is slow, few enough to bound what is held in memory.
inline constexpr int32_t JobsAheadPerThread = 2;

// Makes jobAt(0 .. count - 1) in order on the calling thread, runs each job on one of threads
// worker threads (WorkerThreads), and hands each result to take(i, result) on the calling thread
// in the order of i. At most JobsAheadPerThread jobs per thread are made and not yet taken: the
// maker waits for the oldest. Stops making jobs when take returns false and returns false; true
// once every result was taken. What jobAt, a job or take throws is thrown here, on the calling
// thread, once the jobs that were running have ended; jobs not yet started are dropped.
template <class Result>
bool RunInOrder(int32_t count, int32_t threads, const std::function<std::function<Result()>(int32_t)>& jobAt,
    const std::function<bool(int32_t, Result)>& take)
{
    // A single thread would only wait beside the caller: the jobs run on the calling thread then.
    WorkerThreads workers(threads > 1 ? threads : 0);
    const size_t ahead = size_t(std::max(1, workers.Count())) * JobsAheadPerThread;
    std::deque<std::future<Result>> running;
    int32_t next = 0;
    const auto takeOldest = [&] {
        std::future<Result> oldest = std::move(running.front());
        running.pop_front();
        return take(next++, oldest.get());
    };
    for (int32_t i = 0; i < count; ++i) {
        if (running.size() >= ahead && !takeOldest())
            return false;
        // A job that may be dropped unstarted needs an owner the queue can share.
        auto job = std::make_shared<std::packaged_task<Result()>>(jobAt(i));
        running.push_back(job->get_future());
        workers.Post([job] { (*job)(); });
    }
    while (!running.empty()) {
        if (!takeOldest())
            return false;
    }
    return true;
}
