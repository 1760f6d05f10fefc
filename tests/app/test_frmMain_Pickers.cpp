// What the insert pickers and text generators write at the caret, every dialog answered by a
// stand-in: the font lines, file names relative to the deck, tag lines from a label, the colour
// picker's cancel, the folder label, the encoded image and the definitions of what is missing.
#include "app/u_frmExpression.h"
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmColor.h"
#include "widgets/u_frmGradient.h"
#include "widgets/u_frmLabel.h"
#include "widgets/u_frmWizKey.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/u_Qsci.h"

namespace {

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        main = std::make_unique<TfrmMain>();
        main->Settings.PasteModeAlt = true;
        editor = main->CurrentEditor();
        m_previous = SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
    }
    void TearDown() override
    {
        SetDialogRunner(m_previous);
        main.reset();
    }

    bool Answer(QDialog& dialog)
    {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            if (NextFile.isEmpty())
                return false;
            files->selectFile(NextFile);
            return true;
        }
        if (auto* colours = dynamic_cast<TfrmColor*>(&dialog)) {
            if (NextColor.isEmpty())
                return false;
            colours->SetColorText(NextColor);
            colours->btnConfirm->click();
            return true;
        }
        if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
            fonts->setCurrentFont(NextFont);
            // The dialog holds what the fonts of the system allow of the wish.
            ChosenFont = fonts->currentFont();
            return true;
        }
        if (auto* labels = dynamic_cast<TfrmLabel*>(&dialog)) {
            if (AnswerLabel)
                AnswerLabel(*labels);
            return true;
        }
        if (dynamic_cast<TfrmWizKey*>(&dialog))
            ++WizardRuns;
        if (auto* gradient = dynamic_cast<TfrmGradient*>(&dialog)) {
            GradientShown = gradient->ResultText;
            gradient->ResultText = NextGradient;
            return !NextGradient.isEmpty();
        }
        if (auto* expression = dynamic_cast<TfrmExpression*>(&dialog)) {
            expression->cboExp->setEditText(NextExpression);
            expression->btnConfirmClick();
            return true;
        }
        return false;
    }

    QString Dir(const QString& name) const { return m_dir.filePath(name); }
    void Touch(const QString& path, const QByteArray& bytes = {})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The text the action writes into an empty script.
    QString Inserted(const std::function<void()>& action)
    {
        editor->setText(QString());
        action();
        return editor->text();
    }
    void Validate(const QString& script)
    {
        editor->setText(script);
        main->actValidateExecute();
    }
    void Trigger(const char* name) { main->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
    DialogRunner m_previous;
    int WizardRuns = 0;
    QString NextGradient;
    QString GradientShown;
    QString NextExpression;
    QFont ChosenFont;
    QString NextFile;
    QString NextColor;
    QFont NextFont;
    std::function<void(TfrmLabel&)> AnswerLabel;
};

