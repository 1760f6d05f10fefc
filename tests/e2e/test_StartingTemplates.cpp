// The new-deck wizard's print-service templates, as the wizard writes them, built by the program.
#include "BatchRunFixture.h"
#include "TestFiles.h"
#include "core/u_StartingTemplates.h"

#include <QDir>
#include <QSize>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The comment prefix of the default comment style.
const QString DefaultCommentPrefix = u";"_s;

QString ScriptText(TemplateService service, int index)
{
    QStringList lines;
    for (const QString& line : TemplateLines(service, index))
        lines << ApplyCommentPrefix(line, DefaultCommentPrefix);
    // Templates that set no card count would build no card at all.
    if (!lines.join(u'\n').contains(u"[cards]="_s))
        lines.prepend(u"CARDS=2"_s);
    return lines.join(u'\n') + u'\n';
}

// The size a PNG file declares in its header, read without an image library.
QSize PngSize(const QString& file)
{
    const QByteArray bytes = ReadBytes(file);
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    return { int(qFromBigEndian<quint32>(bytes.constData() + 16)),
        int(qFromBigEndian<quint32>(bytes.constData() + 20)) };
}

class StartingTemplateRun : public BatchRunTest {
protected:
    // Writes the template as deck.txt in a folder of its own and builds it to PNG images.
    RunResult Build(const QString& folder, TemplateService service, int index)
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(folder));
        const QString script = WriteDeck(folder + u"/deck.txt"_s, ScriptText(service, index));
        return Run({ script, u"/CREATEPNG"_s });
    }
};

} // namespace

TEST_F(StartingTemplateRun, EveryTemplateValidatesAndBuilds)
{
    const TemplateService services[] = { TemplateService::Artscow, TemplateService::PrintPlay,
        TemplateService::PrinterStudio, TemplateService::Tgc };
    int built = 0;
    for (const TemplateService service : services) {
        const QStringList captions = TemplateCaptions(service);
        for (int index = 0; index < captions.size(); ++index) {
            const QString folder = u"t%1"_s.arg(built++, 2, 10, QChar(u'0'));
            const RunResult result = Build(folder, service, index);
            EXPECT_TRUE(result.Finished) << captions[index].toStdString();
            EXPECT_EQ(result.ExitCode, 0) << captions[index].toStdString() << "\n"
                                          << result.Errors.toStdString();
        }
    }
    EXPECT_EQ(built, 39);
}

TEST_F(StartingTemplateRun, ThePokerSheetSavesEighteenCardsAndOnePage)
{
    const RunResult result = Build(u"poker"_s, TemplateService::PrintPlay, 0);
    ASSERT_TRUE(result.Finished);
    ASSERT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QString folder = Path(u"poker"_s);
    const QStringList cards = FilesIn(folder, u"card*.png"_s);
    ASSERT_EQ(cards.size(), 18) << cards.join(u' ').toStdString();
    EXPECT_EQ(cards.first(), u"card001.png"_s);
    EXPECT_EQ(cards.last(), u"card018.png"_s);
    for (const QString& card : cards)
        EXPECT_EQ(PngSize(folder + u'/' + card), QSize(800, 1100)) << card.toStdString();
    EXPECT_EQ(FilesIn(folder, u"poker page*.png"_s), QStringList { u"poker page01.png"_s });
    EXPECT_EQ(PngSize(folder + u"/poker page01.png"_s), QSize(3600, 5400));
}
