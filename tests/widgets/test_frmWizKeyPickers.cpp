// The directive wizard's row buttons driven offscreen, every dialog answered through the dialog
// runner: what each picker is opened with, what it writes back into its row, and that a
// cancelled picker changes nothing; the switch of a rectangle row between unit and percent.
#include "widgets/u_frmWizKey.h"

#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"
#include "core/u_Const.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmColor.h"
#include "widgets/u_frmLabel.h"
#include "widgets/u_frmWizRange.h"
#include "widgets/u_frmWizRect.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class FakeMainWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    void ValidateBeforePick() override { ++Validations; }
    QImage CardViewImage() const override { return CardView; }
    int Validations = 0;
    // The card the main window's card view shows.
    QImage CardView;
};

// Row positions of the wizard below; a row's single edit carries its position as tag.
enum Row : int {
    ColourRow,
    ColourOrEmptyRow,
    ScriptRow,
    FolderRow,
    RtfRow,
    HtmlRow,
    ImageRow,
    SaveImageRow,
    PdfRow,
    RangeRow,
    FontRow,
    PointRow,
    RectRow,
};
// One row of every kind with a picker, in the order of Row.
const TKeyword kPickerRows { "COLOR", 0, { 40, 46, 72, 74, 298, 136, 142, 144, 277, 291, 125, 283, 287 } };
constexpr int kPointTag = 100 * PointRow + 100;
constexpr int kRectTag = 100 * RectRow + 100;

constexpr int32_t kCm = 0;
constexpr int32_t kMm = 1;
constexpr int32_t kInch = 2;

class WizPickersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_scriptFolder.isValid() && m_otherFolder.isValid());
        SetMainWindow(&mainWindow);
        m_previousRunner = SetDialogRunner([this](QDialog& dialog) {
            ++Dialogs;
            return Answer ? Answer(dialog) : false;
        });
        deck.Folder = m_scriptFolder.path();
        deck.CardWidth = 6;
        deck.CardHeight = 9;
        deck.Units = kCm;
        wizard = std::make_unique<TfrmWizKey>();
        wizard->SetDirective(DirectiveCode(QStringLiteral("COLOR")));
        wizard->SetDeck(&deck);
        wizard->BuildParamRows(kPickerRows);
    }
    void TearDown() override
    {
        wizard.reset();
        SetDialogRunner(m_previousRunner);
        SetMainWindow(nullptr);
    }

    QLineEdit& EditOf(int tag) const
    {
        for (QLineEdit* edit : wizard->ValueEdits())
            if (edit->property("tag").toInt() == tag)
                return *edit;
        ADD_FAILURE() << "no edit with tag " << tag;
        return *wizard->ValueEdits().front();
    }
    void Fill(int firstTag, const QStringList& texts) const
    {
        for (int k = 0; k < texts.size(); ++k)
            EditOf(firstTag + k).setText(texts.at(k));
    }
    QStringList Texts(int firstTag, int count) const
    {
        QStringList texts;
        for (int k = 0; k < count; ++k)
            texts.append(EditOf(firstTag + k).text());
        return texts;
    }
    QStringList AllTexts() const
    {
        QStringList texts;
        for (const QLineEdit* edit : wizard->ValueEdits())
            texts.append(edit->text());
        return texts;
    }
    // Clicks the button of the name that carries the tag.
    void Click(const char* name, int tag) const
    {
        for (QPushButton* button : wizard->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (button->property("tag").toInt() == tag) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << name << " with tag " << tag;
    }
    void DoubleClick(QLineEdit& edit) const
    {
        const QPointF at(2, 2);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, edit.mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &event);
    }
    QString InScriptFolder(const QString& name) const { return m_scriptFolder.filePath(name); }
    QString InOtherFolder(const QString& name) const { return m_otherFolder.filePath(name); }
    static QString Touch(const QString& file)
    {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        return file;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_scriptFolder;
    QTemporaryDir m_otherFolder;
    RecordedMessages messages;
    FakeMainWindow mainWindow;
    TDeck deck;
    std::unique_ptr<TfrmWizKey> wizard;
    // How the user answers the next dialog; none cancels it.
    std::function<bool(QDialog&)> Answer;
    int Dialogs = 0;

private:
    DialogRunner m_previousRunner;
};

