// The script-function, visual-kind, frame-anchor, placeholder, block-word and hint tables, and
// their lookups.
//
// This file is saved as UTF-8 and its literals stay UTF-8 in the program; the character of code
// 133 is written as the escape \u0085 so that it stays visible (see ConstText()).
#include "u_Const_Functions.h"

#include "u_Const.h"

#include <QString>

#include <algorithm>
#include <iterator>

// Kept in ordinal byte order because FindFunction binary-searches it with std::lower_bound; a row
// out of place makes lookups near it return 0. The 21 FRAME rows sit between FILTER and
// GRADIENTSEQ, so from GRADIENTSEQ on a row number no longer equals the function code in
// ScriptFunctionNames.
const TFunction FunctionSyntaxTable[FunctionSyntaxCount] = {
    {"AUTOLABEL", "[label]=AUTOLABEL(start, end{, step, separator, padding})"},
    {"AUTORANGE", "[label]=AUTORANGE({number})"},
    {"CALC", "[label]=CALC(flags SCTROGPMNAIHEFDX123JKLU{, value1, value2})"},
    {"CASESTRING", "[label]=CASESTRING(string{, flags ULF})"},
    {"COLRGB", "[label]=COLRGB(red, green, blue)"},
    {"CONCAT", "[label]=CONCAT(param1, repeat1, param2, repeat2, \u0085paramN, repeatN)"},
    {"CONCAT1", "[label]=CONCAT1(param1, param2, \u0085paramN)"},
    {"COOFRAME", "[label]=COOFRAME(frame)"},
    {"COOFRAMES", "[label]=COOFRAMES(number, frame)"},
    {"COOICON", "[label]=COOICON(key{, type, width, height, index})"},
    {"DIRFILES", "[label]=DIRFILES(path, extension)"},
    {"ENVIRONMENT", "[label]=ENVIRONMENT(variable)"},
    {"EVAL", "[label]=EVAL(sequence)"},
    {"EXPAND", "[label]=EXPAND(sequence, numseq{, numele})"},
    {"FILEREAD", "[label]=FILEREAD(filename)"},
    {"FILTER", "[label]=FILTER(sequence, filter1, filter2, \u0085filterN)"},
    {"FRAMEBAR", "[label]=FRAMEBAR(pos x1, pos y1, pos x2, pos y2, frame width, frame height, number{, zoom})"},
    {"FRAMEBEZIER", "[label]=FRAMEBEZIER(pos x1, pos y1, handle x1, handle y1, handle x2, handle y2, pos x2, pos y2, frame width, frame height, number{, zoom, schema})"},
    {"FRAMEBOX", "[label]=FRAMEBOX(pos x, pos y, width, height, frame width, frame height{, flags LNPCER.-_WB, zoom x, zoom y})"},
    {"FRAMECLOCK", "[label]=FRAMECLOCK(pos x, pos y, width, height, frame width, frame height, number{, angle, zoom, start, end, factor, flags ILRSP})"},
    {"FRAMECOUNT", "[label]=FRAMECOUNT(frame1, frame2, \u0085frameN)"},
    {"FRAMEDISK", "[label]=FRAMEDISK(frame center, frame radius{, flags OHCRA})"},
    {"FRAMEHEX", "[label]=FRAMEHEX(pos x, pos y, width, height, hex size{, flags LNPC2EOI.-_XSAMFT, zoom x, zoom y, scale x, scale y})"},
    {"FRAMEIMAGE", "[label]=FRAMEIMAGE(frames, \"image file\", color{, level, perc.})"},
    {"FRAMELINE", "[label]=FRAMELINE(frame start, frame end)"},
    {"FRAMELIST", "[label]=FRAMELIST(frame1, frame2, \u0085frameN)"},
    {"FRAMEMAZE", "[label]=FRAMEMAZE(frames, width, height{, start x, start y, flags SME, frames})"},
    {"FRAMEMELD", "[label]=FRAMEMELD(frame1, frame2, \u0085frameN)"},
    {"FRAMEMOSAIC", "[label]=FRAMEMOSAIC(folder, pox x, pos y, width, height{, page, flags HVS, zoom})"},
    {"FRAMENET", "[label]=FRAMENET(frame group 1, frame group 2{, min dist, max dist, flags LF1234})"},
    {"FRAMEPATH", "[label]=FRAMEPATH(frame start, frame end{, flags FLDSET, exclusions})"},
    {"FRAMEPATTERN", "[label]=FRAMEPATTERN(frame1, frame2, frame3{, flags LNPCER.-_})"},
    {"FRAMEPER", "[label]=FRAMEPER(frame group, width{, flags 1234VNE, margin})"},
    {"FRAMERECT", "[label]=FRAMERECT(frame start, frame end)"},
    {"FRAMESUB", "[label]=FRAMESUB(frame1, frame2)"},
    {"FRAMETRANS", "[label]=FRAMETRANS(frame group, x offset, y offset{, horiz. change, vert. change, flags SCHVMR, angle, root})"},
    {"FRAMETRI", "[label]=FRAMETRI(frame1, frame2, frame3{, flags OI})"},
    {"GRADIENTSEQ", "[label]=GRADIENTSEQ(gradient, number{, element})"},
    {"GROUP", "[label]=GROUP(sequence{, function})"},
    {"HTMLTOANSI", "[label]=HTMLTOANSI(string)"},
    {"IMAGECREATE", "[label]=IMAGECREATE(\"script\", \"param1\", \"param2\", \"param3\", \"param4\", \"param5\")"},
    {"INDEX", "[label]=INDEX(substring, string{, number})"},
    {"INFO", "[label]=INFO(flags SFPCNRWHDUYMAOIEXLGB)"},
    {"INFOFIELDS", "[label]=INFOFIELDS(filename1{, filename2, ...filenameN})"},
    {"INFOFILE", "[label]=INFOFILE(flag, filename)"},
    {"INFOSHEETS", "[label]=INFOSHEETS(filename)"},
    {"JOIN", "[label]=JOIN(sequence1, sequence2, \u0085sequenceN)"},
    {"JOINIF", "[label]=JOINIF(sequence, value1, condition, value2, sequence true{, sequence false, flags MSN})"},
    {"LABELRANGE", "[label]=LABELRANGE(sequence{, value, offset})"},
    {"LABELSTRING", "[label]=LABELSTRING(sequence{, number})"},
    {"LABELSUB", "[label]=LABELSUB(sequence , \"range\")"},
    {"LENGTH", "[label]=LENGTH(sequence)"},
    {"LOOKUP", "[label]=LOOKUP(value, list)"},
    {"MEASURE", "[label]=MEASURE(pos x, pos y, direction)"},
    {"PDFMERGE", "[label]=PDFMERGE(pdf_result, pdf_source{, pdf_range, pdf_rotation})"},
    {"PDFMODULE", "[label]=PDFMODULE(pdf_result, pdf_source, page, pos x, pos y, width, height{, text, alignment, multiline, transparent, type})"},
    {"PDFPAGES", "[label]=PDFPAGES(pdf_file)"},
    {"PRODUCT", "[label]=PRODUCT(sequence1, sequence2, \u0085sequenceN)"},
    {"RANGEADD", "[label]=RANGEADD(\"range1\", \"range2\", \u0085\"rangeN\")"},
    {"RANGECOUNT", "[label]=RANGECOUNT(\"range\")"},
    {"RANGEINS", "[label]=RANGEINS(\"range\", position, \"range\"{, times, offset})"},
    {"RANGEINT", "[label]=RANGEINT(\"range1\", \"range2\", \u0085rangeN)"},
    {"RANGELABEL", "[label]=RANGELABEL(sequence)"},
    {"RANGEMERGE", "[label]=RANGEMERGE(\"range1\", \"range2\", \u0085\"rangeN\")"},
    {"RANGEMUL", "[label]=RANGEMUL(\"range1\", num1, \"range2\", num2, \u0085\"rangeN\", numN)"},
    {"RANGEREM", "[label]=RANGEREM(\"range1\", \"range2\", \u0085rangeN)"},
    {"RANGEREP", "[label]=RANGEREP(\"range1\", \"range2\", \u0085\"rangeN\")"},
    {"RANGESUB", "[label]=RANGESUB(\"range\", start{, number})"},
    {"RANGETRANS", "[label]=RANGETRANS(\"range\", offset)"},
    {"REPEAT", "[label]=REPEAT(\"string\", number)"},
    {"REPLACE", "[label]=REPLACE(\"string\", \"from\", \"to\"{, flags CIMSQ})"},
    {"ROUND", "[label]=ROUND(value{, precision, keyword})"},
    {"SAVELABEL", "[label]=SAVELABEL(\"filename\", label1{, label2, \u0085labelN})"},
    {"SCHEMA", "[label]=SCHEMA(sequence, number, header, footer, body)"},
    {"STRINGLABEL", "[label]=STRINGLABEL(\"string\"{, length})"},
    {"STRINGSUB", "[label]=STRINGSUB(\"string\", start{, length})"},
    {"TAGFRAME", "[label]=TAGFRAME(frame{, tag})"},
    {"TOKENIZE", "[label]=TOKENIZE(\"string\", number{, separator, default})"},
    {"TOKENIZESEQ", "[label]=TOKENIZESEQ(\"string\", number, separator{, default})"},
    {"TRANSLATE", "[label]=TRANSLATE(sequence, sequence key, sequence value)"},
    {"TRIMSTRING", "[label]=TRIMSTRING(string{, flags RL})"},
};

