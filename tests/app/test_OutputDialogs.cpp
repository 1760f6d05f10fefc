// The output option dialogs, offscreen: what they read from and write to the settings, what
// they expose, and the checks that keep them open.
#include "app/u_frmConvertPDF.h"
#include "app/u_frmSaveGIF.h"
#include "app/u_frmSaveImg.h"
#include "app/u_frmSaveImgMT.h"
#include "app/u_frmSavePDF.h"
#include "app/u_frmSaveTIFF.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_DialogControls.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kMain = QStringLiteral("main");
const QChar kCardChar(0xA7);

class OutputDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    QString ExistingFile(const QString& name) const
    {
        WriteBytes(m_dir.filePath(name), "x");
        return m_dir.filePath(name);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
};

TEST_F(OutputDialogsTest, SaveImagesReadsAndWritesFormatAndNumbering)
{
    {
        TfrmSaveImg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save images"));
        EXPECT_EQ(dialog.Kind(), 0);
        EXPECT_FALSE(dialog.CountNumbering());
        EXPECT_EQ(dialog.rgImageType->Count(), 6);
        dialog.rgImageType->SetItemIndex(5);
        dialog.rgImageCount->SetItemIndex(1);
        dialog.SetPath(QStringLiteral("/x/deck.txt"));
        dialog.btnCancelClick();
        EXPECT_EQ(dialog.Path(), QString());
    }
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("output_images"), -1), 5);
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("output_imagecount"), -1), 1);

    IniWriteInteger(kMain, QStringLiteral("output_images"), 2);
    TfrmSaveImg dialog;
    EXPECT_EQ(dialog.Kind(), 2);
    EXPECT_TRUE(dialog.CountNumbering());
    dialog.SetPath(QStringLiteral("/x/deck.txt"));
    dialog.btnSaveClick();
    EXPECT_EQ(dialog.Path(), QStringLiteral("/x/deck.txt"));

    // A stored format past the last is the last one.
    IniWriteInteger(kMain, QStringLiteral("output_images"), 9);
    EXPECT_EQ(TfrmSaveImg().Kind(), 5);
}

TEST_F(OutputDialogsTest, GifDialogDefaultsAndRemembersACancelledDelay)
{
    {
        TfrmSaveGIF dialog(QStringLiteral("/x/deck.gif"));
        EXPECT_EQ(dialog.edtFile->text(), QStringLiteral("/x/deck.gif"));
        EXPECT_EQ(dialog.DelayMs(), 1000);
        EXPECT_FALSE(dialog.SinglePalette() || dialog.PackPalette() || dialog.Transparent());
        EXPECT_EQ(dialog.TransColor(), QStringLiteral("#FFFFFF"));
        EXPECT_FALSE(dialog.edtTransColor->isEnabled());
        dialog.cboTrans->setChecked(true);
        EXPECT_TRUE(dialog.edtTransColor->isEnabled());
        dialog.seMSec->setValue(250);
        dialog.cboPack->setChecked(true);
        dialog.edtTransColor->setText(QStringLiteral("#00FF00"));
        dialog.btnCancelClick();
        EXPECT_EQ(dialog.FileName(), QString());
    }
    TfrmSaveGIF dialog { QString() };
    EXPECT_EQ(dialog.DelayMs(), 250);
    EXPECT_TRUE(dialog.PackPalette());
    EXPECT_TRUE(dialog.Transparent());
    EXPECT_TRUE(dialog.edtTransColor->isEnabled());
    EXPECT_EQ(dialog.TransColor(), QStringLiteral("#00FF00"));
    dialog.edtFile->setText(QStringLiteral("/y/a.gif"));
    dialog.btnSaveClick();
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/y/a.gif"));
}

TEST_F(OutputDialogsTest, TiffDialogKeepsTheColourModel)
{
    {
        TfrmSaveTIFF dialog(QStringLiteral("/x/deck.tiff"));
        EXPECT_TRUE(dialog.Rgb());
        dialog.rgColor->SetItemIndex(1);
        dialog.btnSaveClick();
        EXPECT_EQ(dialog.FileName(), QStringLiteral("/x/deck.tiff"));
    }
    EXPECT_FALSE(IniReadBool(kMain, QStringLiteral("output_tiff_rgb"), true));
    TfrmSaveTIFF dialog { QString() };
    EXPECT_FALSE(dialog.Rgb());
}

