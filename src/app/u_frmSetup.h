// The settings dialog "Configuration": the user-editable options of section "main" on five tabs.
// It neither reads nor writes settings; its caller moves every value in before showing it and out
// after an accepted close. A few buttons act at once through the caller's hooks.
#pragma once

#include "u_frmMain_Settings.h" // EditorColor, TColor

#include <QDialog>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QsciScintilla;
class RadioGroup;

// What the buttons that act at once reach outside the dialog; an empty hook does nothing.
struct SetupHooks {
    // The current tab's editor, for the comment conversions; null when there is none.
    std::function<QsciScintilla*()> CurrentEditor;
    // All hints unseen again.
    std::function<void()> ResetHints;
    // Each preview pane of the log panel at 15 percent of its width.
    std::function<void()> ResetPreviewWidths;
    // Writes the shortcut file keys.txt; without it "Save keys" is hidden.
    std::function<void()> SaveKeys;
};

class TfrmSetup final : public QDialog {
public:
    explicit TfrmSetup(SetupHooks hooks, QWidget* parent = nullptr);

    // The setting a control holds, by the control's name: a bool for a check box, the item index
    // for a radio group, the integer of a spin edit, the text of an edit or memo. Invalid for a
    // name that is no setting's control.
    QVariant Value(const QString& control) const;
    // Sets the control's setting from a value of that kind; an unknown name changes nothing.
    // Setting rgDefExt shows btnRegister only for ".qvx", setting cbAutoSave enables
    // cbAutoSaveTabs, as clicking them does.
    void SetValue(const QString& control, const QVariant& value);

    TColor Color(EditorColor which) const { return m_colors[size_t(which)]; }
    // Also repaints the colour's swatch.
    void SetColor(EditorColor which, TColor color);

    // True after a successful OK; false from creation and after Cancel.
    bool Accepted = false;

    QTabWidget* pcSetup = nullptr;
    RadioGroup* rgDefRem = nullptr;
    RadioGroup* rgDefExt = nullptr;
    RadioGroup* rgHTMLEngine = nullptr;
    QLineEdit* edtCustRem = nullptr;
    QCheckBox* cbInline = nullptr;
    QCheckBox* cbAutoSave = nullptr;
    QCheckBox* cbAutoSaveTabs = nullptr;
    QCheckBox* cbFastRotate = nullptr;
    QSpinBox* speFramesInc = nullptr;
    QSpinBox* speMultiStep = nullptr;
    QSpinBox* speFontSize = nullptr;
    QSpinBox* speBtnTxtSize = nullptr;
    QLineEdit* edtEditorRTF = nullptr;
    QLineEdit* edtChromeExe = nullptr;
    QPlainTextEdit* memGhostscriptCmd = nullptr;
    QPlainTextEdit* memChromeCmd = nullptr;
    QPushButton* btnRegister = nullptr;
    QPushButton* btnComm1to2 = nullptr;
    QPushButton* btnComm2to1 = nullptr;
    QPushButton* btnRTFDefault = nullptr;
    QPushButton* btnChromeDefault = nullptr;
    QPushButton* btnDownloadChrome = nullptr;
    QPushButton* btnGScriptDefault = nullptr;
    QPushButton* btnChromeCmdDefault = nullptr;
    QPushButton* btnDefaultColor = nullptr;
    QPushButton* btnReverse = nullptr;
    QPushButton* btnDefaultSize = nullptr;
    QPushButton* btnPreviewDefault = nullptr;
    QPushButton* btnResetHints = nullptr;
    QPushButton* btnSaveKeys = nullptr;
    QPushButton* btnTestKeys = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // OK: refused with a message while "Custom" has no character; a longer custom text is cut
    // to its first character; then accepted and closed. Cancel: not accepted, closed.
    void btnOKClick();
    void btnCancelClick();
    // The sixteen colours at their defaults.
    void btnDefaultColorClick();
    // Each colour but "Copy to BGG" by its complement.
    void btnReverseClick();
    // "Convert ' to ;" and "Convert ; to '" on the current editor, as one undo step.
    void ConvertComments(QChar from, QChar to);
    // Puts the installed Chromium in the Chrome path field, or says it is not installed.
    void btnDownloadChromeClick();

private:
    QWidget* CreateMainTab();
    QWidget* CreateLanguageTab();
    QWidget* CreateInterfaceTab();
    QWidget* CreatePathsTab();
    QWidget* CreateEditorTab();
    QWidget* CreateButtonRow();
    // "Use in-line comment marked by " and the chosen comment character twice.
    void UpdateInlineCaption();
    void UpdateRegisterButton();
    // A path row of the Paths tab: label, edit, "Browse..." and, with setDefault, "Set Default".
    QLineEdit* AddPathRow(class QGridLayout& grid, int row, const QString& label, const QString& name,
        QPushButton** setDefault);

    SetupHooks m_hooks;
    std::array<TColor, EditorColorCount> m_colors {};
    std::array<QFrame*, EditorColorCount> m_swatches {};
};
