// The application object that widgets need, made once for a whole test program before its
// tests run and freed after them, before the program's statics go.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class WidgetsEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[6] = "tests";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QApplication> m_app;
};

// One per program, however many of its files include this.
inline const ::testing::Environment* const g_widgetsEnvironment
    = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);
