// The main window's companion windows made at start and kept for the whole run.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <cstdint>

class QListWidget;
class TDeck;

class TfrmScriptList final : public CompanionWindow {
public:
    TfrmScriptList();
};

class TfrmHelp final : public CompanionWindow {
public:
    TfrmHelp();
};

class TfrmWPTools final : public CompanionWindow {
public:
    TfrmWPTools();
};

class TfrmSections final : public CompanionWindow {
public:
    TfrmSections();
};

class TfrmRenderings final : public CompanionWindow {
public:
    TfrmRenderings();
};

// The image files a validation stood placeholders in for, sorted, with the deck they belong to.
class TfrmPlaceholders final : public CompanionWindow {
public:
    TfrmPlaceholders();

    void SetDeck(TDeck* deck) { m_deck = deck; }
    TDeck* Deck() const { return m_deck; }
    void Clear();
    // The row the name landed on in the sorted list.
    int32_t AddPlaceholder(const QString& fileName);

    QListWidget* lboPlaceholders;

private:
    TDeck* m_deck = nullptr;
};

class TfrmWait final : public CompanionWindow {
public:
    TfrmWait();
};
