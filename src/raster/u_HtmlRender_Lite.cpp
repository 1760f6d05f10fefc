// Engine A: litehtml lays the page out and paints it through QPainter. The context with its
// stylesheet, the fonts and the decoded images live for the run, so a render only parses and
// lays out its own page.
#include "raster/u_HtmlRender.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"

#include <litehtml/litehtml.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <memory>

namespace {

// litehtml 0.6 ships no default stylesheet: the usual display, margins and faces of the
// elements the builders and script authors write. The body has no margin: the browser engine
// clears it and the rich-text engine has none, so a page starts at its box's corner in every
// engine, and a background picture of the card lines up with the card under it.
constexpr const char* MasterStyleSheet = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre { display: block; }
head, style, script, title, meta, link, base { display: none; }
body { margin: 0; }
p, blockquote, ul, ol, dl { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4 { margin: 1.12em 0; font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
center { text-align: center; }
ol, ul, dir, menu, dd { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
img { display: inline-block; }
hr { border: 1px inset; margin: .5em auto; }
)css";

// The zoom of the layout: the screen's pixels per inch turned into the card's, as the other
// engines lay out, in percent.
constexpr double LayoutZoomPercent = 29820.0;

QColor ToQColor(const litehtml::web_color& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

QRect ToQRect(const litehtml::position& pos)
{
    return QRect(pos.x, pos.y, pos.width, pos.height);
}

// The first family of a CSS font list that draws with an installed font, else the first named.
QString FamilyOf(const char* faceName)
{
    const QStringList families = QString::fromUtf8(faceName).split(u',', Qt::SkipEmptyParts);
    for (QString family : families) {
        family = family.trimmed().remove(u'"').remove(u'\'');
        const QString resolved = ResolveFontFamily(family);
        if (!resolved.isEmpty())
            return resolved;
    }
    return families.isEmpty() ? QString() : families.front().trimmed().remove(u'"').remove(u'\'');
}

struct LiteFont {
    QFont Font;
    QFontMetrics Metrics;
};

// One page's painter: fonts and images are shared over the run; the box and the base folder are
// the render's.
class QtLiteContainer final : public litehtml::document_container {
public:
    void Prepare(QSize box, const QString& baseFolder)
    {
        m_box = box;
        m_baseFolder = baseFolder;
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
        litehtml::font_style italic, unsigned int decoration, litehtml::font_metrics* fm) override
    {
        QFont font(FamilyOf(faceName));
        font.setPixelSize(std::max(1, size));
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        font.setItalic(italic == litehtml::fontStyleItalic);
        font.setUnderline(decoration & litehtml::font_decoration_underline);
        font.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
        font.setOverline(decoration & litehtml::font_decoration_overline);
        font.setKerning(false);
        auto made = std::make_unique<LiteFont>(LiteFont { font, QFontMetrics(font) });
        if (fm) {
            fm->ascent = made->Metrics.ascent();
            fm->descent = made->Metrics.descent();
            fm->height = made->Metrics.height();
            fm->x_height = made->Metrics.xHeight();
            fm->draw_spaces = font.underline() || font.strikeOut() || font.overline();
        }
        return reinterpret_cast<litehtml::uint_ptr>(made.release());
    }

    void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<LiteFont*>(font); }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override
    {
        return reinterpret_cast<LiteFont*>(font)->Metrics.horizontalAdvance(QString::fromUtf8(text));
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
        litehtml::web_color color, const litehtml::position& pos) override
    {
        auto* painter = reinterpret_cast<QPainter*>(hdc);
        const LiteFont& f = *reinterpret_cast<LiteFont*>(font);
        painter->setFont(f.Font);
        painter->setPen(ToQColor(color));
        painter->drawText(QPoint(pos.x, pos.bottom() - f.Metrics.descent()), QString::fromUtf8(text));
    }

    int pt_to_px(int pt) const override { return RoundToInt32(pt * double(ScreenPixelsPerInch) / 72); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        auto* painter = reinterpret_cast<QPainter*>(hdc);
        const QRect box = ToQRect(marker.pos);
        if (!marker.image.empty()) {
            const QImage& image = Image(marker.image.c_str(), marker.baseurl);
            if (!image.isNull())
                painter->drawImage(box, image);
            return;
        }
        painter->setPen(ToQColor(marker.color));
        switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(box);
            break;
        case litehtml::list_style_type_square:
            painter->fillRect(box, ToQColor(marker.color));
            break;
        default:
            painter->setBrush(ToQColor(marker.color));
            painter->drawEllipse(box);
            break;
        }
    }

    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override
    {
        Image(src, baseurl);
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override
    {
        const QImage& image = Image(src, baseurl);
        sz.width = image.width();
        sz.height = image.height();
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        auto* painter = reinterpret_cast<QPainter*>(hdc);
        painter->save();
        painter->setClipRect(ToQRect(bg.clip_box), Qt::IntersectClip);
        if (bg.color.alpha > 0) {
            QPainterPath area;
            const int32_t radius = bg.border_radius.top_left_x;
            area.addRoundedRect(ToQRect(bg.border_box), radius, radius);
            painter->fillPath(area, ToQColor(bg.color));
        }
        const QImage& image = bg.image.empty() ? m_none : Image(bg.image.c_str(), bg.baseurl.c_str());
        if (!image.isNull() && bg.image_size.width > 0 && bg.image_size.height > 0)
            DrawBackgroundImage(*painter, image, bg);
        painter->restore();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
        bool) override
    {
        auto* painter = reinterpret_cast<QPainter*>(hdc);
        const auto side = [&](const litehtml::border& b, const QRect& r) {
            if (b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden)
                painter->fillRect(r, ToQColor(b.color));
        };
        side(borders.top, QRect(pos.x, pos.y, pos.width, borders.top.width));
        side(borders.bottom, QRect(pos.x, pos.bottom() - borders.bottom.width, pos.width, borders.bottom.width));
        side(borders.left, QRect(pos.x, pos.y, borders.left.width, pos.height));
        side(borders.right, QRect(pos.right() - borders.right.width, pos.y, borders.right.width, pos.height));
    }

    void set_caption(const litehtml::tchar_t*) override { }
    void set_base_url(const litehtml::tchar_t*) override { }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override { }
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override { }
    void set_cursor(const litehtml::tchar_t*) override { }

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        QString t = QString::fromStdString(text);
        if (tt == litehtml::text_transform_uppercase)
            t = t.toUpper();
        else if (tt == litehtml::text_transform_lowercase)
            t = t.toLower();
        else if (tt == litehtml::text_transform_capitalize && !t.isEmpty())
            t[0] = t[0].toUpper();
        text = t.toStdString();
    }

    // Outside style sheets are not fetched: a page brings its styles inline.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override { }

    // The page is painted whole into a picture of the box's size, which is the only clip a
    // card text needs.
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override { }
    void del_clip() override { }

    void get_client_rect(litehtml::position& client) const override
    {
        client = litehtml::position(0, 0, m_box.width(), m_box.height());
    }

    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t*, const litehtml::string_map&, const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = m_box.width();
        media.height = media.device_height = m_box.height();
        media.color = 8;
        media.resolution = ScreenPixelsPerInch;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }

private:
    // A local picture by its address against the page's base; the empty image for any other
    // address, so that no page makes a request.
    const QImage& Image(const char* src, const char* baseurl)
    {
        const QString source = QString::fromUtf8(src);
        const QUrl url(source);
        QString file;
        if (url.scheme() == u"file")
            file = url.toLocalFile();
        else if (url.scheme().size() <= 1) // none, or a drive letter
            file = QFileInfo(source).isAbsolute() ? source : QDir(BaseOf(baseurl)).filePath(source);
        if (file.isEmpty())
            return m_none;
        const auto found = m_images.constFind(file);
        if (found != m_images.constEnd())
            return found.value();
        return m_images.insert(file, QImage(file)).value();
    }

    QString BaseOf(const char* baseurl) const
    {
        const QString base = baseurl ? QString::fromUtf8(baseurl) : QString();
        return base.isEmpty() ? m_baseFolder : base;
    }

    static void DrawBackgroundImage(QPainter& painter, const QImage& image, const litehtml::background_paint& bg)
    {
        const QImage scaled = image.size() == QSize(bg.image_size.width, bg.image_size.height)
            ? image
            : image.scaled(bg.image_size.width, bg.image_size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // litehtml gives the picture's position on the page, its origin box already added.
        const QPoint origin(bg.position_x, bg.position_y);
        if (bg.repeat == litehtml::background_repeat_no_repeat) {
            painter.drawImage(origin, scaled);
            return;
        }
        // Tiles from the first one at or before the area's corner, along the repeated axes.
        const QRect area = ToQRect(bg.clip_box);
        const bool alongX = bg.repeat != litehtml::background_repeat_repeat_y;
        const bool alongY = bg.repeat != litehtml::background_repeat_repeat_x;
        const int32_t w = scaled.width();
        const int32_t h = scaled.height();
        const auto firstTile = [](int32_t start, int32_t origin, int32_t step) {
            return origin - ((origin - start + step - 1) / step) * step;
        };
        const int32_t x0 = alongX ? firstTile(area.left(), origin.x(), w) : origin.x();
        const int32_t y0 = alongY ? firstTile(area.top(), origin.y(), h) : origin.y();
        const int32_t x1 = alongX ? area.right() : origin.x();
        const int32_t y1 = alongY ? area.bottom() : origin.y();
        for (int32_t y = y0; y <= y1; y += h) {
            for (int32_t x = x0; x <= x1; x += w)
                painter.drawImage(QPoint(x, y), scaled);
        }
    }

    QSize m_box;
    QString m_baseFolder;
    QHash<QString, QImage> m_images;
    QImage m_none;
};

litehtml::context& LiteContext()
{
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(MasterStyleSheet);
        return made;
    }();
    return context;
}

// How far down the laid-out content reaches: the lowest edge of the visible boxes that hold no
// others (text, images, blocks of their own size), blank space aside. The boxes around them do
// not count: a body at the full height of the page would make every text as tall as the box.
int32_t ContentBottom(const litehtml::element& element)
{
    if (!element.is_visible() || element.skip() || element.is_white_space())
        return 0;
    const size_t count = element.get_children_count();
    if (count == 0) {
        const litehtml::position box = element.get_placement();
        return box.height > 0 ? box.bottom() : 0;
    }
    int32_t bottom = 0;
    for (size_t i = 0; i < count; ++i)
        bottom = std::max(bottom, ContentBottom(*element.get_child(int(i))));
    return bottom;
}

QtLiteContainer& LiteContainer()
{
    static QtLiteContainer container;
    return container;
}

} // namespace