TEST_F(OutputDialogsTest, PdfDialogRefusesToCloseWithoutWhatItNeeds)
{
    PdfOutputChoice initial;
    initial.Author = QStringLiteral("Ann");
    initial.Level = 3;
    TfrmSavePDF dialog(initial, QStringLiteral("/nonexistent/gs"));
    EXPECT_EQ(dialog.edtAuthor->text(), QStringLiteral("Ann"));
    EXPECT_FALSE(dialog.edtFileCIM->isEnabled());

    dialog.btnSaveClick();
    dialog.chkConvert->setChecked(true);
    EXPECT_TRUE(dialog.edtFileCIM->isEnabled());
    dialog.edtFilePDF->setText(m_dir.filePath("cards.pdf"));
    dialog.btnSaveClick();
    dialog.edtFileCIM->setText(ExistingFile("gs"));
    QFile::setPermissions(dialog.edtFileCIM->text(), QFile::ReadOwner | QFile::ExeOwner);
    dialog.edtFileICC->setText(m_dir.filePath("missing.icc"));
    dialog.btnSaveClick();
    EXPECT_EQ(messages.Shown,
        QStringList(
            { "You must specify a filename", "Ghostscript executable not found", "ICC profile not found" }));
    EXPECT_EQ(dialog.Choice().FileName, QString());
    EXPECT_FALSE(IniReadBool(kMain, QStringLiteral("pdf_convert"), false));

    dialog.btnNoICC->click();
    dialog.btnSaveClick();
    const PdfOutputChoice choice = dialog.Choice();
    EXPECT_EQ(choice.FileName, m_dir.filePath("cards.pdf"));
    EXPECT_FALSE(choice.SaveAsBmp);
    EXPECT_TRUE(choice.CmykCopy);
    EXPECT_EQ(choice.Author, QStringLiteral("Ann"));
    EXPECT_EQ(choice.Level, 3);
    EXPECT_EQ(dialog.GhostscriptPath(), m_dir.filePath("gs"));
    EXPECT_TRUE(IniReadBool(kMain, QStringLiteral("pdf_convert"), false));
}

TEST_F(OutputDialogsTest, PdfDialogSaveAsBmpNamesTheBmpAndSkipsTheInterpreterCheck)
{
    IniWriteString(kMain, QStringLiteral("pdf_convert_icc"), QStringLiteral("/p/print.icc"));
    TfrmSavePDF dialog(PdfOutputChoice {}, QStringLiteral("/nonexistent/gs"));
    EXPECT_EQ(dialog.edtFileICC->text(), QStringLiteral("/p/print.icc"));
    dialog.chkConvert->setChecked(true);
    dialog.edtFilePDF->setText(QStringLiteral("/x/cards.pdf"));
    dialog.btnPrintBMPClick();
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_EQ(dialog.Choice().FileName, QStringLiteral("/x/cards.bmp"));
    EXPECT_TRUE(dialog.Choice().SaveAsBmp);

    dialog.btnCancelClick();
    EXPECT_EQ(dialog.Choice().FileName, QString());
    EXPECT_FALSE(dialog.Choice().SaveAsBmp);
}

TEST_F(OutputDialogsTest, ConvertDialogProposesTheImageNameAndReadsTheDpi)
{
    TfrmConvertPDF dialog(QStringLiteral("/nonexistent/gs"), kCardChar);
    EXPECT_EQ(dialog.labFileImage2->text(), QString(kCardChar) + QStringLiteral(" = page n\u00B0"));
    EXPECT_EQ(dialog.Dpi(), 300);
    dialog.SetPdfFile(QStringLiteral("/x/cards.pdf"));
    EXPECT_EQ(dialog.ImagePattern(), QStringLiteral("/x/cards") + kCardChar + QStringLiteral(".png"));

    dialog.btnSaveClick();
    dialog.edtFileCIM->setText(QStringLiteral("sh"));
    dialog.btnSaveClick();
    EXPECT_EQ(messages.Shown, QStringList({ "Ghostscript executable not found", "PDF file not found" }));
    EXPECT_FALSE(dialog.Done());

    // A DPI that is no whole number above 0 would reach the interpreter as a resolution of 0.
    dialog.SetPdfFile(ExistingFile("cards.pdf"));
    for (const char* dpi : { "150.5", "0", "-72", "" }) {
        messages.Shown.clear();
        dialog.edtDPI->setText(QString::fromLatin1(dpi));
        dialog.btnSaveClick();
        EXPECT_EQ(messages.Shown, QStringList({ QStringLiteral("Invalid DPI <%1>").arg(dpi) }));
        EXPECT_FALSE(dialog.Done()) << dpi;
    }
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("pdf_convert_dpi"), -1), -1);
    dialog.edtDPI->setText(QStringLiteral(" 150 "));
    dialog.btnSaveClick();
    EXPECT_TRUE(dialog.Done());
    EXPECT_EQ(dialog.Dpi(), 150);
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("pdf_convert_dpi"), -1), 150);
}

