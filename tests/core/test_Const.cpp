// Tests of the language tables: their cross-references, the directive-code lookup and samples of content.
#include "core/u_Const.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The letters a flag template allows: its description is "flag LETTERS" or "style L/E/T/...".
QString AllowedFlagLetters(const TParaDefault& flagTemplate)
{
    const QString description = ConstText(flagTemplate.Description);
    return description.section(QLatin1Char(' '), 1).remove(QLatin1Char('/'));
}

} // namespace

TEST(ConstTables, DirectiveRowsAreInOrdinalOrderSoTheRowIsTheCode)
{
    for (int row = 0; row < DirectiveCount; ++row) {
        const std::string_view name = DirectiveTable[row].Name;
        SCOPED_TRACE(std::string(name));
        if (row > 0) {
            EXPECT_LT(std::string_view(DirectiveTable[row - 1].Name), name);
        }
        EXPECT_EQ(name, std::string_view(DirectiveFlagTable[row].Name));
        EXPECT_EQ(DirectiveCode(ConstText(name.data())), row + 1);
        EXPECT_EQ(KeywordByCode(row + 1), &DirectiveTable[row]);
        for (const char c : name)
            EXPECT_TRUE(c >= 'A' && c <= 'Z') << "not a capital: " << c;
    }
}

TEST(ConstTables, DirectiveParamsReferToRealTemplates)
{
    std::set<int> used;
    std::vector<std::string> requiringMoreThanTheyHave;
    for (const TKeyword& keyword : DirectiveTable) {
        SCOPED_TRACE(keyword.Name);
        const int count = KeywordTemplateCount(keyword);
        for (int slot = 0; slot < KeywordParamSlots; ++slot) {
            const int id = keyword.Params[slot];
            if (slot >= count) {
                EXPECT_EQ(id, 0) << "slot " << slot << " after the end of the list";
                continue;
            }
            EXPECT_LT(id, ParamTemplateCount);
            used.insert(id);
        }
        EXPECT_GE(keyword.Required, 0);
        if (keyword.Required > count)
            requiringMoreThanTheyHave.push_back(keyword.Name);
    }
    // These two rows demand more mandatory parameters than they have templates. The data is
    // kept as it stands; whoever counts mandatory parameters must cap at the template count.
    EXPECT_EQ(requiringMoreThanTheyHave, (std::vector<std::string> {"HTMLFONTSTEP", "TABLE"}));

    // Every template serves some directive except the terminator and the unnamed 257.
    for (int id = 0; id < ParamTemplateCount; ++id)
        EXPECT_EQ(used.count(id) == 0, id == 0 || id == 257) << "template " << id;
}

TEST(ConstTables, FlagRowsPointAtTheFlagTemplateOfTheirDirective)
{
    int rowsWithFlags = 0;
    for (int row = 0; row < DirectiveCount; ++row) {
        const TKeyword_flags& flags = DirectiveFlagTable[row];
        const TKeyword& keyword = DirectiveTable[row];
        SCOPED_TRACE(flags.Name);
        const QString help = ConstText(flags.FlagHelp);
        EXPECT_EQ(flags.FlagParam == 0, help.isEmpty());
        if (flags.FlagParam == 0) {
            EXPECT_EQ(flags.FlagTemplate, 0);
            continue;
        }
        ++rowsWithFlags;
        ASSERT_GE(flags.FlagParam, 1);
        ASSERT_LE(flags.FlagParam, KeywordTemplateCount(keyword));
        EXPECT_EQ(flags.FlagTemplate, keyword.Params[flags.FlagParam - 1]);

        // Each help item is "X) Caption" with a letter the flag template allows, none twice.
        const QString allowed = AllowedFlagLetters(ParamTemplates[flags.FlagTemplate]);
        QString seen;
        for (const QString& item : help.split(QLatin1Char('|'))) {
            SCOPED_TRACE(item.toStdString());
            ASSERT_GE(item.size(), 4);
            EXPECT_EQ(item.mid(1, 2), QStringLiteral(") "));
            EXPECT_TRUE(allowed.contains(item.at(0)));
            EXPECT_FALSE(seen.contains(item.at(0)));
            seen += item.at(0);
        }
    }
    EXPECT_EQ(rowsWithFlags, 52);
}

