#include "u_frmSetup.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "core/u_Messages.h"
#include "output/u_Ghostscript.h"
#include "u_frmTestKeys.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "u_Qsci.h"

#include <climits>

namespace {

const QString kComment1 = QStringLiteral("'");
const QString kComment2 = QStringLiteral(";");

struct CheckBoxEntry {
    const char* Name;
    const char* Caption;
};

const CheckBoxEntry kLanguageBoxes[] = {
    { "cbFastRotate", "Use fast rotation library (Windows only)" },
    { "cbAutoCounters", "Enable auto increment/auto decrement of counters" },
    { "cbFlagNpng", "Use the N flag with png image files" },
    { "cbFlagNhtml", "Use the N flag with HTMLTEXT" },
    { "cbBaserangeON", "Default ON for BASERANGE" },
    { "cbHTMLShadowOld", "Use older factor for shadows and outlines in HTML" },
    { "cbHTMLImgMarOld", "Use older margins in HTMLIMAGE" },
    { "cbResetHTMLx", "Reset HTMLKEY/HTMLIMAGE on each card" },
    { "cbHTMLExpSingle", "Use { and } as expression delimiters in HTMLTEXT" },
    { "cbHTMLNo2Font", "Do not use the 2nd font when it is the same as the 1st" },
    { "cbFactorizeDisp", "Factorize values in DISPLAY" },
    { "cbValidateIf", "Perform validation inside condition structures" },
};

// The Interface tab's boxes in two columns; "all tabs", the spaces and the buttons beside
// boxes are placed by hand.
const CheckBoxEntry kInterfaceBoxes[] = {
    { "cbLastWork", "Reload last working session on startup" },
    { "cbCheckVer", "Check at startup for a new program version (online)" },
    { "cbCheckMatch", "Check for matching parenthesis on \"Validate deck\"" },
    { "cbAutoSave", "Auto-save script on \"Build deck\"" },
    { "cbShowScript", "Do not show script after validation" },
    { "cbWriteLog", "Write log to file <Quarvex.log>" },
    { "cbPDFOpen", "Open PDF after creation" },
    { "cbUseTemp", "Use %TEMP% folder for HTML/RTF work files" },
    { "cbDPILow", "DPI = 75 for \"Auto build\" feature" },
    { "cbPlaceholders", "Use placeholders for missing image files" },
    { "cbStopErrors", "Stop build when errors are found in the script" },
    { "cbShowHint", "Always shows syntax/log panel" },
    { "cbCacheImg", "Cache images" },
    { "cbStoreAdjust", "Store results for FJ flags in HTMLTEXT" },
    { "cbIntermediate", "During validation save all intermediate files to disk" },
    { "cbEditorTab", "Use tabs in editor" },
    { "cbShowPreview", "Show label/color/image preview" },
    { "cbFontAutoLoad", "Load font files in program's folder at start" },
    { "cbNewTabNewOpen", "Create a new tab for New and Open commands" },
    { "cbAutocomplete", "Editor auto complete (based on previous lines)" },
    { "cbAutoClosing", "Automatic addition of closing parenthesis" },
    { "cbPasteModeAlt", "Use alternative paste mode" },
    { "cbRightClickAlt", "Use alternative right-click menu" },
    { "cbSaveLinkStates", "Keep the states of 'link first' and 'link dis.' checkboxes" },
    { "cbBeepBuild", "Play a sound when build is done" },
    { "cbJustOne", "Run only one instance" },
    { "cbKeepImagecreate", "Keep images made with IMAGECREATE" },
    { "cbHintsEnabled", "Enable hints" },
};

struct SwatchEntry {
    const char* Name;
    const char* Label;
};

// In the order of EditorColor.
const SwatchEntry kSwatches[EditorColorCount] = {
    { "shColorF", "Editor text color" },
    { "shColorB", "Editor background color" },
    { "shColorH", "Editor highlighter color" },
    { "shColorS", "Editor structures color" },
    { "shErrorF", "Editor text error" },
    { "shErrorB", "Editor background error" },
    { "shColorT", "Editor string color" },
    { "shColorN", "Editor number color" },
    { "shColorK", "Editor keyword color" },
    { "shColorC", "Editor comment color" },
    { "shBrackF", "Brackets text" },
    { "shBrackB", "Brackets match" },
    { "shGutterT", "Gutter text color" },
    { "shGutterS", "Gutter color start" },
    { "shGutterE", "Gutter color end" },
    { "shCopyBGG", "Copy to BGG" },
};

QCheckBox* AddCheckBox(QWidget* parent, const CheckBoxEntry& entry)
{
    auto* box = new QCheckBox(QString::fromUtf8(entry.Caption), parent);
    box->setObjectName(QString::fromLatin1(entry.Name));
    return box;
}

QSpinBox* AddSpin(QFormLayout& form, const QString& label, const QString& name, int minimum, int maximum)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    form.addRow(label, spin);
    return spin;
}

