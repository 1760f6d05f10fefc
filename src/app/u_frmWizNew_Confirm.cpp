// The new-deck wizard's settings, its confirmation and the editing of its line lists.
#include "u_frmWizNew.h"

#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_frmWizKey.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

namespace {

// The one settings section that both ReadSettings and WriteSettings use; every key in the tables
// below is looked up inside it.
const QString kWizardSection = QStringLiteral("wizard");

// An edit whose text is kept in the settings, and the text it starts with.
struct StoredEdit {
    // A pointer to a member names a field of the dialog, not a widget, so `this->*Edit` reaches
    // the edit of whichever dialog runs the loop and one static table serves every instance.
    QLineEdit* TfrmWizNew::*Edit;
    const char* Key;
    const char* Default;
};

// One table drives both reading and writing, so an edit added here is restored and saved alike; an
// empty default leaves the edit blank when its key is missing.
const StoredEdit kStoredEdits[] = {
    { &TfrmWizNew::edtBorderColor, "wiz_bor_col", "" },
    { &TfrmWizNew::edtBorderThick, "wiz_bor_whi", "" },
    { &TfrmWizNew::edtCardW, "wiz_card_w", "6" },
    { &TfrmWizNew::edtCardH, "wiz_card_h", "9" },
    { &TfrmWizNew::edtPageW, "wiz_width", "" },
    { &TfrmWizNew::edtPageH, "wiz_height", "" },
    { &TfrmWizNew::edtCustomDPI, "wiz_cust_dpi", "" },
    { &TfrmWizNew::edtGapH, "wiz_gap_h", "0" },
    { &TfrmWizNew::edtGapV, "wiz_gap_v", "0" },
    { &TfrmWizNew::edtLeft, "wiz_left", "1" },
    { &TfrmWizNew::edtRight, "wiz_right", "1" },
    { &TfrmWizNew::edtTop, "wiz_top", "1" },
    { &TfrmWizNew::edtBottom, "wiz_bottom", "1" },
    { &TfrmWizNew::edtCardNum, "wiz_card_num", "" },
};

// A choice kept in the settings by its item index.
struct StoredChoice {
    RadioGroup* TfrmWizNew::*Group;
    const char* Key;
    int32_t Default;
};

// Defaults are item indexes: page size and DPI start on their second item (index 1), the other
// groups on their first.
const StoredChoice kStoredChoices[] = {
    { &TfrmWizNew::rgBorder, "wiz_border", 0 },
    { &TfrmWizNew::rgPageSize, "wiz_page_size", 1 },
    { &TfrmWizNew::rgUnits, "wiz_units", 0 },
    { &TfrmWizNew::rgOrientation, "wiz_orientation", 0 },
    { &TfrmWizNew::rgDPI, "wiz_dpi", 1 },
    { &TfrmWizNew::rgBaseRange, "wiz_baserange", 0 },
};

const QString kCenterKey = QStringLiteral("wiz_center_page");

// The number fields the checks normalise.
QLineEdit* TfrmWizNew::*const kNumberEdits[]
    = { &TfrmWizNew::edtBorderThick, &TfrmWizNew::edtCardW, &TfrmWizNew::edtCardH, &TfrmWizNew::edtPageW,
          &TfrmWizNew::edtPageH, &TfrmWizNew::edtCustomDPI, &TfrmWizNew::edtGapH, &TfrmWizNew::edtGapV,
          &TfrmWizNew::edtLeft, &TfrmWizNew::edtRight, &TfrmWizNew::edtTop, &TfrmWizNew::edtBottom,
          &TfrmWizNew::edtCardNum, &TfrmWizNew::edtGridRows, &TfrmWizNew::edtGridCols };

// Each row's text in list order, or an empty list when there are no rows; Choices passes these on
// as the image and text lines.
QStringList ListLines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines << list.item(row)->text();
    return lines;
}

} // namespace

