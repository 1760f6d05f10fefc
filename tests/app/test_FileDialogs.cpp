// The shared dialog service, answered offscreen by a runner that plays the user: the filters
// each dialog offers, the names it shows and the extension rules applied to the answer.
#include "widgets/u_FileDialogs.h"
#include "app/u_frmSaveTIFF.h"

#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_frmColor.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kMain = QStringLiteral("main");

// What the user answers a file dialog: the filter (by index) and the name typed; no answer
// cancels. The dialog as it was shown is kept for the test to look at.
struct FileAnswer {
    std::optional<QString> Name;
    int FilterIndex = 0;
};

struct ShownDialog {
    QStringList NameFilters;
    QString ShownName; // the name in the dialog when it opened
    QFileDialog::AcceptMode Accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode Files = QFileDialog::AnyFile;
};

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        m_previous = SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
    }
    void TearDown() override { SetDialogRunner(m_previous); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    bool Answer(QDialog& dialog)
    {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            Shown = { files->nameFilters(), files->selectedFiles().value(0), files->acceptMode(),
                files->fileMode() };
            if (!Next.Name)
                return false;
            if (!files->nameFilters().isEmpty())
                files->selectNameFilter(files->nameFilters().value(Next.FilterIndex));
            files->selectFile(*Next.Name);
            return true;
        }
        if (auto* colors = dynamic_cast<TfrmColor*>(&dialog)) {
            ShownColor = colors->GetColorText();
            if (!Next.Name)
                return false;
            colors->SetColorText(*Next.Name);
            // The answer is the colour the picker holds when "Confirm" closes it.
            colors->btnConfirm->click();
            return true;
        }
        return false;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    DialogRunner m_previous;
    FileDialogService service;
    FileAnswer Next;
    ShownDialog Shown;
    QString ShownColor;
};

TEST_F(FileDialogsTest, ScriptFilterFollowsTheDefaultExtension)
{
    EXPECT_EQ(FileDialogService::ScriptFileFilter(true),
        QStringLiteral(
            "All deck files (*.txt, *.qvx)|*.txt;*.qvx|Zip files (*.zip)|*.zip|All files (*.*)|*.*"));
    EXPECT_EQ(FileDialogService::DefaultScriptExt(), QStringLiteral(".txt"));
    // Read again at each call.
    IniWriteInteger(kMain, QStringLiteral("def_ext"), 1);
    EXPECT_EQ(FileDialogService::ScriptFileFilter(false),
        QStringLiteral("All deck files (*.qvx, *.txt)|*.qvx;*.txt|All files (*.*)|*.*"));
    EXPECT_EQ(FileDialogService::DefaultScriptExt(), QStringLiteral(".qvx"));
}

TEST_F(FileDialogsTest, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(QtNameFilters(FileDialogService::ScriptFileFilter(true)),
        QStringList({ "All deck files (*.txt *.qvx)", "Zip files (*.zip)", "All files (*)" }));
    EXPECT_EQ(QtNameFilters(FileDialogService::LinkFileFilter()).value(0),
        QStringLiteral("Link files (*.txt *.csv *.xls *.xlsx *.xlsm *.ods)"));
    EXPECT_EQ(QtNameFilters(FileDialogService::HtmlFilter()),
        QStringList({ "HTML files (*.html)", "HTM files (*.htm)", "All files (*)" }));
    // A description whose own list is not closed still shows its patterns once.
    EXPECT_EQ(QtNameFilters(FileDialogService::SavePictureFilter(false)).value(0),
        QStringLiteral("All (*.bmp *.gif *.jpg *.jpeg *.png)"));
    EXPECT_EQ(QtNameFilters(FileDialogService::SavePictureFilter(true)),
        QStringList({ "PNG Image File (*.png)", "Bitmaps (*.bmp)" }));
    EXPECT_EQ(QtNameFilters(QStringLiteral("A (*.a)|*.a|lone")), QStringList({ "A (*.a)" }));
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
}

TEST_F(FileDialogsTest, SavedScriptNamesGetTheExtensionOfTheChosenFilter)
{
    IniWriteInteger(kMain, QStringLiteral("def_ext"), 1);
    Next = { Path("deck"), 0 };
    EXPECT_EQ(service.SaveScriptDialog(Path("old.txt")), Path("deck.qvx"));
    EXPECT_EQ(Shown.Accept, QFileDialog::AcceptSave);
    EXPECT_EQ(Shown.ShownName, Path("old.txt"));
    EXPECT_EQ(Shown.NameFilters,
        QStringList({ "All deck files (*.qvx *.txt)", "Zip files (*.zip)", "All files (*)" }));

    Next = { Path("deck"), 1 };
    EXPECT_EQ(service.SaveScriptDialog(QString()), Path("deck.zip"));
    Next = { Path("deck"), 2 };
    EXPECT_EQ(service.SaveScriptDialog(QString()), Path("deck.qvx"));
    Next = { Path("deck.txt"), 1 };
    EXPECT_EQ(service.SaveScriptDialog(QString()), Path("deck.txt"));
    Next = {};
    EXPECT_EQ(service.SaveScriptDialog(Path("old.txt")), QString());
}

