// The syntax context offscreen: the hint follows the caret, the previews show the value under
// it, and the flag list reads and rewrites the line's flags.
#include "SyntaxFixture.h"

#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "deck/u_TDeck.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class SyntaxContextTest : public SyntaxFixture {
protected:
    QStringList BoldParts() const
    {
        QStringList parts;
        static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"));
        for (const QRegularExpressionMatch& match : bold.globalMatch(main->rieHint->text()))
            parts.append(match.captured(1));
        return parts;
    }
    QListWidgetItem* Flag(QChar letter) const
    {
        for (int i = 0; i < main->clbPreview->count(); ++i)
            if (main->clbPreview->item(i)->text().startsWith(letter))
                return main->clbPreview->item(i);
        ADD_FAILURE() << "no flag " << QString(letter).toStdString();
        return nullptr;
    }
    void RightClickFlags()
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->clbPreview->viewport(), &press);
    }
};

struct HintCase {
    const char* line;
    int column;
    QStringList bold;
};

TEST_F(SyntaxContextTest, TheBoldParameterFollowsTheCaret)
{
    const HintCase cases[] = {
        { "RECTANGLE=1,0,0,6,9,#FF0000", 4, {} },
        { "RECTANGLE=1,0,0,6,9,#FF0000", 12, { "pos x" } },
        { "RECTANGLE=1,<box>,#FF0000", 14, { "pos x" } },
        { "RECTANGLE=1,<box>,#FF0000", 20, { "html color | html gradient" } },
        { "IMAGE=1,a.png,<box>,45", 16, { "pos x", "pos y", "width", "height" } },
        { "IMAGE=1,\"a,b\",[c,d],9", 20, { "pos y" } },
    };
    for (const HintCase& c : cases) {
        Script(QString::fromLatin1(c.line), 0, c.column);
        EXPECT_EQ(BoldParts(), c.bold) << c.line << " @" << c.column;
    }
    Script(QStringLiteral("[x]=CONCAT(a,b)"), 0, 8);
    EXPECT_TRUE(main->rieHint->text().contains(QStringLiteral("CONCAT(")));
    EXPECT_TRUE(BoldParts().isEmpty());
}

TEST_F(SyntaxContextTest, WithoutShowHintThePanelShowsOnlyForASyntax)
{
    DMBase().SetShowHint(false);
    const std::pair<const char*, bool> cases[] = {
        { "RECTANGLE=1", true }, { "nothing here", false }, { "[x]=CONCAT(a)", true }, { "' RECTANGLE=1", false }, { "", false },
    };
    for (const auto& [line, shown] : cases) {
        Script(QString::fromLatin1(line), 0, 1);
        EXPECT_EQ(main->pnHint->isHidden(), !shown) << line;
    }
    DMBase().SetShowHint(true);
    EXPECT_FALSE(main->pnHint->isHidden());
}

TEST_F(SyntaxContextTest, ASyntaxLineShowsBoldAndOptionalParameters)
{
    EXPECT_TRUE(DirectiveSyntax(0).isEmpty());
    EXPECT_TRUE(DirectiveSyntax(DirectiveCount + 1).isEmpty());
    main->ShowSyntaxLine(*main->rieHint, QStringLiteral("name=a, b, {c, d}"), 1, 1);
    EXPECT_EQ(main->rieHint->text(), "name=a, <b>b</b>, <i>c, d</i>");
}

