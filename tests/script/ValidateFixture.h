// A deck, its engine and its log for validating small scripts, with the options a validation
// reads put back to their defaults before and after each test.
#pragma once

#include "core/u_DMBase.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QDir>

#include <gtest/gtest.h>

class ValidateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ResetOptions();
    }
    void TearDown() override
    {
        ResetOptions();
        QDir::setCurrent(m_startFolder);
    }

    static void ResetOptions()
    {
        TDMBase& options = DMBase();
        options.CommentStyle = 1;
        options.CustomComment.clear();
        options.InlineComment = true;
        options.StopErrors = false;
        options.CheckMatchPare = true;
        options.ValidateIf = true;
        options.SaveIntermediate = false;
        options.RandomSeed = 0;
        options.SectionSwitchNames.clear();
        options.SectionSwitchValues.clear();
        MainWindow().QuickBuild = false;
        MainWindow().BuildingCard = false;
    }

    // Validates the lines (joined by line feeds) and gives the log.
    QStringList Validate(const QStringList& lines)
    {
        engine.Validate(deck, lines.join(u'\n'));
        return log.History();
    }

    QString m_startFolder = QDir::currentPath();
    ScopedSettingsFolder m_settings;
    TLog log;
    TEngine engine { log };
    TDeck deck;
};