RadioGroup* AddRadioGroup(QWidget* parent, const QString& caption, const QString& name, const QStringList& items)
{
    auto* group = new RadioGroup(caption, items, 1, parent);
    group->setObjectName(name);
    return group;
}

// The radio buttons of a group call back whenever one of them is checked.
void OnItemChecked(RadioGroup* group, QObject* context, const std::function<void()>& handler)
{
    for (QAbstractButton* button : group->findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::toggled, context, [handler](bool on) {
            if (on)
                handler();
        });
}

QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The position of the line's first character not below code 33; -1 when it has none.
qsizetype FirstVisible(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i].unicode() >= 33)
            return i;
    return -1;
}

} // namespace

TfrmSetup::TfrmSetup(SetupHooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmSetup"));
    auto* column = new QVBoxLayout(this);
    pcSetup = new QTabWidget(this);
    pcSetup->setObjectName(QStringLiteral("pcSetup"));
    pcSetup->addTab(CreateMainTab(), QStringLiteral("Main"));
    pcSetup->addTab(CreateLanguageTab(), QStringLiteral("Language"));
    pcSetup->addTab(CreateInterfaceTab(), QStringLiteral("Interface"));
    pcSetup->addTab(CreatePathsTab(), QStringLiteral("Paths"));
    pcSetup->addTab(CreateEditorTab(), QStringLiteral("Editor"));
    column->addWidget(pcSetup);
    column->addWidget(CreateButtonRow());
    MakeFixedDialog(*this, QStringLiteral("Configuration"));
    Accepted = false;
    UpdateInlineCaption();
    UpdateRegisterButton();
    // The library is a Windows one; the Wine branch has it off.
    cbFastRotate->setEnabled(!IsRunningUnderWine());
    pcSetup->setCurrentIndex(0);
}

