/*
 * The new deck wizard builds four tabs — page setup, image lines, text lines and miscellaneous
 * options with template lists — using small local helpers that name, parent and lay out each
 * control. The constructor builds the tabs, fills them from ReadSettings and then keeps the
 * enabled state of dependent fields in step with their controlling choices through UpdateEnabled.
 * Image and text lines are edited through AddLine, ModifyLine and DeleteLine. The two confirm
 * buttons both call Confirm, with true for "Confirm + Visual" and false for "Confirm". RunWizard
 * starts as a function that runs a TfrmWizKey modally with exec.
 */
#include "u_frmWizNew.h"

#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmWizKey.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

// A short number edit with its caption in one row of a group's grid.
QLineEdit* NumberRow(QGridLayout& grid, int row, const QString& caption, const char* name, int column = 0)
{
    // The grid must already be installed on its widget: parentWidget is that widget, and it
    // becomes the edit's and the label's parent.
    auto* edit = new QLineEdit(grid.parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(56);
    auto* label = new QLabel(caption, grid.parentWidget());
    // The buddy lets the label hand keyboard focus to its edit.
    label->setBuddy(edit);
    grid.addWidget(label, row, column);
    // Caption in the given column, edit in the next; with column 2 a second pair sits in columns 2
    // and 3 of the same row, as Right beside Left.
    grid.addWidget(edit, row, column + 1);
    return edit;
}

QGroupBox* Group(const QString& caption, QWidget* parent, QGridLayout*& grid)
{
    auto* group = new QGroupBox(caption, parent);
    // The new grid goes back through the reference and is installed on the group, so callers can
    // add rows to it; one pointer is reused for group after group.
    grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    return group;
}

RadioGroup* Radios(
    const QString& caption, const QStringList& items, const char* name, QWidget* parent, int32_t columns = 1)
{
    auto* group = new RadioGroup(caption, items, columns, parent);
    group->setObjectName(QString::fromLatin1(name));
    // Tighter margins and no spacing keep the radio lists compact on the crowded tabs.
    group->layout()->setContentsMargins(6, 2, 6, 2);
    group->layout()->setSpacing(0);
    return group;
}

QCheckBox* Check(const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Calls changed whenever the group's choice changes.
void OnChoice(RadioGroup* group, const std::function<void()>& changed)
{
    // The group's QButtonGroup child reports idToggled twice per change, once for the button
    // turned off and once for the one turned on; only the second calls changed, so it runs once
    // per change.
    QObject::connect(
        group->findChild<QButtonGroup*>(), &QButtonGroup::idToggled, group, [changed](int, bool on) {
            if (on)
                changed();
        });
}

// A list of script lines with its buttons beside it.
QWidget* ListTab(QListWidget*& list, const char* name, const std::vector<QPushButton*>& buttons)
{
    // Made without a parent; QTabWidget::addTab takes ownership of the tab.
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    list = new QListWidget(tab);
    list->setObjectName(QString::fromLatin1(name));
    row->addWidget(list, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons) {
        // Buttons created without a parent in the Create...Tab methods are reparented here, so the
        // tab owns them.
        button->setParent(tab);
        column->addWidget(button);
    }
    column->addStretch(1);
    row->addLayout(column);
    return tab;
}

} // namespace

TfrmWizNew::TfrmWizNew(QWidget* parent)
    : QDialog(parent)
    , RunWizard([](TfrmWizKey& wizard) { wizard.exec(); })
{
    setObjectName(QStringLiteral("frmWizNew"));
    auto* layout = new QHBoxLayout(this);
    pcWizard = new QTabWidget(this);
    pcWizard->addTab(CreatePageSetup(), QStringLiteral("Page setup"));
    pcWizard->addTab(CreateImageTab(), QStringLiteral("Image"));
    pcWizard->addTab(CreateTextTab(), QStringLiteral("Text"));
    pcWizard->addTab(CreateMiscTab(), QStringLiteral("Miscellaneous"));
    layout->addWidget(pcWizard, 1);

    auto* buttons = new QVBoxLayout;
    btnCancel = NamedButton(this, "btnCancel", QStringLiteral("Cancel"));
    btnConfirmVisual = NamedButton(this, "btnConfirmVisual", QStringLiteral("Confirm + Visual"));
    btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    buttons->addWidget(btnConfirmVisual);
    buttons->addWidget(btnConfirm);
    layout->addLayout(buttons);
    MakeFixedDialog(*this, QStringLiteral("New deck wizard"));

    // Cancel just rejects; nothing is confirmed or stored.
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWizNew::reject);
    connect(btnConfirmVisual, &QPushButton::clicked, this, [this] { Confirm(true); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { Confirm(false); });

    // Settings are read before the connections below, so filling the radio groups and check boxes
    // calls no UpdateEnabled; the single call afterwards sets the enabled state from the loaded
    // values.
    ReadSettings();
    for (RadioGroup* group : { rgBorder, rgPageSize, rgDPI })
        OnChoice(group, [this] { UpdateEnabled(); });
    for (QCheckBox* box : { cbCenterPage, cbGridLabels })
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
}

QWidget* TfrmWizNew::CreatePageSetup()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);

    // UpdateEnabled compares this group's index with NewDeckBorder::None, so the item order has to
    // follow that enum.
    rgBorder = Radios(QStringLiteral("Border"), { "Rectangle", "Rounded", "Mark", "None" }, "rgBorder", tab);
    QGridLayout* rows = nullptr;
    // "&&" shows one ampersand where a single one would mark a shortcut letter.
    QGroupBox* borderStyle = Group(QStringLiteral("Border color && Thickness"), tab, rows);
    edtBorderColor = new QLineEdit(borderStyle);
    edtBorderColor->setObjectName(QStringLiteral("edtBorderColor"));
    edtBorderColor->setMaximumWidth(80);
    btnBorderColor = NamedButton(borderStyle, "btnBorderColor", QStringLiteral("Choose"));
    // Colour edit and Choose button in row 0; the thickness pair in row 1.
    rows->addWidget(edtBorderColor, 0, 0);
    rows->addWidget(btnBorderColor, 0, 1);
    edtBorderThick = NumberRow(*rows, 1, QStringLiteral("Thickness (cm)"), "edtBorderThick");
    // Each Group call points rows at the new group's grid, so the NumberRow calls that follow fill
    // that group.
    QGroupBox* cardSize = Group(QStringLiteral("Card size"), tab, rows);
    edtCardW = NumberRow(*rows, 0, QStringLiteral("Width"), "edtCardW");
    edtCardH = NumberRow(*rows, 1, QStringLiteral("Height"), "edtCardH");
    QGroupBox* cardNumber = Group(QStringLiteral("Number of cards"), tab, rows);
    edtCardNum = NumberRow(*rows, 0, QStringLiteral("Cards"), "edtCardNum");

    // As with the border, UpdateEnabled compares the index with NewDeckPageSize::Custom, so the
    // order matters.
    rgPageSize = Radios(QStringLiteral("Page size"), { "A3", "A4", "Letter", "Custom" }, "rgPageSize", tab);
    QGroupBox* customSize = Group(QStringLiteral("Custom size"), tab, rows);
    edtPageW = NumberRow(*rows, 0, QStringLiteral("Width"), "edtPageW");
    edtPageH = NumberRow(*rows, 1, QStringLiteral("Height"), "edtPageH");
    rgOrientation
        = Radios(QStringLiteral("Page orientation"), { "Portrait", "Landscape" }, "rgOrientation", tab);
    rgUnits = Radios(QStringLiteral("Units"), { "cm", "mm", "inch" }, "rgUnits", tab);

    // The index is compared with NewDeckDpi::Custom in UpdateEnabled.
    rgDPI = Radios(QStringLiteral("Page DPI"), { "600", "300", "150", "Custom" }, "rgDPI", tab);
    QGroupBox* customDpi = Group(QStringLiteral("Custom DPI"), tab, rows);
    edtCustomDPI = NumberRow(*rows, 0, QStringLiteral("DPI"), "edtCustomDPI");
    QGroupBox* margins = Group(QStringLiteral("Page Margins"), tab, rows);
    edtLeft = NumberRow(*rows, 0, QStringLiteral("Left"), "edtLeft");
    edtRight = NumberRow(*rows, 0, QStringLiteral("Right"), "edtRight", 2);
    edtTop = NumberRow(*rows, 1, QStringLiteral("Top"), "edtTop");
    edtBottom = NumberRow(*rows, 1, QStringLiteral("Bottom"), "edtBottom", 2);
    cbCenterPage = Check(QStringLiteral("Center page"), "cbCenterPage", tab);
    // The check box spans all four columns under the two margin pairs.
    rows->addWidget(cbCenterPage, 2, 0, 1, 4);
    QGroupBox* gaps = Group(QStringLiteral("Gap between cards"), tab, rows);
    edtGapH = NumberRow(*rows, 0, QStringLiteral("Horiz."), "edtGapH");
    edtGapV = NumberRow(*rows, 0, QStringLiteral("Vert."), "edtGapV", 2);

    // Two columns put both choices on one line.
    rgBaseRange = Radios(QStringLiteral("BASERANGE"),
        { "ON (Nth sequence / Nth card)", "OFF (Nth sequence / Nth range)" }, "rgBaseRange", tab, 2);
    QGroupBox* link = Group(QStringLiteral("Link data file"), tab, rows);
    edtLinkFile = new QLineEdit(link);
    edtLinkFile->setObjectName(QStringLiteral("edtLinkFile"));
    btnLinkFile = NamedButton(link, "btnLinkFile", QStringLiteral("Browse..."));
    // The path edit spans two columns, with Browse in the third.
    rows->addWidget(edtLinkFile, 0, 0, 1, 2);
    rows->addWidget(btnLinkFile, 0, 2);
    cbAutoLayout = Check(QStringLiteral("Automatic layout from linked file"), "cbAutoLayout", link);
    cbLayoutGrid = Check(QStringLiteral("Visible grid"), "cbLayoutGrid", link);
    cbUseFrames = Check(QStringLiteral("Use frames"), "cbUseFrames", link);
    rows->addWidget(cbAutoLayout, 1, 0);
    rows->addWidget(cbLayoutGrid, 1, 1);
    rows->addWidget(cbUseFrames, 1, 2);

    grid->addWidget(rgBorder, 0, 0);
    grid->addWidget(borderStyle, 1, 0);
    grid->addWidget(cardSize, 2, 0);
    grid->addWidget(cardNumber, 3, 0);
    grid->addWidget(rgPageSize, 0, 1);
    grid->addWidget(customSize, 1, 1);
    grid->addWidget(rgOrientation, 2, 1);
    grid->addWidget(rgUnits, 3, 1);
    grid->addWidget(rgDPI, 0, 2);
    grid->addWidget(customDpi, 1, 2);
    grid->addWidget(margins, 2, 2);
    grid->addWidget(gaps, 3, 2);
    grid->addWidget(rgBaseRange, 4, 0, 1, 3);
    grid->addWidget(link, 5, 0, 1, 3);

    connect(btnBorderColor, &QPushButton::clicked, this, [this] {
        const QString color = FileDialogs().PickColor(edtBorderColor->text());
        // An empty result from the colour picker leaves the current colour text as it is.
        if (!color.isEmpty())
            edtBorderColor->setText(color);
    });
    connect(btnLinkFile, &QPushButton::clicked, this, [this] {
        const QString file = FileDialogs().OpenLinkFileDialog();
        // Only the path of an existing file is taken; a cancelled dialog or anything that is not a
        // file leaves the edit unchanged.
        if (QFileInfo(file).isFile())
            edtLinkFile->setText(file);
    });
    return tab;
}

