#include "u_VisualRender.h"

#include "core/u_Const_Functions.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <exception>

namespace {

bool IsShapeKind(uint8_t kind)
{
    using namespace VisualKind;
    switch (kind) {
    case Button: case Circle: case Ellipse: case Grid: case HexGrid: case Line: case LineRect: case Pie:
    case Polygon: case Rectangle: case Rhombus: case RoundRect: case Star: case Symbol: case Track: case TrackRect:
        return true;
    default:
        return false;
    }
}

bool IsTextKind(uint8_t kind)
{
    return kind == VisualKind::Text || kind == VisualKind::TextFont;
}

bool IsHtmlSettingKind(uint8_t kind)
{
    using namespace VisualKind;
    return kind == HtmlFont || kind == HtmlBorder || kind == HtmlImage || kind == HtmlKey || kind == HtmlMargins;
}

// Drawn inside the hidden window that lays out HTML and RTF.
bool IsHostedKind(uint8_t kind)
{
    using namespace VisualKind;
    return kind == HtmlFile || kind == HtmlText || kind == RtfFile || kind == RtfText;
}

// A black box shows where these stand while their file, keys or symbol are still empty.
bool HasPlaceholder(uint8_t kind)
{
    using namespace VisualKind;
    return kind == HtmlFile || kind == Icons || kind == Image || kind == QrCode || kind == RtfFile
        || kind == Symbol || kind == Vector;
}

// Files are drawn as they are, whatever the setting objects above them say.
bool DrawnWithoutState(uint8_t kind)
{
    using namespace VisualKind;
    return kind == HtmlFile || kind == Image || kind == QrCode || kind == RtfFile || kind == RtfText
        || kind == Vector;
}

bool KeyTransparent(uint8_t drawMode, const TDeck& deck, const QString& tailParams)
{
    switch (drawMode) {
    case 1:
        return true;
    case 2:
        return deck.FontTransparent;
    case 3: {
        const QString flags = CommaItem(tailParams, 2).toUpper();
        return flags.contains(u'T') || flags.contains(u'B');
    }
    default:
        return false;
    }
}

} // namespace

