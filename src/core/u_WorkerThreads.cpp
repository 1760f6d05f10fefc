#include "u_WorkerThreads.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>

namespace {

// Beyond this, more threads only add memory for the jobs they hold.
constexpr int32_t MaxWorkerThreads = 8;

} // namespace

int32_t WorkerThreadCount(int32_t requested, int32_t count)
{
    const int32_t threads = requested > 0 ? requested : int32_t(std::thread::hardware_concurrency());
    return std::clamp(std::min(threads, count), 1, MaxWorkerThreads);
}

struct WorkerThreads::Queue {
    std::mutex Mutex;
    std::condition_variable_any Ready;
    std::deque<std::function<void()>> Work;

    // The next work; none once the thread is asked to stop.
    std::function<void()> Take(std::stop_token stop)
    {
        std::unique_lock lock(Mutex);
        if (!Ready.wait(lock, stop, [this] { return !Work.empty(); }))
            return {};
        std::function<void()> work = std::move(Work.front());
        Work.pop_front();
        return work;
    }
};

WorkerThreads::WorkerThreads(int32_t count, const char* name)
    : m_queue(std::make_shared<Queue>())
{
    if (count <= 0)
        return;
    m_threads.reserve(size_t(count));
    try {
        for (int32_t i = 0; i < count; ++i) {
            m_threads.emplace_back([queue = m_queue, name](std::stop_token stop) {
                if (name != nullptr)
                    pthread_setname_np(pthread_self(), name);
                while (std::function<void()> work = queue->Take(stop))
                    work();
            });
        }
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked: those that started do the work.
    }
}

WorkerThreads::~WorkerThreads()
{
    {
        std::lock_guard lock(m_queue->Mutex);
        m_queue->Work.clear();
    }
    // Each jthread is asked to stop and joined as it goes.
}

void WorkerThreads::Post(std::function<void()> work)
{
    if (m_threads.empty()) {
        work();
        return;
    }
    std::lock_guard lock(m_queue->Mutex);
    m_queue->Work.push_back(std::move(work));
    m_queue->Ready.notify_one();
}