QWidget* TfrmWizNew::CreateImageTab()
{
    // Created without a parent; ListTab reparents them to the tab.
    btnImageAdd = NamedButton(nullptr, "btnImageAdd", QStringLiteral("Add"));
    btnImageModify = NamedButton(nullptr, "btnImageModify", QStringLiteral("Modify"));
    btnImageDelete = NamedButton(nullptr, "btnImageDelete", QStringLiteral("Delete"));
    QWidget* tab = ListTab(lbImages, "lbImages", { btnImageAdd, btnImageModify, btnImageDelete });
    // Image lines are added under the keyword "IMAGE" and modified with true; the text tab passes
    // false.
    connect(btnImageAdd, &QPushButton::clicked, this, [this] { AddLine(*lbImages, "IMAGE"); });
    connect(btnImageModify, &QPushButton::clicked, this, [this] { ModifyLine(*lbImages, true); });
    connect(btnImageDelete, &QPushButton::clicked, this, [this] { DeleteLine(*lbImages); });
    // A double click on a line does what Modify does.
    connect(lbImages, &QListWidget::itemDoubleClicked, this, [this] { ModifyLine(*lbImages, true); });
    return tab;
}

QWidget* TfrmWizNew::CreateTextTab()
{
    btnAddFont = NamedButton(nullptr, "btnAddFont", QStringLiteral("Add font"));
    btnAddText = NamedButton(nullptr, "btnAddText", QStringLiteral("Add text"));
    btnTextModify = NamedButton(nullptr, "btnTextModify", QStringLiteral("Modify"));
    btnTextDelete = NamedButton(nullptr, "btnTextDelete", QStringLiteral("Delete"));
    QWidget* tab = ListTab(lbTexts, "lbTexts", { btnAddFont, btnAddText, btnTextModify, btnTextDelete });
    // Font and text lines share one list, each added under its own keyword.
    connect(btnAddFont, &QPushButton::clicked, this, [this] { AddLine(*lbTexts, "FONT"); });
    connect(btnAddText, &QPushButton::clicked, this, [this] { AddLine(*lbTexts, "TEXT"); });
    connect(btnTextModify, &QPushButton::clicked, this, [this] { ModifyLine(*lbTexts, false); });
    connect(btnTextDelete, &QPushButton::clicked, this, [this] { DeleteLine(*lbTexts); });
    connect(lbTexts, &QListWidget::itemDoubleClicked, this, [this] { ModifyLine(*lbTexts, false); });
    return tab;
}

