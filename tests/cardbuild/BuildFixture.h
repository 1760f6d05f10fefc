// A validated deck built in-process, with the options a build reads put back before and after
// each test, and its stored cards.
#pragma once

#include "deck/u_DMData.h"
#include "script/ValidateFixture.h"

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
