// The page report of a deck: the stored cards laid out on sheets of paper from the deck's page
// settings, written as PDF, PDF/A and page images, or painted on any paged device (a printer).
#pragma once

#include "core/u_Function_Colors.h"
#include "deck/u_DeckAttachment.h"
#include "deck/u_PageDecorations.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <qnamespace.h>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class TDeck;
struct PdfImageSpool;

// Report units: page geometry in thousandths of a millimetre, so a length in cm is x 10000.
inline constexpr double ReportUnitsPerCm = 10000.0;
inline constexpr double ReportUnitsPerPoint = 25400.0 / 72.0;

// One cutting guide's look: its guide type (0 NONE to 12 LINEDASH), the size of its marks,
// crosses or short lines in report units, and the colour text of its lines.
struct TObjGuide {
    QString Color;
    uint8_t Kind = 0;
    double Size = 0;
};

// A guide at a position across (horizontal guides) or down (vertical guides) the paper, in
// whole report units, with where it lies: "T" top of a row, "M" middle of a vertical gap, "B"
// bottom of a row; "L" left side of a column, "C" middle of a horizontal gap, "R" right side.
struct PageGuide {
    double Position = 0;
    QChar Where;
    TObjGuide Guide;
};

// A stretch along one axis of the paper: where it starts and how long it is, in report units.
struct GuideSpan {
    double From = 0;
    double Length = 0;
};

// One card on a page: its number in the card store and its rectangle in report units from the
// paper's top left corner.
struct PlacedCard {
    int32_t Card = 0;
    QRectF Rect;
};

// One page of a run: its 1-based number and its cards in the order they print.
struct PlannedPage {
    int32_t Number = 0;
    std::vector<PlacedCard> Cards;
};

class TPageReport final : public DeckAttachment {
public:
    explicit TPageReport(TDeck& deck);
    ~TPageReport() override;
    TPageReport(const TPageReport&) = delete;
    TPageReport& operator=(const TPageReport&) = delete;

    // ---- Layout (at the start of every build) --------------------------------------------

    // The paper: width and height in cm as given, turned a quarter when not portrait (the
    // paper's width and height then change places on the page).
    void SetPaper(bool portrait, double pageHeight, double pageWidth);
    // Lays the deck's page, card, margin, gap and guide settings out as margins, columns, rows,
    // column positions, per-page offsets and guide positions, which every later run uses until
    // the next call. The BORDER mark size and the GAP cross size come evaluated, in cm. A card
    // wider or taller than the printable page gives 0 columns or rows; nothing is reported.
    void SetupPageLayout(double markSize, double gapCrossSize);

    // ---- Output ---------------------------------------------------------------------------
    // Every file is written under a temporary name in its folder (made when missing) and then
    // renamed into place, so a failed run leaves an earlier file whole. A failure is shown
    // through the message handler with the file name, and the call returns false.

    // The pages as one PDF file with the title, the creator "Quarvex" and, with pdfA, as
    // PDF/A-1b. jpegImages lets card images be stored as JPEG, otherwise they are stored
    // losslessly. The author, the compression level (0-3) and scaled images are taken for
    // compatibility; the PDF writer compresses at its own level and keeps the author out of
    // the file. With openAfter the file is opened in the desktop's PDF viewer once written.
    // The card images are read and compressed on worker threads ahead of the pages; a card
    // whose stored image cannot be read or compressed fails the file, its number in the
    // message. A card the store no longer holds leaves its place empty.
    bool WritePDF(const QString& title, const QString& fileName, bool openAfter, bool jpegImages,
        bool scaledImages, int32_t compressionLevel, bool pdfA, const QString& author);
    // One 24-bit BMP file per page at dpi, named <fileName without extension>_<n>.bmp for
    // n = 1 to the page count, with the resolution written. With showMessage, the message
    // "Export to BMP complete, filename(s): <name>_(n).bmp" once all are written. A page of
    // more pixels than a work bitmap may have is refused with a message naming the size.
    bool WriteBMPPages(const QString& fileName, int32_t dpi, bool showMessage);
    // One page of a run as a 24-bit picture at dpi on white paper, with its resolution; a null
    // picture, after a message naming fileName, when it would be too large.
    QImage RenderPage(const PlannedPage& page, int32_t dpi, const QString& fileName);
    // The number of pages of the last run (0 before any).
    int32_t PageCount() const { return m_pageCount; }

    // ---- Composing ------------------------------------------------------------------------