// Sorted with the "(" included, which keeps the bare-name order because "(" (0x28) sorts below
// digits and letters: "CONCAT(" comes before "CONCAT1(" and "INFO(" before "INFOFIELDS(". The
// trailing number is the code FunctionCode returns, so inserting a name renumbers every later
// function.
const char* const ScriptFunctionNames[ScriptFunctionCount] = {
    "AUTOLABEL(", // 1
    "AUTORANGE(", // 2
    "CALC(", // 3
    "CASESTRING(", // 4
    "COLRGB(", // 5
    "CONCAT(", // 6
    "CONCAT1(", // 7
    "COOFRAME(", // 8
    "COOFRAMES(", // 9
    "COOICON(", // 10
    "DIRFILES(", // 11
    "ENVIRONMENT(", // 12
    "EVAL(", // 13
    "EXPAND(", // 14
    "FILEREAD(", // 15
    "FILTER(", // 16
    "GRADIENTSEQ(", // 17
    "GROUP(", // 18
    "HTMLTOANSI(", // 19
    "IMAGECREATE(", // 20
    "INDEX(", // 21
    "INFO(", // 22
    "INFOFIELDS(", // 23
    "INFOFILE(", // 24
    "INFOSHEETS(", // 25
    "JOIN(", // 26
    "JOINIF(", // 27
    "LABELRANGE(", // 28
    "LABELSTRING(", // 29
    "LABELSUB(", // 30
    "LENGTH(", // 31
    "LOOKUP(", // 32
    "MEASURE(", // 33
    "PDFMERGE(", // 34
    "PDFMODULE(", // 35
    "PDFPAGES(", // 36
    "PRODUCT(", // 37
    "RANGEADD(", // 38
    "RANGECOUNT(", // 39
    "RANGEINS(", // 40
    "RANGEINT(", // 41
    "RANGELABEL(", // 42
    "RANGEMERGE(", // 43
    "RANGEMUL(", // 44
    "RANGEREM(", // 45
    "RANGEREP(", // 46
    "RANGESUB(", // 47
    "RANGETRANS(", // 48
    "REPEAT(", // 49
    "REPLACE(", // 50
    "ROUND(", // 51
    "SAVELABEL(", // 52
    "SCHEMA(", // 53
    "STRINGLABEL(", // 54
    "STRINGSUB(", // 55
    "TAGFRAME(", // 56
    "TOKENIZE(", // 57
    "TOKENIZESEQ(", // 58
    "TRANSLATE(", // 59
    "TRIMSTRING(", // 60
};