TEST_F(SyntaxContextTest, TheFlagListShowsTheLinesFlagsTickedFirst)
{
    Script(QStringLiteral("IMAGE=1,a.png,0,0,1,1,0,tp\nRECTANGLE=1"), 0, 3);
    EXPECT_FALSE(main->clbPreview->isHidden());
    EXPECT_EQ(main->FlagDirective, DirectiveCode(u"IMAGE"));
    EXPECT_EQ(main->clbPreview->count(), 18);
    EXPECT_EQ(main->clbPreview->item(0)->text(), "P) Proport.");
    EXPECT_EQ(main->clbPreview->item(1)->text(), "T) Transp.");
    EXPECT_EQ(main->clbPreview->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(main->CheckedFlagLetters(), "PT");
    Caret(1, 3);
    EXPECT_TRUE(main->clbPreview->isHidden());
    EXPECT_EQ(main->FlagDirective, 0);
}

struct TickCase {
    const char* line;
    QChar flag;
    const char* written;
};

TEST_F(SyntaxContextTest, TickingAFlagRewritesTheCaretsLine)
{
    const TickCase cases[] = {
        // the missing parameters before the flag get their defaults
        { "IMAGE=1,a.png", u'T', "IMAGE=1,a.png,0,0,100%,100%,0,T" },
        // a frame reference stands for four positions
        { "IMAGE=1,a.png,<box>", u'T', "IMAGE=1,a.png,<box>,0,T" },
        { "IMAGE=1,a.png,<box>,0,GT", u'G', "IMAGE=1,a.png,<box>,0,T" },
        // what cannot be split safely stays
        { "IMAGE=1,\"a.png,0", u'T', "IMAGE=1,\"a.png,0" },
        { "IMAGE=1,(a.png", u'T', "IMAGE=1,(a.png" },
    };
    for (const TickCase& c : cases) {
        Script(QString::fromLatin1(c.line) + QStringLiteral("\nRECTANGLE=1"), 0, 2);
        main->CurrentDeck()->SetModified(false);
        QListWidgetItem* const item = Flag(c.flag);
        ASSERT_TRUE(item);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        EXPECT_EQ(Line(0), QString::fromLatin1(c.written));
        EXPECT_EQ(Line(1), "RECTANGLE=1");
        EXPECT_EQ(main->CurrentDeck()->Modified, Line(0) != QString::fromLatin1(c.line)) << c.line;
    }
}

TEST_F(SyntaxContextTest, ARightClickGivesEveryLineOfTheDirectiveTheTickedFlags)
{
    Script(QStringLiteral("IMAGE=1,a.png,0,0,1,1,0,P\nRECTANGLE=1\nimage = 2,b.png,<f>,0,T\nIMAGE=3,\"c.png"), 0, 2);
    main->CurrentDeck()->SetModified(false);
    RightClickFlags();
    EXPECT_EQ(Line(0), "IMAGE=1,a.png,0,0,1,1,0,P");
    EXPECT_EQ(Line(1), "RECTANGLE=1");
    EXPECT_EQ(Line(2), "image = 2,b.png,<f>,0,P");
    EXPECT_EQ(Line(3), "IMAGE=3,\"c.png");
    EXPECT_TRUE(main->CurrentDeck()->Modified);
    editor->undo();
    EXPECT_EQ(Line(2), "image = 2,b.png,<f>,0,T");
}

TEST_F(SyntaxContextTest, ARightClickOnALineWithoutEqualsChangesNothing)
{
    Script(QStringLiteral("VISUAL\nVISUAL=G"), 0, 2);
    ASSERT_EQ(main->FlagDirective, DirectiveCode(u"VISUAL"));
    main->CurrentDeck()->SetModified(false);
    RightClickFlags();
    EXPECT_EQ(editor->text(), "VISUAL\nVISUAL=G");
    EXPECT_FALSE(main->CurrentDeck()->Modified);
}

// The flags shown and rewritten are those of the caret's line in the tab shown: never the line of
// the tab left behind, whose flags a tick would write into this tab's script.
TEST_F(SyntaxContextTest, TheFlagListFollowsTheTabShown)
{
    Script(QStringLiteral("IMAGE=1,a.png,0,0,1,1,0,tp"), 0, 3);
    ASSERT_EQ(main->FlagDirective, DirectiveCode(u"IMAGE"));
    main->actTabAddExecute();
    EXPECT_TRUE(main->clbPreview->isHidden()) << "a new tab's empty line has no flags";
    EXPECT_EQ(main->FlagDirective, 0);

    QsciScintilla* const second = main->CurrentEditor();
    second->setText(QStringLiteral("RECTANGLE=1\nVISUAL=G"));
    second->setCursorPosition(1, 3);
    main->pcEdit->setCurrentIndex(0);
    EXPECT_EQ(main->FlagDirective, DirectiveCode(u"IMAGE")) << "back on the first tab, its caret's line";
    EXPECT_FALSE(main->clbPreview->isHidden());
    EXPECT_EQ(main->CheckedFlagLetters(), "PT");
    main->pcEdit->setCurrentIndex(1);
    EXPECT_EQ(main->FlagDirective, DirectiveCode(u"VISUAL"));
    EXPECT_EQ(main->CheckedFlagLetters(), "G");
}

class ValuePreviewTest : public SyntaxContextTest {
protected:
    void SetUp() override
    {
        SyntaxContextTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        main->CurrentDeck()->Folder = m_folder.path();
    }
    QString File(const QString& name) const { return m_folder.filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(ValuePreviewTest, LabelsAndColoursShowInTheTextPane)
{
    main->CurrentDeck()->SetLabel(QStringLiteral("[COL]"), QStringLiteral("red|blue"));
    Script(QStringLiteral("TEXT=1,[col],0"), 0, 9);
    EXPECT_FALSE(main->memPreview->isHidden());
    EXPECT_TRUE(main->imgPreview->isHidden());
    EXPECT_EQ(main->memPreview->toPlainText(), "red\nblue");
    Script(QStringLiteral("RECTANGLE=1,0,0,6,9,#FF0000"), 0, 22);
    EXPECT_FALSE(main->memPreview->isHidden());
    EXPECT_TRUE(main->memPreview->toPlainText().isEmpty());
    EXPECT_EQ(main->memPreview->palette().color(QPalette::Base), QColor(255, 0, 0));
    Script(QStringLiteral("RECTANGLE=1,0,0,6,9"), 0, 13);
    EXPECT_TRUE(main->memPreview->isHidden());
}

TEST_F(ValuePreviewTest, AnImageShowsScaledAndABrokenOrHugeOneShowsNothing)
{
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(File(QStringLiteral("pic.png"))));
    QFile broken(File(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();
    // A bitmap header claiming 30000 x 30000 pixels, and nothing after it.
    QFile huge(File(QStringLiteral("huge.bmp")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    QDataStream out(&huge);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + 30000u * 30000u * 3u) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(30000) << qint32(30000) << quint16(1) << quint16(24) << quint32(0) << quint32(0)
        << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    huge.close();

    Script(QStringLiteral("IMAGE=1,pic.png,0,0"), 0, 10);
    EXPECT_FALSE(main->imgPreview->isHidden());
    EXPECT_TRUE(main->memPreview->isHidden());
    const QPixmap shown = main->imgPreview->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 800);
    EXPECT_EQ(shown.toImage().pixel(shown.width() / 2, shown.height() / 2), qRgb(0, 255, 0));
    EXPECT_EQ(main->PreviewImageName, File(QStringLiteral("pic.png")));
    for (const char* line : { "IMAGE=1,broken.png", "IMAGE=1,huge.bmp", "IMAGE=1,missing.png" }) {
        Script(QString::fromLatin1(line), 0, 10);
        EXPECT_TRUE(main->imgPreview->isHidden()) << line;
        EXPECT_TRUE(main->PreviewImageName.isEmpty()) << line;
    }
}

} // namespace