    // The pages of a run with the last layout: the cards of the deck's card store in its
    // order and filter, row by row from left to right, a new page when the page is full or
    // the PAGEBREAK value changes. Sets PageCount. The store's current card is kept.
    std::vector<PlannedPage> LayoutPages();
    // The paper in its orientation for a paged device.
    QPageLayout PaperLayout() const;
    // The paper's width and height in report units, in its orientation.
    QSizeF PaperSize() const;
    // Paints every page on the device (which begins a page per newPage): the painter is begun
    // on the device here. False when the device cannot be painted on.
    bool PaintPages(QPagedPaintDevice& device);
    // Paints one page through a painter whose coordinates are report units.
    void PaintPage(QPainter& painter, const PlannedPage& page);

    // ---- Page decorations (u_TPageReport_Decor.cpp) ---------------------------------------
    // Drawn with the page's cards by PaintPage: the paper colour and the edges under the cards
    // first, then guides, page shapes, page texts, the page image, the edges over the guides,
    // and the header and footer texts. The page count is that of the run.

    void PaintPageStart(QPainter& painter, int32_t page);
    void PaintPageEnd(QPainter& painter, int32_t page);
    // The guide thickness in report units as a pen weight in points.
    static double ThicknessToPoints(double thickness);
    // Line index of a guide's colour text: consecutive "#RRGGBB" pieces, taken round; black
    // when there is none.
    static TColor GuideLineColor(const QString& colours, int32_t index);
    // The top (or left) edge of line k of a guide at position.
    double GuideLinePosition(double position, int32_t k) const;
    // The centre of the printable area with the current margins; mirrored for an even page
    // with mirrored margins.
    double PageCenterX(bool mirrored) const;
    double PageCenterY() const;
    // A header or footer text on the page: empty outside its page range, else with the page
    // number, page count, date and time put in and the deck's expressions expanded.
    QString PageLabelText(const TPageLabel& label, int32_t page);
    // More lines on each side of a guide than this are not drawn.
    static constexpr int32_t MaxGuideCount = 100;

    // ---- Fit tests of the print entry points ----------------------------------------------

    // The printable width (paper less the left and right margins) holds the card's width.
    bool CardFitsWidth() const;
    // The printable height holds the card's band (card height and vertical gap).
    bool CardFitsHeight() const;

    // ---- Messages ---------------------------------------------------------------------------

    // Where the messages of the output operations go; by default to standard error.
    void SetMessageHandler(std::function<void(const QString&)> handler);
    // Shows a message of the page output (also those of the print entry points).
    void ShowMessage(const QString& text);
    // The last message shown; empty before any.
    const QString& LastMessage() const { return m_lastMessage; }

    // ---- What the layout computed (report units unless said otherwise) --------------------
    // The guide positions, paper and edge settings are kept for the page decorations. The
    // column positions, the top and bottom margins and the card count of the page follow the
    // page at hand while a run lays pages out; the Base values keep what the layout set.

    double PaperWidth = 210000; // as given, before the orientation
    double PaperHeight = 297000;
    bool Portrait = true;
    double CardWidth = 60000; // the card image
    double CardHeight = 90000;
    double MarginLeft = 0; // the report's current margins
    double MarginRight = 0;
    double MarginTop = 0;
    double MarginBottom = 0;
    int32_t Columns = 0;
    int32_t Rows = 0;
    double ColumnWidth = 0; // card width and horizontal gap
    QList<double> ColumnPositions; // left side of each column on the page at hand
    double DetailBandHeight = 0; // card height and vertical gap

    double GapX = 0;
    double GapY = 0;
    double GuideOffsetX = 0;
    double GuideOffsetY = 0;
    double Oversample = 1.0;
    int32_t GuideCount = 0;
    double GuideThickness = 0;
    double GapMarkOffsetX = 0;
    double GapMarkOffsetY = 0;
    uint8_t GuideHalfSkip = 0; // 0 none; 1 top, 2 bottom, 3 left, 4 right half without guides
    bool GapFill = false;
    bool MirrorMargins = false;
    bool CenterWithoutEdges = false;
    bool EdgesOverGuides = false;
    bool GuidesSkipEven = false;
    bool GuidesSkipOdd = false;
    bool HasEdges = false;
    QString EdgeColor = QStringLiteral("#FFFFFF");
    double EdgeLeft = 0;
    double EdgeRight = 0;
    double EdgeTop = 0;
    double EdgeBottom = 0;
    QString PaperColor = QStringLiteral("#FFFFFF");
    QString PageBreak;
    bool GapBeyondRight = false; // the horizontal gap left no right margin
    double RightMarkWidth = 0;
    bool SingleColumn = false;
    bool PaperPending = false;
    bool LastRowGap = false; // the last row of a full page needs no gap below it
    double BandHeight = 0;
    int32_t CardsBeforeLastRow = 0;
    int32_t CardsPerPage = 0;
    int32_t CardOnPage = 0;
    double BaseMarginTop = 0;
    double BaseMarginBottom = 0;
    double BaseMarginLeft = 0;
    double BaseMarginRight = 0;
    double OddOffsetX = 0;
    double OddOffsetY = 0;
    double EvenOffsetX = 0;
    double EvenOffsetY = 0;
    bool HasOffsetsX = false;
    bool HasOffsetsY = false;
    QList<double> BaseColumnPositions;
    std::vector<PageGuide> HorzGuides; // in list order
    std::vector<PageGuide> VertGuides;
    std::vector<QRectF> PageRects; // the whole paper

private:
    // The page events of a run.
    void StartPage(int32_t page);
    // The band height of the next card; counts it on the page.
    double BeforePrintCard();
    QString BreakValue(int32_t card) const;

