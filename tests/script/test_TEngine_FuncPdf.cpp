// PDFMERGE, PDFMODULE and PDFPAGES through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "GuiFonts.h"

#include "deck/u_PageDecorations.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PdfFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override { engine.SetLineText("4"); }
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(PdfFunctions, MergeQueuesEachRequestOnce)
{
    for (int card = 1; card <= 10; ++card)
        EXPECT_EQ(Expand("PDFMERGE(out.pdf, a.pdf|b.pdf, {1+1}|3, 90)"), "out.pdf");
    ASSERT_EQ(deck.PdfMerges.size(), 1u);
    EXPECT_EQ(deck.PdfMerges[0], (TDeck::PdfMerge { "out.pdf", "a.pdf|b.pdf", "2|3", "90" }));
    EXPECT_EQ(Expand("PDFMERGE(\"my deck.pdf\", a.pdf)"), "\"my deck.pdf\"");
    EXPECT_EQ(deck.PdfMerges.size(), 2u);
    EXPECT_TRUE(engine.Valid());

    EXPECT_EQ(Expand("PDFMERGE(out.pdf)"), "out.pdf");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_TRUE(log.History()[0].startsWith("4: Wrong function <"));
    EXPECT_EQ(deck.PdfMerges.size(), 2u);
}

TEST_F(PdfFunctions, ModuleQueuesEveryCallInScreenPixels)
{
    deck.FieldFontName = "Courier New";
    for (int card = 1; card <= 10; ++card)
        EXPECT_EQ(Expand("PDFMODULE(form.pdf, src.pdf, x, 2.54, 0, 1.27, 0.5)"), "form.pdf");
    ASSERT_EQ(deck.PdfFormFields.size(), 10u);
    const TModulePDF& field = deck.PdfFormFields[0];
    EXPECT_EQ(field.Page, 1);
    EXPECT_DOUBLE_EQ(field.PosX, 96);
    EXPECT_DOUBLE_EQ(field.Width, 48);
    EXPECT_EQ(field.FontName, "Courier New");
    EXPECT_TRUE(engine.Valid());

    deck.Units = 1; // mm
    Expand("PDFMODULE(form.pdf, src.pdf, 2, 25.4, 0, 1, 1, {1+2}, middle, on, x, checkbox)");
    const TModulePDF& second = deck.PdfFormFields.back();
    EXPECT_DOUBLE_EQ(second.PosX, 96);
    EXPECT_EQ(second.Page, 2);
    EXPECT_EQ(second.Text, "3");
    EXPECT_EQ(second.Alignment, "LEFT");
    EXPECT_TRUE(second.Multiline);
    EXPECT_EQ(second.FieldType, TModulePDF::CheckBox);
    // The argument messages leave the valid flag alone.
    EXPECT_TRUE(engine.Valid());
    EXPECT_EQ(log.History(),
        QStringList({ "4: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted",
            "4: Invalid MODULEPDF switch value <x>, only ON/OFF are accepted" }));

    Expand("PDFMODULE(form.pdf, src.pdf, 1, 0, 0, 1)");
    EXPECT_FALSE(engine.Valid());
    EXPECT_EQ(deck.PdfFormFields.size(), 11u);
}

TEST_F(PdfFunctions, PagesCountsAFileAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("two.pdf");
    {
        QPdfWriter writer(file);
        QPainter painter(&writer);
        writer.newPage();
    }
    EXPECT_EQ(Expand("PDFPAGES(" + file + ")"), "2");
    EXPECT_EQ(Expand("PDFPAGES(" + folder.filePath("gone.pdf") + ")"), "0");
    EXPECT_TRUE(engine.Valid());
    Expand("PDFPAGES(a, b)");
    EXPECT_FALSE(engine.Valid());
}

} // namespace