// Indexed by row, not searched, so row i must stay the kind whose VisualKind value is i (Brush = 2
// through Vector = 40); adding a row means shifting the enum with it. For example, Line (24) has
// Geometry 2 and Linerect (25) has Geometry 3, while Track and Trackrect share icon 35.
const TVisualTools VisualKinds[VisualKindCount] = {
    {"", "COMMENT", 0, 0, 1, 0, -1, ""}, // 0
    {"", "COMMENT", 0, 0, 1, 0, -1, ""}, // 1
    {"Brush", "BRUSH", 0, 0, 0, 1, 15, ""}, // 2
    {"Button", "BUTTON", 1, 0, 1, 1, 14, ""}, // 3
    {"Circle", "CIRCLE", 1, 0, 1, 1, 2, ""}, // 4
    {"Edge", "EDGE", 0, 0, 0, 1, 16, ""}, // 5
    {"Ellipse", "ELLIPSE", 1, 0, 1, 1, 3, ""}, // 6
    {"EndLayer", "ENDLAYER", 0, 0, 0, 0, 38, ""}, // 7
    {"Font", "FONT", 0, 0, 0, 0, 9, ""}, // 8
    {"FontRange", "FONTRANGE", 0, 0, 0, 1, 17, ""}, // 9
    {"Grid", "GRID", 1, 0, 1, 1, 18, ""}, // 10
    {"Hexgrid", "HEXGRID", 1, 1, 1, 1, 19, ""}, // 11
    {"HTMLBorder", "HTMLBORDER", 0, 0, 0, 0, 27, ""}, // 12
    {"HTMLFile", "HTMLFILE", 0, 1, 1, 1, 26, "File"}, // 13
    {"HTMLFont", "HTMLFONT", 0, 0, 0, 0, 23, ""}, // 14
    {"HTMLImage", "HTMLIMAGE", 0, 0, 0, 1, 33, ""}, // 15
    {"HTMLKey", "HTMLKEY", 0, 0, 0, 1, 28, ""}, // 16
    {"HTMLMargins", "HTMLMARGINS", 0, 0, 0, 0, 29, ""}, // 17
    {"HTMLText", "HTMLTEXT", 3, 1, 1, 1, 22, "Text"}, // 18
    {"Icon", "ICON", 0, 0, 0, 1, 30, ""}, // 19
    {"Icons", "ICONS", 1, 1, 1, 1, 31, "Keys"}, // 20
    {"Image", "IMAGE", 1, 1, 1, 1, 32, "Image"}, // 21
    {"ImageFilter", "IMAGEFILTER", 0, 0, 0, 0, 39, ""}, // 22
    {"Layer", "LAYER", 0, 0, 0, 0, 37, ""}, // 23
    {"Line", "LINE", 1, 0, 2, 1, 12, ""}, // 24
    {"Linerect", "LINERECT", 1, 0, 3, 1, 13, ""}, // 25
    {"Pie", "PIE", 1, 0, 1, 1, 20, ""}, // 26
    {"Polygon", "POLYGON", 1, 1, 1, 1, 8, ""}, // 27
    {"QRCode", "QRCODE", 0, 1, 1, 1, 21, "QRCode"}, // 28
    {"Rectangle", "RECTANGLE", 1, 0, 1, 1, 4, ""}, // 29
    {"Rhombus", "RHOMBUS", 1, 0, 1, 1, 6, ""}, // 30
    {"Roundrect", "ROUNDRECT", 1, 0, 1, 1, 5, ""}, // 31
    {"RTFFile", "RTFFILE", 0, 1, 1, 1, 25, "File"}, // 32
    {"RTFText", "RTFTEXT", 0, 1, 1, 1, 24, "Text"}, // 33
    {"Star", "STAR", 1, 1, 1, 1, 7, ""}, // 34
    {"Symbol", "SYMBOL", 0, 1, 1, 1, 34, "Symbol"}, // 35
    {"Text", "TEXT", 2, 1, 1, 1, 10, "Text"}, // 36
    {"TextFont", "TEXTFONT", 2, 1, 1, 1, 11, "Text"}, // 37
    {"Track", "TRACK", 1, 1, 2, 1, 35, ""}, // 38
    {"Trackrect", "TRACKRECT", 1, 1, 3, 1, 35, ""}, // 39
    {"Vector", "VECTOR", 1, 0, 1, 1, 36, "Image"}, // 40
};

