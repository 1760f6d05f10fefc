// The settings dialog: every setting back in its holder after OK, nothing after Cancel, and the
// buttons that act at once, offscreen.
#include "app/u_frmSetup.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_frmMain.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/u_Qsci.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kMain = QStringLiteral("main");

// Where a setting is read back from after OK.
using Reader = std::function<QVariant(const TfrmMain&)>;

Reader FileInt(const char* key)
{
    return [key](const TfrmMain&) { return QVariant(IniReadInteger(kMain, QString::fromLatin1(key), -99)); };
}
Reader FileBool(const char* key, bool absent)
{
    return [key, absent](const TfrmMain&) { return QVariant(IniReadBool(kMain, QString::fromLatin1(key), absent)); };
}
Reader FileText(const char* key)
{
    return [key](const TfrmMain&) { return QVariant(IniReadString(kMain, QString::fromLatin1(key), "absent")); };
}
template <typename T>
Reader Option(T TDMBase::*field)
{
    return [field](const TfrmMain&) { return QVariant::fromValue(DMBase().*field); };
}
template <typename T>
Reader Main(T MainSettings::*field)
{
    return [field](const TfrmMain& main) { return QVariant::fromValue(main.Settings.*field); };
}

struct RoundTrip {
    const char* Control;
    QVariant Chosen; // never the default, so that a setting left alone shows
    Reader Read;
    QVariant Expected; // invalid: Chosen
};