QWidget* TfrmSetup::CreateMainTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabMain"));
    auto* grid = new QGridLayout(tab);

    auto* deckLocation = AddRadioGroup(tab, QStringLiteral("Deck file location"), QStringLiteral("rgDeckLocation"),
        { QStringLiteral("on disk (slow, for large decks)"), QStringLiteral("on RAM (fast, for small decks)") });
    auto* restart = new QLabel(QStringLiteral("If you change this setting, you must restart the program"), tab);
    restart->setWordWrap(true);
    auto* vbButtons = AddRadioGroup(tab, QStringLiteral("Validate && Build buttons"), QStringLiteral("rgVBButtons"),
        { QStringLiteral("Two buttons"), QStringLiteral("One button") });
    rgDefExt = AddRadioGroup(tab, QStringLiteral("Default for deck file's extension"), QStringLiteral("rgDefExt"),
        { QStringLiteral(".txt"), QStringLiteral(".qvx") });
    btnRegister = MakeButton(QStringLiteral("Register extension"), QStringLiteral("btnRegister"), tab);
    rgDefRem = AddRadioGroup(tab, QStringLiteral("Default comment char"), QStringLiteral("rgDefRem"),
        { kComment1, kComment2, QStringLiteral("Custom") });
    edtCustRem = new QLineEdit(tab);
    edtCustRem->setObjectName(QStringLiteral("edtCustRem"));
    edtCustRem->setMaximumWidth(40);
    cbInline = new QCheckBox(tab);
    cbInline->setObjectName(QStringLiteral("cbInline"));
    btnComm1to2 = MakeButton(QStringLiteral("Convert ' to ;"), QStringLiteral("btnComm1to2"), tab);
    btnComm2to1 = MakeButton(QStringLiteral("Convert ; to '"), QStringLiteral("btnComm2to1"), tab);
    for (QPushButton* button : { btnComm1to2, btnComm2to1 })
        button->setToolTip(QStringLiteral("Using these characters the comments are color-coded"));
    auto* batch = AddRadioGroup(tab, QStringLiteral("BATCH directive"), QStringLiteral("rgEnableBatch"),
        { QStringLiteral("Disabled"), QStringLiteral("Enabled (with confirmation)"), QStringLiteral("Enabled") });
    rgHTMLEngine = AddRadioGroup(tab, QStringLiteral("HTML Engine default"), QStringLiteral("rgHTMLEngine"),
        { QStringLiteral("Internal (old) - flag I"), QStringLiteral("Internal (new) - flag A"),
            QStringLiteral("Explorer - flag E"), QStringLiteral("Chrome - flag K") });
    auto* engineA = AddRadioGroup(tab, QStringLiteral("HTML int. new graphics library"),
        QStringLiteral("rgHTMLEngineA"), { QStringLiteral("GDI+"), QStringLiteral("GDI"), QStringLiteral("OpenGL") });
    auto* customPanel = AddRadioGroup(tab, QStringLiteral("Custom button panel"), QStringLiteral("rgCustomPanel"),
        { QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Hidden") });
    auto* tagPanel = AddRadioGroup(tab, QStringLiteral("Tag list panel"), QStringLiteral("rgTagPanel"),
        { QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Hidden") });

    auto* numbers = new QFormLayout;
    AddSpin(*numbers, QStringLiteral("Handle size (visual editor)"), QStringLiteral("speHandleSizeVS"), 0, 32);
    AddSpin(*numbers, QStringLiteral("Handle size (table)"), QStringLiteral("speHandleSizeTB"), 0, 32);
    AddSpin(*numbers, QStringLiteral("Random seed (0 = none)"), QStringLiteral("speRandomSeed"), 0, INT_MAX);
    speFramesInc = AddSpin(*numbers, QStringLiteral("Frame recursion (min. 1)"), QStringLiteral("speFramesInc"), 0, 999);
    speMultiStep = AddSpin(*numbers, QStringLiteral("Font adjust multiple"), QStringLiteral("speMultiStep"), 0, 999);
    if (auto* label = qobject_cast<QLabel*>(numbers->labelForField(speMultiStep))) {
        label->setObjectName(QStringLiteral("labMultiStep"));
        label->setToolTip(QStringLiteral("In HTMLFONTSTEP directive"));
    }
    auto* imgButtons = new QCheckBox(QStringLiteral("Buttons/list images in visual editor"), tab);
    imgButtons->setObjectName(QStringLiteral("cbImgButtons"));
    numbers->addRow(imgButtons);

    auto* comment = new QGridLayout;
    comment->addWidget(rgDefRem, 0, 0, 3, 1);
    comment->addWidget(edtCustRem, 0, 1);
    comment->addWidget(btnComm1to2, 1, 1);
    comment->addWidget(btnComm2to1, 2, 1);
    comment->addWidget(cbInline, 3, 0, 1, 2);

    grid->addWidget(deckLocation, 0, 0);
    grid->addWidget(restart, 1, 0);
    grid->addWidget(vbButtons, 2, 0);
    grid->addWidget(rgDefExt, 3, 0);
    grid->addWidget(btnRegister, 4, 0);
    grid->addLayout(comment, 5, 0);
    grid->addWidget(batch, 0, 1);
    grid->addWidget(rgHTMLEngine, 1, 1, 2, 1);
    grid->addWidget(engineA, 3, 1);
    grid->addLayout(numbers, 4, 1, 2, 1);
    grid->addWidget(customPanel, 0, 2);
    grid->addWidget(tagPanel, 1, 2, 2, 1);
    grid->setRowStretch(6, 1);

    OnItemChecked(rgDefRem, this, [this] {
        edtCustRem->setEnabled(rgDefRem->ItemIndex() == 2);
        UpdateInlineCaption();
    });
    edtCustRem->setEnabled(false);
    OnItemChecked(rgDefExt, this, [this] { UpdateRegisterButton(); });
    connect(edtCustRem, &QLineEdit::textChanged, this, [this] { UpdateInlineCaption(); });
    connect(btnRegister, &QPushButton::clicked, this, [] { TDMBase::RegisterScriptExtension(); });
    connect(btnComm1to2, &QPushButton::clicked, this, [this] { ConvertComments(u'\'', u';'); });
    connect(btnComm2to1, &QPushButton::clicked, this, [this] { ConvertComments(u';', u'\''); });
    for (QSpinBox* spin : { speFramesInc, speMultiStep })
        connect(spin, &QSpinBox::valueChanged, this, [spin](int value) {
            if (value < 1)
                spin->setValue(1);
        });
    return tab;
}

QWidget* TfrmSetup::CreateLanguageTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabLanguage"));
    auto* column = new QVBoxLayout(tab);
    for (const CheckBoxEntry& entry : kLanguageBoxes)
        column->addWidget(AddCheckBox(tab, entry));
    column->addStretch();
    cbFastRotate = tab->findChild<QCheckBox*>(QStringLiteral("cbFastRotate"));
    return tab;
}

QWidget* TfrmSetup::CreateInterfaceTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabInterface"));
    auto* grid = new QGridLayout(tab);
    const int perColumn = int((std::size(kInterfaceBoxes) + 1) / 2);
    int index = 0;
    for (const CheckBoxEntry& entry : kInterfaceBoxes) {
        QCheckBox* box = AddCheckBox(tab, entry);
        grid->addWidget(box, index % perColumn, (index / perColumn) * 3);
        const QString name = box->objectName();
        if (name == u"cbAutoSave") {
            cbAutoSave = box;
            cbAutoSaveTabs = new QCheckBox(QStringLiteral("all tabs"), tab);
            cbAutoSaveTabs->setObjectName(QStringLiteral("cbAutoSaveTabs"));
            grid->addWidget(cbAutoSaveTabs, index % perColumn, (index / perColumn) * 3 + 1);
        } else if (name == u"cbEditorTab") {
            auto* spaces = new QFormLayout;
            AddSpin(*spaces, QStringLiteral("Spaces:"), QStringLiteral("speSpacesTab"), 1, 99);
            grid->addLayout(spaces, index % perColumn, (index / perColumn) * 3 + 1);
        } else if (name == u"cbShowPreview") {
            btnPreviewDefault = MakeButton(QStringLiteral("Default"), QStringLiteral("btnPreviewDefault"), tab);
            btnPreviewDefault->setToolTip(QStringLiteral("Set the default width for label/color/image preview"));
            grid->addWidget(btnPreviewDefault, index % perColumn, (index / perColumn) * 3 + 1);
        } else if (name == u"cbHintsEnabled") {
            btnResetHints = MakeButton(QStringLiteral("Reset"), QStringLiteral("btnResetHints"), tab);
            grid->addWidget(btnResetHints, index % perColumn, (index / perColumn) * 3 + 1);
        }
        ++index;
    }
    grid->setRowStretch(perColumn, 1);
    connect(cbAutoSave, &QCheckBox::toggled, cbAutoSaveTabs, &QWidget::setEnabled);
    connect(btnPreviewDefault, &QPushButton::clicked, this, [this] {
        if (m_hooks.ResetPreviewWidths)
            m_hooks.ResetPreviewWidths();
    });
    connect(btnResetHints, &QPushButton::clicked, this, [this] {
        if (AskQuestion(QStringLiteral("Do you want to set all the hints as not viewed?"), QuestionButtons::YesNo,
                MessageAnswer::No)
                == MessageAnswer::Yes
            && m_hooks.ResetHints)
            m_hooks.ResetHints();
    });
    return tab;
}

QLineEdit* TfrmSetup::AddPathRow(
    QGridLayout& grid, int row, const QString& label, const QString& name, QPushButton** setDefault)
{
    auto* browse = MakeButton(QStringLiteral("Browse..."), QStringLiteral("btnBrowse") + name.mid(3), nullptr);
    QLineEdit* edit = AddEditRow(grid, row, label, browse);
    edit->setObjectName(name);
    connect(browse, &QPushButton::clicked, this, [edit] {
        const QString chosen = FileDialogs().OpenExeDialog(edit->text());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateInlineCaption(); });
    if (setDefault) {
        *setDefault = MakeButton(QStringLiteral("Set Default"), QStringLiteral("btnDefault") + name.mid(3), nullptr);
        grid.addWidget(*setDefault, row, 3);
    }
    return edit;
}

QWidget* TfrmSetup::CreatePathsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPaths"));
    auto* grid = new QGridLayout(tab);
    edtEditorRTF = AddPathRow(*grid, 0, QStringLiteral("Editor RTF"), QStringLiteral("edtEditorRTF"), &btnRTFDefault);
    AddPathRow(*grid, 1, QStringLiteral("Inkscape exe"), QStringLiteral("edtInkscapeExe"), nullptr);
    auto* inkscapeOld = new QCheckBox(QStringLiteral("Use old version of Inkscape"), tab);
    inkscapeOld->setObjectName(QStringLiteral("cboInkscapeOld"));
    grid->addWidget(inkscapeOld, 2, 1);
    AddPathRow(*grid, 3, QStringLiteral("Gswin32c.exe"), QStringLiteral("edtGhostscriptExe"), nullptr);
    // A command template: its label, its memo and the button that puts the default back.
    const auto templateRow = [tab, grid](int row, const QString& caption, const QString& memoName,
                                 const QString& buttonName, QPushButton*& button) {
        auto* memo = new QPlainTextEdit(tab);
        memo->setObjectName(memoName);
        memo->setMinimumWidth(420);
        memo->setMaximumHeight(90);
        button = MakeButton(QStringLiteral("Set Default"), buttonName, tab);
        grid->addWidget(new QLabel(caption, tab), row, 0);
        grid->addWidget(memo, row, 1, 1, 2);
        grid->addWidget(button, row, 3);
        return memo;
    };
    memGhostscriptCmd = templateRow(
        4, QStringLiteral("GScript cmd"), QStringLiteral("memGhostscriptCmd"), QStringLiteral("btnGScriptDefault"), btnGScriptDefault);
    edtChromeExe = AddPathRow(*grid, 5, QStringLiteral("Chrome exe"), QStringLiteral("edtChromeExe"), &btnChromeDefault);
    btnDownloadChrome = MakeButton(QStringLiteral("Download headless Chrome"), QStringLiteral("btnDownloadChrome"), tab);
    grid->addWidget(btnDownloadChrome, 6, 1);
    memChromeCmd = templateRow(
        7, QStringLiteral("Chrome cmd"), QStringLiteral("memChromeCmd"), QStringLiteral("btnChromeCmdDefault"), btnChromeCmdDefault);

    // Asking the desktop for the ".rtf" program takes seconds: only when pressed.
    connect(btnRTFDefault, &QPushButton::clicked, this,
        [this] { edtEditorRTF->setText(FindAssociatedProgram(QStringLiteral(".rtf"))); });
    connect(btnChromeDefault, &QPushButton::clicked, this, [this] { edtChromeExe->setText(FindChromePath()); });
    connect(btnDownloadChrome, &QPushButton::clicked, this, [this] { btnDownloadChromeClick(); });
    connect(btnGScriptDefault, &QPushButton::clicked, this,
        [this] { memGhostscriptCmd->setPlainText(DefaultGhostscriptCommand()); });
    connect(btnChromeCmdDefault, &QPushButton::clicked, this,
        [this] { memChromeCmd->setPlainText(DefaultChromeCommand()); });
    return tab;
}

