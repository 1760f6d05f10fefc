// Jobs run on worker threads and taken back in the order they were made, a bounded number ahead.
#include "core/u_WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// RunInOrder is given a job count, a thread count, jobAt, which makes the job for an index, and
// take. Take receives each result with its index and returns whether to go on. The first test
// makes a later job finish first and still expects the results in index order. It also bounds how
// far job making runs ahead of taking, by threads times JobsAheadPerThread. The second test shows
// that a false from take or an exception from a job ends the run, and that the exception reaches
// the caller.
TEST(WorkerThreads, ResultsComeInTheOrderOfTheJobsAndFewAreMadeAhead)
{
    for (const int32_t threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        // With threads, job 0 ends only after job 1 did: the results come back out of order.
        std::atomic<bool> secondDone = false;
        int32_t made = 0;
        int32_t mostAhead = 0;
        std::vector<int32_t> taken;
        const auto jobAt = [&](int32_t i) -> std::function<int32_t()> {
            // Made minus taken counts the jobs made but not yet taken; mostAhead keeps the peak of
            // that difference.
            mostAhead = std::max(mostAhead, ++made - int32_t(taken.size()));
            return [i, threads, &secondDone] {
                // The wait happens only with several threads, where job 1 can run while job 0
                // waits.
                if (i == 0 && threads > 1)
                    secondDone.wait(false);
                if (i == 1) {
                    secondDone = true;
                    secondDone.notify_all();
                }
                return i * 10;
            };
        };
        const auto take = [&](int32_t i, int32_t result) {
            EXPECT_EQ(result, i * 10);
            taken.push_back(i);
            return true;
        };
        ASSERT_TRUE(RunInOrder<int32_t>(40, threads, jobAt, take));
        ASSERT_EQ(taken.size(), 40u);
        for (int32_t i = 0; i < 40; ++i)
            EXPECT_EQ(taken[size_t(i)], i);
        // max(1, threads) allows JobsAheadPerThread even for a single thread.
        EXPECT_LE(mostAhead, std::max(1, threads) * JobsAheadPerThread);
    }
}

TEST(WorkerThreads, ARefusedResultOrAThrowingJobStopsTheRun)
{
    for (const int32_t threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        int32_t made = 0;
        int32_t taken = 0;
        const auto jobAt = [&made](int32_t i) -> std::function<int32_t()> {
            ++made;
            return [i] {
                if (i == 7)
                    throw std::runtime_error("out of memory");
                return i;
            };
        };
        const auto refuseFifth = [&taken](int32_t i, int32_t) {
            ++taken;
            return i != 5;
        };
        EXPECT_FALSE(RunInOrder<int32_t>(100, threads, jobAt, refuseFifth));
        // Results 0 to 5 are taken, and the false returned for 5 ends the run.
        EXPECT_EQ(taken, 6);
        EXPECT_LE(made, 6 + std::max(1, threads) * JobsAheadPerThread);

        taken = 0;
        const auto takeAll = [&taken](int32_t, int32_t) { return ++taken > 0; };
        EXPECT_THROW(RunInOrder<int32_t>(100, threads, jobAt, takeAll), std::runtime_error);
        EXPECT_EQ(taken, 7); // every result before the job that threw
    }
}

} // namespace