// ---- Unit and percent -----------------------------------------------------------------------------

TEST_F(WizPickersTest, SwitchPercentTurnsEachNumberOnItsOwn)
{
    const struct {
        int32_t Units;
        bool German;
        QStringList Before;
        QStringList After;
    } cases[] = {
        { kCm, false, { "3", "50%", "6", "9" }, { "50%", "4.5", "100%", "100%" } },
        { kMm, false, { "30", "50%", "abc", "" }, { "50%", "45", "abc", "" } },
        // 100% of 6 cm is 2.362 inches; 9 inches are 254% of 9 cm.
        { kInch, false, { "100%", "0", "", "9" }, { "2.36", "0%", "", "254%" } },
        { kCm, true, { "1,5", "x%", "3", "4,5" }, { "25%", "x%", "50%", "50%" } },
    };
    for (const auto& c : cases) {
        const QLocale previous;
        if (c.German)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        deck.Units = uint8_t(c.Units);
        Fill(kRectTag, c.Before);
        Click("btnSwitchPercent", 1);
        EXPECT_EQ(Texts(kRectTag, 4), c.After) << c.Before.join(u' ').toStdString();
        QLocale::setDefault(previous);
    }
    EXPECT_EQ(mainWindow.Validations, int(std::size(cases)));
    EXPECT_EQ(Dialogs, 0);
}

// ---- Points and rectangles ------------------------------------------------------------------------

TEST_F(WizPickersTest, ARowWithAPercentValueIsPickedWhollyInPercent)
{
    Fill(kRectTag, { "1", "1", "4", "50%" });
    QString title;
    std::optional<double> x, y, w, h;
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmWizRect&>(dialog);
        title = picker.windowTitle();
        x = picker.X();
        y = picker.Y();
        w = picker.W();
        h = picker.H();
        picker.btnConfirm->click();
        return true;
    };
    Click("btnPickRect", 0);
    EXPECT_EQ(mainWindow.Validations, 1);
    EXPECT_EQ(title, "Pick a rectangle");
    ASSERT_TRUE(x && y && w && h);
    EXPECT_NEAR(*x, 16.667, 0.001);
    EXPECT_NEAR(*y, 11.111, 0.001);
    EXPECT_NEAR(*w, 66.667, 0.001);
    EXPECT_DOUBLE_EQ(*h, 50);
    EXPECT_EQ(Texts(kRectTag, 4), QStringList({ "16.67%", "11.11%", "66.67%", "50%" }));
    EXPECT_FALSE(wizard->timClose->isActive());
}

TEST_F(WizPickersTest, ARowInTheUnitIsPickedOnTheCardAndConfirmAllClosesTheWizard)
{
    deck.Units = kMm;
    Fill(kRectTag, { "10", "abc", "20", "30" });
    std::optional<double> x, y, w, h;
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmWizRect&>(dialog);
        x = picker.X();
        y = picker.Y();
        w = picker.W();
        h = picker.H();
        picker.findChild<QPushButton*>(QStringLiteral("btnSet1"))->click();
        picker.btnConfirmAll->click();
        return true;
    };
    Click("btnPickRect", 0);
    ASSERT_TRUE(x && y && w && h);
    EXPECT_DOUBLE_EQ(*x, 10);
    // Not a number: the picker keeps the y of its own starting rectangle, a quarter of 90 mm.
    EXPECT_NEAR(*y, 22.5, 0.5);
    EXPECT_DOUBLE_EQ(*w, 20);
    EXPECT_DOUBLE_EQ(*h, 30);
    // "Full card" in millimetres, without "%".
    EXPECT_EQ(Texts(kRectTag, 4), QStringList({ "0", "0", "60", "90" }));
    EXPECT_TRUE(wizard->timClose->isActive());
    wizard->timClose->stop();
}

