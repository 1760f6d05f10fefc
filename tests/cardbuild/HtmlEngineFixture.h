// A card-build test run once per HTML engine letter: the main window names the installed
// Chromium for the browser engines, and their runs are skipped where it is not installed.
#pragma once

#include "core/u_Function_System.h"
#include "core/u_MainWindowServices.h"

#include <QString>

#include <gtest/gtest.h>

template <class Fixture>
class HtmlEngineTest : public Fixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        if (IsBrowser() && FindChromePath().isEmpty())
            GTEST_SKIP() << "Chromium is not installed";
        MainWindow().ChromeExe = FindChromePath();
    }
    void TearDown() override
    {
        MainWindow().ChromeExe.clear();
        Fixture::TearDown();
    }

    // The engine's flag letter, for the flags parameter of HTMLTEXT and HTMLFILE.
    QString EngineFlag() const { return QString::fromLatin1(this->GetParam()); }

private:
    bool IsBrowser() const { return EngineFlag() == u"E" || EngineFlag() == u"K"; }
};
