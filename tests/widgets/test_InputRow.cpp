// The rules of the input dialog's rows: the value a choice yields, which choice matches a value,
// the radio columns, the picker buttons of the flag letters and the slider's limits.
#include "WidgetsEnvironment.h"
#include "widgets/u_InputRow.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(InputRowRules, ChoicesPickersAndSliderLimits)
{
    EXPECT_EQ(ChoiceValue("Big (3)"), "3");
    EXPECT_EQ(ChoiceValue("odd ) then (x"), "");
    EXPECT_EQ(ChoiceValue("plain"), "plain");
    EXPECT_EQ(ChoiceColumns(9), 3);
    EXPECT_EQ(ChoiceColumns(10), 4);
    const QStringList items { "Small (1)", "Big (3)", "Huge (3)", "3" };
    EXPECT_EQ(OpeningChoice(items, "Big (3)"), 1);
    EXPECT_EQ(OpeningChoice(items, "3"), 3); // the last of those that match
    EXPECT_EQ(OpeningChoice(items, "small (1)"), -1); // exact
    EXPECT_EQ(FollowingChoice(items, "1"), 0);
    EXPECT_EQ(FollowingChoice({ "A (x)", "B (y)" }, "Y"), 1); // letter case ignored
    EXPECT_EQ(FollowingChoice(items, "Big (3)"), -1); // the value, not the text
    EXPECT_EQ(InputPickers(u"CFCgxR"),
        (std::vector<InputPicker> { InputPicker::Color, InputPicker::File, InputPicker::Gradient }));
    EXPECT_EQ(SliderRange("1", "9"), std::make_pair(1, 9));
    EXPECT_FALSE(SliderRange("9", "1"));
    EXPECT_FALSE(SliderRange("1.5", "9"));
}

TEST(InputRowRules, LongTextsAreCutVisiblyAndManyChoicesAllStay)
{
    InputRowEntry entry;
    entry.Description = QString(10000, u'x');
    QStringList choices;
    for (int i = 0; i < 3000; ++i)
        choices.append(QStringLiteral("Choice (%1)").arg(i));
    entry.Choices = choices.join(u'|');
    entry.Value = QStringLiteral("2999");
    QWidget box;
    const InputRow row(0, entry, &box);
    // The description ends in an ellipsis and the whole text is its tool tip.
    EXPECT_LT(row.lblDescription->text().size(), 200);
    EXPECT_TRUE(row.lblDescription->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(row.lblDescription->toolTip(), entry.Description);
    EXPECT_EQ(row.rgChoices->width(), 80 * 1000);
    EXPECT_EQ(row.CheckedChoice(), 2999);
    ASSERT_NE(row.ChoiceButton(2999), nullptr);
    EXPECT_EQ(row.ChoiceButton(2999)->toolTip(), "Choice (2999)");
    EXPECT_EQ(row.ChoiceButton(2999)->x(), 999 * 80 + 2);
}

} // namespace