QWidget* TfrmWizNew::CreateMiscTab()
{
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    cbColorLabels = Check(QStringLiteral("Include labels for HTML colors"), "cbColorLabels", tab);
    column->addWidget(cbColorLabels);

    QGridLayout* rows = nullptr;
    QGroupBox* grid = Group(QString(), tab, rows);
    cbGridLabels = Check(QStringLiteral("Include labels for a grid"), "cbGridLabels", grid);
    rows->addWidget(cbGridLabels, 0, 0, 1, 4);
    edtGridRows = NumberRow(*rows, 1, QStringLiteral("Rows"), "edtGridRows");
    edtGridCols = NumberRow(*rows, 1, QStringLiteral("Columns"), "edtGridCols", 2);
    cbGridVisible = Check(QStringLiteral("Visible grid"), "cbGridVisible", grid);
    rows->addWidget(cbGridVisible, 2, 0, 1, 4);
    // Start values of 2 rows and 2 columns, set while the tabs are built and thus before
    // ReadSettings runs.
    edtGridRows->setText(QStringLiteral("2"));
    edtGridCols->setText(QStringLiteral("2"));
    column->addWidget(grid);

    QGroupBox* images = Group(QString(), tab, rows);
    edtImageFolder = new QLineEdit(images);
    edtImageFolder->setObjectName(QStringLiteral("edtImageFolder"));
    btnImageFolder = NamedButton(images, "btnImageFolder", QStringLiteral("Browse..."));
    rows->addWidget(new QLabel(QStringLiteral("From images:"), images), 0, 0);
    rows->addWidget(edtImageFolder, 0, 1);
    rows->addWidget(btnImageFolder, 0, 2);
    rgImageNames = Radios(QString(), { "Use DIRFILES", "Use filenames" }, "rgImageNames", images, 2);
    // The first choice, "Use DIRFILES", is selected from the start.
    rgImageNames->SetItemIndex(0);
    rows->addWidget(rgImageNames, 1, 0, 1, 3);
    column->addWidget(images);

    auto* templates = new QGridLayout;
    // One entry per service: caption, object name, the service whose templates are listed, and a
    // pointer to the member that receives the list.
    const struct {
        const char* Caption;
        const char* Name;
        TemplateService Service;
        QListWidget* TfrmWizNew::*List;
    } services[] = {
        { "Artscow", "lbArtscow", TemplateService::Artscow, &TfrmWizNew::lbArtscow },
        { "Print && Play", "lbPrintPlay", TemplateService::PrintPlay, &TfrmWizNew::lbPrintPlay },
        { "Printer's Studio", "lbPrinterStudio", TemplateService::PrinterStudio, &TfrmWizNew::lbPrinterStudio },
        { "The Game Crafter", "lbTgc", TemplateService::Tgc, &TfrmWizNew::lbTgc },
    };
    // Each service takes one column of the grid: its caption in row 0, its list in row 1.
    for (int at = 0; at < int(std::size(services)); ++at) {
        const auto& service = services[at];
        auto* list = new QListWidget(tab);
        list->setObjectName(QLatin1String(service.Name));
        // "None" comes first, so the templates' captions start at row 1 and row 0 means no
        // template.
        list->addItem(QStringLiteral("None"));
        list->addItems(TemplateCaptions(service.Service));
        // Every list starts at "None".
        list->setCurrentRow(0);
        auto* caption = new QLabel(QString::fromLatin1(service.Caption), tab);
        caption->setBuddy(list);
        templates->addWidget(caption, 0, at);
        templates->addWidget(list, 1, at);
        // The pointer to member stores the list in its field, for example lbTgc for "The Game
        // Crafter".
        this->*service.List = list;
    }
    column->addLayout(templates, 1);

    connect(btnImageFolder, &QPushButton::clicked, this, [this] {
        QString folder = edtImageFolder->text();
        // The folder goes in as the starting point, and the edit takes the result only when
        // SelectFolder returns true.
        if (FileDialogs().SelectFolder(QStringLiteral("Select images' directory"), folder))
            edtImageFolder->setText(folder);
    });
    return tab;
}