TEST_F(WizPickersTest, APointValueThatIsNoNumberIsNeitherPassedNorOverwritten)
{
    Fill(kPointTag, { "abc", "2" });
    QString title;
    std::optional<double> x, y;
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmWizRect&>(dialog);
        title = picker.windowTitle();
        x = picker.X();
        y = picker.Y();
        picker.SetY(3.456);
        picker.btnConfirm->click();
        return true;
    };
    Click("btnPickPoint", 0);
    EXPECT_EQ(mainWindow.Validations, 1);
    EXPECT_EQ(title, "Pick a point");
    EXPECT_FALSE(x.has_value());
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(Texts(kPointTag, 2), QStringList({ "abc", "3.46" }));
}

TEST_F(WizPickersTest, APointIsPickedByAPressOnTheCard)
{
    Fill(kPointTag, { "1", "1" });
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmWizRect&>(dialog);
        // The card's far corner is its full width and height.
        picker.CardMouseDown(Qt::LeftButton, QPoint(picker.shCard->width(), picker.shCard->height()));
        picker.btnConfirm->click();
        return true;
    };
    Click("btnPickPoint", 0);
    EXPECT_EQ(Texts(kPointTag, 2), QStringList({ "6", "9" }));
}

TEST_F(WizPickersTest, ShowCardShowsTheMainWindowsCardOverThePickersCard)
{
    for (const bool built : { false, true }) {
        mainWindow.CardView = QImage();
        if (built) {
            mainWindow.CardView = QImage(60, 90, QImage::Format_RGB32);
            mainWindow.CardView.fill(Qt::red);
        }
        bool shown = false;
        QRgb middle = 0;
        Answer = [&](QDialog& dialog) {
            auto& picker = dynamic_cast<TfrmWizRect&>(dialog);
            picker.cbShowCard->click();
            shown = !picker.imgCard->isHidden();
            if (shown) {
                middle = picker.imgCard->pixmap().toImage().pixel(30, 45);
                EXPECT_EQ(picker.imgCard->geometry(), picker.shCard->geometry());
            }
            picker.cbShowCard->click(); // the setting stays off for the next picker
            return false;
        };
        Click("btnPickRect", 0);
        EXPECT_EQ(shown, built);
        if (built) {
            EXPECT_EQ(middle, QColor(Qt::red).rgb());
        }
    }
}

// ---- Colour, files, range, font and labels --------------------------------------------------------

TEST_F(WizPickersTest, ColourAndEmptyFillTheirRow)
{
    EditOf(ColourRow).setText(QStringLiteral("#112233"));
    QString shown;
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmColor&>(dialog);
        shown = picker.GetColorText();
        picker.SetColorText(QStringLiteral("#AABBCC"));
        picker.btnConfirm->click();
        return true;
    };
    Click("btnPickColor", ColourRow);
    EXPECT_EQ(shown, "#112233");
    EXPECT_EQ(EditOf(ColourRow).text(), "#AABBCC");
    Click("btnEmpty", ColourOrEmptyRow);
    EXPECT_EQ(EditOf(ColourOrEmptyRow).text(), "EMPTY");
    EXPECT_EQ(wizard->Result, "#AABBCC,EMPTY");
}