TEST_F(OutputDialogsTest, MultiThreadedExportKeepsItsFiveValues)
{
    {
        TfrmSaveImgMT dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save images - multi threaded"));
        EXPECT_EQ(dialog.edtPath->text(), QString());
        EXPECT_EQ(dialog.Format(), 0);
        EXPECT_EQ(dialog.rgrImageType->Count(), 8);
        EXPECT_EQ(dialog.Threads(), 1);
        EXPECT_EQ(dialog.DpiText(), QString());
        EXPECT_EQ(dialog.Oversample(), 1);
        EXPECT_EQ(dialog.labThread->text(), QStringLiteral("Threads: 1"));
        dialog.edtPath->setText(QStringLiteral("/x/out"));
        dialog.rgrImageType->SetItemIndex(7);
        dialog.trbThread->setValue(20);
        dialog.edtDPI->setText(QStringLiteral("abc"));
        dialog.trbOverSample->setValue(3);
        EXPECT_EQ(dialog.labThread->text(), QStringLiteral("Threads: 16"));
        EXPECT_EQ(dialog.labOverSample->text(), QStringLiteral("Oversamp.: 3"));
        dialog.btnSaveClick();
        EXPECT_EQ(dialog.Path(), QStringLiteral("/x/out"));
    }
    EXPECT_EQ(IniReadString(kMain, QStringLiteral("output_path"), QString()), QStringLiteral("/x/out"));
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("output_images"), -1), 7);
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("output_threads"), -1), 16);
    // The DPI text is passed on unchecked.
    EXPECT_EQ(IniReadString(kMain, QStringLiteral("output_dpi"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(IniReadInteger(kMain, QStringLiteral("output_oversample"), -1), 3);

    TfrmSaveImgMT dialog;
    EXPECT_EQ(dialog.edtPath->text(), QStringLiteral("/x/out"));
    EXPECT_EQ(dialog.Format(), 7);
    EXPECT_EQ(dialog.Threads(), 16);
    EXPECT_EQ(dialog.Oversample(), 3);
}

TEST_F(OutputDialogsTest, MultiThreadedExportClosedAnyOtherWayIsCancelled)
{
    IniWriteString(kMain, QStringLiteral("output_path"), QStringLiteral("/x/out"));
    {
        TfrmSaveImgMT dialog;
        dialog.btnCancelClick();
        EXPECT_EQ(dialog.Path(), QString());
    }
    EXPECT_EQ(IniReadString(kMain, QStringLiteral("output_path"), QStringLiteral("?")), QString());

    IniWriteString(kMain, QStringLiteral("output_path"), QStringLiteral("/x/out"));
    {
        // The window's close box: no export starts, as after Cancel.
        TfrmSaveImgMT dialog;
        dialog.show();
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Path(), QString());
    }
    EXPECT_EQ(IniReadString(kMain, QStringLiteral("output_path"), QStringLiteral("?")), QString());
}

TEST_F(OutputDialogsTest, MultiThreadedExportFormatsMapToInstanceSwitches)
{
    const char* switches[] = { "/CREATEBMP", "/CREATEJPG", "/CREATEPNG", "/CREATEGIF", "/CREATETIF",
        "/CREATETIFCMYK", "/CREATEPDF", "/CREATEPDFA" };
    for (int32_t format = 0; format < 8; ++format)
        EXPECT_EQ(TfrmSaveImgMT::FormatSwitch(format), QString::fromLatin1(switches[format]));
    EXPECT_EQ(TfrmSaveImgMT::FormatSwitch(-1), QString());
    EXPECT_EQ(TfrmSaveImgMT::FormatSwitch(8), QString());
}

} // namespace
