// The directive wizard's rows: which controls each parameter template gets, where they stand,
// and how the controls bound to an edit follow it.
#include "u_frmWizKey.h"

#include "u_DialogControls.h"

#include "core/u_Const.h"
#include "core/u_Function_Lines.h"
#include "core/u_Messages.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kRowHeight = 50;
constexpr int kEditHeight = 22;
constexpr int kHighestTemplate = ParamTemplateCount - 1;

enum class RowKind {
    Plain,
    Switch,
    Choice,
    Colour,
    ColourOrEmpty,
    ColourOrGradient,
    ColourAndCorner,
    Pair,
    FourValues,
    Point,
    Rectangle,
    LongText,
    Pattern,
    ScriptFile,
    Folder,
    HtmlFile,
    ImageToOpen,
    ImageToSave,
    PdfFile,
    RtfFile,
    Flags,
    FontName,
    Range,
    HtmlFont,
};

struct KindSpan {
    int First;
    int Last;
    RowKind Kind;
};

// Every template id not listed here is a plain row.
constexpr KindSpan kKindSpans[] = {
    { 3, 5, RowKind::Switch },
    { 8, 8, RowKind::Switch },
    { 10, 20, RowKind::Switch },
    { 22, 25, RowKind::Switch },
    { 32, 32, RowKind::Switch },
    { 130, 131, RowKind::Switch },
    { 148, 148, RowKind::Switch },
    { 299, 299, RowKind::Switch },
    { 1, 2, RowKind::Choice },
    { 6, 7, RowKind::Choice },
    { 9, 9, RowKind::Choice },
    { 21, 21, RowKind::Choice },
    { 30, 31, RowKind::Choice },
    { 33, 35, RowKind::Choice },
    { 56, 57, RowKind::Choice },
    { 67, 69, RowKind::Choice },
    { 73, 73, RowKind::Choice },
    { 132, 132, RowKind::Choice },
    { 140, 141, RowKind::Choice },
    { 272, 272, RowKind::Choice },
    { 274, 274, RowKind::Choice },
    { 280, 281, RowKind::Choice },
    { 384, 384, RowKind::Choice },
    { 40, 45, RowKind::Colour },
    { 50, 50, RowKind::Colour },
    { 46, 46, RowKind::ColourOrEmpty },
    { 47, 48, RowKind::ColourOrGradient },
    { 53, 53, RowKind::ColourAndCorner },
    { 36, 36, RowKind::Pair },
    { 58, 58, RowKind::Pair },
    { 121, 121, RowKind::Pair },
    { 129, 129, RowKind::Pair },
    { 137, 139, RowKind::Pair },
    { 275, 275, RowKind::Pair },
    { 290, 290, RowKind::Pair },
    { 302, 306, RowKind::Pair },
    { 377, 377, RowKind::Pair },
    { 149, 150, RowKind::FourValues },
    { 283, 286, RowKind::Point },
    { 287, 289, RowKind::Rectangle },
    { 71, 71, RowKind::LongText },
    { 128, 128, RowKind::LongText },
    { 307, 307, RowKind::LongText },
    { 147, 147, RowKind::Pattern },
    { 72, 72, RowKind::ScriptFile },
    { 75, 75, RowKind::ScriptFile },
    { 74, 74, RowKind::Folder },
    { 276, 276, RowKind::Folder },
    { 136, 136, RowKind::HtmlFile },
    { 142, 143, RowKind::ImageToOpen },
    { 144, 144, RowKind::ImageToSave },
    { 277, 279, RowKind::PdfFile },
    { 298, 298, RowKind::RtfFile },
    { 76, 120, RowKind::Flags },
    { 122, 123, RowKind::Flags },
    { 126, 126, RowKind::Flags },
    { 125, 125, RowKind::FontName },
    { 291, 297, RowKind::Range },
    { 382, 382, RowKind::HtmlFont },
};

RowKind RowKindOf(int id)
{
    for (const KindSpan& span : kKindSpans)
        if (id >= span.First && id <= span.Last)
            return span.Kind;
    return RowKind::Plain;
}

// How many edits a row of the kind holds; the defaults of the values follow the edits, also
// where the template table counts fewer values (the margin and card-pair templates).
int EditsOfKind(RowKind kind)
{
    switch (kind) {
    case RowKind::Pair:
    case RowKind::Point:
        return 2;
    case RowKind::FourValues:
    case RowKind::Rectangle:
        return 4;
    default:
        return 1;
    }
}

enum class ChoiceCaption { Description, FirstWord, ImageFilter };

