/*
 * The symbol dialog's table has 14 rows of 16 cells holding the codes 32 to 255, each painted by a
 * delegate that pins the glyph to the cell's top. The preview label is where the chosen character
 * lives. Selecting a cell writes its character there. Down and Up step its code and reselect the
 * matching cell. Insert turns its first character into Result through ResultText. The font list
 * sets the family of both the table and the preview, while resizeEvent fits the cells and the
 * table's font size to the window.
 */
#include "u_frmSymbol.h"

#include "widgets/u_DialogControls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int32_t kColumns = 16;
constexpr int32_t kRows = 14;
constexpr int32_t kFirstCode = 32;
// 32 + 16 x 14 - 1 = 255, the code of the last cell.
constexpr int32_t kLastCode = kFirstCode + kColumns * kRows - 1;

// Each character centred across its cell and 2 pixels below the cell's top, so that the
// characters of a row share one baseline whatever their height.
class SymbolCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A copy of the option, filled by initStyleOption with this index's text, font, state and
        // palette.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        // The text is kept aside and removed, so the style draws only background, selection and
        // focus; otherwise the character would appear twice, once at the style's own alignment.
        cell.text.clear();
        const QWidget* view = cell.widget;
        // With no widget behind the option there is no style, so only the character is drawn,
        // without background or selection.
        QStyle* style = view ? view->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        const bool selected = cell.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(cell.font);
        // The pen follows the selection, so a selected cell's character stays readable on the
        // highlight colour.
        painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The top edge moved down 2 pixels, with top alignment, gives each character of a row the
        // same starting line whatever its height.
        painter->drawText(cell.rect.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
        painter->restore();
    }
};

} // namespace

TfrmSymbol::TfrmSymbol(const QString& font, int32_t style, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbol"));
    setWindowTitle(QStringLiteral("Insert symbol"));
    stgSymbol = new QTableWidget(kRows, kColumns, this);
    stgSymbol->setObjectName(QStringLiteral("stgSymbol"));
    stgSymbol->horizontalHeader()->hide();
    stgSymbol->verticalHeader()->hide();
    // No scroll bars: resizeEvent sizes every row and column to fit the visible area.
    stgSymbol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgSymbol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgSymbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgSymbol->setSelectionMode(QAbstractItemView::SingleSelection);
    stgSymbol->setItemDelegate(new SymbolCellDelegate(stgSymbol));
    // Each cell gets the character of its code; for example row 2, column 1 gives 32 + 32 + 1 =
    // 65, "A".
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
            stgSymbol->setItem(row, column, new QTableWidgetItem(QString(QChar(CellCode(row, column)))));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(stgSymbol, 1);
    // CreateControls creates labChar and the font list, which the lines below rely on.
    layout->addWidget(CreateControls(font, style));
    resize(956, 447);

    labChar->setText(QStringLiteral("A"));
    // "A" is code 65, offset 33, so SelectCharCell selects row 2, column 1.
    SelectCharCell();
    // Connected only after the first selection, so that selection does not go through
    // ShowCellChar.
    connect(stgSymbol, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { ShowCellChar(row, column); });
}

