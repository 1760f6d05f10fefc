// The exception boundary: whatever the work throws comes back as one message, never further.
#include "core/u_ExceptionBoundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

TEST(ExceptionBoundary, WhatTheWorkThrowsBecomesTheSubjectsFailure)
{
    const std::pair<std::function<void()>, QString> cases[] = {
        { [] { throw std::runtime_error("disk gone"); }, QStringLiteral("Save failed: disk gone") },
        { [] { throw std::bad_alloc(); }, QStringLiteral("Save failed: std::bad_alloc") },
        { [] { throw 42; }, QStringLiteral("Save failed") },
    };
    for (const auto& [work, expected] : cases) {
        QStringList reported;
        EXPECT_FALSE(RunGuarded(
            QStringLiteral("Save"), work, [&](const QString& message) { reported.append(message); }));
        EXPECT_EQ(reported, QStringList { expected });
    }
}

TEST(ExceptionBoundary, WorkThatReturnsReportsNothing)
{
    int runs = 0;
    bool reported = false;
    EXPECT_TRUE(RunGuarded(
        QStringLiteral("Save"), [&] { ++runs; }, [&](const QString&) { reported = true; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(reported);
}

} // namespace