struct FixedChoice {
    std::initializer_list<int> Templates;
    ChoiceCaption Caption;
    const char* Choices;
    int Columns;
};

const FixedChoice kFixedChoices[] = {
    { { 1, 9, 30 }, ChoiceCaption::Description, "LEFT/CENTER/RIGHT", 2 },
    { { 2, 6, 31 }, ChoiceCaption::Description, "TOP/CENTER/BOTTOM", 2 },
    { { 7 }, ChoiceCaption::Description, "LEFT/CENTER/RIGHT/JUSTIFY", 2 },
    { { 21 }, ChoiceCaption::Description, "TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM", 4 },
    { { 33 }, ChoiceCaption::FirstWord, "RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE", 3 },
    { { 34 }, ChoiceCaption::FirstWord, "RECTANGLE/ROUNDED/MARK/NONE", 2 },
    { { 35 }, ChoiceCaption::FirstWord, "SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM",
        4 },
    { { 56 }, ChoiceCaption::FirstWord, "ANSI/UTF7/UTF8/UTF16/UTF16BE", 3 },
    { { 57 }, ChoiceCaption::FirstWord, "AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK", 3 },
    { { 67 }, ChoiceCaption::FirstWord, "SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM", 4 },
    { { 68 }, ChoiceCaption::FirstWord, "ROUND/SQUARE/FLAT", 4 },
    { { 69 }, ChoiceCaption::FirstWord, "ROUND/BEVEL/MITER", 4 },
    { { 73 }, ChoiceCaption::Description, "INLINE", 1 },
    { { 132 }, ChoiceCaption::FirstWord,
        "NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH", 5 },
    { { 140 }, ChoiceCaption::ImageFilter,
        "SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/AVERAGE/SCALE/BLENDADD/"
        "BLENDMOD",
        8 },
    { { 141 }, ChoiceCaption::ImageFilter, "NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL", 4 },
    { { 272 }, ChoiceCaption::Description, "BMP/JPG/PNG/GIF/GIFA/TIF/PDF", 4 },
    { { 274 }, ChoiceCaption::FirstWord, "LANDSCAPE/PORTRAIT", 1 },
    { { 280 }, ChoiceCaption::FirstWord, "TEXT/CHECKBOX", 1 },
    { { 281 }, ChoiceCaption::FirstWord, "NONE/SUB/UP/AVERAGE/PAETH", 2 },
    { { 384 }, ChoiceCaption::FirstWord, "CM/MM/INCH", 2 },
};

const FixedChoice* FixedChoiceOf(int id)
{
    for (const FixedChoice& choice : kFixedChoices)
        if (std::find(choice.Templates.begin(), choice.Templates.end(), id) != choice.Templates.end())
            return &choice;
    return nullptr;
}

QString FirstWord(const QString& description)
{
    const qsizetype blank = description.indexOf(u' ');
    return blank < 0 ? description : description.left(blank);
}

// The description's comma-separated parts, trimmed, padded to count.
QStringList Items(const QString& description, int count)
{
    QStringList items;
    for (const QString& part : description.split(u','))
        items.append(part.trimmed());
    while (items.size() < count)
        items.append(QString());
    return items;
}

QString WithoutFirst(const QString& text, QStringView part)
{
    const qsizetype at = text.indexOf(part);
    return (at < 0 ? text : QString(text).remove(at, part.size())).trimmed();
}

int ColumnX(int column)
{
    return 160 * column - 150;
}

struct Place {
    int Top;
    int Height;
};
// Stacked buttons keep a pixel or two apart, and off the next row's, so that no two frames
// run together.
constexpr Place kCentred { 12, 25 };
constexpr Place kUpper { 1, 23 };
constexpr Place kLower { 26, 23 };
constexpr Place kSmall[] = { { 1, 15 }, { 17, 15 }, { 33, 15 } };

void TagControl(QWidget& control, int tag)
{
    control.setProperty("tag", tag);
}

QPushButton* AddButton(
    QWidget& row, int column, const QString& caption, const char* name, int tag, Place place)
{
    auto* button = new QPushButton(caption, &row);
    button->setObjectName(QString::fromLatin1(name));
    // 80 pixels, or what the caption needs in the row's font.
    button->setGeometry(ColumnX(column), place.Top, std::max(80, button->sizeHint().width()), place.Height);
    button->setAutoDefault(false);
    TagControl(*button, tag);
    return button;
}