TEST_F(WizPickersTest, BrowseWritesFilesOfTheScriptsFolderByTheirBareName)
{
    ASSERT_TRUE(QDir(m_otherFolder.path()).mkdir(QStringLiteral("art")));
    const struct {
        const char* Button;
        int Row;
        QString Chosen;
        QString Expected;
    } cases[] = {
        { "btnBrowseImage", ImageRow, Touch(InScriptFolder("pic.png")), "\"pic.png\"" },
        { "btnBrowseImage", ImageRow, Touch(InOtherFolder("pic.png")),
            u'"' + InOtherFolder("pic.png") + u'"' },
        { "btnBrowseScript", ScriptRow, Touch(InScriptFolder("part.txt")), "part.txt" },
        { "btnBrowseScript", ScriptRow, Touch(InOtherFolder("part.txt")), InOtherFolder("part.txt") },
        { "btnBrowseRtf", RtfRow, Touch(InOtherFolder("a b.rtf")), u'"' + InOtherFolder("a b.rtf") + u'"' },
        { "btnBrowseHtml", HtmlRow, Touch(InScriptFolder("page.html")), "\"page.html\"" },
        { "btnBrowseSaveImage", SaveImageRow, InScriptFolder("out.png"), "\"out.png\"" },
        { "btnBrowsePdf", PdfRow, InOtherFolder("cards.pdf"), u'"' + InOtherFolder("cards.pdf") + u'"' },
        { "btnBrowseFolder", FolderRow, InOtherFolder("art"), InOtherFolder("art") },
    };
    for (const auto& c : cases) {
        QString caption;
        Answer = [&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            caption = files.windowTitle();
            files.selectFile(c.Chosen);
            return true;
        };
        Click(c.Button, c.Row);
        EXPECT_EQ(EditOf(c.Row).text(), c.Expected) << c.Button;
        if (c.Row == FolderRow) {
            EXPECT_EQ(caption, "Select path");
        }
    }
    EXPECT_EQ(Dialogs, int(std::size(cases)));
}

TEST_F(WizPickersTest, FileDialogsOpenOnTheEditsFile)
{
    EditOf(SaveImageRow).setText(QStringLiteral("\"old.png\""));
    QStringList filters;
    QString shown;
    Answer = [&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        filters = files.nameFilters();
        shown = files.selectedFiles().value(0);
        return false;
    };
    Click("btnBrowseSaveImage", SaveImageRow);
    EXPECT_EQ(shown, InScriptFolder("old.png"));
    EXPECT_EQ(filters.value(0), "All (*.bmp *.gif *.jpg *.jpeg *.png)");
    EXPECT_EQ(EditOf(SaveImageRow).text(), "\"old.png\"");
}

TEST_F(WizPickersTest, AMissingFileIsNotTakenWhereTheRowWantsAnExistingOne)
{
    for (const auto& [button, row] :
        { std::pair { "btnBrowseScript", ScriptRow }, { "btnBrowseHtml", HtmlRow } }) {
        EditOf(row).setText(QStringLiteral("kept"));
        Answer = [&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(InScriptFolder("absent.txt"));
            return true;
        };
        Click(button, row);
        EXPECT_EQ(EditOf(row).text(), "kept") << button;
    }
}

TEST_F(WizPickersTest, TheRangeEditorExtendsTheRowsRange)
{
    EditOf(RangeRow).setText(QStringLiteral("\"1-3,5\""));
    QString shown;
    Answer = [&](QDialog& dialog) {
        auto& editor = dynamic_cast<TfrmWizRange&>(dialog);
        shown = editor.RangeText();
        editor.edtSingle->setText(QStringLiteral("7"));
        editor.btnAddSingle->click();
        editor.btnConfirm->click();
        return true;
    };
    Click("btnSetRange", RangeRow);
    EXPECT_EQ(shown, "1-3,5");
    EXPECT_EQ(EditOf(RangeRow).text(), "\"1-3,5,7\"");
}

TEST_F(WizPickersTest, ChooseFontExchangesTheFontName)
{
    const QStringList families = QFontDatabase::families();
    if (families.size() < 2)
        GTEST_SKIP() << "needs two font families";
    EditOf(FontRow).setText(u'"' + families.at(0) + u'"');
    QString shown;
    Answer = [&](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        shown = fonts.currentFont().family();
        fonts.setCurrentFont(QFont(families.at(1)));
        return true;
    };
    Click("btnChooseFont", FontRow);
    EXPECT_EQ(shown, families.at(0));
    EXPECT_EQ(EditOf(FontRow).text(), families.at(1));
}