QWidget* TfrmSymbol::CreateControls(const QString& font, int32_t style)
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    labChar = new QLabel(panel);
    labChar->setObjectName(QStringLiteral("labChar"));
    labChar->setTextFormat(Qt::PlainText);
    labChar->setAlignment(Qt::AlignCenter);
    labChar->setFixedSize(180, 150);
    column->addWidget(labChar, 0, Qt::AlignHCenter);

    edFont = new QComboBox(panel);
    edFont->setObjectName(QStringLiteral("edFont"));
    edFont->addItems(QFontDatabase::families());
    // findText gives -1 for a font the system lacks; std::max turns that into 0, the first family.
    const int32_t remembered = int32_t(edFont->findText(font));
    edFont->setCurrentIndex(std::max(remembered, 0));
    // The connection below does not exist yet, so the starting family is applied by hand.
    SetSymbolFont(edFont->currentText());
    connect(edFont, &QComboBox::currentTextChanged, this,
        [this](const QString& family) { SetSymbolFont(family); });
    column->addWidget(edFont);

    rgStyle = new RadioGroup(QString(), { QStringLiteral("Symbol"), QStringLiteral("ASCII code") }, 1, panel);
    rgStyle->setObjectName(QStringLiteral("rgStyle"));
    rgStyle->SetItemIndex(style);
    column->addWidget(rgStyle);

    auto* steps = new QHBoxLayout;
    btnDown = new QPushButton(QStringLiteral("Down"), panel);
    btnUp = new QPushButton(QStringLiteral("Up"), panel);
    steps->addWidget(btnDown);
    steps->addWidget(btnUp);
    column->addLayout(steps);
    column->addStretch(1);
    btnInsert = new QPushButton(QStringLiteral("Insert"), panel);
    btnInsert->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), panel);
    column->addWidget(btnInsert);
    column->addWidget(btnCancel);
    connect(btnDown, &QPushButton::clicked, this, [this] { Step(false); });
    connect(btnUp, &QPushButton::clicked, this, [this] { Step(true); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    return panel;
}

int32_t TfrmSymbol::CellCode(int32_t row, int32_t column)
{
    // For example row 13, column 15 gives 32 + 208 + 15 = 255.
    return kFirstCode + kColumns * row + column;
}

QString TfrmSymbol::ResultText(const QString& preview, int32_t style)
{
    if (preview.isEmpty())
        return QString();
    if (style == 1)
        return u'\\' + QString::number(preview.at(0).unicode()) + u'\\';
    return preview.left(1);
}

int32_t TfrmSymbol::SteppedCode(int32_t code, bool up)
{
    if (up)
        return code == kLastCode ? code : code + 1;
    // At 32 or below Down returns the code unchanged; 100 steps to 99.
    return code <= kFirstCode ? code : code - 1;
}

QString TfrmSymbol::FontName() const
{
    return edFont->currentText();
}

int32_t TfrmSymbol::Style() const
{
    return rgStyle->ItemIndex();
}

QString TfrmSymbol::Preview() const
{
    return labChar->text();
}

void TfrmSymbol::SelectCharCell()
{
    const QString preview = Preview();
    if (preview.isEmpty())
        return;
    // The row and column come from the offset from 32: "A" gives 33, row 33 / 16 = 2, column 33 %
    // 16 = 1. A character outside 32 to 255 leaves the selection as it is.
    const int32_t offset = preview.at(0).unicode() - kFirstCode;
    if (offset >= 0 && offset < kColumns * kRows)
        stgSymbol->setCurrentCell(offset / kColumns, offset % kColumns);
}

void TfrmSymbol::SetSymbolFont(const QString& family)
{
    // Only the family changes, so the point size that resizeEvent chose is kept.
    QFont table = stgSymbol->font();
    table.setFamily(family);
    stgSymbol->setFont(table);
    QFont preview(family);
    // The preview's size is a fixed 85 pixels, unlike the table's font.
    preview.setPixelSize(85);
    labChar->setFont(preview);
}

void TfrmSymbol::ShowCellChar(int32_t row, int32_t column)
{
    // currentCellChanged reports -1 when there is no current cell; the preview then keeps its
    // character.
    if (row >= 0 && column >= 0)
        labChar->setText(QString(QChar(CellCode(row, column))));
}

void TfrmSymbol::Step(bool up)
{
    const QString preview = Preview();
    if (preview.isEmpty())
        return;
    labChar->setText(QString(QChar(SteppedCode(preview.at(0).unicode(), up))));
    // The table follows the stepped character; the resulting cell change writes the same character
    // to the preview again.
    SelectCharCell();
}

void TfrmSymbol::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int32_t width = stgSymbol->width();
    const int32_t height = stgSymbol->height();
    for (int32_t column = 0; column < kColumns; ++column)
        stgSymbol->setColumnWidth(column, std::max(width / kColumns - 2, 1));
    for (int32_t row = 0; row < kRows; ++row)
        stgSymbol->setRowHeight(row, std::max(height / kRows - 2, 1));
    QFont font = stgSymbol->font();
    // The point size follows the table's height: 416 pixels give 416 / 32 - 2 = 11 points, and
    // never less than 1.
    font.setPointSize(std::max(height / 32 - 2, 1));
    stgSymbol->setFont(font);
}

void TfrmSymbol::btnInsertClick()
{
    // Result comes from the preview's first character in the chosen style, computed before the
    // dialog closes as accepted.
    Result = ResultText(Preview(), Style());
    accept();
}

void TfrmSymbol::btnCancelClick()
{
    Result.clear();
    reject();
}
