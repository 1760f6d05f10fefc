// The starting script of a new deck: the new-deck wizard's choices, their checks, the lines
// written from them and the automatic layout of a linked data file.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// Each enum lists its choices in the order the wizard shows them (the stored item index).
enum class NewDeckBorder { Rectangle, Rounded, Mark, None };
enum class NewDeckPageSize { A3, A4, Letter, Custom };
enum class NewDeckUnit { Cm, Mm, Inch };
enum class NewDeckDpi { Dpi600, Dpi300, Dpi150, Custom };

// Number fields hold the texts as typed (after NormalisedNumberText).
struct NewDeckChoices {
    NewDeckBorder Border = NewDeckBorder::Rectangle;
    QString BorderColor;
    QString BorderThickness;
    QString CardWidth = QStringLiteral("6");
    QString CardHeight = QStringLiteral("9");
    NewDeckPageSize PageSize = NewDeckPageSize::A4;
    NewDeckUnit Unit = NewDeckUnit::Cm;
    QString PageWidth; // custom page size only
    QString PageHeight;
    bool Landscape = false;
    bool CenterPage = true;
    NewDeckDpi Dpi = NewDeckDpi::Dpi300;
    QString CustomDpi;
    QString GapH = QStringLiteral("0");
    QString GapV = QStringLiteral("0");
    QString MarginLeft = QStringLiteral("1");
    QString MarginRight = QStringLiteral("1");
    QString MarginTop = QStringLiteral("1");
    QString MarginBottom = QStringLiteral("1");
    QString CardCount; // empty: no CARDS line
    bool BaseRangeOn = true;
    QStringList ImageLines;
    QStringList TextLines; // FONT and TEXT lines
    bool ColorLabels = false;
    bool GridLabels = false;
    QString GridRows = QStringLiteral("2");
    QString GridColumns = QStringLiteral("2");
    bool GridVisible = false;
    QString ImageFolder; // empty: no image list
    bool UseDirFiles = true; // else the folder's picture files by name
    QString LinkFile; // written only when the file exists
    bool AutoLayout = false;
    bool LayoutGrid = false;
    bool LayoutFrames = false;
};

// A number field's text as the checks and the script take it: every decimalPoint turned into
// "." and the blanks around it removed.
QString NormalisedNumberText(const QString& text, QChar decimalPoint);

// The message of every choice that cannot be written, in the order the fields are checked
// ("<red> is not a valid border color."); empty when every check passes. Grid rows and columns
// must be whole numbers of at least 1.
QStringList NewDeckProblems(const NewDeckChoices& choices);

// The starting script of the choices (which are expected to pass NewDeckProblems). A linked file
// that exists but cannot be read for the automatic layout gets its LINK line without the layout,
// and failure names it; failure is emptied otherwise.
QStringList NewDeckScript(const NewDeckChoices& choices, QString& failure);

// One label per named colour, "[Name]=#RRGGBB", in the table's order.
QStringList ColorLabelLines();

// The labels of a rows x columns grid of cells over the card ("[Cell1]=0,0,2,4.5", numbered row
// by row, zero-padded to the digits of the cell count), and with visible a GRID line drawing it
// on cards 1 to cardCount (an empty range when cardCount is empty). Rows or columns below 1
// count as 1; card sizes that are no numbers as 0.
QStringList GridLabelLines(const QString& cardWidth, const QString& cardHeight, int32_t rows, int32_t columns,
    bool visible, const QString& cardCount);

// The automatic layout of a linked file read as the LINK line "LINK=" + file reads it: a grid of
// frames near a square with one frame per field (column by column), and for each field an image,
// a colour rectangle or a text by what its first value is, between "VISUAL=" and "ENDVISUAL".
// Card sizes that are no numbers count as 6 x 9. A second row shorter than the first gives
// empty values; a file without rows gives no lines. Returns the reading failure naming the
// file (lines empty), or an empty text.
QString AutoLinkLayout(const QString& file, const QString& cardWidth, const QString& cardHeight,
    bool visibleGrid, bool useFrames, QStringList& lines);
