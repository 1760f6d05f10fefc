// A validated deck built in-process, with the options a build reads put back before and after
// each test, and its stored cards.
#pragma once

#include "deck/u_DMData.h"
#include "script/ValidateFixture.h"

#include <QTemporaryDir>

class BuildTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        DMBase().BaseRangeOn = true;
        MainWindow().PartialBuild = false;
        MainWindow().CaretLine = 0;
        MainWindow().SetRangeStartText(QString());
        MainWindow().SetRangeEndText(QString());
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        DMBase().BaseRangeOn = true;
        MainWindow().PartialBuild = false;
        ValidateTest::TearDown();
    }

    // Validates the lines, gives the deck cards (the card count is the directive check's to
    // settle) and builds.
    QStringList Build(const QStringList& lines, int32_t cards)
    {
        Validate(lines);
        SetCards(cards);
        engine.Build(deck);
        return log.History();
    }

    // The card count and the build range a validation ending with that count leaves.
    void SetCards(int32_t cards)
    {
        deck.Cards = cards;
        deck.ScriptCards = cards;
        deck.SetRangeEnd(cards);
    }

    QImage StoredCard(int32_t card)
    {
        return deck.Store->LocateCard(card) ? deck.Store->CurrentCardImage() : QImage();
    }

    static qsizetype CountLines(const QStringList& lines, const QString& text) { return lines.count(text); }
};

// Builds of scripts that read files: a folder of the test's own for them, and the placeholder
// pictures off, so that a missing file shows as missing.
class FileBuildTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        DMBase().UsePlaceholders = false;
    }
    void TearDown() override
    {
        DMBase().UsePlaceholders = true;
        BuildTest::TearDown();
    }

    QTemporaryDir m_dir;
};
