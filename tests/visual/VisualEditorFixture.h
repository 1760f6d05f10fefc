// The visual editor opened on a view of 800 x 1000 pixels, as its tests share it.
#pragma once

#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"
#include "deck/ScopedSettingsFolder.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"
#include "visual/u_frmVisual.h"
#include "visual/u_frmVisualData.h"
#include "widgets/u_frmLabel.h"
#include "widgets/u_LayerView.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A window whose modal dialogs (wizard, properties, label picker) are answered at once, without a
// change, unless a test answers them itself.
inline std::unique_ptr<TfrmVisual> NewVisualEditor(TEngine& engine, TDeck& deck)
{
    auto window = std::make_unique<TfrmVisual>(engine, deck);
    window->RunWizard = [](TfrmWizKey&) { };
    window->RunPropertiesDialog = [](TfrmVisualData&) { return 0; };
    window->RunLabelPicker = [](TfrmLabel&) { return QString(); };
    return window;
}

class VisualEditor : public ::testing::Test {
protected:
    // A window on a view of 800 x 1000 pixels with its card area set up for the card size.
    std::unique_ptr<TfrmVisual> Open(double widthCm = 6, double heightCm = 9)
    {
        auto window = NewVisualEditor(engine, deck);
        window->imWork->setFixedSize(800, 1000);
        window->SetCardWidth(widthCm);
        window->SetCardHeight(heightCm);
        window->InitWorkArea({ "NAME", "COST" }, { "a|b", "1|2" });
        return window;
    }

    ScopedSettingsFolder settings;
    TLog log;
    TEngine engine { log };
    TDeck deck;
};

// The card area as shown at scale 1.
inline QImage Render(TfrmVisual& window)
{
    const QRectF card(0, 0, window.CardObject->Width(), window.CardObject->Height());
    QImage picture(card.size().toSize(), QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    window.imWork->scene()->render(&painter, card, card);
    return picture;
}

// A validated deck of 6 x 9 cm cards of 600 x 900 pixels, so that card pixels and layer pixels
// agree, opened the way the main window opens the editor: sizes, cards, labels, then the block.
class VisualEditorObjects : public VisualEditor {
protected:
    std::unique_ptr<TfrmVisual> OpenBlock(const QString& block, const QString& script = "CARDS=3\n")
    {
        engine.Validate(deck, script + "CARDSIZE=6,9\nDPI=254\n");
        deck.UpdatePixelSizes();
        deck.ResetDrawState();
        auto window = NewVisualEditor(engine, deck);
        window->imWork->setFixedSize(800, 1000);
        window->SetCardWidth(deck.CardWidth);
        window->SetCardHeight(deck.CardHeight);
        window->SetCardPixelWidth(deck.CardPixelWidth);
        window->SetCardPixelHeight(deck.CardPixelHeight);
        window->SetCardCount(std::max(1, deck.Cards));
        window->SetCurrentCard(1);
        window->InitWorkArea(deck.Labels.Names(), deck.Labels.Values());
        window->LoadBlock(block);
        return window;
    }
};