TEST_F(WizPickersTest, ADoubleClickOnAnEditInsertsALabel)
{
    deck.Labels.Add(QStringLiteral("[NAME]"), QStringLiteral("Anna|Bert"));
    deck.Labels.Add(QStringLiteral("[N]"), QStringLiteral("7"));
    QLineEdit& edit = EditOf(kRectTag + 2);
    edit.setText(QStringLiteral("4"));
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmLabel&>(dialog);
        picker.SelectName(QStringLiteral("[n]"));
        picker.btnInsert->click();
        return true;
    };
    DoubleClick(edit);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(edit.text(), "[N]");
}

// Every picker cancelled, in the way its dialog is left, leaves every edit as it was.
TEST_F(WizPickersTest, ACancelledPickerChangesNothing)
{
    Fill(ColourRow,
        { "#112233", "#445566", "part.txt", "/tmp", "\"a.rtf\"", "\"a.html\"", "\"pic.png\"", "\"out.png\"",
            "\"a.pdf\"", "1-3", "Serif" });
    Fill(kPointTag, { "1", "2" });
    Fill(kRectTag, { "1", "1", "4", "50%" });
    deck.Labels.Add(QStringLiteral("[N]"), QStringLiteral("7"));
    const QStringList before = AllTexts();
    Answer = [&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(InScriptFolder("other.png"));
        else if (auto* picker = dynamic_cast<TfrmWizRect*>(&dialog)) {
            picker->findChild<QPushButton*>(QStringLiteral("btnSet1"))->click();
            picker->btnCancel->click();
        } else if (auto* range = dynamic_cast<TfrmWizRange*>(&dialog)) {
            range->btnClear->click();
            range->btnCancel->click();
        } else if (auto* labels = dynamic_cast<TfrmLabel*>(&dialog)) {
            labels->SelectName(QStringLiteral("[N]"));
            labels->bntCancel->click();
        } else if (auto* colour = dynamic_cast<TfrmColor*>(&dialog))
            colour->SetColorText(QStringLiteral("#FFFFFF"));
        return false;
    };
    const std::pair<const char*, int> buttons[] = {
        { "btnPickColor", ColourRow },
        { "btnBrowseScript", ScriptRow },
        { "btnBrowseFolder", FolderRow },
        { "btnBrowseRtf", RtfRow },
        { "btnBrowseHtml", HtmlRow },
        { "btnBrowseImage", ImageRow },
        { "btnBrowseSaveImage", SaveImageRow },
        { "btnBrowsePdf", PdfRow },
        { "btnSetRange", RangeRow },
        { "btnChooseFont", FontRow },
        { "btnPickPoint", 0 },
        { "btnPickRect", 0 },
    };
    for (const auto& [name, tag] : buttons)
        Click(name, tag);
    DoubleClick(EditOf(ColourRow));
    EXPECT_EQ(Dialogs, int(std::size(buttons)) + 1);
    EXPECT_EQ(AllTexts(), before);
    EXPECT_FALSE(wizard->timClose->isActive());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(WizPickersTest, WithoutAUsableRowEntryOrCardThePickersDoNothing)
{
    Fill(kRectTag, { "1", "1", "4", "50%" });
    const QStringList before = AllTexts();
    wizard->RectRows[0] = QStringLiteral("1300,1301,1302");
    Click("btnPickRect", 0);
    wizard->RectRows[0] = QStringLiteral("1300,1301,1302,x");
    Click("btnPickRect", 0);
    deck.CardWidth = 0;
    Click("btnSwitchPercent", 1);
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(AllTexts(), before);
}

} // namespace
