/*
 * Runs a dialog that edits a gradient: a start and an end colour, an ordered list of colours
 * between them, and either an angle or the settings of a random fill, with a preview image under
 * the controls. The controls themselves hold the state. Notation() reads them into a
 * GradientNotation, ShowNotation writes one back with the change signals blocked, and GradientText
 * serialises the controls through WriteGradientNotation. Each edit ends in DrawPreview, which
 * renders that text with the deck's DrawGradient into a fixed image. Confirm copies the text to
 * ResultText, and PickGradient wraps a whole run and returns that text.
 */
#include "u_frmGradient.h"

#include "u_DialogControls.h"
#include "u_FileDialogs.h"

#include "cardbuild/u_TDeck_DrawGradient.h"
#include "deck/u_TDeck.h"
#include "raster/u_GradientNotation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The preview size is used for both the QImage and the label's fixed size, so the drawn image
// fills the label exactly.
constexpr int PreviewWidth = 249;
constexpr int PreviewHeight = 145;

// Builds a spin box with the range 0..high. The value is set after the range, so a value above
// high is clamped to high.
QSpinBox* SpinEdit(QWidget* parent, int high, int value, int step = 1)
{
    auto* edit = new QSpinBox(parent);
    edit->setRange(0, high);
    edit->setSingleStep(step);
    edit->setValue(value);
    return edit;
}

// The first empty row of grid (an empty grid still counts one row).
int NextRow(const QGridLayout& grid)
{
    // QGridLayout::rowCount() is at least 1 even for an empty grid, so without the count() check
    // the first row would be left blank. An empty grid gives 0; after one AddRow rowCount() is 1,
    // so the next row is 1.
    return grid.count() == 0 ? 0 : grid.rowCount();
}

// A label and its control in the next row of grid.
void AddRow(QGridLayout& grid, const QString& caption, QWidget* control)
{
    const int row = NextRow(grid);
    // The label is parented to the grid's widget, and the buddy lets the label's mnemonic focus
    // the control.
    auto* label = new QLabel(caption, grid.parentWidget());
    label->setBuddy(control);
    grid.addWidget(label, row, 0);
    grid.addWidget(control, row, 1);
}

} // namespace