HtmlRenderResult RenderHtmlDocument(QImage& target, const HtmlRenderRequest& request)
{
    HtmlRenderResult result;
    const int32_t f = RenderMultiplier(request);
    const QSize layout = HtmlLayoutBox(request) * f;
    const double zoom = LayoutZoomPercent * request.Zoom * f / ScreenPixelsPerInch / 100.0;
    if (layout.width() <= 0 || layout.height() <= 0)
        return result;
    result.Problem = HtmlRenderSizeProblem(layout);
    if (!result.Problem.isEmpty())
        return result;
    // The page is laid out in CSS pixels, the box divided by the zoom, and painted zoomed.
    const QSize cssBox(std::max(1, RoundToInt32(layout.width() / zoom)), std::max(1, RoundToInt32(layout.height() / zoom)));
    QtLiteContainer& container = LiteContainer();
    container.Prepare(cssBox, request.BaseFolder);
    const QByteArray html = request.Document.toUtf8();
    litehtml::document::ptr document
        = litehtml::document::createFromUTF8(html.constData(), &container, &LiteContext());
    if (!document) {
        result.Problem = QStringLiteral("HTML render gave no picture <") + request.Document.left(80) + u'>';
        return result;
    }
    const int32_t contentWidth = document->render(cssBox.width());
    result.Measured = QSize(std::max(contentWidth, document->width()), ContentBottom(*document->root()));
    if (!request.Draw)
        return result;
    QImage picture(layout, QImage::Format_RGB32);
    picture.fill(ColorToQRgb(request.Back));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(zoom, zoom);
        const litehtml::position clip(0, 0, cssBox.width(), cssBox.height());
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &clip);
    }
    result.Picture = picture.size();
    if (request.Angle != 0)
        picture = TurnHtmlPicture(picture, QSize(request.Rect.Right - request.Rect.Left, request.Rect.Bottom - request.Rect.Top), true, request);
    result.Problem = DrawHtmlPicture(target, picture, picture.rect(), request);
    result.Drawn = true;
    return result;
}