QWidget* TfrmSetup::CreateEditorTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabEditor"));
    auto* grid = new QGridLayout(tab);
    const int perColumn = EditorColorCount / 2;
    for (int i = 0; i < EditorColorCount; ++i) {
        const int row = i % perColumn;
        const int col = (i / perColumn) * 3;
        auto* swatch = new QFrame(tab);
        swatch->setObjectName(QString::fromLatin1(kSwatches[i].Name));
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(40, 20);
        swatch->setAutoFillBackground(true);
        m_swatches[size_t(i)] = swatch;
        auto* choose = MakeButton(QStringLiteral("Choose..."),
            QStringLiteral("btnChoose") + QString::fromLatin1(kSwatches[i].Name).mid(2), tab);
        grid->addWidget(new QLabel(QString::fromUtf8(kSwatches[i].Label), tab), row, col);
        grid->addWidget(swatch, row, col + 1);
        grid->addWidget(choose, row, col + 2);
        const auto which = EditorColor(i);
        connect(choose, &QPushButton::clicked, this, [this, which] {
            const QString chosen = FileDialogs().PickColor(ColorToHtml(Color(which)));
            if (!chosen.isEmpty())
                SetColor(which, HtmlToColor(chosen));
        });
        SetColor(which, MainSettings().Color(which));
    }
    btnDefaultColor = MakeButton(QStringLiteral("Default"), QStringLiteral("btnDefaultColor"), tab);
    btnReverse = MakeButton(QStringLiteral("Reverse"), QStringLiteral("btnReverse"), tab);
    auto* sizes = new QFormLayout;
    speFontSize = AddSpin(*sizes, QStringLiteral("Editor text size"), QStringLiteral("speFontSize"), 1, 72);
    speBtnTxtSize = AddSpin(*sizes, QStringLiteral("Button text size"), QStringLiteral("speBtnTxtSize"), 1, 72);
    btnDefaultSize = MakeButton(QStringLiteral("Default"), QStringLiteral("btnDefaultSize"), tab);
    auto* colourButtons = new QHBoxLayout;
    colourButtons->addWidget(btnDefaultColor);
    colourButtons->addWidget(btnReverse);
    colourButtons->addStretch();
    grid->addLayout(colourButtons, perColumn, 0, 1, 6);
    grid->addLayout(sizes, perColumn + 1, 0, 1, 2);
    grid->addWidget(btnDefaultSize, perColumn + 1, 2);
    grid->setRowStretch(perColumn + 2, 1);
    connect(btnDefaultColor, &QPushButton::clicked, this, [this] { btnDefaultColorClick(); });
    connect(btnReverse, &QPushButton::clicked, this, [this] { btnReverseClick(); });
    connect(btnDefaultSize, &QPushButton::clicked, this, [this] {
        const MainSettings defaults;
        speFontSize->setValue(defaults.FontSize);
        speBtnTxtSize->setValue(defaults.ButtonSize);
    });
    return tab;
}