namespace {

VisualToolDefaults Tool(int32_t width, int32_t height, const QString& tail, const QString& content = QString(),
    bool contentItem = false, bool withState = false, uint8_t direction = 0)
{
    return { width, height, tail, content, contentItem, withState, direction };
}

qsizetype IndexOfNoCase(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QString LabelToExpression(const QString& label)
{
    return u'{' + label.mid(1, label.size() - 2) + u"?}";
}

VisualToolDefaults ToolDefaults(uint8_t kind)
{
    using namespace VisualKind;
    const QString black = QStringLiteral("#000000");
    const QString font = QStringLiteral("Arial,32,,#000000");
    switch (kind) {
    case Button: return Tool(20, 20, QStringLiteral("5%,I"));
    case Brush: case Edge: return Tool(0, 0, QStringLiteral("SOLID"));
    case Circle: case Ellipse: case Rectangle: case Rhombus: case RoundRect: return Tool(20, 20, black);
    case Font: case FontRange: return Tool(0, 0, font);
    case Grid: return Tool(100, 20, QStringLiteral("#000000,1%,4,4"));
    case HexGrid: return Tool(100, 20, QStringLiteral("5%,,#000000"));
    case HtmlBorder: return Tool(0, 0, QStringLiteral("FontName,RECTANGLE"));
    case HtmlFont: return Tool(0, 0, QStringLiteral("FontName,Arial,32,,#000000"));
    case HtmlImage: case HtmlKey: case Icon: return Tool(0, 0, QStringLiteral(","));
    case HtmlMargins: return Tool(0, 0, QStringLiteral("FontName,0,0,0,0"));
    case HtmlFile: case Image: case RtfFile: return Tool(100, 20, QString(), QString(), true);
    case HtmlText: return Tool(100, 20, QString(), QStringLiteral("HTMLTEXT"), true, true);
    case Icons: return Tool(100, 20, QStringLiteral("5%,5%"), QString(), true, true);
    case ImageFilter: return Tool(0, 0, QStringLiteral("LINEAR"));
    case Layer: return Tool(0, 0, QStringLiteral("100"));
    case Line: return Tool(100, 100, black, QString(), false, false, 1);
    case LineRect: return Tool(20, 20, black, QString(), false, false, 1);
    case Pie: return Tool(20, 20, QStringLiteral("0,90,#000000"));
    case Polygon: return Tool(20, 20, QStringLiteral("6,0,#000000"));
    case QrCode: case Vector: return Tool(20, 20, QString(), QString(), true);
    case RtfText: return Tool(100, 20, QString(), QStringLiteral("RTFTEXT"), true);
    case Star: return Tool(20, 20, QStringLiteral("5,0,50,#000000"));
    case Symbol: return Tool(20, 20, black, QStringLiteral("INF"), true, true);
    case Text: case TextFont: return Tool(100, 20, QString(), QStringLiteral("TEXT"), true, true);
    case Track: return Tool(100, 100, QStringLiteral("5%,#000000"), QString(), false, false, 1);
    case TrackRect: return Tool(20, 20, QStringLiteral("5%,#000000"), QString(), false, false, 1);
    default: return {};
    }
}

TVisualRender::TVisualRender(TEngine& engine, TDeck& deck, VisualBlock& block, VisualBlockView& view)
    : m_engine(engine)
    , m_deck(deck)
    , m_block(block)
    , m_view(view)
    , m_previewer(engine, deck)
{
}

QString TVisualRender::FullRange() const
{
    return FormatRange(1, CardCount);
}

QString TVisualRender::LabelsToExpressions(QString text) const
{
    for (const QString& name : LabelNames)
        text.replace(name, LabelToExpression(name), Qt::CaseInsensitive);
    return text;
}

QString TVisualRender::PreviewLine(const TVisualObject& object) const
{
    VisualLineOptions options;
    options.WithName = false;
    options.WithInlineComment = false;
    options.NumericCoordinates = true;
    options.Preview = true;
    return LabelsToExpressions(FormatVisualLine(object, m_block, m_deck, Card, options));
}

QString TVisualRender::ObjectLine(const TVisualObject& object) const
{
    VisualLineOptions options;
    options.WithName = false;
    options.WithInlineComment = false;
    options.NumericCoordinates = true;
    return FormatVisualLine(object, m_block, m_deck, Card, options);
}

// ---- State objects ------------------------------------------------------------------------------

const TVisualObject* TVisualRender::LastOfKind(uint8_t kind, int32_t stateIndex) const
{
    const auto last = std::min<int32_t>(stateIndex, int32_t(m_block.Objects.size()) - 1);
    for (int32_t i = last; i >= 0; --i)
        if (m_block.Objects[size_t(i)]->Kind == kind)
            return m_block.Objects[size_t(i)].get();
    return nullptr;
}

void TVisualRender::RunSetting(const TVisualObject& object, int32_t card)
{
    const QString line = PreviewLine(object);
    try {
        using namespace VisualKind;
        switch (object.Kind) {
        case Edge: m_engine.DoEdge(m_deck, line, card, false, 0); break;
        case Brush: m_engine.DoBrush(m_deck, line, card, false, 0); break;
        case Font: m_engine.DoFont(m_deck, line, card, 0); break;
        case FontRange: m_engine.DoFontRange(m_deck, line, card, false, 0); break;
        case Icon: m_engine.DoIcon(m_deck, line, card, true, 0); break;
        case HtmlFont: m_engine.DoHtmlFont(m_deck, line, card, 0); break;
        case HtmlBorder: m_engine.DoHtmlBorder(m_deck, line, card, 0); break;
        case HtmlImage: m_engine.DoHtmlImage(m_deck, line, card, true, 0); break;
        case HtmlKey: m_engine.DoHtmlKey(m_deck, line, card, true, 0); break;
        case HtmlMargins: m_engine.DoHtmlMargins(m_deck, line, card, 0); break;
        default: break;
        }
    } catch (const std::exception& e) {
        m_engine.Log().AddProblem(QStringLiteral("Preview of %1=%2 failed: %3")
                                      .arg(QLatin1String(VisualKinds[object.Kind].Directive), line,
                                          QString::fromUtf8(e.what())));
    }
}

void TVisualRender::ApplyEdgeState(int32_t stateIndex, int32_t card)
{
    if (const TVisualObject* edge = LastOfKind(VisualKind::Edge, stateIndex))
        RunSetting(*edge, card);
}

void TVisualRender::ApplyBrushState(int32_t stateIndex, int32_t card)
{
    if (const TVisualObject* brush = LastOfKind(VisualKind::Brush, stateIndex))
        RunSetting(*brush, card);
}

void TVisualRender::ApplyFontState(int32_t stateIndex, int32_t card)
{
    if (const TVisualObject* font = LastOfKind(VisualKind::Font, stateIndex))
        RunSetting(*font, card);
}

void TVisualRender::ApplyFontRangeState(int32_t stateIndex, int32_t card)
{
    for (int32_t i = 0; i <= stateIndex && i < int32_t(m_block.Objects.size()); ++i)
        if (m_block.Objects[size_t(i)]->Kind == VisualKind::FontRange)
            RunSetting(*m_block.Objects[size_t(i)], card);
}

void TVisualRender::ApplyIconState(int32_t stateIndex, int32_t card)
{
    for (int32_t i = 0; i <= stateIndex && i < int32_t(m_block.Objects.size()); ++i)
        if (m_block.Objects[size_t(i)]->Kind == VisualKind::Icon)
            RunSetting(*m_block.Objects[size_t(i)], card);
}

void TVisualRender::ApplyHtmlStates(int32_t stateIndex, int32_t card)
{
    using namespace VisualKind;
    // Fonts first: borders and margins are added to a font's row.
    for (const uint8_t kind : { HtmlFont, HtmlBorder, HtmlImage, HtmlKey, HtmlMargins })
        for (int32_t i = 0; i <= stateIndex && i < int32_t(m_block.Objects.size()); ++i)
            if (m_block.Objects[size_t(i)]->Kind == kind)
                RunSetting(*m_block.Objects[size_t(i)], card);
}

void TVisualRender::ApplyState(uint8_t kind, int32_t stateIndex, int32_t card)
{
    if (IsShapeKind(kind)) {
        // Objects drawn without the setting objects above them (and those with none above) get
        // the pen and brush a build starts with, not those of the last preview.
        m_deck.ResetPenAndBrush();
        ApplyEdgeState(stateIndex, card);
        ApplyBrushState(stateIndex, card);
    } else if (kind == VisualKind::HtmlText) {
        ApplyHtmlStates(stateIndex, card);
    } else if (kind == VisualKind::Icons) {
        ApplyIconState(stateIndex, card);
    } else if (IsTextKind(kind)) {
        // Likewise the font: a text with no FONT object above it draws as the build would, not
        // with the font and transparency of the last FONT preview.
        m_deck.ResetFontState();
        ApplyFontState(stateIndex, card);
        ApplyFontRangeState(stateIndex, card);
    }
}

// ---- One object ---------------------------------------------------------------------------------

VisualPreview TVisualRender::RenderObjectBitmap(uint8_t kind, const QString& previewLine, int32_t stateIndex,
    int32_t card, const QString& tailParams, bool emptyContent)
{
    QString params = previewLine;
    if (emptyContent && HasPlaceholder(kind)) {
        params = PlaceholderRectParams(previewLine);
        if (params.isEmpty())
            params = FullRange() + u',' + NextPlacement(100, 20) + u",#000000";
        kind = VisualKind::Rectangle;
        stateIndex = -1;
    }
    const TVisualTools& row = VisualKinds[kind];
    const QString directive = QLatin1String(row.Directive);
    ApplyState(kind, stateIndex, card);
    const bool hosted = IsHostedKind(kind);
    if (hosted)
        MainWindow().ShowRenderHost(true);
    VisualPreview preview = m_previewer.Render(directive, params, card, directive + u'=' + params,
        KeyTransparent(row.DrawMode, m_deck, tailParams));
    if (hosted)
        MainWindow().ShowRenderHost(false);
    return preview;
}

std::optional<LayerPlace> TVisualRender::ParamsRect(uint8_t kind, const QString& previewLine) const
{
    const std::optional<QRectF> box
        = TVisualPreviewer::PercentBox(VisualKinds[kind], previewLine, Card.Width, Card.Height);
    if (!box)
        return std::nullopt;
    return LayerPlace { float(Card.Left + box->left()), float(Card.Top + box->top()),
        float(Card.Left + box->right()), float(Card.Top + box->bottom()) };
}

LayerPlace TVisualRender::PixelRectToLayer(const QRect& pixels) const
{
    const double sx = Card.Width / std::max(1, m_deck.CardPixelWidth);
    const double sy = Card.Height / std::max(1, m_deck.CardPixelHeight);
    return { float(Card.Left + pixels.left() * sx), float(Card.Top + pixels.top() * sy),
        float(Card.Left + (pixels.right() + 1) * sx), float(Card.Top + (pixels.bottom() + 1) * sy) };
}

void TVisualRender::Draw(TVisualObject& object, const QString& previewLine, int32_t stateIndex, int32_t card)
{
    const bool emptyContent = object.IsContentKind() && object.Content.isEmpty();
    const VisualPreview preview
        = RenderObjectBitmap(object.Kind, previewLine, stateIndex, card, object.TailParams, emptyContent);
    const std::optional<LayerPlace> place = ParamsRect(object.Kind, previewLine);
    // An object drawn from its kept coordinates stays untouched where the drawing puts it.
    const QString kept = object.KeptCoordText();
    object.Layer->SetPlace(place ? *place : PixelRectToLayer(preview.Region));
    if (!kept.isEmpty())
        object.KeepCoordText(kept);
    object.Layer->SetImage(preview.Image);
    ++m_drawCount;
}

void TVisualRender::Bind(
    TVisualObject& object, const QString& content, const QString& rangeLabel, const QString& rangeValue)
{
    const qsizetype contentAt = IndexOfNoCase(LabelNames, content);
    object.Content = contentAt >= 0 ? LabelValues.value(contentAt) : content;
    object.ContentLabel = contentAt >= 0 ? content : QString();
    const qsizetype rangeAt = rangeLabel.isEmpty() ? -1 : IndexOfNoCase(LabelNames, rangeLabel);
    object.RangeSequence = rangeAt >= 0 ? LabelValues.value(rangeAt) : QString();
    object.RangeLabel = rangeAt >= 0 ? rangeLabel : QString();
    object.RangeValue = rangeAt >= 0 ? rangeValue : QString();
}

void TVisualRender::RefreshVisualObject(TVisualObject& object, const QString& content, int32_t stateIndex,
    int32_t card, QString previewLine, bool rebind, const QString& rangeValue, const QString& rangeLabel,
    const QString& cardMask, const QString& tailParams)
{
    if (rebind) {
        Bind(object, content, rangeLabel, rangeValue);
        if (!object.RangeLabel.isEmpty())
            previewLine = ReplaceLabelRange(previewLine, FullRange());
        object.TailParams = tailParams;
        object.CardMask = cardMask;
    }
    if (!object.Layer)
        return;
    Draw(object, LabelsToExpressions(previewLine), stateIndex, card);
}

// ---- The render entry ---------------------------------------------------------------------------

void TVisualRender::ForgetPreviewDefinition(uint8_t kind, const QString& name)
{
    if (name == PreviewDefinedName)
        return;
    if (!PreviewDefinedName.isEmpty()) {
        if (kind == VisualKind::HtmlFont)
            m_deck.DeleteHtmlFont(PreviewDefinedName);
        else if (kind == VisualKind::HtmlImage)
            m_deck.DeleteHtmlImage(PreviewDefinedName);
        else
            m_deck.DeleteHtmlKey(PreviewDefinedName, false);
    }
    PreviewDefinedName = name;
}

void TVisualRender::VisualObject_Render(TVisualObject& object, const QString& lineIn, bool select, bool rebind)
{
    using namespace VisualKind;
    const uint8_t kind = object.Kind;
    if (kind < Brush || kind >= VisualKindCount)
        return;
    QString line = lineIn;
    QStringList items = RangeLineItems(line);
    if (items.isEmpty())
        items += QString();

    const QString full = FullRange();
    if (object.IsContentKind() && IsLabelCountRange(items[0])) {
        line = ReplaceLabelCountRange(line, full);
        items[0] = full;
    }
    QString rangeLabel;
    QString rangeValue;
    const QString first = items[0];
    if (first.size() > 1 && first.startsWith(u'[') && first.endsWith(u']')) {
        const QString reference = first.toUpper();
        if (const QString* value = m_deck.Labels.Find(reference)) {
            line.replace(reference, *value, Qt::CaseInsensitive);
            items[0] = StripQuotes(*value);
        } else {
            items[0] = full;
        }
    } else if (first.toUpper().contains(u"LABELRANGE(")) {
        const RangeLabelParts parts = SplitRangeLabelArgs(RangeLabelArgs(first));
        rangeLabel = parts.Label;
        rangeValue = parts.Value;
    }
    const bool labelBound = !rangeLabel.isEmpty();
    const QString mask = RangeToCardMask(m_deck, labelBound ? full : items[0], CardCount);
    const QString fullMask = RangeToCardMask(m_deck, full, CardCount);
    m_deck.Counters.CardNumber = CurrentCard;

    // The line's coordinates are what the object now stands for (the wizard may have changed
    // them): the drawing below ties them to the place they give.
    if (object.Layer && object.CoordExpr.isEmpty())
        object.KeepCoordText(CoordItemsText(items, FirstCoordItem(VisualKinds[kind])));

    const int32_t index = object.ListIndex;
    const auto tail = [&](qsizetype from) { return JoinItemsQuoted(items, from); };
    const auto drawn = [&](const QString& content, qsizetype tailFrom, int32_t stateIndex) {
        RefreshVisualObject(object, content, stateIndex, CurrentCard, line, rebind, rangeValue, rangeLabel, mask,
            tail(tailFrom));
    };
    const auto bare = [&](qsizetype tailFrom, const QString& cardMask) {
        RefreshVisualObject(object, QString(), 0, 0, QString(), rebind, QString(), QString(), cardMask,
            tail(tailFrom));
    };
    const QString content = items.value(1);
    switch (kind) {
    case Brush:
        drawn(QString(), 1, index);
        RerenderAfterBrush(index + 1);
        break;
    case Edge:
        drawn(QString(), 1, index);
        RerenderAfterEdge(index + 1);
        break;
    case Line: case Track:
        object.LineDirection = LineDirectionOf(items, 1, true);
        drawn(QString(), 5, index);
        break;
    case LineRect: case TrackRect:
        object.LineDirection = LineDirectionOf(items, 1, false);
        drawn(QString(), 5, index);
        break;
    case HtmlFile: case HtmlText: case Image: case QrCode: case RtfFile: case RtfText: case Vector:
        drawn(content, 6, -1);
        break;
    case Icons: case Symbol: case Text: case TextFont:
        drawn(content, 6, index);
        break;
    case EndLayer: case ImageFilter: case Layer:
        bare(0, fullMask);
        break;
    case Font:
        bare(0, fullMask);
        RerenderTexts(index + 1);
        break;
    case FontRange:
        bare(1, mask);
        RerenderTexts(index + 1);
        break;
    case Icon:
        bare(1, fullMask);
        RerenderIcons();
        break;
    case HtmlBorder: case HtmlMargins:
        bare(0, fullMask);
        RerenderHtml();
        break;
    case HtmlFont:
        ForgetPreviewDefinition(kind, items[0]);
        bare(0, fullMask);
        RerenderHtml();
        break;
    case HtmlImage: case HtmlKey:
        if (items.size() > 1)
            ForgetPreviewDefinition(kind, items[1]);
        bare(1, fullMask);
        RerenderHtml();
        break;
    default: // shapes with a box
        drawn(QString(), 5, index);
        break;
    }
    if (select) {
        m_view.ClearSelection();
        if (VisualKinds[kind].Geometry != 0 && !object.Locked())
            m_view.SelectLayer(object);
    }
}

QString TVisualRender::InsertRangeArgument(const QString& text, const QString& argument)
{
    const qsizetype close = text.indexOf(u')');
    if (close < 0)
        return text;
    return text.left(close) + u',' + argument + text.mid(close);
}

// ---- Whole lists and chains ---------------------------------------------------------------------

void TVisualRender::RenderBlock()
{
    m_deck.Counters.CardNumber = CurrentCard;
    for (size_t i = 0; i < m_block.Objects.size(); ++i) {
        TVisualObject& object = *m_block.Objects[i];
        if (object.Layer)
            Draw(object, PreviewLine(object), DrawnWithoutState(object.Kind) ? -1 : int32_t(i) - 1, CurrentCard);
    }
    ResetPlacement();
}

void TVisualRender::RenderAll()
{
    for (size_t i = 0; i < m_block.Objects.size(); ++i) {
        TVisualObject& object = *m_block.Objects[i];
        const QString line = PreviewLine(object);
        if (object.UsesEngineRender() || (line.contains(u'{') && line.contains(u'}')))
            VisualObject_Render(object, line, false, false);
    }
}

void TVisualRender::RerenderRange(int32_t from, int32_t to, bool (*affected)(uint8_t kind))
{
    m_deck.Counters.CardNumber = CurrentCard;
    for (int32_t i = std::max(0, from); i < to; ++i) {
        TVisualObject& object = *m_block.Objects[size_t(i)];
        if (object.Layer && affected(object.Kind))
            Draw(object, PreviewLine(object), i, CurrentCard);
    }
}

namespace {

// The objects up to the last object of the kind from `from` on, or to the end without one.
int32_t ChainEnd(const VisualBlock& block, int32_t from, uint8_t kind)
{
    for (auto i = int32_t(block.Objects.size()) - 1; i >= std::max(0, from); --i)
        if (block.Objects[size_t(i)]->Kind == kind)
            return i + 1;
    return int32_t(block.Objects.size());
}

} // namespace

void TVisualRender::RerenderAfterEdge(int32_t from)
{
    RerenderRange(from, ChainEnd(m_block, from, VisualKind::Edge), &IsShapeKind);
}

void TVisualRender::RerenderAfterBrush(int32_t from)
{
    RerenderRange(from, ChainEnd(m_block, from, VisualKind::Brush), &IsShapeKind);
}

void TVisualRender::RerenderTexts(int32_t from)
{
    RerenderRange(from, int32_t(m_block.Objects.size()), &IsTextKind);
}

void TVisualRender::RerenderIcons()
{
    m_deck.Counters.CardNumber = CurrentCard;
    for (const auto& object : m_block.Objects) {
        if (object->Kind == VisualKind::Icon)
            RunSetting(*object, CurrentCard);
        else if (object->Kind == VisualKind::Icons && object->Layer)
            Draw(*object, PreviewLine(*object), -1, CurrentCard); // the icons above were just run
    }
}

void TVisualRender::RerenderHtml()
{
    m_deck.Counters.CardNumber = CurrentCard;
    for (const auto& object : m_block.Objects) {
        if (IsHtmlSettingKind(object->Kind))
            RunSetting(*object, CurrentCard);
        else if (object->Kind == VisualKind::HtmlText && object->Layer)
            Draw(*object, PreviewLine(*object), -1, CurrentCard); // the definitions above were just run
    }
}

// ---- New objects --------------------------------------------------------------------------------

void TVisualRender::ResetPlacement()
{
    m_placementX = 0;
    m_placementY = 0;
    m_placementRowEnd = 0;
}

QString TVisualRender::NextPlacement(int32_t widthPercent, int32_t heightPercent)
{
    if (m_placementX + widthPercent > 100) {
        m_placementY = m_placementRowEnd;
        m_placementRowEnd = m_placementY + heightPercent;
        m_placementX = 0;
    }
    if (m_placementY >= 100)
        return QStringLiteral("0%,0%,100%,100%");
    if (m_placementY == m_placementRowEnd)
        m_placementRowEnd = m_placementY + heightPercent;
    const QString place = QStringLiteral("%1%,%2%,%3%,%4%")
                              .arg(m_placementX)
                              .arg(m_placementY)
                              .arg(widthPercent)
                              .arg(m_placementRowEnd - m_placementY);
    m_placementX += widthPercent;
    return place;
}

TVisualObject& TVisualRender::AddToolObject(uint8_t kind, bool snapPosition, bool snapSize)
{
    const VisualToolDefaults defaults = ToolDefaults(kind);
    VisualObjectSpec spec;
    spec.Kind = kind;
    spec.Range = FullRange();
    if (VisualKinds[kind].Geometry != 0) {
        QStringList parts { spec.Range };
        if (defaults.HasContentItem)
            parts += defaults.Content;
        parts += NextPlacement(defaults.Width, defaults.Height);
        if (!defaults.Tail.isEmpty())
            parts += defaults.Tail;
        spec.Params = parts.join(u',');
    }
    spec.StateIndex = defaults.WithState ? int32_t(m_block.Objects.size()) - 1 : -1;
    spec.Card = 1;
    spec.LineDirection = defaults.LineDirection;
    spec.TailParams = defaults.Tail;
    spec.Content = defaults.Content;
    spec.SnapPosition = snapPosition;
    spec.SnapSize = snapSize;
    return CreateVisualObject(spec);
}

TVisualObject& TVisualRender::CreateVisualObject(const VisualObjectSpec& spec)
{
    const TVisualTools& row = VisualKinds[spec.Kind];
    QString params = spec.Params;
    QString rangeLabel;
    QString rangeValue;
    if (spec.Kind != VisualKind::Font) {
        const QString args = RangeLabelArgs(spec.Range);
        if (!args.isEmpty()) {
            const RangeLabelParts parts = SplitRangeLabelArgs(args);
            rangeLabel = parts.Label;
            rangeValue = parts.Value;
            params = ReplaceLabelRange(params, FullRange());
        }
    }
    params = LabelsToExpressions(params);

    auto object = std::make_unique<TVisualObject>();
    object->Kind = spec.Kind;
    Bind(*object, spec.Content, rangeLabel, rangeValue);
    object->RangeExpr = spec.RangeExpr;
    object->CoordExpr = spec.CoordExpr;
    object->TailParams = spec.TailParams;
    object->CardMask = RangeToCardMask(m_deck, spec.Range, CardCount);
    if (spec.CommentBlock) {
        object->ReadCommentBlock(*spec.CommentBlock);
    } else {
        object->Comment = QLatin1String(row.Caption);
        object->SnapPosition = spec.SnapPosition;
        object->SnapSize = spec.SnapSize;
    }
    object->InlineComment = spec.InlineComment;
    object->LineDirection = spec.LineDirection;
    object->FrameIndex = spec.FrameIndex;
    object->ListIndex = int32_t(m_block.Objects.size());
    TVisualObject& made = *object;
    m_block.Objects.push_back(std::move(object));
    if (row.Geometry != 0) {
        made.Layer = m_view.NewLayer();
        if (made.CoordExpr.isEmpty())
            made.KeepCoordText(CoordItemsText(RangeLineItems(spec.Params), FirstCoordItem(row)));
        made.SetBackColor(TVisualPreviewer::KeyColor & 0xFFFFFF);
        m_deck.Counters.CardNumber = spec.Card;
        Draw(made, params, spec.StateIndex, spec.Card);
    }
    if (!made.CoordExpr.isEmpty())
        made.SetLocked(true);
    return made;
}