QFont FontOf(const char* family, int points, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The letters and the colour are the font line's own (core); here: the dialogs' answers arrive
// and the HTML font counter runs over tabs and New.
TEST_F(PickerTest, FontLinesCountTheHtmlFontsOfTheRunOverTabsAndNew)
{
    const auto expected = [this](const QString& head, const QString& colour) -> QString {
        QString styles;
        if (ChosenFont.bold())
            styles += u'B';
        if (ChosenFont.italic())
            styles += u'I';
        return head + u'"' + ChosenFont.family() + QStringLiteral("\",")
            + QString::number(ChosenFont.pointSize()) + u',' + styles + u',' + colour;
    };
    NextFont = FontOf("Arial", 12, true, true);
    NextColor = "#FF0000";
    const QString font = Inserted([&] { main->actPickFontExecute(); });
    EXPECT_EQ(font, expected("FONT=", "#FF0000"));
    NextFont = FontOf("Verdana", 10, false, false);
    NextColor = "#000000";
    main->actPickHTMLfontExecute();
    main->actTabAddExecute();
    main->actPickHTMLfontExecute();
    main->CurrentDeck()->SetModified(false);
    main->actNewExecute();
    editor = main->CurrentEditor();
    const QString third = Inserted([&] { main->actPickHTMLfontExecute(); });
    EXPECT_EQ(third, expected("HTMLFONT=font3,", "#000000"));
    // A cancelled colour inserts nothing and does not count.
    NextColor.clear();
    EXPECT_EQ(Inserted([&] { main->actPickHTMLfontExecute(); }), "");
    EXPECT_EQ(main->HtmlFontCounter, 4);
}

TEST_F(PickerTest, FileNamesAreBareInTheDecksFolderAndQuotedAsNeeded)
{
    main->CurrentDeck()->Folder = Dir("deck");
    struct Case {
        QString File;
        std::function<void()> Pick;
        QString Text;
    };
    const Case cases[] = {
        { Dir("deck/pic.png"), [&] { main->actPickImageExecute(); }, "\"pic.png\"" },
        { Dir("other/pic.png"), [&] { main->actPickImageExecute(); }, '"' + Dir("other/pic.png") + '"' },
        { Dir("other/my part.txt"), [&] { main->actPickIncludeExecute(); },
            "INCLUDE=\"" + Dir("other/my part.txt") + '"' },
        { Dir("other/part.txt"), [&] { main->actPickIncludeExecute(); }, "INCLUDE=" + Dir("other/part.txt") },
        { Dir("deck/data.csv"), [&] { main->actPickLinkExecute(); }, "LINK=data.csv" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Touch(c.File);
        NextFile = c.File;
        EXPECT_EQ(Inserted(c.Pick), c.Text);
    }
    // A file that is not there, or a cancelled dialog, inserts nothing.
    NextFile = Dir("other/gone.txt");
    EXPECT_EQ(Inserted([&] { main->actPickIncludeExecute(); }), "");
    NextFile.clear();
    EXPECT_EQ(Inserted([&] { main->actPickImageExecute(); }), "");
}

TEST_F(PickerTest, ADirectiveWithoutTemplatesIsWrittenWithoutTheWizard)
{
    const int32_t plain = FindKeyword(u"ENDVISUAL");
    ASSERT_NE(plain, 0);
    EXPECT_EQ(main->RunDirectiveWizard(plain, main->CurrentDeck()), "ENDVISUAL=");
    EXPECT_EQ(WizardRuns, 0);
    // A directive with templates asks the wizard; cancelled, nothing.
    EXPECT_EQ(main->RunDirectiveWizard(FindKeyword(u"COLOR"), main->CurrentDeck()), "");
    EXPECT_EQ(WizardRuns, 1);
    EXPECT_EQ(main->RunDirectiveWizard(0, main->CurrentDeck()), "");
}

TEST_F(PickerTest, TagLinesComeFromTheChosenLabelsValue)
{
    Validate("CARDS=1\n[icons]=AB|BC\n[marks]=(sun) or (moon)");
    const QStringList names = main->CurrentDeck()->LabelNames();
    const QString icons = names.at(
        names.indexOf(QRegularExpression("\\[ICONS\\]", QRegularExpression::CaseInsensitiveOption)));
    const QString marks = names.at(
        names.indexOf(QRegularExpression("\\[MARKS\\]", QRegularExpression::CaseInsensitiveOption)));
    AnswerLabel = [&](TfrmLabel& picker) {
        picker.ResultText = icons;
        picker.IconChosen = true;
        picker.IconWidth = "1";
    };
    EXPECT_EQ(
        Inserted([&] { main->actPickLabelExecute(); }), "ICON=,A,A.png\nICON=,B,B.png\nICON=,C,C.png\n");
    AnswerLabel = [&](TfrmLabel& picker) {
        picker.ResultText = marks;
        picker.HtmlImageChosen = true;
        picker.TagStart = "(";
        picker.TagEnd = ")";
        picker.ImageWidth = "0.5";
        picker.ImageHeight = "0.8";
        picker.ImageFlags = "P";
    };
    EXPECT_EQ(Inserted([&] { main->actPickLabelExecute(); }),
        "HTMLIMAGE=,(sun),sun.png,0.5,0.8,P\nHTMLIMAGE=,(moon),moon.png,0.5,0.8,P\n");

    // A text that is no label: nothing inserted, the selection kept.
    AnswerLabel = [&](TfrmLabel& picker) {
        picker.ResultText = "[nolabel]";
        picker.IconChosen = true;
    };
    editor->setText("A=xyz");
    editor->setSelection(0, 2, 0, 5);
    main->actPickLabelExecute();
    EXPECT_EQ(editor->text(), "A=xyz");
    EXPECT_EQ(editor->selectedText(), "xyz");
    // A plain choice goes in as chosen.
    AnswerLabel = [&](TfrmLabel& picker) { picker.ResultText = "[icons]"; };
    EXPECT_EQ(Inserted([&] { main->actPickLabelExecute(); }), "[icons]");
}

TEST_F(PickerTest, TheColourPickerReplacesTheSelectionOrPutsItsTextBack)
{
    editor->setText("C=#123456");
    editor->setSelection(0, 2, 0, 9);
    NextColor = "#ABCDEF";
    main->actPickColorExecute();
    EXPECT_EQ(editor->text(), "C=#ABCDEF");
    NextColor.clear();
    main->actPickColorExecute();
    EXPECT_EQ(editor->text(), "C=#ABCDEF");
    EXPECT_EQ(editor->selectedText(), "#ABCDEF");
}

TEST_F(PickerTest, GeneratorsWriteTheFolderLabelTheImageAndWhatIsMissing)
{
    Touch(Dir("Cards/a.png"));
    Touch(Dir("Cards/b.png"));
    NextFile = Dir("Cards");
    EXPECT_EQ(Inserted([&] { main->actPickFolderExecute(); }),
        "{[Cards]=\"\n" + Dir("Cards/a.png") + "|\n" + Dir("Cards/b.png") + "\"}");
    QDir().mkpath(Dir("Empty"));
    NextFile = Dir("Empty");
    EXPECT_EQ(Inserted([&] { main->actPickFolderExecute(); }), "");

    QByteArray png;
    for (int i = 0; i < 300; ++i)
        png.append(char(255 - i));
    Touch(Dir("pic.png"), png);
    NextFile = Dir("pic.png");
    const QString encoded = Inserted([&] { main->actImageEncExecute(); });
    QStringList lines = encoded.split(QRegularExpression("\r\n|\r|\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.takeFirst(), "IMAGEENC=pic.png");
    EXPECT_EQ(lines.takeLast(), "ENDIMAGEENC");
    ASSERT_TRUE(Base64LinesToFile(Dir("back.png"), lines));
    QFile back(Dir("back.png"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), png);

    {
        RecordedMessages messages;
        Touch(Dir("empty.png"));
        NextFile = Dir("empty.png");
        EXPECT_EQ(Inserted([&] { main->actImageEncExecute(); }), "");
        EXPECT_EQ(messages.Shown.size(), 1);
        EXPECT_TRUE(messages.Shown.value(0).contains(Dir("empty.png")));
    }

    Validate("CARDS=1\nTEXT=1,[Hero],0,0,1,1");
    EXPECT_EQ(Inserted([&] { main->actMissingLabelsExecute(); }),
        "[hero]=hero1|hero2|hero3|hero4|hero5|hero6|hero7|hero8|hero9|hero10\n");
    main->CurrentDeck()->AddMissingFont("name");
    EXPECT_EQ(Inserted([&] { main->actMissingFontsExecute(); }), "FONTCHANGE=name,Arial\n");
    EXPECT_TRUE(Inserted([&] { main->actLoremIpsumExecute(); }).startsWith("\"Lorem ipsum dolor sit amet,"));
}

TEST_F(PickerTest, GradientFrameAndExpressionPickersHandOverAndInsert)
{
    editor->setText("G=old");
    editor->setSelection(0, 2, 0, 5);
    NextGradient = "LINEAR,#FF0000,#0000FF";
    main->actPickGradientExecute();
    EXPECT_EQ(editor->text(), "G=LINEAR,#FF0000,#0000FF");
    NextGradient.clear();
    editor->setSelection(0, 2, 0, 5);
    main->actPickGradientExecute();
    EXPECT_EQ(editor->text(), "G=LINEAR,#FF0000,#0000FF");
    EXPECT_EQ(editor->selectedText(), "LIN");

    Validate("CARDS=1\n<box>=1,2,3,4");
    QString title;
    QStringList frames;
    AnswerLabel = [&](TfrmLabel& picker) {
        title = picker.windowTitle();
        picker.SelectName("<BOX>");
        frames.append(picker.memValue->toPlainText());
        picker.ResultText = "<box>";
    };
    EXPECT_EQ(Inserted([&] { main->actPickFrameExecute(); }), "<box>");
    EXPECT_EQ(title, "Insert frame");
    EXPECT_EQ(frames.size(), 1);
    EXPECT_FALSE(frames.value(0).isEmpty());

    NextExpression = "1+2";
    EXPECT_EQ(Inserted([&] { main->actPickExpressionExecute(); }), "1+2");
}

TEST_F(PickerTest, ADamagedPdfIsNamedAndInsertsNothing)
{
    Touch(Dir("bad.pdf"), "%PDF-1.4 not really");
    NextFile = Dir("bad.pdf");
    RecordedMessages messages;
    EXPECT_EQ(Inserted([&] { main->actReadPDFModExecute(true); }), "");
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.first().contains(Dir("bad.pdf")));
}

TEST_F(PickerTest, SpecialCharactersAndObjectFramesFollowTheDeck)
{
    const QChar before = DMBase().CardNumberChar;
    // Captioned at start with the character, and shown as a button of the hint panel.
    auto* button = main->pnHint->findChild<QToolButton*>("btnInsertNumCard");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction()->text(), QString(before));
    DMBase().CardNumberChar = u'#';
    EXPECT_EQ(Inserted([&] { Trigger("actInsertNumCard"); }), "#");
    DMBase().CardNumberChar = before;
    EXPECT_EQ(Inserted([&] { Trigger("actInsertNumCard"); }), QString(before));

    TDeck& deck = *main->CurrentDeck();
    deck.DrawnRects = { { 0, 0, deck.CardPixelWidth, deck.CardPixelHeight } };
    EXPECT_EQ(Inserted([&] { Trigger("actObjectFrames"); }), "<obj1>=0%,0%,100%,100%");
}

} // namespace
