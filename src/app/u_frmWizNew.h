// The new-deck wizard: the choices a new deck's starting script is written from, kept in section
// "wizard" of the settings between uses.
#pragma once

#include "core/u_StartingTemplates.h"
#include "script/u_NewDeckScript.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class RadioGroup;
class TfrmWizKey;

class TfrmWizNew final : public QDialog {
public:
    // The controls filled from section "wizard" (defaults where a key is missing) and their
    // enable states set from the restored choices.
    explicit TfrmWizNew(QWidget* parent = nullptr);

    // Behind both confirm buttons, and called without showing the window for a dropped folder:
    // writes the settings, then checks the choices (each refused field reported by a message,
    // the window staying open) and writes Script, sets Confirmed and closes.
    void Confirm(bool openVisual);
    // Every number field normalised in its edit, then each refused choice reported; whether all
    // passed.
    bool ValidateInputs();
    // Script from the choices; a linked file that cannot be read is reported.
    void GenerateScript();
    // The choices as the controls show them.
    NewDeckChoices Choices() const;
    // Script becomes the print service's template (from 0), the comment marker of each line
    // replaced by the script's comment prefix.
    void LoadTemplate(TemplateService service, int32_t index);

    // The lists' buttons: the directive wizard for a new IMAGE, FONT or TEXT line; on the
    // selected line (its directive before the "=", IMAGE in the image list); the selected line
    // removed, the one before it selected.
    void AddLine(QListWidget& list, const char* directive);
    void ModifyLine(QListWidget& list, bool imageList);
    void DeleteLine(QListWidget& list);

    // Runs the directive wizard, prepared in stand-alone mode; its Result is then read. A modal
    // loop unless a test answers it.
    std::function<void(TfrmWizKey& wizard)> RunWizard;

    QStringList Script;
    bool Confirmed = false;
    bool OpenVisual = false;

    QTabWidget* pcWizard = nullptr;
    // Page setup
    RadioGroup* rgBorder = nullptr;
    RadioGroup* rgPageSize = nullptr;
    RadioGroup* rgDPI = nullptr;
    RadioGroup* rgOrientation = nullptr;
    RadioGroup* rgUnits = nullptr;
    RadioGroup* rgBaseRange = nullptr;
    QLineEdit* edtBorderColor = nullptr;
    QPushButton* btnBorderColor = nullptr;
    QLineEdit* edtBorderThick = nullptr;
    QLineEdit* edtCardW = nullptr;
    QLineEdit* edtCardH = nullptr;
    QLineEdit* edtPageW = nullptr;
    QLineEdit* edtPageH = nullptr;
    QLineEdit* edtCustomDPI = nullptr;
    QLineEdit* edtCardNum = nullptr;
    QLineEdit* edtLeft = nullptr;
    QLineEdit* edtRight = nullptr;
    QLineEdit* edtTop = nullptr;
    QLineEdit* edtBottom = nullptr;
    QLineEdit* edtGapH = nullptr;
    QLineEdit* edtGapV = nullptr;
    QLineEdit* edtLinkFile = nullptr;
    QPushButton* btnLinkFile = nullptr;
    QCheckBox* cbAutoLayout = nullptr;
    QCheckBox* cbLayoutGrid = nullptr;
    QCheckBox* cbUseFrames = nullptr;
    QCheckBox* cbCenterPage = nullptr;
    // Image
    QListWidget* lbImages = nullptr;
    QPushButton* btnImageAdd = nullptr;
    QPushButton* btnImageModify = nullptr;
    QPushButton* btnImageDelete = nullptr;
    // Text
    QListWidget* lbTexts = nullptr;
    QPushButton* btnAddFont = nullptr;
    QPushButton* btnAddText = nullptr;
    QPushButton* btnTextModify = nullptr;
    QPushButton* btnTextDelete = nullptr;
    // Miscellaneous
    QCheckBox* cbColorLabels = nullptr;
    QCheckBox* cbGridLabels = nullptr;
    QLineEdit* edtGridRows = nullptr;
    QLineEdit* edtGridCols = nullptr;
    QCheckBox* cbGridVisible = nullptr;
    QLineEdit* edtImageFolder = nullptr;
    QPushButton* btnImageFolder = nullptr;
    RadioGroup* rgImageNames = nullptr;
    // The print services' templates, each list beginning with "None".
    QListWidget* lbArtscow = nullptr;
    QListWidget* lbPrintPlay = nullptr;
    QListWidget* lbPrinterStudio = nullptr;
    QListWidget* lbTgc = nullptr;

    QPushButton* btnCancel = nullptr;
    QPushButton* btnConfirmVisual = nullptr;
    QPushButton* btnConfirm = nullptr;

protected:
    // Cancel, Escape and the close box: both flags cleared.
    void reject() override;

private:
    QWidget* CreatePageSetup();
    QWidget* CreateImageTab();
    QWidget* CreateTextTab();
    QWidget* CreateMiscTab();
    void ReadSettings();
    void WriteSettings() const;
    void UpdateEnabled();
    // The directive wizard on the directive and the starting parameter text: the line it gives
    // (name, "=", parameters; the name's case by its "Uppercase keyword"), or empty.
    QString WizardLine(int32_t code, const QString& start);
};
