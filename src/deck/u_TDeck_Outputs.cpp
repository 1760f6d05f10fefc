// The deck's output requests (PDF files, page images, PDF merges, PDF form fields), the image-file test of the
// directive check, and the DISPLAY area of a card.
#include "u_TDeck_Outputs.h"
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "deck/u_DMData.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsHttpUrl(QStringView text)
{
    return text.startsWith(u"http://", Qt::CaseInsensitive)
        || text.startsWith(u"https://", Qt::CaseInsensitive);
}

bool HasFilePart(QStringView name)
{
    // When there is no separator, lastIndexOf gives -1, so any non-empty name passes; "dir/"
    // fails, and so does an empty name, because -1 < -1 is false.
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return separator < name.size() - 1;
}

} // namespace

void TDeck::AddPdfOutput(const TPDFData& output) { PdfOutputs.push_back(output); }

void TDeck::AddPageImageOutput(const PageImageOutput& output) { PageImageOutputs.push_back(output); }

void TDeck::AddPdfMerge(const PdfMerge& merge)
{
    // A request equal to an earlier one in all four fields is dropped.
    if (std::find(PdfMerges.begin(), PdfMerges.end(), merge) == PdfMerges.end())
        PdfMerges.push_back(merge);
}

void TDeck::AddPdfFormField(const TModulePDF& field) { PdfFormFields.push_back(field); }

void TDeck::ClearOutputRequests()
{
    PdfOutputs.clear();
    PageImageOutputs.clear();
    PdfMerges.clear();
    PdfFormFields.clear();
    // Page decorations and the store's filter range are reset along with the requests.
    Decorations->Clear();
    Store->SetFilterRange(QString());
}

QString TDeck::FindDeckFile(const QString& name) const
{
    if (const QString found = FindFileIgnoringCase(name); !found.isEmpty())
        return found;
    // An absolute name that was not found as given is not searched for under the deck's folders.
    if (!QDir::isRelativePath(name))
        return QString();
    // A relative name is tried under ZipFolder first and then under Folder; empty folders are
    // skipped.
    for (const QString& base : { ZipFolder, Folder })
        if (!base.isEmpty())
            if (const QString found = FindFileIgnoringCase(QDir(TrimBlanks(base)).filePath(name)); !found.isEmpty())
                return found;
    return QString();
}

bool TDeck::CheckImageFiles(QStringView text, int32_t line, TLog& log)
{
    // Text holding character 1 or 2 is passed without checking any file.
    if (text.contains(QChar(1)) || text.contains(QChar(2)))
        return true;
    bool result = true;
    for (const QString& element : SplitSequence(text)) {
        const QString name
            = TrimBlanks(StripQuotes(TrimBlanks(DecodeCharCodes(element)))).replace(u'\\', u'/');
        // Names with braces, web addresses and folder-only names are not checked.
        if (name.isEmpty() || name.contains(u'{') || name.contains(u'}') || IsHttpUrl(name)
            || !HasFilePart(name))
            continue;
        if (!FindDeckFile(name).isEmpty())
            continue;
        if (DMBase().UsePlaceholders && MakePlaceholderImage(name, line, log))
            continue;
        // The loop goes on after a missing file, so every missing image of the text is reported.
        log.AddProblem(QStringLiteral("Missing image file <") + name + u'>', GetLineOrigin(line));
        result = false;
    }
    return result;
}

QRect TDeck::DisplayAreaPixels(QStringView x, QStringView y, QStringView width, QStringView height)
{
    const double left = CoordTextToUnitsX(x);
    const double top = CoordTextToUnitsY(y);
    // The right and bottom edges are summed in units before conversion, so each edge is rounded
    // only once.
    const double right = left + CoordTextToUnitsX(width);
    const double bottom = top + CoordTextToUnitsY(height);
    QRect area;
    // QRect treats its right and bottom as inclusive, so width() is one more than the pixel
    // difference.
    area.setCoords(UnitsToPixelsX(false, left), UnitsToPixelsY(false, top), UnitsToPixelsX(false, right),
        UnitsToPixelsY(false, bottom));
    return area;
}

QSizeF TDeck::DisplayAreaCm(QStringView width, QStringView height)
{
    return { UnitToCm(Units, CoordTextToUnitsX(width)), UnitToCm(Units, CoordTextToUnitsY(height)) };
}

bool TDeck::SetFolder(const QString& folder)
{
    // A relative folder is resolved against the script's folder, or against the current directory
    // when the deck has no file name.
    const QString scriptFolder = FileName.isEmpty() ? QDir::currentPath() : QFileInfo(FileName).absolutePath();
    const QString name = NormalizePath(StripQuotes(folder.trimmed()));
    const QFileInfo target(QDir(scriptFolder).filePath(name));
    // An empty name or a path that is not a directory returns false and leaves Folder unchanged.
    if (name.isEmpty() || !target.isDir())
        return false;
    Folder = QDir::cleanPath(target.absoluteFilePath());
    return true;
}