std::vector<RoundTrip> RoundTrips()
{
    return {
        // Tab Main
        { "rgDeckLocation", 0, FileInt("dbtype"), {} },
        { "rgVBButtons", 1, FileInt("vbbuttons"), {} },
        { "rgDefExt", 1, FileInt("def_ext"), {} },
        { "rgDefRem", 2, FileInt("def_rem"), {} },
        { "rgDefRem", 2, Option(&TDMBase::CommentStyle), {} },
        { "edtCustRem", QStringLiteral("#"), FileText("cust_rem"), {} },
        { "edtCustRem", QStringLiteral("#"), Option(&TDMBase::CustomComment), {} },
        { "cbInline", false, FileBool("inline_comment", true), {} },
        { "speHandleSizeVS", 7, Option(&TDMBase::HandleSizeVs), {} },
        { "speHandleSizeTB", 9, Option(&TDMBase::HandleSizeTb), {} },
        { "cbImgButtons", false, Option(&TDMBase::ImgButtons), {} },
        { "rgEnableBatch", 2, Option(&TDMBase::EnableBatch), {} },
        { "speRandomSeed", 1234, Option(&TDMBase::RandomSeed), {} },
        { "speFramesInc", 5, Option(&TDMBase::FrameInception), {} },
        { "speMultiStep", 3, Option(&TDMBase::FontMultiStep), {} },
        { "rgHTMLEngine", 3, [](const TfrmMain&) { return QVariant(int(DMBase().HtmlEngine)); }, {} },
        { "rgHTMLEngineA", 2, Option(&TDMBase::HtmlEngineA), {} },
        { "rgCustomPanel", 1, Main(&MainSettings::CustomPanel), {} },
        { "rgTagPanel", 2, Main(&MainSettings::TagPanel), {} },
        // Tab Language
        { "cbFastRotate", true, Option(&TDMBase::FastRotate), {} },
        { "cbAutoCounters", true, Main(&MainSettings::AutoCounters), {} },
        { "cbAutoCounters", true, [](const TfrmMain& main) { return QVariant(main.AutoCounters); }, {} },
        { "cbFlagNpng", false, Option(&TDMBase::FlagNPng), {} },
        { "cbFlagNhtml", false, Option(&TDMBase::FlagNHtml), {} },
        { "cbBaserangeON", false, Option(&TDMBase::BaseRangeOn), {} },
        { "cbHTMLShadowOld", true, Option(&TDMBase::HtmlShadowOld), {} },
        { "cbHTMLImgMarOld", true, Option(&TDMBase::HtmlImgMarOld), {} },
        { "cbResetHTMLx", true, Option(&TDMBase::ResetHtmlx), {} },
        { "cbHTMLExpSingle", false, Option(&TDMBase::HtmlExpSingle), {} },
        { "cbHTMLNo2Font", false, Option(&TDMBase::HtmlNo2Font), {} },
        { "cbFactorizeDisp", true, Option(&TDMBase::FactorizeDisp), {} },
        { "cbValidateIf", false, Option(&TDMBase::ValidateIf), {} },
        // Tab Interface
        { "cbLastWork", false, FileBool("last_work", true), {} },
        { "cbCheckVer", true, Option(&TDMBase::CheckVer), {} },
        { "cbCheckMatch", false, Option(&TDMBase::CheckMatchPare), {} },
        { "cbAutoSave", false, Option(&TDMBase::AutoSave), {} },
        { "cbAutoSaveTabs", true, Option(&TDMBase::AutoSaveTabs), {} },
        { "cbShowScript", false, Option(&TDMBase::NoShowScript), {} },
        { "cbWriteLog", true, Option(&TDMBase::WriteLog), {} },
        { "cbPDFOpen", false, Option(&TDMBase::PdfOpen), {} },
        { "cbUseTemp", true, FileBool("usetemp", false), {} },
        { "cbDPILow", true, FileBool("dpi_low", false), {} },
        { "cbPlaceholders", false, Option(&TDMBase::UsePlaceholders), {} },
        { "cbStopErrors", true, Option(&TDMBase::StopErrors), {} },
        { "cbShowHint", false, Option(&TDMBase::ShowHint), {} },
        { "cbEditorTab", false, Main(&MainSettings::EditorTab), {} },
        { "speSpacesTab", 7, Main(&MainSettings::SpacesTab), {} },
        { "cbShowPreview", false, Main(&MainSettings::DataPreview), {} },
        { "cbFontAutoLoad", false, Main(&MainSettings::FontAutoload), {} },
        { "cbCacheImg", true, Option(&TDMBase::CacheImg), {} },
        { "cbNewTabNewOpen", true, Main(&MainSettings::NewTabNewOpen), {} },
        { "cbAutocomplete", false, Main(&MainSettings::AutoComplete), {} },
        { "cbAutoClosing", false, Main(&MainSettings::AutoClosing), {} },
        { "cbPasteModeAlt", true, Main(&MainSettings::PasteModeAlt), {} },
        { "cbRightClickAlt", true, Main(&MainSettings::RightClickAlt), {} },
        { "cbSaveLinkStates", true, Main(&MainSettings::SaveLinkStates), {} },
        { "cbBeepBuild", true, Main(&MainSettings::BeepBuild), {} },
        { "cbJustOne", true, Main(&MainSettings::JustOne), {} },
        { "cbKeepImagecreate", true, Main(&MainSettings::KeepImageCreate), {} },
        { "cbKeepImagecreate", true, [](const TfrmMain& main) { return QVariant(main.KeepImageCreate); }, {} },
        { "cbHintsEnabled", false, Main(&MainSettings::HintsEnabled), {} },
        { "cbStoreAdjust", true, Option(&TDMBase::StoreAdjust), {} },
        { "cbIntermediate", true, Option(&TDMBase::SaveIntermediate), {} },
        // Tab Paths
        { "edtEditorRTF", QStringLiteral("/usr/bin/rtf-editor"), Main(&MainSettings::EditorRtf), {} },
        { "edtInkscapeExe", QStringLiteral("/opt/inkscape"), Main(&MainSettings::InkscapeExe), {} },
        { "edtInkscapeExe", QStringLiteral("/opt/inkscape"),
            [](const TfrmMain& main) { return QVariant(main.InkscapeExe); }, {} },
        { "cboInkscapeOld", true, Main(&MainSettings::InkscapeOld), {} },
        { "edtGhostscriptExe", QStringLiteral("/opt/gs"), Main(&MainSettings::PdfConvertExe), {} },
        { "edtGhostscriptExe", QStringLiteral("/opt/gs"),
            [](const TfrmMain& main) { return QVariant(main.PdfConvertExe); }, {} },
        { "memGhostscriptCmd", QStringLiteral("\"#GSCRIPT#\" \"#PDF_RGB#\""), Main(&MainSettings::GscriptCmd), {} },
        { "edtChromeExe", QStringLiteral("/opt/chromium"), Main(&MainSettings::ChromeExe), {} },
        { "edtChromeExe", QStringLiteral("/opt/chromium"),
            [](const TfrmMain& main) { return QVariant(main.ChromeExe); }, {} },
        { "memChromeCmd", QStringLiteral("\"#CHROME#\" \"file:///#HTML#\""), Main(&MainSettings::ChromeCmd), {} },
        { "memChromeCmd", QStringLiteral("\"#CHROME#\" \"file:///#HTML#\""),
            [](const TfrmMain& main) { return QVariant(main.ChromeCmd); }, {} },
        // Tab Editor
        { "speFontSize", 13, Main(&MainSettings::FontSize), {} },
        { "speBtnTxtSize", 11, Main(&MainSettings::ButtonSize), {} },
    };
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
    }
    void TearDown() override
    {
        SetDialogRunner(m_previousRunner);
        main.reset();
    }

    // The Config action with the dialog driven by drive instead of a person; whether it was
    // confirmed.
    void RunSetup(std::function<void(TfrmSetup&)> drive)
    {
        SetDialogRunner([drive](QDialog& dialog) {
            auto* setup = dynamic_cast<TfrmSetup*>(&dialog);
            EXPECT_NE(setup, nullptr);
            if (setup)
                drive(*setup);
            return dialog.result() == QDialog::Accepted;
        });
        ASSERT_NE(main->actSetup, nullptr);
        main->actSetup->trigger();
    }

    ScopedSettingsFolder m_settings;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    DialogRunner m_previousRunner = SetDialogRunner({});
};