QWidget* TfrmSetup::CreateButtonRow()
{
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnSaveKeys = MakeButton(QStringLiteral("Save keys"), QStringLiteral("btnSaveKeys"), row);
    btnTestKeys = MakeButton(QStringLiteral("Test keys"), QStringLiteral("btnTestKeys"), row);
    btnOK = MakeButton(QStringLiteral("OK"), QStringLiteral("btnOK"), row);
    btnCancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), row);
    btnOK->setDefault(true);
    buttons->addWidget(btnSaveKeys);
    buttons->addWidget(btnTestKeys);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnSaveKeys->setVisible(bool(m_hooks.SaveKeys));
    connect(btnSaveKeys, &QPushButton::clicked, this, [this] { m_hooks.SaveKeys(); });
    connect(btnTestKeys, &QPushButton::clicked, this, [this] {
        TfrmTestKeys tester(this);
        RunDialog(tester);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    return row;
}

QVariant TfrmSetup::Value(const QString& control) const
{
    QWidget* widget = findChild<QWidget*>(control);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->isChecked();
    if (auto* group = dynamic_cast<RadioGroup*>(widget))
        return group->ItemIndex();
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return spin->value();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return {};
}

void TfrmSetup::SetValue(const QString& control, const QVariant& value)
{
    QWidget* widget = findChild<QWidget*>(control);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(value.toBool());
        if (box == cbAutoSave)
            cbAutoSaveTabs->setEnabled(box->isChecked());
    } else if (auto* group = dynamic_cast<RadioGroup*>(widget)) {
        group->SetItemIndex(value.toInt());
        if (group == rgDefRem)
            edtCustRem->setEnabled(group->ItemIndex() == 2);
        UpdateInlineCaption();
        UpdateRegisterButton();
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value.toString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setPlainText(value.toString());
    }
}