TfrmGradient::TfrmGradient(QWidget* parent)
    : QDialog(parent)
    , m_preview(PreviewWidth, PreviewHeight, QImage::Format_RGB32)
{
    // The image stays white until a deck is set, because DrawPreview draws nothing without one.
    m_preview.fill(Qt::white);
    auto* main = new QGridLayout(this);

    // The end colours.
    auto* ends = new QGridLayout;
    // The button starts with an empty caption because SetColor later puts the colour text on it.
    // The pointers are passed by reference so that the members themselves get filled.
    const auto endRow = [&](int row, const char* name, QPushButton*& button, QWidget*& swatch) {
        button = NamedButton(this, name, QString());
        swatch = new QWidget(this);
        // Gives names such as "btnPickStartSwatch". The swatch shows its colour through the
        // palette's Window role, which is why it fills its background automatically.
        swatch->setObjectName(QString::fromLatin1(name) + u"Swatch");
        swatch->setFixedSize(41, 25);
        swatch->setAutoFillBackground(true);
        ends->addWidget(swatch, row, 0);
        ends->addWidget(button, row, 1);
    };
    ends->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 0, 1, 2);
    endRow(1, "btnPickStart", btnPickStart, shStart);
    ends->addWidget(new QLabel(QStringLiteral("End"), this), 2, 0, 1, 2);
    endRow(3, "btnPickEnd", btnPickEnd, shEnd);
    btnReverse = NamedButton(this, "btnReverse", QStringLiteral("Reverse"));
    ends->addWidget(btnReverse, 4, 0, 1, 2);
    // The stretch row below the Reverse button keeps the colour rows at the top.
    ends->setRowStretch(5, 1);
    main->addLayout(ends, 0, 0);

    // The colours between.
    auto* between = new QGridLayout;
    between->addWidget(new QLabel(QStringLiteral("Colors"), this), 0, 0, 1, 2);
    lbColors = new QListWidget(this);
    lbColors->setFixedWidth(110);
    // The list spans rows 1 to 5 of column 0, and the four buttons fill rows 1 to 4 of column 1.
    between->addWidget(lbColors, 1, 0, 5, 1);
    btnAdd = NamedButton(this, "btnAdd", QStringLiteral("Add"));
    btnRemove = NamedButton(this, "btnRemove", QStringLiteral("Delete"));
    btnMoveUp = NamedButton(this, "btnMoveUp", QStringLiteral("Up"));
    btnMoveDown = NamedButton(this, "btnMoveDown", QStringLiteral("Down"));
    int row = 1;
    for (QPushButton* button : { btnAdd, btnRemove, btnMoveUp, btnMoveDown })
        between->addWidget(button, row++, 1);
    main->addLayout(between, 0, 1);

    // The mode and its settings.
    auto* settings = new QVBoxLayout;
    rgRandom = new RadioGroup(
        QStringLiteral("Mode"), { QStringLiteral("Gradient"), QStringLiteral("Random") }, 2, this);
    // Index 0 is Gradient and index 1 is Random; Notation() and ModeChanged test for 1.
    rgRandom->SetItemIndex(0);
    settings->addWidget(rgRandom);

    // The angle controls sit in one container so ModeChanged can enable or disable them as a
    // block.
    m_angleControls = new QWidget(this);
    auto* angle = new QGridLayout(m_angleControls);
    angle->setContentsMargins(0, 0, 0, 0);
    // Angles above 400 give stars, which the shape buttons do not reach.
    speAngle = SpinEdit(m_angleControls, MaxGradientNotationAngle, 0);
    AddRow(*angle, QStringLiteral("Angle"), speAngle);
    auto* shapes = new QGridLayout;
    const std::pair<QPushButton**, const char*> shapeButtons[]
        = { { &btnGradLinear, "Linear" }, { &btnGradRadial, "Radial" }, { &btnGradEllipse, "Ellipse" },
              { &btnGradSquare, "Square" }, { &btnGradRhombus, "Rhombus" }, { &btnGradConic, "Conic" } };
    // Each shape button only writes its number into speAngle; the shape travels as the angle
    // value. Radial writes 360 and Conic writes 364, paired by index with shapeButtons.
    const int shapeAngles[] = { 0, 360, 361, 362, 363, 364 };
    // The count 6 matches the length of both arrays.
    for (int i = 0; i < 6; ++i) {
        QPushButton*& button = *shapeButtons[i].first;
        const QString caption = QString::fromLatin1(shapeButtons[i].second);
        button = new QPushButton(caption, m_angleControls);
        button->setObjectName(u"btnGrad" + caption);
        button->setAutoDefault(false);
        // Lays the buttons out in 2 rows of 3. Button i=4 (Rhombus) goes to row 4/3=1, column
        // 4%3=1.
        shapes->addWidget(button, i / 3, i % 3);
        const int value = shapeAngles[i];
        // setValue emits valueChanged, and that redraws the preview. Setting the value the spin
        // already holds emits nothing.
        connect(button, &QPushButton::clicked, this, [this, value] { speAngle->setValue(value); });
    }
    // The shape grid takes the row below Angle and spans both the label and the control columns.
    angle->addLayout(shapes, NextRow(*angle), 0, 1, 2);
    settings->addWidget(m_angleControls);

    m_randomControls = new QWidget(this);
    auto* random = new QGridLayout(m_randomControls);
    random->setContentsMargins(0, 0, 0, 0);
    // The percent spin steps by 5; Smooth (speAnt) starts at 1 and the others start at 0.
    spePerc = SpinEdit(m_randomControls, MaxGradientNotationValue, 0, 5);
    speAnt = SpinEdit(m_randomControls, MaxGradientNotationValue, 1);
    speStripes = SpinEdit(m_randomControls, MaxGradientNotationValue, 0);
    speNoise = SpinEdit(m_randomControls, MaxGradientNotationValue, 0);
    cboNoCont = new QCheckBox(QStringLiteral("No cont."), m_randomControls);
    AddRow(*random, QStringLiteral("%"), spePerc);
    AddRow(*random, QStringLiteral("Smooth"), speAnt);
    AddRow(*random, QStringLiteral("Stripes"), speStripes);
    // The checkbox takes column 1 of its own unlabelled row, between Stripes and Noise.
    random->addWidget(cboNoCont, NextRow(*random), 1);
    AddRow(*random, QStringLiteral("Noise"), speNoise);
    settings->addWidget(m_randomControls);
    settings->addStretch(1);
    // The settings column spans both rows of column 2, beside both the colour columns and the
    // preview.
    main->addLayout(settings, 0, 2, 2, 1);

    imGradient = new QLabel(this);
    imGradient->setObjectName(QStringLiteral("imGradient"));
    imGradient->setFixedSize(PreviewWidth, PreviewHeight);
    imGradient->setFrameShape(QFrame::Box);
    main->addWidget(imGradient, 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnConfirm = NamedButton(this, "btnConfirm", QStringLiteral("Confirm"));
    btnCancel = NamedButton(this, "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons, 2, 0, 1, 3);
    MakeFixedDialog(*this, QStringLiteral("Insert gradient"));

    // Both pick buttons share PickEndColor, each with its own swatch.
    connect(btnPickStart, &QPushButton::clicked, this, [this] { PickEndColor(*btnPickStart, *shStart); });
    connect(btnPickEnd, &QPushButton::clicked, this, [this] { PickEndColor(*btnPickEnd, *shEnd); });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGradient::AddColor);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmGradient::RemoveColor);
    connect(lbColors, &QListWidget::itemDoubleClicked, this, &TfrmGradient::EditColor);
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { MoveColor(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { MoveColor(1); });
    connect(btnReverse, &QPushButton::clicked, this, &TfrmGradient::Reverse);
    // Only the button that turns on reacts. A switch toggles two buttons, so without the test
    // ModeChanged would run twice.
    for (QRadioButton* button : rgRandom->findChildren<QRadioButton*>())
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ModeChanged();
        });
    // Every spin box change redraws the preview.
    for (QSpinBox* edit : { speAngle, spePerc, speAnt, speStripes, speNoise })
        connect(edit, &QSpinBox::valueChanged, this, &TfrmGradient::DrawPreview);
    // GradientText is read before accept(), so ResultText is set by the time the dialog's run
    // returns.
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        ResultText = GradientText();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // An empty ResultText is what marks a cancelled run for PickGradient.
        ResultText.clear();
        reject();
    });

    // Shows the notation's defaults. ModeChanged then syncs the enabled blocks and draws; with no
    // deck yet, this leaves the white image.
    ShowNotation(GradientNotation {});
    ModeChanged();
}

