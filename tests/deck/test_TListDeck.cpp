// The deck list owns its decks: deleting or clearing frees them.
#include "deck/u_TListDeck.h"

#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A deck's windows go with the deck, so their destruction tells which deck was freed.
class NamedWindows : public DeckWindows {
public:
    // Holds a reference to the fixture's freed list, which must therefore outlive every window.
    NamedWindows(QString name, QStringList& freed)
        : m_name(std::move(name))
        , m_freed(freed)
    {
    }
    // Records the name on destruction, so the freed list shows the order in which decks were
    // freed.
    ~NamedWindows() override { m_freed.append(m_name); }
    void ShowView(DeckView, bool) override { }

private:
    QString m_name;
    QStringList& m_freed;
};

class NamingMainWindow : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    std::unique_ptr<DeckWindows> CreateDeckWindows(TDeck&) override
    {
        // The counter is never reset, so the n-th deck created in a test is named n-1.
        return std::make_unique<NamedWindows>(QString::number(made++), freed);
    }
    int made = 0;
    QStringList freed;
};

class ListDeckTest : public ::testing::Test {
protected:
    // SetMainWindow sets process-wide state; TearDown clears it so no later test sees this
    // fixture's window.
    void SetUp() override { SetMainWindow(&window); }
    void TearDown() override { SetMainWindow(nullptr); }

    // Appends n decks named by their creation order.
    void Fill(TListDeck& list, int n)
    {
        for (int i = 0; i < n; ++i)
            list.Add(std::make_unique<TDeck>());
    }

    ScopedSettingsFolder settings;
    NamingMainWindow window;
};

TEST_F(ListDeckTest, AddAndGetItem)
{
    TListDeck list;
    // Add rejects null with -1 and otherwise returns the new index.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.Add(std::make_unique<TDeck>()), 0);
    auto deck = std::make_unique<TDeck>();
    TDeck* second = deck.get();
    EXPECT_EQ(list.Add(std::move(deck)), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1), second);
    // Indices outside 0 to Count()-1 give nullptr.
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST_F(ListDeckTest, DeleteFreesTheDeckAtTheIndex)
{
    TListDeck list;
    Fill(list, 3);
    TDeck* last = list.GetItem(2);
    // Frees the deck named 1 and moves the third deck down to index 1.
    list.Delete(1);
    EXPECT_EQ(window.freed, QStringList({ "1" }));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1), last);
    list.Delete(2); // outside: nothing happens
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(window.freed.size(), 1);
}

TEST_F(ListDeckTest, ClearAndDestructionFreeEveryDeck)
{
    {
        // Clear frees the three decks in list order. The two added afterwards are named 3 and 4
        // and are freed when the list leaves scope.
        TListDeck list;
        Fill(list, 3);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(window.freed, QStringList({ "0", "1", "2" }));
        Fill(list, 2);
    }
    EXPECT_EQ(window.freed, QStringList({ "0", "1", "2", "3", "4" }));
}

} // namespace