void TfrmSetup::SetColor(EditorColor which, TColor color)
{
    m_colors[size_t(which)] = color;
    QFrame* swatch = m_swatches[size_t(which)];
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(ColorToQRgb(color)));
    swatch->setPalette(palette);
}

void TfrmSetup::UpdateInlineCaption()
{
    QString mark = QStringLiteral("?");
    switch (rgDefRem->ItemIndex()) {
    case 0:
        mark = kComment1;
        break;
    case 1:
        mark = kComment2;
        break;
    case 2:
        mark = edtCustRem->text().left(1);
        break;
    default:
        break;
    }
    cbInline->setText(QStringLiteral("Use in-line comment marked by ") + mark + mark);
}

void TfrmSetup::UpdateRegisterButton()
{
    btnRegister->setVisible(rgDefExt->ItemIndex() == 1);
}

void TfrmSetup::btnOKClick()
{
    if (rgDefRem->ItemIndex() == 2 && edtCustRem->text().isEmpty()) {
        ShowMessage(QStringLiteral("You must choose a character for custom comment char"));
        return;
    }
    if (edtCustRem->text().size() != 1)
        edtCustRem->setText(edtCustRem->text().left(1));
    Accepted = true;
    accept();
}

void TfrmSetup::btnCancelClick()
{
    Accepted = false;
    reject();
}