TfrmGradient::~TfrmGradient() = default;

std::optional<QString> TfrmGradient::PickGradient(QWidget* parent, const QString& text, TDeck* deck)
{
    TfrmGradient dialog(parent);
    // The deck is set before loading so that the redraw in LoadGradientNotation already uses it.
    // An empty text keeps the defaults.
    dialog.SetDeck(deck);
    if (!text.isEmpty())
        dialog.LoadGradientNotation(text);
    // Returns nothing when the run fails or when ResultText is empty, which covers Cancel.
    if (!RunDialog(dialog) || dialog.ResultText.isEmpty())
        return std::nullopt;
    return dialog.ResultText;
}

void TfrmGradient::SetDeck(TDeck* deck)
{
    m_deck = deck;
    DrawPreview();
}

// Starts from the notation of the current controls, so any field the parser leaves alone keeps its
// shown value. The leading :: calls the free function of the same name, not this member.
void TfrmGradient::LoadGradientNotation(const QString& text)
{
    GradientNotation notation = Notation();
    ::LoadGradientNotation(notation, text);
    ShowNotation(notation);
    // ShowNotation blocked the signals, so this single call both sets the enabled blocks for the
    // loaded mode and redraws once.
    ModeChanged();
}

GradientNotation TfrmGradient::Notation() const
{
    GradientNotation notation;
    // The button captions double as the store of the two end colours.
    notation.StartColor = btnPickStart->text();
    notation.EndColor = btnPickEnd->text();
    for (int i = 0; i < lbColors->count(); ++i)
        notation.Colors.append(lbColors->item(i)->text());
    notation.Random = rgRandom->ItemIndex() == 1;
    notation.Angle = speAngle->value();
    notation.Percent = spePerc->value();
    notation.Smooth = speAnt->value();
    notation.Stripes = speStripes->value();
    notation.NoContinuity = cboNoCont->isChecked();
    notation.Noise = speNoise->value();
    return notation;
}

void TfrmGradient::ShowNotation(const GradientNotation& notation)
{
    // Each blocker silences one spin box until the function returns, so five setValue calls do not
    // draw five previews.
    const QSignalBlocker blockers[] = { QSignalBlocker(speAngle), QSignalBlocker(spePerc),
        QSignalBlocker(speAnt), QSignalBlocker(speStripes), QSignalBlocker(speNoise) };
    SetColor(*btnPickStart, *shStart, notation.StartColor);
    SetColor(*btnPickEnd, *shEnd, notation.EndColor);
    lbColors->clear();
    lbColors->addItems(notation.Colors);
    speAngle->setValue(notation.Angle);
    spePerc->setValue(notation.Percent);
    speAnt->setValue(notation.Smooth);
    speStripes->setValue(notation.Stripes);
    cboNoCont->setChecked(notation.NoContinuity);
    speNoise->setValue(notation.Noise);
    // The caller redraws once, whether the mode changed or not.
    for (QRadioButton* button : rgRandom->findChildren<QRadioButton*>())
        button->blockSignals(true);
    // RadioGroup gives no single signal to block, so its radio buttons are found as children and
    // blocked one by one around SetItemIndex.
    rgRandom->SetItemIndex(notation.Random ? 1 : 0);
    for (QRadioButton* button : rgRandom->findChildren<QRadioButton*>())
        button->blockSignals(false);
}

