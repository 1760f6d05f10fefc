// Reading the command line: action order, value switches, overrides and the script argument;
// the notices a batch run lets through.
#include "app/u_CommandLine.h"

#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_ProgramNotices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using A = TCommandAction;

TEST(CommandLine, ActionsKeepTheOrderOfTheSwitchesAndTheLastListKind)
{
    const CommandLineRequest request = ParseCommandLine(
        { "/createpng", "/CREATEPDF", "/CreateGifA", "/CREATEGIF", "/CREATEPNG", "/SAVECANVAS", "/CYCLEBUILD" });
    const std::vector<A> expected { A::ACTION_NONE, A::ACTION_CREATEPNG, A::ACTION_CREATEPDF, A::ACTION_CREATEGIFA,
        A::ACTION_CREATEGIF, A::ACTION_CREATEPNG, A::ACTION_CANVAS, A::ACTION_EXEC };
    EXPECT_EQ(request.Actions, expected);
    EXPECT_TRUE(request.AnyAction);
    EXPECT_TRUE(request.CycleBuild);
    EXPECT_EQ(request.ListOutputKind, 2);
}

TEST(CommandLine, OnlyActionSwitchesCountAsActions)
{
    const CommandLineRequest request
        = ParseCommandLine({ "/LIST", "/NOINISAVE", "/nopdfdiag", "/RANGE= 5-8 ", "/CREATEPNGX", "/[A]=1" });
    EXPECT_FALSE(request.AnyAction);
    EXPECT_EQ(request.Actions, std::vector<A> { A::ACTION_NONE });
    EXPECT_TRUE(request.ListMode);
    EXPECT_TRUE(request.NoIniSave);
    EXPECT_TRUE(request.NoPdfDialog);
    EXPECT_EQ(request.Range, "5-8");
}

TEST(CommandLine, ValueSwitches)
{
    struct Case {
        const char* argument;
        int32_t dpi;
        double oversample;
    };
    const Case cases[] = {
        { "/DPI=150", 150, 1.0 },
        { "/dpi=abc", 0, 1.0 },
        { "/DPI=-20", 0, 1.0 },
        { "/OVERSAMPLE=2.5", 0, 2.5 },
        { "/OVERSAMPLE=x", 0, 1.0 },
        { "/OVERSAMPLE=0", 0, 1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const CommandLineRequest request = ParseCommandLine({ c.argument });
        EXPECT_EQ(request.Dpi, c.dpi);
        EXPECT_DOUBLE_EQ(request.Oversample, c.oversample);
    }
    const CommandLineRequest request = ParseCommandLine(
        { "/name=front", "/id=w2", "/pngtrans=#ffffff", "/AutoColor", "/OUTPUT=/Tmp/Out Folder/Deck?.pdf" });
    EXPECT_EQ(request.NameLabel, "FRONT");
    EXPECT_EQ(request.RunId, "W2");
    EXPECT_EQ(request.PngTransparency, "#FFFFFF");
    EXPECT_EQ(request.AutoLayout, AutoLayoutMode::Color);
    // The output keeps its capitals; characters no path may hold are dropped.
    EXPECT_EQ(request.OutputFolder, "/Tmp/Out Folder/");
    EXPECT_EQ(request.OutputName, "Deck.pdf");
}

TEST(CommandLine, OverridesOfLabelsAndSections)
{
    const CommandLineRequest request
        = ParseCommandLine({ "/[Title]=Big Deck", "/(Backs)=off", "/plain=1", "/[=y", "/(=z" });
    EXPECT_EQ(request.LabelNames, QStringList { "[Title]" });
    EXPECT_EQ(request.LabelValues, QStringList { "Big Deck" });
    EXPECT_EQ(request.SectionNames, QStringList { "(Backs)" });
    EXPECT_EQ(request.SectionValues, QStringList { "off" });

    TDMBase options(TDMBase::Settings::Defaults);
    ApplyCommandLineOptions(request, options);
    EXPECT_EQ(options.LabelSwitchNames, QStringList { "[TITLE]" });
    EXPECT_EQ(options.LabelSwitchValues, QStringList { "Big Deck" });
    EXPECT_TRUE(options.HasSectionSwitch("BACKS"));
    EXPECT_FALSE(options.SectionSwitchOn("BACKS"));
}

TEST(CommandLine, AnExistingFileIsTheScriptEvenWithALeadingSlash)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.txt");
    const QString second = dir.filePath("x=1.txt");
    for (const QString& name : { first, second })
        WriteBytes(name, {});
    EXPECT_EQ(ParseCommandLine({ first, "/CREATEPNG" }).ScriptFile, first);
    // An absolute name holding "=" would otherwise read as an override.
    EXPECT_EQ(ParseCommandLine({ first, second }).ScriptFile, second);
    EXPECT_TRUE(ParseCommandLine({ dir.filePath("missing.txt") }).ScriptFile.isEmpty());
    EXPECT_TRUE(ParseCommandLine({ dir.path() }).ScriptFile.isEmpty());
}

TEST(CommandLine, NamesOfNoFileAreKeptAsTypedAndSwitchesAreNot)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("deck.txt");
    WriteBytes(script, {});
    const QString missing = dir.filePath("dekc.txt");
    const CommandLineRequest request = ParseCommandLine(
        { "dekc.txt", missing, script, "/NOINISAVE", "/UNKNOWN", "/OUTPUT=/tmp/out/", "/[A]=b/c", "" });
    EXPECT_EQ(request.ScriptFile, script);
    EXPECT_EQ(request.MissingFiles, (QStringList { "dekc.txt", missing }));
}

TEST(CommandLine, SwitchTextsOfActions)
{
    int32_t kind = 0;
    EXPECT_EQ(CommandActionOf("/CREATETIFCMYK", kind), A::ACTION_CREATETIFCMYK);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(CommandActionOf("/SAVECANVAS", kind), A::ACTION_CANVAS);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(CommandActionSwitch(A::ACTION_CREATEPDFA), "/CREATEPDFA");
    EXPECT_EQ(CommandActionSwitch(A::ACTION_EXEC), "/EXEC");
    EXPECT_TRUE(CommandActionSwitch(A::ACTION_NONE).isEmpty());
}

QStringList& PassedNotices()
{
    static QStringList texts;
    return texts;
}

void RecordNotice(QtMsgType, const QMessageLogContext&, const QString& text)
{
    PassedNotices().append(text);
}

TEST(CommandLine, ABatchRunLetsThroughOnlyItsOwnNoticesAndCriticalOnes)
{
    const QtMessageHandler before = qInstallMessageHandler(&RecordNotice);
    KeepOnlyOwnNotices();
    qWarning("This plugin does not support propagateSizeHints()");
    qInfo("toolkit information");
    qDebug("toolkit debugging");
    qCWarning(ProgramNotices, "Not a readable store file <x>");
    qCritical("toolkit failure");
    qInstallMessageHandler(before);
    EXPECT_EQ(PassedNotices(), QStringList({ "Not a readable store file <x>", "toolkit failure" }));
}

} // namespace
