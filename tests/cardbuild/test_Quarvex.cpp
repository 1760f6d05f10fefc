// The child instance a QUARVEX line asks for: its script, its switches and its own range.
#include "script/u_TEngine.h"

#include "core/u_ChildInstance.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

class QuarvexCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        deck.Folder = "/decks";
        deck.FileName = "/decks/main.txt";
    }

    TDeck deck;
};

TEST_F(QuarvexCallTest, Switches)
{
    struct Case {
        QString params;
        QStringList switches;
    };
    const Case cases[] = {
        {"child.txt", {"/EXEC"}},
        {"child.txt,PNG", {"/CREATEPNG"}},
        {"child.txt,tif", {"/CREATETIF"}},
        {"child.txt,gifa", {"/CREATEGIFA"}},
        {"child.txt,svg", {"/EXEC"}},
        {"child.txt,PNG,\"/out put\"", {"/CREATEPNG", "/OUTPUT=/out put"}},
        // A path given empty still counts; empty dpi and oversample add nothing.
        {"child.txt,PNG,,,,", {"/CREATEPNG", "/OUTPUT=", "/RANGE="}},
        {"child.txt,PDF,out,150,2,1-4", {"/CREATEPDF", "/OUTPUT=out", "/DPI=150", "/OVERSAMPLE=2", "/RANGE=1-4"}},
        // Only elements with "=" become label and section switches.
        {"child.txt,PNG,out,,,,a=1|b|c=x y,back=OFF", {"/CREATEPNG", "/OUTPUT=out", "/RANGE=", "/[a]=1", "/[c]=x y", "/(back)=OFF"}},
        // A parameter cannot smuggle a switch in: it stays one argument.
        {"child.txt,PNG,out /PRINT", {"/CREATEPNG", "/OUTPUT=out /PRINT"}},
    };
    for (const Case& c : cases) {
        const QuarvexCall call = BuildQuarvexCall(deck, c.params);
        EXPECT_EQ(call.Run.Switches, c.switches) << c.params.toStdString();
        EXPECT_EQ(call.Run.Script, "/decks/child.txt") << c.params.toStdString();
        EXPECT_FALSE(call.Run.Detached);
        EXPECT_FALSE(call.StartsItself);
    }
}

TEST_F(QuarvexCallTest, RangeDetachedAndSelf)
{
    EXPECT_EQ(BuildQuarvexCall(deck, "child.txt,PNG").Range, "0");
    EXPECT_EQ(BuildQuarvexCall(deck, "child.txt,PNG,,,,,,,1-3").Range, "1-3");

    const QuarvexCall detached = BuildQuarvexCall(deck, "*sub\\other.txt,png");
    EXPECT_TRUE(detached.Run.Detached);
    EXPECT_EQ(detached.Run.Script, "/decks/sub/other.txt");
    EXPECT_EQ(detached.Run.WorkingFolder, "/decks/sub");

    EXPECT_TRUE(BuildQuarvexCall(deck, "/elsewhere/main.txt,PNG").StartsItself);
    EXPECT_TRUE(BuildQuarvexCall(deck, "main.txt").StartsItself);
}

TEST(ChildInstance, NestingBeyondTheLimitIsRefusedWithoutStarting)
{
    qputenv(ChildDepthVariable, QByteArray::number(MaxChildDepth));
    EXPECT_EQ(ChildInstanceDepth(), MaxChildDepth);
    const ChildResult result = RunChildInstance({ "any.txt", { "/EXEC" }, {}, false, 1000, {} });
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains("nest")) << result.Error.toStdString();
    qunsetenv(ChildDepthVariable);
    EXPECT_EQ(ChildInstanceDepth(), 0);
}

} // namespace