TEST(ConstTables, TemplateRowsAreWellFormed)
{
    for (int id = 0; id < ParamTemplateCount; ++id) {
        const TParaDefault& entry = ParamTemplates[id];
        SCOPED_TRACE(id);
        EXPECT_EQ(entry.Id, id);
        EXPECT_EQ(ParamTemplateById(id), &entry);
        EXPECT_TRUE(entry.Numeric == 0 || entry.Numeric == 1);
        EXPECT_EQ(std::string_view(entry.Description).empty(), id == 257);
        if (id == 0)
            continue;
        EXPECT_TRUE(entry.Count == 1 || entry.Count == 2 || entry.Count == 4);

        // Defaults fill the slots from the front; at most one per parameter, except that the
        // margin templates carry four defaults behind their single parameter.
        int defaults = 0;
        while (defaults < TemplateDefaultSlots && *entry.Defaults[defaults] != '\0')
            ++defaults;
        for (int slot = defaults; slot < TemplateDefaultSlots; ++slot)
            EXPECT_STREQ(entry.Defaults[slot], "");
        const bool marginTemplate = id == 149 || id == 150;
        EXPECT_LE(defaults, marginTemplate ? 4 : entry.Count);
    }
    EXPECT_STREQ(ParamTemplates[0].Description, "null");
    EXPECT_EQ(ParamTemplates[0].Count, 0);
    EXPECT_STREQ(ParamTemplates[RangeTemplateId].Description, "\"range\"");
}

TEST(ConstLookups, DirectiveCodeIsExactAndCaseSensitive)
{
    const struct {
        const char16_t* name;
        int code;
    } cases[] = {
        {u"BACKGROUND", 1},
        {u"CASE", 16},
        {u"CASEELSE", 17},
        {u"QRCODE", 148},
        {u"QUARVEX", 149},
        {u"RANGE", 150},
        {u"TAGF", 175},
        {u"TEXT", 177},
        {u"ZOOM", 190},
        {u"text", 0},
        {u"Text", 0},
        {u" TEXT", 0},
        {u"TEXT ", 0},
        {u"TEXT=", 0},
        {u"TEX", 0},
        {u"TEXTÉ", 0},
        {u"", 0},
        {u"A", 0},
        {u"ZZZ", 0},
    };
    for (const auto& c : cases) {
        const QStringView name(c.name);
        SCOPED_TRACE(name.toString().toStdString());
        EXPECT_EQ(DirectiveCode(name), c.code);
        EXPECT_EQ(FindKeyword(name), c.code);
    }
    for (const int outside : {-1, 0, DirectiveCount + 1}) {
        EXPECT_EQ(KeywordByCode(outside), nullptr);
        EXPECT_EQ(KeywordFlagsByCode(outside), nullptr);
    }
    EXPECT_EQ(ParamTemplateById(-1), nullptr);
    EXPECT_EQ(ParamTemplateById(ParamTemplateCount), nullptr);
}

TEST(ConstTables, SampledContent)
{
    const TParaDefault& box = ParamTemplates[289];
    EXPECT_EQ(box.Count, 4);
    EXPECT_EQ(box.Numeric, 1);
    EXPECT_STREQ(box.Defaults[2], "100%");
    EXPECT_STREQ(box.Defaults[3], "100%");
    EXPECT_STREQ(box.Description, "pos x, pos y, width, height");
    EXPECT_STREQ(ParamTemplates[295].Description, "\"range\" | DUPLEX | FOLD | COMPARE");
    EXPECT_STREQ(ParamTemplates[301].Defaults[0], ";");
    EXPECT_EQ(ConstText(ParamTemplates[336].Defaults[0]), QString(QChar(0x00A7)));
    EXPECT_EQ(ConstText(ParamTemplates[367].Defaults[0]), QString(QChar(0x00B6)));

    const TKeyword_flags& dice = *KeywordFlagsByCode(DirectiveCode(u"DICE"));
    EXPECT_EQ(ConstText(dice.FlagHelp).split(QLatin1Char('|')).value(4), QStringLiteral(u"\u00A3) Concat"));
    const TKeyword_flags& save = *KeywordFlagsByCode(DirectiveCode(u"SAVE"));
    EXPECT_TRUE(ConstText(save.FlagHelp).contains(QStringLiteral(u"R) Rotate 90\u00B0|")));

    // TEXTFONT is the one directive that fills all 18 slots.
    const TKeyword& textFont = *KeywordByCode(DirectiveCode(u"TEXTFONT"));
    EXPECT_EQ(KeywordTemplateCount(textFont), KeywordParamSlots);
    EXPECT_EQ(textFont.Params[KeywordParamSlots - 1], 176);
    const TKeyword& htmlFont = *KeywordByCode(DirectiveCode(u"HTMLFONT"));
    EXPECT_EQ(KeywordTemplateCount(htmlFont), 17);
    EXPECT_EQ(htmlFont.Required, 5);
    EXPECT_EQ(KeywordTemplateCount(*KeywordByCode(DirectiveCode(u"ELSE"))), 0);
}
