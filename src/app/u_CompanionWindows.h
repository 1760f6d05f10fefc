// The windows made at start beside the main window and kept for the whole run. Each is an empty
// window until its own unit gives it content; the program already creates, owns and frees them.
#pragma once

#include <QWidget>

#include <cstdint>

class QListWidget;
class TDeck;

// A hidden top-level window with a title and an object name.
class CompanionWindow : public QWidget {
public:
    CompanionWindow(const QString& name, const QString& title);
};

class TfrmScriptList final : public CompanionWindow {
public:
    TfrmScriptList();
};

class TfrmTable final : public CompanionWindow {
public:
    TfrmTable();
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

class TfrmGameIcons final : public CompanionWindow {
public:
    TfrmGameIcons();
};

class TfrmSimulator final : public CompanionWindow {
public:
    TfrmSimulator();
};

class TfrmWait final : public CompanionWindow {
public:
    TfrmWait();
};