    void ComputeColumnsAndRows(double left, double right, double top, double bottom);
    bool CentreHorizontally(double givenLeft, double givenRight, double& left, double& right);
    bool CentreVertically(double givenTop, double givenBottom, double& top, double& bottom);
    void AddVerticalGuides(double markSize, double gapCrossSize);
    void AddHorizontalGuides(double markSize, double gapCrossSize);
    void StorePageSettings();

    // What a guide needs of its page.
    struct GuidePage {
        bool Mirrored = false;
        double Shift = 0; // of the crosses and segments of horizontal guides
        double CenterX = 0;
        double CenterY = 0;
        int32_t Count = 0; // lines on each side
    };
    // The colour of a "|" sequence of colours for the page (one colour serves every page).
    TColor ColorForPage(const QString& colours, int32_t page) const;
    static void FillRect(QPainter& painter, const QRectF& rect, TColor colour);
    void DrawGuideLine(
        QPainter& painter, bool horizontal, double position, GuideSpan span, Qt::PenStyle style, TColor colour);
    void PaintPaper(QPainter& painter, int32_t page);
    void DrawPageEdges(QPainter& painter, int32_t page);
    // The guide count, held to MaxGuideCount with one message per run.
    int32_t DrawnGuideCount();
    void DrawGuides(QPainter& painter, int32_t page);
    void DrawHorizontalGuide(QPainter& painter, const PageGuide& guide, const GuidePage& at);
    void DrawVerticalGuide(QPainter& painter, const PageGuide& guide, const GuidePage& at);
    void DrawPageShapes(QPainter& painter, int32_t page);
    void DrawPageShape(QPainter& painter, const QString& flags, const TObjShape& shape);
    void DrawPageTexts(QPainter& painter, int32_t page);
    void DrawPageText(QPainter& painter, const TObjText& text);
    void DrawPageImage(QPainter& painter, int32_t page);
    void DrawPageLabels(QPainter& painter, const PageLabelLists& lists, const QRectF& band, int32_t page);

    // Draws one card of a page in its rectangle; index counts the cards of the run from 0, page
    // after page.
    using CardDrawer = std::function<void(QPainter& painter, const PlacedCard& placed, size_t index)>;
    void DrawStoredCard(QPainter& painter, const PlacedCard& placed, size_t index);
    void PaintPageWith(QPainter& painter, const PlannedPage& page, size_t firstIndex, const CardDrawer& draw);
    bool PaintPagesOn(QPagedPaintDevice& device, const std::vector<PlannedPage>& pages, bool lossless,
        const CardDrawer& draw);
    bool WriteBMPPage(const QString& fileName, const PlannedPage& page, int32_t dpi);
    // The card images of the pages compressed for the PDF, in the order of the cards, into the
    // spool file; the error text, naming the card, when one cannot be; empty on success.
    QString SpoolCardImages(QIODevice& spool, const std::vector<PlannedPage>& pages, bool jpegImages,
        bool pdfA, PdfImageSpool& images);
    // The pages through the PDF writer into a file, for the paper sizes to be set exactly; each
    // card is a marker of its spooled image.
    bool WriteRawPDF(QIODevice& raw, const std::vector<PlannedPage>& pages, const QString& title,
        bool jpegImages, bool pdfA, const PdfImageSpool& images);
    // The file's folder, made when missing; false, with the message, when it cannot be.
    bool MakeFolderOf(const QString& fileName);
    static QString UnableToCreate(const QString& fileName);

    TDeck& m_deck;
    int32_t m_pageCount = 0;
    bool m_guideCountReported = false;
    // The page image of the run, read once.
    QString m_pageImageFile;
    QImage m_pageImage;
    QString m_lastMessage;
    std::function<void(const QString&)> m_messageHandler;
};

// The page report of the deck, made on first use and kept for the deck's life.
TPageReport& PageReportOf(TDeck& deck);
