// What the printed pages carry besides the cards (headers, footers, page texts and shapes, a
// page image) and the form fields that MODULEPDF and PDFMODULE queue for PDF files. The
// directive check fills them; the page output and the end of the build use them.
#pragma once

#include "core/u_Function_Colors.h"
#include "core/u_Objects.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The font of the header, footer and page-text lines: the last PAGEFONT line above them.
struct PageFont {
    QString Name = QStringLiteral("Arial");
    int32_t Size = 10; // points
    uint8_t Style = 0; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    TColor Color = 0;
};

// One header or footer text; "{P}", "{N}", "{D}" and "{T}" and expressions are expanded when a
// page is printed. An empty page range prints on every page.
struct TPageLabel {
    QString Text;
    QString PageRange;
    PageFont Font;
};

// The three lists of a header or a footer: left, centre and right aligned.
using PageLabelLists = std::array<std::vector<TPageLabel>, 3>;

struct PageDecorations {
    PageLabelLists Header;
    PageLabelLists Footer;
    // The flags text (upper case, trimmed) and the entry, in script order.
    std::vector<std::pair<QString, TObjText>> PageTexts;
    std::vector<std::pair<QString, TObjShape>> PageShapes;
    QString PageImage; // empty: none
    bool PageImageProportional = false;
    bool PageImageSkipEven = false;
    bool PageImageSkipOdd = false;

    // Appended to the list of the alignment "LEFT", "CENTER" or "RIGHT" (exactly); any other
    // alignment adds nothing and gives false.
    static bool AddLabel(PageLabelLists& lists, QStringView alignment, const TPageLabel& label);
    static bool HasLabels(const PageLabelLists& lists);
    void Clear() { *this = PageDecorations(); }
};

// One pending form field of a PDF file: a text field or a checkbox placed on a page of the
// source file, written with the others of the same result and source when the build ends.
// Positions and sizes are in screen pixels (ScreenPixelsPerInch); the field's rectangle is
// (PosX, PosY) to (PosX + Width, PosY + Height) from the page's top left corner.
class TModulePDF {
public:
    enum Kind : int32_t { TextField = 0, CheckBox = 1 };

    double Width = 0;
    double Height = 0;
    double PosX = 0;
    double PosY = 0;
    int32_t Page = 1;
    int32_t FontSize = 10;
    QString ResultFile;
    QString FontName = QStringLiteral("Arial");
    QString SourceFile;
    QString Alignment = QStringLiteral("LEFT");
    TColor FontColor = 0x000000;
    TColor BackColor = 0xFFFFFF;
    bool Multiline = false;
    bool Transparent = false;
    QString Text;
    int32_t FieldType = TextField;

    // The key that groups the fields of one written file: result + "|" + source.
    QString Key() const { return ResultFile + u'|' + SourceFile; }
};
