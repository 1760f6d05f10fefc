// The deck's registries: labels, link fields, missing fonts, FONTCHANGE, macros, ICON keys, tags,
// DISPLAY sheets, HTMLKEY and HTMLIMAGE entries and the LINK lists.
#include "deck/u_TDeck.h"

#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_TDisplayData.h"

#include <gtest/gtest.h>

namespace {

// The character the icon tests append to keys as padding. The padded look-ups of GetIconFile
// compare keys filled out with it.
const QChar kPad(255);

// Each test gets a fresh deck. m_settings is declared before deck, so it is constructed first and
// destroyed last, around the deck's whole life.
class RegistryTest : public ::testing::Test {
protected:
    // If the settings folder could not be set up, no result below would mean anything, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

// Label names are stored with brackets and matched without regard to case. "[NAME]" overwrites the
// value of "Name" but keeps the first spelling "[Name]" and its place.
TEST_F(RegistryTest, LabelsWithAndWithoutBracketsAreOneLabel)
{
    deck.SetLabel("Name", "first");
    deck.SetLabel("[NAME]", "second");
    deck.SetLabel("[other]", "x");
    EXPECT_EQ(deck.LabelNames(), QStringList({ "[Name]", "[other]" }));
    EXPECT_EQ(deck.LabelValues(), QStringList({ "second", "x" }));
    // Find takes the bracketed form and ignores case as well.
    ASSERT_NE(deck.Labels.Find(u"[OTHER]"), nullptr);
    EXPECT_EQ(*deck.Labels.Find(u"[OTHER]"), "x");

    // After ClearLabels the list starts again from index 0, so a name added again takes the first
    // slot.
    deck.ClearLabels();
    EXPECT_EQ(deck.Labels.Count(), 0);
    EXPECT_EQ(deck.Labels.Find(u"[NAME]"), nullptr);
    deck.SetLabel("name", "again");
    EXPECT_EQ(deck.Labels.IndexOf(u"[NAME]"), 0);
}

// AddCommandLineLabels reads the switch lists from the global DMBase options. They are saved here
// and put back right after the call, before any expectation can stop the test and leave them
// changed.
TEST_F(RegistryTest, CommandLineLabelsAreAppendedInOrderWithoutMerging)
{
    TDMBase& options = DMBase();
    const QStringList names = options.LabelSwitchNames;
    const QStringList values = options.LabelSwitchValues;
    options.LabelSwitchNames = { "[B]", "[A]", "[B]" };
    options.LabelSwitchValues = { "1", "2", "3" };
    // A label set beforehand stays first. The switch labels follow it in their own order, repeats
    // included.
    deck.SetLabel("Z", "0");
    deck.AddCommandLineLabels();
    options.LabelSwitchNames = names;
    options.LabelSwitchValues = values;

    EXPECT_EQ(deck.LabelNames(), QStringList({ "[Z]", "[B]", "[A]", "[B]" }));
    EXPECT_EQ(deck.LabelValues(), QStringList({ "0", "1", "2", "3" }));
    EXPECT_EQ(*deck.Labels.Find(u"[b]"), "1"); // the first of a repeated name is found
}

// With no fields the text falls back to Field1..Field3. AddLinkFieldsFromLine skips the line's
// first item, the data file, and keeps a quoted comma inside its field. It drops "name" as a
// repeat of "Name", and "TEXT" likewise repeats "Text".
TEST_F(RegistryTest, LinkFieldsFontsAndFilters)
{
    EXPECT_EQ(deck.GetLinkFieldsText(), "Field1,Field2,Field3");
    deck.AddLinkFieldsFromLine(u"data.csv, Name,\"Cost, gold\",name");
    deck.AddLinkField("Text");
    deck.AddLinkField("TEXT");
    EXPECT_EQ(deck.GetLinkFieldsText(), "Name,Cost, gold,Text");
    deck.ClearLinkFields();
    EXPECT_EQ(deck.GetLinkFieldsText(), "Field1,Field2,Field3");

    // Missing fonts and link filters keep only the first spelling of a name that differs in case
    // alone.
    deck.AddMissingFont("Foo Sans");
    deck.AddMissingFont("foo sans");
    deck.AddMissingFont("Bar");
    EXPECT_EQ(deck.MissingFonts, QStringList({ "Foo Sans", "Bar" }));

    deck.AddLinkFilter("[A]=1");
    deck.AddLinkFilter("[a]=1");
    deck.AddLinkFilter("[B]=2");
    EXPECT_EQ(deck.LinkFilters, QStringList({ "[A]=1", "[B]=2" }));
    // The word "clear" is not stored as a filter; it empties the list.
    deck.AddLinkFilter("clear");
    EXPECT_TRUE(deck.LinkFilters.isEmpty());
}

// "TIMES" replaces the mapping of "Times" rather than adding one, hence a count of 2. A name with
// no mapping comes back unchanged.
TEST_F(RegistryTest, FontChangesMapOldNamesWithoutRegardToCase)
{
    deck.SetFontChange("game-icons-net", "Game Icons");
    deck.SetFontChange("Times", "Serif");
    deck.SetFontChange("TIMES", "Liberation Serif");
    EXPECT_EQ(deck.ChangedFontName("times"), "Liberation Serif");
    EXPECT_EQ(deck.ChangedFontName("Game-Icons-Net"), "Game Icons");
    EXPECT_EQ(deck.ChangedFontName("Arial"), "Arial");
    EXPECT_EQ(deck.FontChanges.Count(), 2);
    deck.ClearFontChanges();
    EXPECT_EQ(deck.ChangedFontName("Times"), "Times");
}

// All four macro lists are filled so that ClearMacros is shown to empty each of them, not just the
// names.
TEST_F(RegistryTest, ClearMacrosEmptiesTheMacroStore)
{
    deck.MacroNames = { "M" };
    deck.MacroRanges = { { 0, 1 } };
    deck.MacroLines = { "M,(a)1", "TEXT=1,(a)" };
    deck.MacroOrigins = { "3", "4" };
    deck.ClearMacros();
    EXPECT_TRUE(deck.MacroNames.isEmpty() && deck.MacroRanges.empty() && deck.MacroLines.isEmpty()
        && deck.MacroOrigins.isEmpty());
}

// SetIcon is given default icon data here; only the file is checked.
TEST_F(RegistryTest, IconFilesByKeyAndByPaddedKey)
{
    deck.SetIcon("A", "a.png", {});
    deck.SetIcon("AB", "ab.png", {});
    // This key is stored before plain "X", so the tie case below shows that the earlier entry
    // wins.
    deck.SetIcon("X" + QString(kPad), "xpad.png", {});
    deck.SetIcon("X", "x.png", {});

    struct Case {
        QString key;
        int32_t length;
        QString file;
    };
    // A length of 0 asks for an exact match. A positive length pads the asked key to that length
    // and compares it with stored keys padded the same way, so "A" at 3 meets stored "A" padded to
    // 3. A length of a billion still finds "A".
    const Case cases[] = {
        { "A", 0, "a.png" },
        { "a", 0, "a.png" }, // exact look-up ignores case
        { "A", 3, "a.png" },
        { "AB", 3, "ab.png" },
        { "a", 3, "" }, // padded keys compare case-sensitively
        { "ABC", 3, "" },
        { "AB", 1, "ab.png" }, // longer than the padding: only itself
        { "A" + QString(kPad), 2, "a.png" },
        { "X", 3, "xpad.png" }, // "X" and "X<pad>" pad alike: the first stored wins
        { "Q", 3, "" },
        { "A", 1000000000, "a.png" },
    };
    // The streamed key and length name the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(deck.GetIconFile(c.key, c.length), c.file) << c.key.toStdString() << " " << c.length;
}

// An empty icon table gives key lengths of 0. A key that is not there gives default data: factors
// of 100, offset 0 and no alpha.
TEST_F(RegistryTest, IconDataAndKeyLengths)
{
    EXPECT_EQ(deck.MinIconKeyLength(), 0);
    EXPECT_EQ(deck.MaxIconKeyLength(), 0);
    const TIconData none = deck.GetIconData("K");
    EXPECT_EQ(none.WidthFactor, 100.0);
    EXPECT_EQ(none.HeightFactor, 100.0);
    EXPECT_EQ(none.OffsetX, 0.0);
    EXPECT_FALSE(none.AlphaGiven);
    EXPECT_EQ(none.Alpha, TAlphaSpec {});

    TIconData data;
    data.AlphaGiven = true;
    data.WidthFactor = 50;
    data.OffsetY = -10;
    data.Alpha.Alpha = 128;
    data.Angle = 90;
    deck.SetIcon("Key", "one.png", {});
    // This is the same key in other case. Its file and data replace the first ones, but the key
    // keeps its first spelling "Key" and its place, as IconKeys shows.
    deck.SetIcon("KEY", "two.png", data);
    deck.SetIcon("LONGKEY", "three.png", {});
    deck.SetIcon("K", "four.png", {});

    EXPECT_EQ(deck.IconKeys(), QStringList({ "Key", "LONGKEY", "K" }));
    EXPECT_EQ(deck.IconFiles(), QStringList({ "two.png", "three.png", "four.png" }));
    const TIconData got = deck.GetIconData("key");
    EXPECT_TRUE(got.AlphaGiven);
    EXPECT_EQ(got.WidthFactor, 50.0);
    EXPECT_EQ(got.OffsetY, -10.0);
    EXPECT_EQ(got.Alpha.Alpha, 128);
    EXPECT_EQ(got.Angle, 90.0);
    // Min and max run over the stored keys: "K" has length 1 and "LONGKEY" has length 7.
    EXPECT_EQ(deck.MinIconKeyLength(), 1);
    EXPECT_EQ(deck.MaxIconKeyLength(), 7);

    // ClearIcons resets the key lengths as well as the table.
    deck.ClearIcons();
    EXPECT_TRUE(deck.IconKeys().isEmpty());
    EXPECT_EQ(deck.GetIconFile("Key", 0), "");
    EXPECT_EQ(deck.MaxIconKeyLength(), 0);
}

// "value" and "Value" for card 12 share the key "00000012VALUE", the card as eight digits and the
// tag upper-cased. So 4.5 overwrites 3 and three entries remain.
TEST_F(RegistryTest, TagValuesAreKeyedByPaddedCardAndUpperCasedTag)
{
    deck.SetTagValue(12, "value", 3);
    deck.SetTagValue(12, "Value", 4.5);
    deck.SetTagValue(2, "cost", 0);
    deck.SetTagValue(2, "VALUE", -12.25);
    ASSERT_EQ(deck.TagValues.count("00000012VALUE"), 1u);
    EXPECT_EQ(deck.TagValues.size(), 3u);
    EXPECT_EQ(deck.GetTagValue(12, "vAlUe"), 4.5);
    // A card and tag pair that was never set reads as 0.
    EXPECT_EQ(deck.GetTagValue(3, "VALUE"), 0.0);
    EXPECT_EQ(deck.TagNameCount(), 2);
    // Tag names are kept once, upper-cased and in alphabetical order, so COST comes before VALUE
    // though it was added later. An index past the end gives an empty string.
    EXPECT_EQ(deck.GetTagName(0), "COST");
    EXPECT_EQ(deck.GetTagName(1), "VALUE");
    EXPECT_EQ(deck.GetTagName(2), "");

    // Card numbers padded to two digits, values to two integer digits; a 0 value is left out.
    EXPECT_EQ(deck.TagListText(), "COST 02\nVALUE (-12.25) 02\nVALUE (04.5) 12");
}

// With no tags the list falls back to one CARD line per card, and to empty text when there are no
// cards.
TEST_F(RegistryTest, TagListWithoutTagsListsTheCards)
{
    deck.Cards = 3;
    EXPECT_EQ(deck.TagListText(), "CARD 1\nCARD 2\nCARD 3");
    deck.Cards = 0;
    EXPECT_EQ(deck.TagListText(), "");
}

// Schema lists are upper-cased. Fields are asked for by a 1-based number, and a field or schema
// number out of range gives "".
TEST_F(RegistryTest, TagSchemasAndFilters)
{
    deck.AddTagSchema("red,blue", "R>B", "Colours");
    EXPECT_EQ(deck.TagSchemaCount(), 1);
    EXPECT_EQ(deck.GetTagSchema(0, 1), "RED,BLUE");
    EXPECT_EQ(deck.GetTagSchema(0, 2), "R>B");
    EXPECT_EQ(deck.GetTagSchema(0, 3), "Colours");
    EXPECT_EQ(deck.GetTagSchema(0, 4), "");
    EXPECT_EQ(deck.GetTagSchema(1, 1), "");

    struct Case {
        const char* value;
        const char* position;
        bool stored;
    };
    // Only a value that reads as a number with a decimal point, together with a whole-number
    // position, is kept. "1,5", "x", a position of "1.5" and an empty position are all dropped.
    for (const Case& c : { Case { "1.5", "2", true }, Case { "-3", "0", true }, Case { "1,5", "2", false },
             Case { "x", "1", false }, Case { "2", "1.5", false }, Case { "2", "", false } })
        deck.AddTagFilter("gold", QString::fromLatin1(c.value), QString::fromLatin1(c.position));
    ASSERT_EQ(deck.TagFilters.size(), 2u);
    EXPECT_EQ(deck.TagFilters[0].first, "GOLD");
    // The position is stored as IntValue and the value as FloatValue.
    EXPECT_EQ(deck.TagFilters[0].second.IntValue, 2);
    EXPECT_EQ(deck.TagFilters[0].second.FloatValue, 1.5);
    EXPECT_EQ(deck.TagFilters[1].second.FloatValue, -3.0);

    // A tag value is set just before ClearTags to show that all four tag stores are emptied
    // together.
    deck.SetTagValue(1, "A", 1);
    deck.ClearTags();
    EXPECT_TRUE(deck.TagValues.empty() && deck.TagNames.isEmpty() && deck.TagSchemas.empty()
        && deck.TagFilters.empty());
}

// AddDisplayItem returns the stored entry, so setting Columns on that result changes what
// GetDisplayData(1) gives later.
TEST_F(RegistryTest, DisplaySheets)
{
    TDisplayData first;
    first.Range = "1-9";
    TDisplayData second;
    second.Range = "10-18";
    deck.AddDisplayItem("out/Sheet.png", first);
    deck.AddDisplayItem("C:\\work\\sheet.v2.jpg", second).Columns = 3;
    deck.AddDisplayItem("other/SHEET.bmp", second);

    EXPECT_EQ(deck.DisplayCount(), 3);
    EXPECT_EQ(deck.GetDisplayName(1), "C:\\work\\sheet.v2.jpg");
    ASSERT_NE(deck.GetDisplayData(1), nullptr);
    EXPECT_EQ(deck.GetDisplayData(1)->Columns, 3);
    // Indices are 0-based; 3 and -1 fall outside and give null or "".
    EXPECT_EQ(deck.GetDisplayData(3), nullptr);
    EXPECT_EQ(deck.GetDisplayData(-1), nullptr);
    EXPECT_EQ(deck.GetDisplayName(3), "");

    // DisplayRangeOf matches a file's base name, without folder or extension and without regard to
    // case. Two of the three files are called sheet, and the later one's range wins. A folder name
    // such as "out" matches nothing.
    EXPECT_EQ(deck.DisplayRangeOf("sheet"), "10-18"); // the last of the same name
    EXPECT_EQ(deck.DisplayRangeOf("Sheet.V2"), "10-18");
    EXPECT_EQ(deck.DisplayRangeOf("out"), "");
    deck.ClearDisplay();
    EXPECT_EQ(deck.DisplayCount(), 0);
}

// Keys are upper-cased unless Flag4 is set. So "GOLD" replaces "gold" in place, while "Gold" with
// Flag4 becomes a third key. "g.ld", given with Flag3, keeps its case too.
TEST_F(RegistryTest, HtmlKeysDifferingInCaseAreOneKeyUnlessCaseSensitive)
{
    deck.SetHtmlKey("gold", "<b>G</b>", false, false, false, false, "", "", "", "");
    deck.SetHtmlKey("GOLD", "<i>G</i>", true, true, false, false, "to", "from", "big", "#");
    deck.SetHtmlKey("Gold", "case", false, false, false, true, "", "", "", "");
    deck.SetHtmlKey("g.ld", "regex", false, false, true, false, "", "", "", "");
    ASSERT_EQ(deck.HtmlKeyCount(), 3);
    EXPECT_EQ(deck.HtmlKeys()[0].first, "GOLD");
    EXPECT_EQ(deck.HtmlKeys()[1].first, "Gold");
    EXPECT_EQ(deck.HtmlKeys()[2].first, "g.ld");

    // The second call's text, four strings and four flags wholly replace the first call's values.
    const TObjStrBool& gold = deck.HtmlKeys()[0].second;
    EXPECT_EQ(gold.Text, "<i>G</i>");
    EXPECT_EQ(QStringList({ gold.Str1, gold.Str2, gold.Str3, gold.Str4 }),
        QStringList({ "to", "from", "big", "#" }));
    EXPECT_TRUE(gold.Flag1 && gold.Flag2 && !gold.Flag3 && !gold.Flag4);
    EXPECT_TRUE(deck.HtmlKeys()[1].second.Flag4);
    EXPECT_TRUE(deck.HtmlKeys()[2].second.Flag3);
}

// Number and Str5 survive a redefinition that differs only in case, while the text is replaced.
// The const_cast reaches into the stored entry to set them.
TEST_F(RegistryTest, RedefiningAnHtmlKeyKeepsItsUse)
{
    deck.SetHtmlKey("k", "one", false, false, false, false, "", "", "", "");
    TObjStrBool& entry = const_cast<TObjStrBool&>(deck.HtmlKeys()[0].second);
    entry.AddNumber(2);
    entry.AppendStr5(u"4");
    deck.SetHtmlKey("K", "two", false, false, false, false, "", "", "", "");
    EXPECT_EQ(deck.HtmlKeys()[0].second.Text, "two");
    EXPECT_EQ(deck.HtmlKeys()[0].second.Number, 2);
    EXPECT_EQ(deck.HtmlKeys()[0].second.Str5, "4");
}

// Deleting an entry moves the later ones down. Redefining "c" afterwards must still find it at its
// new index 1 instead of appending it.
TEST_F(RegistryTest, DeletingHtmlKeysKeepsTheOthersFound)
{
    for (const char* key : { "a", "b", "c" })
        deck.SetHtmlKey(key, key, false, false, false, false, "", "", "", "");
    deck.SetHtmlKey("d", "lower", false, false, false, true, "", "", "", "");
    deck.DeleteHtmlKey("d", false); // looks for "D": the case-sensitive "d" stays
    EXPECT_EQ(deck.HtmlKeyCount(), 4);
    // This call names the case-sensitive key, so it removes it.
    deck.DeleteHtmlKey("d", true);
    deck.DeleteHtmlKey("a", false);
    ASSERT_EQ(deck.HtmlKeyCount(), 2);
    // The index follows the move: redefining C replaces it in place.
    deck.SetHtmlKey("c", "new c", false, false, false, false, "", "", "", "");
    ASSERT_EQ(deck.HtmlKeyCount(), 2);
    EXPECT_EQ(deck.HtmlKeys()[1].first, "C");
    EXPECT_EQ(deck.HtmlKeys()[1].second.Text, "new c");
    // After ClearHtmlKeys a key is added afresh, and no stale index gets in its way.
    deck.ClearHtmlKeys();
    EXPECT_EQ(deck.HtmlKeyCount(), 0);
    deck.SetHtmlKey("c", "again", false, false, false, false, "", "", "", "");
    EXPECT_EQ(deck.HtmlKeyCount(), 1);
}

// An empty tag name leaves the text as it is.
TEST_F(RegistryTest, FontTags)
{
    EXPECT_EQ(TDeck::WrapInFontTag("text", "big"), "<big>text</big>");
    EXPECT_EQ(TDeck::WrapInFontTag("text", ""), "text");
}

// As with HTML keys, "COIN" replaces "coin" along with its file and width, and the case-sensitive
// "Coin" is kept apart.
TEST_F(RegistryTest, HtmlImagesByKey)
{
    deck.SetHtmlImage(THImage { .Key = "coin", .FileName = "a.png" });
    deck.SetHtmlImage(THImage { .Key = "COIN", .FileName = "b.png", .Width = 20 });
    deck.SetHtmlImage(THImage { .Key = "Coin", .FileName = "c.png", .CaseSensitive = true });
    ASSERT_EQ(deck.HtmlImages.Count(), 2);
    EXPECT_EQ(deck.HtmlImages.GetItem(0)->Key, "COIN");
    EXPECT_EQ(deck.HtmlImages.GetItem(0)->FileName, "b.png");
    EXPECT_EQ(deck.HtmlImages.GetItem(0)->Width, 20);
    EXPECT_EQ(deck.HtmlImages.GetItem(1)->Key, "Coin");

    // Deleting "coin" removes only the case-insensitive entry. A key that is not there changes
    // nothing.
    deck.DeleteHtmlImage("coin");
    ASSERT_EQ(deck.HtmlImages.Count(), 1);
    EXPECT_EQ(deck.HtmlImages.GetItem(0)->Key, "Coin");
    deck.DeleteHtmlImage("nothing");
    EXPECT_EQ(deck.HtmlImages.Count(), 1);
    deck.ClearHtmlImages();
    EXPECT_EQ(deck.HtmlImages.Count(), 0);
}

// Entries are stored per kind as "LABEL,FIELD", upper-cased. Kinds 4 and -1 are dropped.
TEST_F(RegistryTest, LinkColorsByKind)
{
    deck.AddLinkColor("colour", "name", 0);
    deck.AddLinkColor("back", "Name", 1);
    deck.AddLinkColor("colour2", "NAME", 0);
    deck.AddLinkColor("ignored", "name", 4);
    deck.AddLinkColor("ignored", "name", -1);
    EXPECT_EQ(deck.LinkColors[0], QStringList({ "COLOUR,NAME", "COLOUR2,NAME" }));
    // FindLinkColor compares the whole field name and returns the index of the last match in that
    // kind's list, or -1.
    EXPECT_EQ(deck.FindLinkColor("NAME", 0), 1); // the last one
    EXPECT_EQ(deck.FindLinkColor("NAME", 1), 0);
    EXPECT_EQ(deck.FindLinkColor("NAME", 2), -1);
    EXPECT_EQ(deck.FindLinkColor("NAME", 4), -1);
    EXPECT_EQ(deck.FindLinkColor("NAM", 0), -1);
    // Labels are read back by index within a kind. An index or kind out of range gives "".
    EXPECT_EQ(deck.GetLinkColorLabel(1, 0), "COLOUR2");
    EXPECT_EQ(deck.GetLinkColorLabel(2, 0), "");
    EXPECT_EQ(deck.GetLinkColorLabel(0, 9), "");
    deck.ClearLinkColors();
    EXPECT_EQ(deck.FindLinkColor("NAME", 0), -1);
}

// Multi-fields are kept once regardless of case and listed one per line, in the order they were
// added.
TEST_F(RegistryTest, LinkMultiFields)
{
    deck.AddLinkMultiField("COLOUR");
    deck.AddLinkMultiField("colour");
    deck.AddLinkMultiField("SIZE");
    EXPECT_EQ(deck.IndexOfLinkMultiField("size"), 1);
    EXPECT_EQ(deck.IndexOfLinkMultiField("shape"), -1);
    EXPECT_EQ(deck.LinkMultiFieldsText(), "COLOUR\nSIZE");
    deck.ClearLinkMultiFields();
    EXPECT_EQ(deck.LinkMultiFieldsText(), "");
}

} // namespace