TEST_F(SetupTest, EverySettingGoesBackToItsHolderOnOk)
{
    const std::vector<RoundTrip> trips = RoundTrips();
    const TColor kColorBase = 0x102030;
    RunSetup([&](TfrmSetup& dialog) {
        QSet<QString> set;
        for (const RoundTrip& trip : trips) {
            const QString control = QString::fromLatin1(trip.Control);
            // A setting with two holders is listed twice.
            if (set.contains(control))
                continue;
            set.insert(control);
            ASSERT_TRUE(dialog.Value(control).isValid()) << trip.Control;
            ASSERT_NE(dialog.Value(control), trip.Chosen) << trip.Control << " already holds the value";
            dialog.SetValue(control, trip.Chosen);
        }
        for (int i = 0; i < EditorColorCount; ++i)
            dialog.SetColor(EditorColor(i), kColorBase + TColor(i));
        dialog.btnOK->click();
    });
    for (const RoundTrip& trip : trips)
        EXPECT_EQ(trip.Read(*main).toString(), (trip.Expected.isValid() ? trip.Expected : trip.Chosen).toString())
            << trip.Control;
    for (int i = 0; i < EditorColorCount; ++i)
        EXPECT_EQ(main->Settings.Color(EditorColor(i)), kColorBase + TColor(i)) << i;
    // Applied at once.
    EXPECT_TRUE(main->pnTag->isHidden());
    EXPECT_TRUE(main->pnHint->isHidden());
}

TEST_F(SetupTest, DialogOpensWithTheCurrentSettings)
{
    main->Settings.SpacesTab = 6;
    main->Settings.SetColor(EditorColor::Keyword, 0x123456);
    DMBase().FrameInception = 4;
    ASSERT_TRUE(IniWriteInteger(kMain, QStringLiteral("dbtype"), 0));
    RunSetup([](TfrmSetup& dialog) {
        EXPECT_EQ(dialog.pcSetup->currentIndex(), 0);
        EXPECT_EQ(dialog.Value(QStringLiteral("speSpacesTab")), 6);
        EXPECT_EQ(dialog.Value(QStringLiteral("speFramesInc")), 4);
        EXPECT_EQ(dialog.Value(QStringLiteral("rgDeckLocation")), 0);
        EXPECT_EQ(dialog.Color(EditorColor::Keyword), 0x123456u);
        dialog.btnCancel->click();
    });
}

