// The application that the benchmarks of windows need, made once for the whole program.
#pragma once

#include <QApplication>

// The QApplication of the benchmark program, offscreen unless a platform is set. Windows need it
// before any benchmark makes a QGuiApplication of its own, so the first window benchmark makes it
// before main runs.
inline QApplication& WidgetApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quarvex_bench";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
    return application;
}