// Grouped by Group from 1 to 6 and scanned from the top, so the first equal name wins and a
// duplicate further down would never be reached. Two-letter and three-letter names that share a
// start, such as "TC" and "TCL", stay separate because matching is exact.
const TFrameInfo FrameAnchorTable[FrameAnchorCount] = {
    {"TL", 1},
    {"TC", 1},
    {"TR", 1},
    {"CL", 1},
    {"CC", 1},
    {"CR", 1},
    {"BL", 1},
    {"BC", 1},
    {"BR", 1},
    {"TW", 3},
    {"CW", 3},
    {"BW", 3},
    {"TS", 3},
    {"BS", 3},
    {"HL", 2},
    {"HC", 2},
    {"HR", 2},
    {"SL", 2},
    {"SR", 2},
    {"PTL", 4},
    {"PTC", 4},
    {"PTR", 4},
    {"PCL", 4},
    {"PCC", 4},
    {"PCR", 4},
    {"PBL", 4},
    {"PBC", 4},
    {"PBR", 4},
    {"HTL", 5},
    {"HTR", 5},
    {"HBL", 5},
    {"HBR", 5},
    {"TTL", 5},
    {"TTC", 5},
    {"TTR", 5},
    {"TCL", 5},
    {"TCR", 5},
    {"TBL", 5},
    {"TBC", 5},
    {"TBR", 5},
    {"ET", 6},
    {"EB", 6},
    {"EL", 6},
    {"ER", 6},
    {"ED", 6},
    {"EG", 6},
};