void TfrmSetup::btnDefaultColorClick()
{
    const MainSettings defaults;
    for (int i = 0; i < EditorColorCount; ++i)
        SetColor(EditorColor(i), defaults.Color(EditorColor(i)));
}

void TfrmSetup::btnReverseClick()
{
    for (int i = 0; i < EditorColorCount; ++i)
        if (EditorColor(i) != EditorColor::CopyBgg)
            SetColor(EditorColor(i), Color(EditorColor(i)) ^ 0xFFFFFF);
}

void TfrmSetup::ConvertComments(QChar from, QChar to)
{
    QsciScintilla* editor = m_hooks.CurrentEditor ? m_hooks.CurrentEditor() : nullptr;
    if (!editor)
        return;
    bool changed = false;
    // Line by line, so that the caret, the markers and the rest of the text stay where they are.
    editor->beginUndoAction();
    for (int line = 0; line < editor->lines(); ++line) {
        const QString text = editor->text(line);
        const qsizetype first = FirstVisible(text);
        if (first < 0 || text[first] != from)
            continue;
        editor->setSelection(line, int(first), line, int(first) + 1);
        editor->replaceSelectedText(QString(to));
        changed = true;
    }
    editor->endUndoAction();
    if (changed)
        editor->setModified(true);
}

void TfrmSetup::btnDownloadChromeClick()
{
    // Nothing executable is downloaded: the browser comes from the system's packages.
    const QString chrome = FindChromePath();
    if (chrome.isEmpty()) {
        ShowMessage(QStringLiteral("Chromium is not installed; install the package \"chromium\""));
        return;
    }
    edtChromeExe->setText(chrome);
    ShowMessage(QStringLiteral("Chromium found, path changed"));
}