// Without an RTF editor of its own the field offers the program the desktop opens .rtf files
// with.
TEST_F(SetupTest, TheRtfEditorIsTheDesktopsProgramForRtfFilesUnlessOneIsNamed)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    const char* names[] = { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" };
    std::vector<QByteArray> saved;
    for (const char* name : names)
        saved.push_back(qgetenv(name));
    qputenv("XDG_CONFIG_HOME", desktop.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", desktop.filePath("data").toUtf8());
    qputenv("XDG_DATA_DIRS", desktop.filePath("data").toUtf8() + ":/usr/local/share:/usr/share");
    ASSERT_TRUE(
        QDir().mkpath(desktop.filePath("config")) && QDir().mkpath(desktop.filePath("data/applications")));
    WriteBytes(
        desktop.filePath("config/mimeapps.list"), "[Default Applications]\ntext/rtf=quarvex-rtf.desktop\n");
    WriteBytes(desktop.filePath("data/applications/quarvex-rtf.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n");

    for (const QString& named : { QString(), QStringLiteral("/opt/writer") }) {
        main->Settings.EditorRtf = named;
        RunSetup([&named](TfrmSetup& dialog) {
            EXPECT_EQ(dialog.Value(QStringLiteral("edtEditorRTF")).toString(),
                named.isEmpty() ? QStandardPaths::findExecutable("true") : named);
            dialog.btnCancel->click();
        });
    }
    for (size_t i = 0; i < saved.size(); ++i)
        saved[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
}

TEST_F(SetupTest, WithoutSettingsFileTheHtmlEngineIsTheNewInternalOne)
{
    ASSERT_FALSE(IniExists());
    RunSetup([](TfrmSetup& dialog) {
        EXPECT_EQ(dialog.Value(QStringLiteral("rgHTMLEngine")), 1);
        auto* checked = dialog.rgHTMLEngine->findChildren<QAbstractButton*>().at(1);
        EXPECT_TRUE(checked->isChecked());
        EXPECT_EQ(checked->text(), QStringLiteral("Internal (new) - flag A"));
        dialog.btnCancel->click();
    });
}

TEST_F(SetupTest, CancelAppliesNothingButTheCommentConversionStays)
{
    QsciScintilla* editor = main->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("' one\n  \t'two\nx 'three\n;four"));
    editor->setModified(false);
    RunSetup([](TfrmSetup& dialog) {
        dialog.btnComm1to2->click();
        dialog.SetValue(QStringLiteral("cbJustOne"), true);
        dialog.SetValue(QStringLiteral("rgVBButtons"), 1);
        dialog.SetValue(QStringLiteral("speFramesInc"), 7);
        dialog.btnCancel->click();
    });
    EXPECT_EQ(editor->text(), QStringLiteral("; one\n  \t;two\nx 'three\n;four"));
    EXPECT_TRUE(editor->isModified());
    EXPECT_FALSE(main->Settings.JustOne);
    EXPECT_EQ(DMBase().FrameInception, 2);
    EXPECT_FALSE(main->OneButtonMode());
    EXPECT_FALSE(IniExists());
}

TEST_F(SetupTest, ConvertBackTurnsLeadingSemicolonsIntoApostrophes)
{
    QsciScintilla* editor = main->CurrentEditor();
    editor->setText(QStringLiteral(";a;\n b ;\n ;c"));
    RunSetup([](TfrmSetup& dialog) {
        dialog.btnComm2to1->click();
        dialog.btnCancel->click();
    });
    EXPECT_EQ(editor->text(), QStringLiteral("'a;\n b ;\n 'c"));
}

TEST_F(SetupTest, CustomCommentNeedsACharacterAndKeepsOnlyTheFirst)
{
    RunSetup([this](TfrmSetup& dialog) {
        dialog.SetValue(QStringLiteral("rgDefRem"), 2);
        dialog.SetValue(QStringLiteral("edtCustRem"), QString());
        dialog.btnOK->click();
        EXPECT_FALSE(dialog.Accepted);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages.Shown, QStringList { "You must choose a character for custom comment char" });
        dialog.SetValue(QStringLiteral("edtCustRem"), QStringLiteral("abc"));
        EXPECT_EQ(dialog.cbInline->text(), QStringLiteral("Use in-line comment marked by aa"));
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.Accepted);
    });
    EXPECT_EQ(IniReadString(kMain, QStringLiteral("cust_rem"), QString()), QStringLiteral("a"));
    EXPECT_EQ(DMBase().CustomComment, QStringLiteral("a"));
    EXPECT_EQ(DMBase().CommentStyle, 2);
}

TEST_F(SetupTest, OneButtonReplacesValidateAndBuildWithoutRestart)
{
    ASSERT_FALSE(main->OneButtonMode());
    RunSetup([](TfrmSetup& dialog) {
        dialog.SetValue(QStringLiteral("rgVBButtons"), 1);
        dialog.btnOK->click();
    });
    EXPECT_TRUE(main->actValBuild->isVisible());
    EXPECT_FALSE(main->actValidate->isVisible());
    EXPECT_FALSE(main->actBuild->isVisible());
}