// Flat array of pairs: pair p is entries 2p (background) and 2p + 1 (text). For example, pair 6 is
// "#FFFF00" on entries 12 and 13, with "#000000" text on it.
const char* const PlaceholderColors[PlaceholderColorCount] = {
    "#000000", "#FFFFFF", // 0
    "#FF0000", "#FFFFFF", // 1
    "#00FF00", "#FFFFFF", // 2
    "#0000FF", "#FFFFFF", // 3
    "#00FFFF", "#FFFFFF", // 4
    "#FF00FF", "#FFFFFF", // 5
    "#FFFF00", "#000000", // 6
    "#404040", "#FFFFFF", // 7
    "#808080", "#FFFFFF", // 8
    "#C0C0C0", "#000000", // 9
    "#660000", "#FFFFFF", // 10
    "#990000", "#FFFFFF", // 11
    "#CC0000", "#000000", // 12
    "#006600", "#FFFFFF", // 13
    "#009900", "#FFFFFF", // 14
    "#00CC00", "#000000", // 15
    "#000066", "#FFFFFF", // 16
    "#000099", "#FFFFFF", // 17
    "#0000CC", "#FFFFFF", // 18
    "#66FF00", "#000000", // 19
    "#99FF00", "#000000", // 20
    "#CCFF00", "#000000", // 21
    "#0066FF", "#FFFFFF", // 22
    "#0099FF", "#FFFFFF", // 23
    "#00CCFF", "#000000", // 24
    "#FF0066", "#FFFFFF", // 25
    "#FF0099", "#FFFFFF", // 26
    "#FF00CC", "#FFFFFF", // 27
};