void AddLabel(QWidget& row, int column, const QString& caption, bool italic)
{
    auto* label = new QLabel(caption, &row);
    QFont font = label->font();
    font.setItalic(italic);
    label->setFont(font);
    label->setGeometry(ColumnX(column), 0, 90, kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
}

// A radio group whose choice goes into the edit and which follows the edit's text.
std::function<void(const QString&)> AddRadioGroup(
    QWidget& row, int column, const QStringList& items, int columns, QLineEdit& edit, int tag)
{
    auto* group = new RadioGroup(QString(), items, columns, &row);
    group->setGeometry(ColumnX(column), 0, 90 * columns, kRowHeight);
    group->layout()->setContentsMargins(4, 0, 4, 0);
    group->layout()->setSpacing(0);
    TagControl(*group, tag);
    for (QRadioButton* button : group->findChildren<QRadioButton*>())
        QObject::connect(
            button, &QRadioButton::clicked, &edit, [&edit, button] { edit.setText(button->text()); });
    return [group, items](const QString& text) {
        const auto match = std::find_if(items.begin(), items.end(),
            [&text](const QString& item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
        group->SetItemIndex(match == items.end() ? -1 : int32_t(match - items.begin()));
    };
}

// One check box per "L) Caption" item: a box adds or removes its letter, and the boxes show the
// letters the edit holds.
std::function<void(const QString&)> AddFlagBoxes(
    QWidget& row, int column, const QString& flagHelp, QLineEdit& edit, int tag)
{
    std::vector<std::pair<QCheckBox*, QChar>> boxes;
    const QStringList items = flagHelp.split(u'|', Qt::SkipEmptyParts);
    for (int i = 0; i < int(items.size()); ++i) {
        auto* box = new QCheckBox(items.at(i), &row);
        box->setGeometry(ColumnX(column) + 160 * (i / 3), 1 + 16 * (i % 3), 135, 16);
        TagControl(*box, tag);
        const QChar letter = items.at(i).at(0).toUpper();
        boxes.emplace_back(box, letter);
        QObject::connect(box, &QCheckBox::clicked, &edit, [&edit, letter](bool checked) {
            QString text = edit.text();
            const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
            if (checked && at < 0)
                edit.setText(text + letter);
            else if (!checked && at >= 0)
                edit.setText(text.remove(at, 1));
        });
    }
    return [boxes](const QString& text) {
        const QString upper = text.toUpper();
        for (const auto& [box, letter] : boxes)
            box->setChecked(upper.contains(letter));
    };
}

// The deck's HTML font styles: the chosen one goes into the edit, and the list follows it.
std::function<void(const QString&)> AddHtmlFontList(QWidget& row, const TDeck* deck, QLineEdit& edit, int tag)
{
    auto* list = new QListWidget(&row);
    list->setObjectName(QStringLiteral("lboHtmlFont"));
    list->setGeometry(90 * 3 - 80, 0, 180, kRowHeight);
    TagControl(*list, tag);
    if (deck && deck->HtmlFonts)
        for (int32_t i = 0; i < deck->HtmlFonts->Count(); ++i)
            list->addItem(deck->HtmlFonts->Name(i));
    QObject::connect(list, &QListWidget::currentTextChanged, &edit, [&edit](const QString& name) {
        if (!name.isEmpty())
            edit.setText(name);
    });
    return [list](const QString& text) {
        const QSignalBlocker quiet(list);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchFixedString);
        list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    };
}

} // namespace

void TfrmWizKey::ClearRows()
{
    delete sbWork->takeWidget();
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("rows"));
    m_edits.clear();
    m_editInfo.clear();
    m_slots.clear();
    PointRows.clear();
    RectRows.clear();
    m_rowCount = 0;
    m_frameCounter = 0;
    m_mandatoryValues = 0;
    m_autoPickButton = nullptr;
}

void TfrmWizKey::BuildParamRows()
{
    if (const TKeyword* keyword = KeywordByCode(m_code))
        BuildParamRows(*keyword);
}

void TfrmWizKey::BuildParamRows(const TKeyword& keyword)
{
    if (!KeywordByCode(m_code))
        return;
    ClearRows();
    m_building = true;
    setWindowTitle(DirectiveName());
    m_required = keyword.Required;
    ShowSyntaxLine(-1);
    for (int32_t slot = 1; slot <= KeywordParamSlots; ++slot) {
        const int32_t id = keyword.Params[slot - 1];
        if (id == 0)
            continue;
        if (id > kHighestTemplate) {
            ShowMessage(QStringLiteral("Unexpected parameter template, please contact the author."));
            continue;
        }
        AddRow(keyword, slot, id);
    }
    BuildValueSlots(keyword);
    ConnectRowButtons();
    int width = 0;
    for (QWidget* row : m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        row->resize(row->childrenRect().right() + 10, kRowHeight);
        width = std::max(width, row->width());
    }
    m_rows->resize(width, kRowHeight * m_rowCount);
    sbWork->setWidget(m_rows);
    // The window shows its rows whole, the last column of buttons or of flags too, as far as the
    // screen allows.
    const QMargins margins = layout()->contentsMargins();
    int needed = width + 2 * sbWork->frameWidth() + sbWork->verticalScrollBar()->sizeHint().width()
        + margins.left() + margins.right();
    if (const QScreen* shown = screen())
        needed = std::min(needed, shown->availableGeometry().width());
    if (this->width() < needed)
        resize(needed, height());
    SetParamValues(m_startText);
    m_building = false;
}