// A missing key gives the table's default; centring on the page defaults to on.
void TfrmWizNew::ReadSettings()
{
    for (const StoredEdit& stored : kStoredEdits)
        (this->*stored.Edit)
            ->setText(
                IniReadString(kWizardSection, QLatin1String(stored.Key), QLatin1String(stored.Default)));
    for (const StoredChoice& stored : kStoredChoices)
        (this->*stored.Group)
            ->SetItemIndex(IniReadInteger(kWizardSection, QLatin1String(stored.Key), stored.Default));
    cbCenterPage->setChecked(IniReadBool(kWizardSection, kCenterKey, true));
}

void TfrmWizNew::WriteSettings() const
{
    // The saved text is what the edits show at that moment, before ValidateInputs normalises the
    // numbers, because Confirm writes the settings first.
    for (const StoredEdit& stored : kStoredEdits)
        IniWriteString(kWizardSection, QLatin1String(stored.Key), (this->*stored.Edit)->text());
    for (const StoredChoice& stored : kStoredChoices)
        IniWriteInteger(kWizardSection, QLatin1String(stored.Key), (this->*stored.Group)->ItemIndex());
    IniWriteBool(kWizardSection, kCenterKey, cbCenterPage->isChecked());
}

NewDeckChoices TfrmWizNew::Choices() const
{
    NewDeckChoices choices;
    // Radio indexes are cast straight into the enums, so each enum value follows its item's
    // position in the group.
    choices.Border = NewDeckBorder(rgBorder->ItemIndex());
    choices.BorderColor = edtBorderColor->text();
    choices.BorderThickness = edtBorderThick->text();
    choices.CardWidth = edtCardW->text();
    choices.CardHeight = edtCardH->text();
    choices.PageSize = NewDeckPageSize(rgPageSize->ItemIndex());
    choices.Unit = NewDeckUnit(rgUnits->ItemIndex());
    choices.PageWidth = edtPageW->text();
    choices.PageHeight = edtPageH->text();
    // Only item 1 means landscape; item 0 means portrait, and the base range below is on for item
    // 0.
    choices.Landscape = rgOrientation->ItemIndex() == 1;
    choices.CenterPage = cbCenterPage->isChecked();
    choices.Dpi = NewDeckDpi(rgDPI->ItemIndex());
    choices.CustomDpi = edtCustomDPI->text();
    choices.GapH = edtGapH->text();
    choices.GapV = edtGapV->text();
    choices.MarginLeft = edtLeft->text();
    choices.MarginRight = edtRight->text();
    choices.MarginTop = edtTop->text();
    choices.MarginBottom = edtBottom->text();
    choices.CardCount = edtCardNum->text();
    choices.BaseRangeOn = rgBaseRange->ItemIndex() == 0;
    choices.ImageLines = ListLines(*lbImages);
    choices.TextLines = ListLines(*lbTexts);
    choices.ColorLabels = cbColorLabels->isChecked();
    choices.GridLabels = cbGridLabels->isChecked();
    choices.GridRows = edtGridRows->text();
    choices.GridColumns = edtGridCols->text();
    choices.GridVisible = cbGridVisible->isChecked();
    // Only the folder and the link file are trimmed; every other text goes on exactly as typed.
    choices.ImageFolder = edtImageFolder->text().trimmed();
    // Directory file names are used for every item except item 1.
    choices.UseDirFiles = rgImageNames->ItemIndex() != 1;
    choices.LinkFile = edtLinkFile->text().trimmed();
    choices.AutoLayout = cbAutoLayout->isChecked();
    choices.LayoutGrid = cbLayoutGrid->isChecked();
    choices.LayoutFrames = cbUseFrames->isChecked();
    return choices;
}

bool TfrmWizNew::ValidateInputs()
{
    // The locale's decimal separator; '.' is used when the locale reports none.
    const QString decimalPoint = QLocale().decimalPoint();
    for (QLineEdit* TfrmWizNew::*field : kNumberEdits) {
        QLineEdit* edit = this->*field;
        // The normalised text is written back into the edit, so the checks, the script and the
        // user all see the same value.
        edit->setText(NormalisedNumberText(edit->text(), decimalPoint.isEmpty() ? u'.' : decimalPoint[0]));
    }
    // Choices is read after normalising, so the problems refer to normalised values; each problem
    // gets its own message, and any one of them fails the check.
    const QStringList problems = NewDeckProblems(Choices());
    for (const QString& problem : problems)
        ShowMessage(problem);
    return problems.isEmpty();
}