// Read only through HintText, which takes the number in the comment above each entry and subtracts
// 1. The texts hold <b> markup, so they are shown as HTML rather than plain text.
const char* const HintTexts[HintTextCount] = {
    // 1
    "as a start, you can enter all card data into a spreadsheet (one row for each card, one column for each data), save it, and drag that file here.",
    // 2
    "in Windows it is better to add the <b>E</b> flag to <b>HTMLTEXT</b>, so the Explorer engine is used, which has more features than the internal one.",
    // 3
    "in <b>HTMLTEXT</b>, with the Explorer engine, is better to use <b>B</b> flag for the transparency, instead of <b>T</b>.",
    // 4
    "in <b>HTMLTEXT</b>, instead of the flags <b>2</b>/<b>4</b>/<b>8</b> is better to use an <b>OVERSAMPLE</b> line.",
    // 5
    "if key strings longer than one character are used in <b>ICON</b>, the length must be specified as the 14th parameter of the <b>ICONS</b> command.",
    // 6
    "if you use a spreadsheet, it is better to link directly the .xlsx/.xls/.ods file.",
    // 7
    "if you specify <b>1</b> as the range, the <b>ICON</b> line is applied only to the first card.",
    // 8
    "in Linux it is better to add the <b>A</b> flag to <b>HTMLTEXT</b>, so the alternative internal engine is used, which has more features than the old internal one.",
    // 9
    "the path for the Chrome executable in the Config is not valid.",
    // 10
    "you have used more than one <b>BORDER</b> line, only the last is considered.",
    // 11
    "remember that <b>LINKMULTI</b> makes copies of all duplicate cards. If you want to actually create them, you need to add a line <b>LINKMULCOPY=OFF</b> before it.",
    // 12
    "you can get the same results as the \"Save images\" button using the command SAVE in the script.",
    // 13
    "you can get the same results as the \"PDF\" button using the command SAVEPDF in the script.",
    // 14
    "you can get the same results as the \"GIFa\" button using the command SAVEGIFA in the script.",
    // 15
    "remember that vertical alignments in HTMLMARGINS do not work with the internal HTMLTEXT engine, better to indicate another engine (E, A, or K).",
    // 16
    "it is best to remove special characters from column names in your spreadsheet.",
    // 17
    "THREADS is not used when RENDER or a manual range render is present.",
    // 18
    "if you use the N flag to read transparency from .png files, you do not need to use the T flag as well.",
    // 19
    "if you save a script with the name \"newScriptTemplate.txt\" in the same folder as the program, it will be displayed every time you press the \"New\" button, instead of an empty script.",
    // 20
    "in the PAGE directive it is better to specify the HV flags so the result is always centered on the page.",
};

// Each opening tag is at an even index and its closing tag at the next odd index.
const char* const HtmlStyleTags[HtmlStyleTagCount] = {
    "<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "<s>", "</s>", "<sup>", "</sup>", "<sub>", "</sub>",
};

// Plain words without "=", unlike several entries of BlockOpeners and BlockMiddles.
const char* const BlockKeywords[BlockKeywordCount] = {
    "IF", "ELSE", "FOR", "NEXT", "MACRO", "END", "CASE", "FRAME", "LAYER", "LINK", "SECTION", "SELECT",
    "SEQUENCE", "VISUAL", "IMAGEENC",
};

// Entry i lines up with entry i of BlockClosers (IF= with ENDIF, FOR= with NEXT, MACRO= with END,
// IMAGEENC with ENDIMAGEENC); both lists hold 10 entries. Where "=" appears, it is part of the
// string.
const char* const BlockOpeners[BlockOpenerCount] = {
    "IF=", "FOR=", "MACRO=", "FRAME", "LAYER", "SECTION=", "SELECT=", "SEQUENCE=", "VISUAL=", "IMAGEENC",
};

const char* const BlockMiddles[BlockMiddleCount] = {"ELSEIF=", "ELSE", "CASE="};

const char* const BlockClosers[BlockCloserCount] = {
    "ENDIF", "NEXT", "END", "ENDFRAME", "ENDLAYER", "ENDSECTION", "ENDSELECT", "ENDSEQUENCE", "ENDVISUAL",
    "ENDIMAGEENC",
};

// Single chars, not strings, so nothing ends the array; loop up to QuoteTriggerCharCount.
const char QuoteTriggerChars[QuoteTriggerCharCount] = {'"', ',', ';'};

namespace {

// The names are ASCII, so a Latin-1 view compares them with UTF-16 text byte for byte.
int CompareAscii(const char* tableText, QStringView text)
{
    // QLatin1String::compare gives a negative, zero or positive result in UTF-16 code-unit order,
    // which for ASCII is the same ordinal order the tables are sorted in.
    return QLatin1String(tableText).compare(text, Qt::CaseSensitive);
}

// The 1-based position of `wanted` in a table sorted in ordinal order; 0 when it is absent.
template <typename Row, typename Key>
int SortedPosition(const Row* first, const Row* last, QStringView wanted, Key key)
{
    // The comparator lower_bound calls as (row, value): true while the row's name sorts before the
    // wanted text.
    const auto before = [&](const Row& row, QStringView text) { return CompareAscii(key(row), text) < 0; };
    // Binary search: the first row not before `wanted`, which is either the match or the row a new
    // name would be inserted before.
    const Row* const found = std::lower_bound(first, last, wanted, before);
    // A miss lands on a neighbour. For example, "FRAMEX" lands on GRADIENTSEQ, because FRAMETRI
    // sorts below it, and then fails the equality test. An empty name lands on the first row and
    // fails too.
    if (found == last || CompareAscii(key(*found), wanted) != 0)
        return 0;
    // One-based so that 0 can mean absent; a match on the first row gives 1.
    return static_cast<int>(found - first) + 1;
}

} // namespace