QString TfrmGradient::GradientText() const
{
    return WriteGradientNotation(Notation());
}

void TfrmGradient::SetColor(QPushButton& button, QWidget& swatch, const QString& colorText)
{
    // The text goes on the button unchanged; the swatch gets whatever QColor parses from it.
    button.setText(colorText);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, QColor(colorText));
    swatch.setPalette(palette);
}

void TfrmGradient::SetStartColor(const QString& colorText)
{
    SetColor(*btnPickStart, *shStart, colorText);
    DrawPreview();
}

void TfrmGradient::SetEndColor(const QString& colorText)
{
    SetColor(*btnPickEnd, *shEnd, colorText);
    DrawPreview();
}

void TfrmGradient::PickEndColor(QPushButton& button, QWidget& swatch)
{
    // An empty text from PickColor means the choice was cancelled, and nothing changes.
    const QString chosen = FileDialogs().PickColor(button.text());
    if (chosen.isEmpty())
        return;
    SetColor(button, swatch, chosen);
    DrawPreview();
}

void TfrmGradient::AddColor()
{
    // A new colour starts the picker at black.
    const QString chosen = FileDialogs().PickColor(QStringLiteral("#000000"));
    if (chosen.isEmpty())
        return;
    const int selected = lbColors->currentRow();
    // A current row can exist with nothing selected, hence the isSelected check. With [a,b,c] and
    // b selected, the new colour goes to row 1, before b; otherwise it is appended.
    if (selected >= 0 && lbColors->currentItem()->isSelected())
        lbColors->insertItem(selected, chosen);
    else
        lbColors->addItem(chosen);
    DrawPreview();
}

void TfrmGradient::RemoveColor()
{
    QListWidgetItem* item = lbColors->currentItem();
    // Only a current item that is also selected is removed. Deleting a QListWidgetItem takes it
    // out of the list.
    if (!item || !item->isSelected())
        return;
    delete item;
    DrawPreview();
}

void TfrmGradient::EditColor(QListWidgetItem* item)
{
    // The item comes from the list's double-click signal, and the picker starts at the item's own
    // colour.
    const QString chosen = FileDialogs().PickColor(item->text());
    if (chosen.isEmpty())
        return;
    item->setText(chosen);
    DrawPreview();
}

void TfrmGradient::MoveColor(int step)
{
    const int from = lbColors->currentRow();
    const int to = from + step;
    // No current row gives from = -1. With 3 items and from = 2, step 1 gives to = 3, which is out
    // of range, so nothing moves.
    if (from < 0 || to < 0 || to >= lbColors->count())
        return;
    // takeItem removes the item without deleting it, so it can be inserted at its new row.
    lbColors->insertItem(to, lbColors->takeItem(from));
    // Moving the current row along with the item lets repeated clicks keep moving the same colour.
    lbColors->setCurrentRow(to);
    DrawPreview();
}

void TfrmGradient::Reverse()
{
    GradientNotation notation = Notation();
    // Start A, between [B,C], end D becomes start D, between [C,B], end A.
    std::swap(notation.StartColor, notation.EndColor);
    std::reverse(notation.Colors.begin(), notation.Colors.end());
    ShowNotation(notation);
    // ShowNotation blocks the signals, so the redraw is asked for here.
    DrawPreview();
}

void TfrmGradient::ModeChanged()
{
    const bool random = rgRandom->ItemIndex() == 1;
    m_randomControls->setEnabled(random);
    m_angleControls->setEnabled(!random);
    DrawPreview();
}

void TfrmGradient::DrawPreview()
{
    const QString text = GradientText();
    // Draws nothing with no deck or an empty text. The label then shows the image as it was:
    // white, or the last drawing.
    if (m_deck && !text.isEmpty()) {
        // A look at the gradient is no colour the script used.
        const QString lastColor = m_deck->LastColor;
        // LastColor is saved just before the call and restored just after, so drawing the preview
        // leaves the deck's value unchanged.
        DrawGradient(*m_deck, m_preview, 0, 0, m_preview.width(), m_preview.height(), text, false, 0);
        m_deck->LastColor = lastColor;
    }
    imGradient->setPixmap(QPixmap::fromImage(m_preview));
}