TEST_F(SetupTest, PreviewDefaultGivesEachPaneFifteenPercentAtOnce)
{
    main->Settings.WidMemPreview = 30;
    main->Settings.WidImgPreview = 5;
    main->Settings.WidClbPreview = 40;
    RunSetup([](TfrmSetup& dialog) {
        dialog.btnPreviewDefault->click();
        dialog.btnCancel->click();
    });
    EXPECT_EQ(main->Settings.WidMemPreview, 15);
    EXPECT_EQ(main->Settings.WidImgPreview, 15);
    EXPECT_EQ(main->Settings.WidClbPreview, 15);
}

TEST_F(SetupTest, ResetMarksEveryHintUnseenAfterYes)
{
    RecordedMessages yes(MessageAnswer::Yes);
    main->Settings.SetHintSeen(3, true);
    RunSetup([](TfrmSetup& dialog) {
        dialog.btnResetHints->click();
        dialog.btnCancel->click();
    });
    EXPECT_EQ(yes.Asked, QStringList { "Do you want to set all the hints as not viewed?" });
    EXPECT_FALSE(main->Settings.HintSeen(3));
}

TEST_F(SetupTest, SaveKeysWritesTheKeysFileOfTheMainActions)
{
    RunSetup([](TfrmSetup& dialog) {
        EXPECT_FALSE(dialog.btnSaveKeys->isHidden());
        dialog.btnSaveKeys->click();
        dialog.btnCancel->click();
    });
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.first().startsWith("File saved <")) << messages.Shown.first().toStdString();
    EXPECT_TRUE(messages.Shown.first().endsWith("keys.txt>"));
}

TEST(SetupDialog, FrameRecursionAndFontStepNeverStayBelowOne)
{
    TfrmSetup dialog({});
    for (QSpinBox* spin : { dialog.speFramesInc, dialog.speMultiStep }) {
        spin->setValue(5);
        spin->setValue(0);
        EXPECT_EQ(spin->value(), 1) << spin->objectName().toStdString();
    }
}

TEST(SetupDialog, ReverseKeepsCopyToBggAndDefaultRestoresIt)
{
    TfrmSetup dialog({});
    dialog.SetColor(EditorColor::Front, 0x102030);
    dialog.SetColor(EditorColor::CopyBgg, 0x445566);
    dialog.btnReverse->click();
    EXPECT_EQ(dialog.Color(EditorColor::Front), 0xEFDFCFu);
    EXPECT_EQ(dialog.Color(EditorColor::Back), 0x000000u);
    EXPECT_EQ(dialog.Color(EditorColor::CopyBgg), 0x445566u);
    dialog.btnDefaultColor->click();
    EXPECT_EQ(dialog.Color(EditorColor::Front), 0u);
    EXPECT_EQ(dialog.Color(EditorColor::CopyBgg), 16711680u);
    dialog.SetValue(QStringLiteral("speFontSize"), 20);
    dialog.btnDefaultSize->click();
    EXPECT_EQ(dialog.Value(QStringLiteral("speFontSize")), 10);
    EXPECT_EQ(dialog.Value(QStringLiteral("speBtnTxtSize")), 8);
}

TEST(SetupDialog, RegisterIsOfferedOnlyForTheOwnExtensionAndAutoSaveGatesAllTabs)
{
    TfrmSetup dialog({});
    dialog.SetValue(QStringLiteral("rgDefExt"), 0);
    EXPECT_TRUE(dialog.btnRegister->isHidden());
    dialog.SetValue(QStringLiteral("rgDefExt"), 1);
    EXPECT_FALSE(dialog.btnRegister->isHidden());
    dialog.SetValue(QStringLiteral("cbAutoSave"), false);
    EXPECT_FALSE(dialog.cbAutoSaveTabs->isEnabled());
    dialog.SetValue(QStringLiteral("cbAutoSave"), true);
    EXPECT_TRUE(dialog.cbAutoSaveTabs->isEnabled());
    EXPECT_TRUE(dialog.btnSaveKeys->isHidden());
}

TEST(SetupDialog, HeadlessChromeComesFromTheSystemNotADownload)
{
    ScopedSettingsFolder settings;
    RecordedMessages messages;
    TfrmSetup dialog({});
    dialog.edtChromeExe->setText(QStringLiteral("before"));
    dialog.btnDownloadChrome->click();
    const QString installed = FindChromePath();
    EXPECT_EQ(dialog.edtChromeExe->text(), installed.isEmpty() ? QStringLiteral("before") : installed);
    EXPECT_EQ(messages.Shown.size(), 1);
}

} // namespace