// Searches every row, including the FRAME functions. For example, "CALC" gives 3 and "FRAMEBAR"
// gives 17.
int FindFunction(QStringView name)
{
    return SortedPosition(std::begin(FunctionSyntaxTable), std::end(FunctionSyntaxTable), name,
        [](const TFunction& row) { return row.Name; });
}

const TFunction* FunctionByRow(int row)
{
    // Row 0, which is what FindFunction returns for an unknown name, falls in here, so
    // FunctionByRow(FindFunction(x)) gives nullptr for any unknown x.
    if (row < 1 || row > FunctionSyntaxCount)
        return nullptr;
    return &FunctionSyntaxTable[row - 1];
}

int FunctionCode(QStringView callPrefix)
{
    // The key must include the "(": a bare "CALC" sorts just before "CALC(" and is unequal to it,
    // so it gives 0, while "CALC(" gives 3.
    return SortedPosition(std::begin(ScriptFunctionNames), std::end(ScriptFunctionNames), callPrefix,
        [](const char* prefix) { return prefix; });
}

// Codes and rows differ after the FRAME block, so the code is mapped to its prefix, the prefix to
// its name, and the name to its row. For example, code 17 is "GRADIENTSEQ(", whose name is on row
// 38 (16 rows before it plus 21 FRAME rows plus 1).
const TFunction* FunctionByCode(int code)
{
    if (code < 1 || code > ScriptFunctionCount)
        return nullptr;
    const QString prefix = ConstText(ScriptFunctionNames[code - 1]);
    // Every prefix ends with "(", so chopped(1) leaves the bare name FindFunction expects and
    // never works on an empty string.
    return FunctionByRow(FindFunction(QStringView(prefix).chopped(1)));
}

QString FunctionSyntax(QStringView name)
{
    // An unknown name gives FunctionByRow nullptr, and so an empty QString.
    const TFunction* const function = FunctionByRow(FindFunction(name));
    return function ? ConstText(function->Syntax) : QString();
}

QString FunctionCallSyntax(QStringView name)
{
    const QString syntax = FunctionSyntax(name);
    // Every syntax line starts with "[label]=", so the first "=" is the one after the label. An
    // empty syntax has none (-1) and is returned unchanged.
    const qsizetype equals = syntax.indexOf(QLatin1Char('='));
    // For example, "[label]=LENGTH(sequence)" has its "=" at index 7, so mid(8) leaves
    // "LENGTH(sequence)".
    return equals < 0 ? syntax : syntax.mid(equals + 1);
}

const TVisualTools* VisualKindByRow(int row)
{
    // Zero-based, unlike the function and hint lookups, because rows 0 and 1 are real entries.
    if (row < 0 || row >= VisualKindCount)
        return nullptr;
    return &VisualKinds[row];
}

int FrameAnchorGroup(QStringView anchor)
{
    // The table is in anchor-group order, not name order, and short enough to scan.
    for (const TFrameInfo& info : FrameAnchorTable)
        if (CompareAscii(info.Anchor, anchor) == 0)
            return info.Group;
    return 0;
}

PlaceholderColorPair PlaceholderColorsOf(int n)
{
    // C++ % keeps the sign of n, so the result is shifted into range before the second modulo. For
    // example, n = -1 gives -1 + 28 = 27, so pair 27; n = 30 gives 2.
    const int pair = ((n % PlaceholderPairCount) + PlaceholderPairCount) % PlaceholderPairCount;
    // The background is at the even index and the text colour right after it. For example, pair 27
    // reads entries 54 and 55, the last two of the 56.
    return {PlaceholderColors[2 * pair], PlaceholderColors[2 * pair + 1]};
}

const char* HintText(int n)
{
    // One-based: n = 0, negative n or any n above 20 gives nullptr rather than reading outside the
    // array.
    if (n < 1 || n > HintTextCount)
        return nullptr;
    return HintTexts[n - 1];
}