void TfrmWizNew::UpdateEnabled()
{
    // The border colour and thickness are editable only while a border other than "None" is
    // chosen.
    const bool border = rgBorder->ItemIndex() != int32_t(NewDeckBorder::None);
    edtBorderColor->setEnabled(border);
    btnBorderColor->setEnabled(border);
    edtBorderThick->setEnabled(border);
    // Page width and height are editable only for the "Custom" page size.
    const bool customSize = rgPageSize->ItemIndex() == int32_t(NewDeckPageSize::Custom);
    edtPageW->setEnabled(customSize);
    edtPageH->setEnabled(customSize);
    edtCustomDPI->setEnabled(rgDPI->ItemIndex() == int32_t(NewDeckDpi::Custom));
    // The four margins are editable only while "Center page" is off.
    for (QLineEdit* margin : { edtLeft, edtRight, edtTop, edtBottom })
        margin->setEnabled(!cbCenterPage->isChecked());
    // The list names its element type because it mixes QLineEdit and QCheckBox pointers, from
    // which a plain braced list could not deduce one type; the grid fields are editable only while
    // "Include labels for a grid" is checked.
    for (QWidget* grid : std::initializer_list<QWidget*> { edtGridRows, edtGridCols, cbGridVisible })
        grid->setEnabled(cbGridLabels->isChecked());
}