void TfrmWizKey::BuildValueSlots(const TKeyword& keyword)
{
    for (int32_t slot = 1; slot <= KeywordParamSlots; ++slot) {
        const TParaDefault* templ = ParamTemplateById(keyword.Params[slot - 1]);
        if (!templ || templ->Id == 0)
            continue;
        const RowKind kind = RowKindOf(templ->Id);
        const int count = std::min(TemplateDefaultSlots, std::max(int(templ->Count), EditsOfKind(kind)));
        for (int k = 0; k < count; ++k)
            m_slots.push_back(
                { ConstText(templ->Defaults[k]), templ->Numeric != 0, kind == RowKind::Rectangle && k == 0 });
        if (slot <= keyword.Required)
            m_mandatoryValues += count;
    }
}

QLineEdit* TfrmWizKey::AddValueEdit(QWidget& row, int32_t column, int32_t units, int32_t tag, EditInfo info)
{
    auto* edit = new QLineEdit(&row);
    edit->setGeometry(160 * column - 70, (kRowHeight - kEditHeight) / 2, 64 * units, kEditHeight);
    TagControl(*edit, tag);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { ValueChanged(*edit); });
    m_edits.push_back(edit);
    m_editInfo.push_back(std::move(info));
    return edit;
}

void TfrmWizKey::AddRow(const TKeyword& keyword, int32_t slot, int32_t templateId)
{
    const RowKind kind = RowKindOf(templateId);
    QString flagHelp;
    if (kind == RowKind::Flags) {
        flagHelp = DirectiveFlagHelp(m_code, templateId);
        if (flagHelp.isEmpty()) {
            ShowMessage(QStringLiteral("Flag template not found, please contact the author."));
            return;
        }
    }
    const QString description = ConstText(ParamTemplates[templateId].Description);
    const int32_t position = m_rowCount++;
    auto* row = new QWidget(m_rows);
    // The small font lets the captions fit the fixed button and box widths.
    row->setFont(QFont(QStringLiteral("Tahoma"), 8));
    row->setGeometry(0, kRowHeight * position, 0, kRowHeight);
    TagControl(*row, position);
    const bool italic = slot > keyword.Required;
    const auto single = [&](const QString& caption, int32_t units) -> QLineEdit& {
        AddLabel(*row, 1, caption, italic);
        return *AddValueEdit(*row, 1, units, position, { position, false, false, {} });
    };
    const auto follow = [this](std::function<void(const QString&)> follower) {
        m_editInfo.back().Follow = std::move(follower);
    };
    const auto browse = [&](const char* name, int32_t units) {
        single(description, units);
        AddButton(*row, 3, QStringLiteral("Browse"), name, position, kCentred);
    };

    switch (kind) {
    case RowKind::Switch: {
        QLineEdit& edit = single(WithoutFirst(description, u"ON/OFF"), 1);
        follow(AddRadioGroup(*row, 2, { QStringLiteral("ON"), QStringLiteral("OFF") }, 2, edit, position));
        break;
    }
    case RowKind::Choice: {
        const FixedChoice& choice = *FixedChoiceOf(templateId);
        const QString caption = choice.Caption == ChoiceCaption::Description ? description
            : choice.Caption == ChoiceCaption::FirstWord                     ? FirstWord(description)
                                                                             : QStringLiteral("imagefilter");
        QLineEdit& edit = single(caption, 1);
        follow(AddRadioGroup(
            *row, 2, QString::fromLatin1(choice.Choices).split(u'/'), choice.Columns, edit, position));
        break;
    }
    case RowKind::Colour:
        single(description, 1);
        AddButton(*row, 2, QStringLiteral("Pick a color"), "btnPickColor", position, kCentred);
        break;
    case RowKind::ColourOrEmpty:
        single(QStringLiteral("html color"), 1);
        AddButton(*row, 2, QStringLiteral("Pick a color"), "btnPickColor", position, kSmall[0]);
        AddButton(*row, 2, QStringLiteral("Pick a gradient"), "btnPickGradient", position, kSmall[1]);
        AddButton(*row, 2, QStringLiteral("EMPTY"), "btnEmpty", position, kSmall[2]);
        break;
    case RowKind::ColourOrGradient:
        single(QStringLiteral("html color"), 1);
        AddButton(*row, 2, QStringLiteral("Pick a color"), "btnPickColor", position, kUpper);
        AddButton(*row, 2, QStringLiteral("Pick a gradient"), "btnPickGradient", position, kLower);
        break;
    case RowKind::ColourAndCorner: {
        QLineEdit& edit = single(QStringLiteral("html color"), 1);
        AddButton(*row, 2, QStringLiteral("Pick a color"), "btnPickColor", position, kCentred);
        follow(AddRadioGroup(*row, 3,
            QStringLiteral("TOPLEFT/TOPRIGHT/BOTTOMLEFT/BOTTOMRIGHT/CENTER/NULL").split(u'/'), 2, edit,
            position));
        break;
    }
    case RowKind::Pair:
    case RowKind::FourValues: {
        const int count = EditsOfKind(kind);
        const QStringList items = Items(description, count);
        for (int c = 1; c <= count; ++c) {
            AddLabel(*row, c, items.at(c - 1), italic);
            AddValueEdit(*row, c, 1, position, { position, false, false, {} });
        }
        break;
    }
    case RowKind::Point:
    case RowKind::Rectangle: {
        const bool rectangle = kind == RowKind::Rectangle;
        const int count = EditsOfKind(kind);
        const QStringList items = Items(description, count);
        QStringList tags;
        for (int c = 1; c <= count; ++c) {
            const int32_t tag = 100 * position + 100 + (c - 1);
            tags.append(QString::number(tag));
            AddLabel(*row, c, items.at(c - 1), italic);
            QLineEdit* edit = AddValueEdit(*row, c, 1, tag, { position, true, rectangle && c == 1, {} });
            if (rectangle && c == 1)
                edit->setObjectName(QStringLiteral("frame%1").arg(++m_frameCounter));
        }
        if (!rectangle) {
            PointRows.append(tags.join(u','));
            AddButton(
                *row, 3, QStringLiteral("Pick point"), "btnPickPoint", int(PointRows.size()) - 1, kCentred);
            break;
        }
        RectRows.append(tags.join(u','));
        QPushButton* pick = AddButton(
            *row, 5, QStringLiteral("Pick rect."), "btnPickRect", int(RectRows.size()) - 1, kCentred);
        if (!m_autoPickButton)
            m_autoPickButton = pick;
        if (!m_visualObject) {
            RectRows.append(tags.join(u','));
            AddButton(
                *row, 6, QStringLiteral("Switch %"), "btnSwitchPercent", int(RectRows.size()) - 1, kCentred);
        }
        break;
    }
    case RowKind::LongText:
        single(description, 3);
        break;
    case RowKind::Pattern:
        single(FirstWord(description), 3);
        break;
    case RowKind::ScriptFile:
        browse("btnBrowseScript", 3);
        break;
    case RowKind::Folder:
        browse("btnBrowseFolder", 3);
        break;
    case RowKind::HtmlFile:
        browse("btnBrowseHtml", 3);
        break;
    case RowKind::ImageToOpen:
        single(ConstText(ParamTemplates[142].Description), 3);
        AddButton(*row, 3, QStringLiteral("Browse"), "btnBrowseImage", position, kCentred);
        break;
    case RowKind::ImageToSave:
        browse("btnBrowseSaveImage", 3);
        break;
    case RowKind::PdfFile:
        browse("btnBrowsePdf", 3);
        break;
    case RowKind::RtfFile:
        browse("btnBrowseRtf", 2);
        break;
    case RowKind::Flags: {
        QLineEdit& edit = single(FirstWord(description), 1);
        follow(AddFlagBoxes(*row, 2, flagHelp, edit, position));
        break;
    }
    case RowKind::FontName:
        single(description, 1);
        AddButton(*row, 2, QStringLiteral("Choose font"), "btnChooseFont", position, kCentred);
        break;
    case RowKind::Range:
        single(description, 3);
        AddButton(*row, 3, QStringLiteral("Set range"), "btnSetRange", position, kCentred);
        break;
    case RowKind::HtmlFont: {
        QLineEdit& edit = single(description, 1);
        follow(AddHtmlFontList(*row, m_deck, edit, position));
        break;
    }
    case RowKind::Plain:
        single(description, 1);
        break;
    }
}