TEST_F(FileDialogsTest, EachSaveDialogAppendsItsOwnExtension)
{
    struct Case {
        QString (*Save)(FileDialogService&);
        const char* Expected;
    };
    const Case cases[] = {
        { [](FileDialogService& s) { return s.SavePdfDialog(QString()); }, "pages.pdf" },
        { [](FileDialogService& s) { return s.SaveGifDialog(QString()); }, "pages.gif" },
        // ".tiff", as the filter shows, not the ".tif" of the other systems' default.
        { [](FileDialogService& s) { return s.SaveTiffDialog(QString()); }, "pages.tiff" },
        { [](FileDialogService& s) { return s.SaveIniDialog(QString()); }, "pages.ini" },
        { [](FileDialogService& s) { return s.SaveScriptListDialog(); }, "pages.txt" },
        { [](FileDialogService& s) { return s.SaveStoreDialog(QString()); }, "pages.qvs" },
        { [](FileDialogService& s) { return s.SavePictureDialog(); }, "pages.bmp" },
        { [](FileDialogService& s) {
             return s.SaveFileDialog(QStringLiteral("PNG image (*.png)|*.png"), QString());
         },
            "pages" },
    };
    for (const Case& c : cases) {
        Next = { Path("pages"), 0 };
        EXPECT_EQ(c.Save(service), Path(QString::fromLatin1(c.Expected)));
        EXPECT_EQ(Shown.Accept, QFileDialog::AcceptSave) << c.Expected;
        Next = { Path("pages.png"), 0 };
        EXPECT_EQ(c.Save(service), Path("pages.png")) << c.Expected;
    }
}

TEST_F(FileDialogsTest, OpenDialogsShowTheirInitialOrLastName)
{
    Next = { Path("a.rtf"), 0 };
    EXPECT_EQ(service.OpenRtfDialog(), Path("a.rtf"));
    EXPECT_EQ(Shown.Files, QFileDialog::ExistingFile);
    EXPECT_EQ(Shown.NameFilters, QStringList({ "RTF files (*.rtf)", "All files (*)" }));
    // The same filter again: the last name is shown; another filter clears it.
    Next = {};
    EXPECT_EQ(service.OpenRtfDialog(), QString());
    EXPECT_EQ(Shown.ShownName, Path("a.rtf"));
    service.OpenHtmlDialog();
    EXPECT_EQ(Shown.ShownName, QString());

    service.OpenPdfDialog(Path("given.pdf"));
    EXPECT_EQ(Shown.ShownName, Path("given.pdf"));
    // The any-file dialog takes the caller's name only when it brings its filter.
    service.OpenAnyFileDialog(Path("first.csv"));
    EXPECT_EQ(Shown.ShownName, Path("first.csv"));
    Next = { Path("chosen.csv"), 0 };
    service.OpenAnyFileDialog(Path("first.csv"));
    Next = {};
    service.OpenAnyFileDialog(Path("second.csv"));
    EXPECT_EQ(Shown.ShownName, Path("chosen.csv"));
}

TEST_F(FileDialogsTest, OnlyTheScriptsDialogTakesSeveralFiles)
{
    QStringList files { "stale" };
    Next = { Path("a.txt"), 0 };
    EXPECT_TRUE(service.OpenScriptsDialog(files));
    EXPECT_EQ(files, QStringList({ Path("a.txt") }));
    EXPECT_EQ(Shown.Files, QFileDialog::ExistingFiles);
    EXPECT_EQ(Shown.NameFilters, QStringList({ "All deck files (*.txt *.qvx)", "All files (*)" }));
    Next = {};
    EXPECT_FALSE(service.OpenScriptsDialog(files));
    EXPECT_TRUE(files.isEmpty());
    service.OpenScriptDialog(true);
    EXPECT_EQ(Shown.Files, QFileDialog::ExistingFile);
}

TEST_F(FileDialogsTest, FoldersAndColours)
{
    QString folder = Path("start");
    Next = {};
    EXPECT_FALSE(service.SelectFolder(QStringLiteral("Select a folder"), folder));
    EXPECT_EQ(folder, Path("start"));
    Next = { m_dir.path(), 0 };
    EXPECT_TRUE(service.SelectFolder(QStringLiteral("Select a folder"), folder));
    EXPECT_EQ(folder, m_dir.path());
    EXPECT_EQ(Shown.Files, QFileDialog::Directory);

    Next = { QStringLiteral("#1a2b3c"), 0 };
    EXPECT_EQ(service.PickColor(QStringLiteral("#FF0000")), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(ShownColor, QStringLiteral("#FF0000"));
    Next = {};
    EXPECT_EQ(service.PickColor(QStringLiteral("#FF0000")), QString());
    // A text that is no colour opens on black; the follower hears the changes.
    QStringList followed;
    Next = { QStringLiteral("#00FF00"), 0 };
    EXPECT_EQ(service.PickColor(QString(), [&](const QString& text) { followed.append(text); }),
        QStringLiteral("#00FF00"));
    EXPECT_EQ(ShownColor, QStringLiteral("#000000"));
    EXPECT_EQ(followed, QStringList({ "#00FF00" }));
}

TEST_F(FileDialogsTest, TheTiffDialogsBrowseGoesThroughTheService)
{
    TfrmSaveTIFF dialog(Path("deck.tiff"));
    // The program's service, as the windows use it.
    Next = { Path("pages"), 0 };
    dialog.btnBrowseClick();
    EXPECT_EQ(Shown.ShownName, Path("deck.tiff"));
    EXPECT_EQ(dialog.edFile->text(), Path("pages.tiff"));
    Next = {};
    dialog.btnBrowseClick();
    EXPECT_EQ(dialog.edFile->text(), Path("pages.tiff"));
}

} // namespace