void TfrmWizNew::GenerateScript()
{
    QString failure;
    // NewDeckScript fills failure. Script still takes whatever was returned, so an unreadable link
    // file is reported, yet Confirm still confirms and closes.
    Script = NewDeckScript(Choices(), failure);
    if (!failure.isEmpty())
        ShowMessage(failure);
}

void TfrmWizNew::LoadTemplate(TemplateService service, int32_t index)
{
    // Each template line has its comment marker swapped for the prefix DMBase reports.
    const QString prefix = DMBase().CommentPrefix();
    Script.clear();
    for (const QString& line : TemplateLines(service, index))
        Script += ApplyCommentPrefix(line, prefix);
}

void TfrmWizNew::Confirm(bool openVisual)
{
    // The settings are written before any check, so even refused choices are there the next time
    // the wizard opens.
    WriteSettings();
    OpenVisual = openVisual;
    // A template gives the whole script, whatever the other choices say.
    const std::pair<QListWidget*, TemplateService> templates[] = { { lbArtscow, TemplateService::Artscow },
        { lbPrintPlay, TemplateService::PrintPlay }, { lbPrinterStudio, TemplateService::PrinterStudio },
        { lbTgc, TemplateService::Tgc } };
    for (const auto& [list, service] : templates) {
        if (list->currentRow() > 0) {
            // Row 0 is "None", so row 1 loads template 0. The first list in this order that has a
            // selection wins: with row 2 chosen in lbPrintPlay and row 1 in lbTgc, PrintPlay
            // template 1 is loaded.
            LoadTemplate(service, list->currentRow() - 1);
            Confirmed = true;
            accept();
            return;
        }
    }
    // When a check fails, the dialog stays open and Confirmed keeps its value.
    if (!ValidateInputs())
        return;
    GenerateScript();
    Confirmed = true;
    accept();
}

void TfrmWizNew::reject()
{
    // Both flags are cleared, so a caller reading them after a cancel never sees an earlier
    // confirm.
    Confirmed = false;
    OpenVisual = false;
    QDialog::reject();
}

QString TfrmWizNew::WizardLine(int32_t code, const QString& start)
{
    // The key wizard lives on this stack frame, so RunWizard must be done with it before this
    // method returns.
    TfrmWizKey wizard(this);
    wizard.SetDirective(code);
    wizard.SetParamText(start);
    wizard.BuildParamRows();
    RunWizard(wizard);
    if (wizard.Result.isEmpty())
        return {};
    const QString name = QLatin1String(KeywordByCode(code)->Name);
    // For a keyword named IMAGE, with Uppercase unchecked and Result "a,b", this gives
    // "image=a,b".
    return (wizard.cbUppercase->isChecked() ? name : name.toLower()) + u'=' + wizard.Result;
}

void TfrmWizNew::AddLine(QListWidget& list, const char* directive)
{
    const QString line = WizardLine(DirectiveCode(QString::fromLatin1(directive)), QString());
    if (!line.isEmpty())
        list.addItem(line);
}

void TfrmWizNew::ModifyLine(QListWidget& list, bool imageList)
{
    QListWidgetItem* item = list.currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // A line with no "=" gives -1 here: left(-1) is then the whole text, and the wizard starts
    // with no parameter text.
    const qsizetype equals = text.indexOf(u'=');
    const QString name = imageList ? QStringLiteral("IMAGE") : text.left(equals).trimmed().toUpper();
    const int32_t code = FindKeyword(name);
    // An unknown name, for which FindKeyword gives 0, leaves the line untouched.
    if (code == 0)
        return;
    const QString line = WizardLine(code, equals < 0 ? QString() : text.mid(equals + 1));
    if (!line.isEmpty())
        item->setText(line);
}

void TfrmWizNew::DeleteLine(QListWidget& list)
{
    const int row = list.currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over without freeing it, so it is deleted here.
    delete list.takeItem(row);
    // After removing row 2, row 1 is selected; removing row 0 selects the new row 0; an emptied
    // list has no selection.
    list.setCurrentRow(list.count() == 0 ? -1 : std::max(row - 1, 0));
}
