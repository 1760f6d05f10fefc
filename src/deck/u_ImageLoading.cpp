/*
 * Turns an image directive's file parameter into decoded pictures. ImageParameterFile cleans the
 * text and resolves addresses to local files. LoadDirectiveImage, shared by the IMAGE, ICONS and
 * PATTERN entry points, finds the file and checks its content type against its extension. It then
 * either keeps a JPEG's header size for later decoding or decodes the 24-bit picture at once,
 * adding the 32-bit picture for a PNG. DecodeDeferredImage finishes a deferred result with the
 * Cached and AlternateJpeg flags stored in it, so it must get the DirectiveImage the loader
 * returned.
 */
#include "u_ImageLoading.h"

#include "u_ImageFiles.h"
#include "u_TDeck.h"
#include "u_TLog.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_System.h"
#include "core/u_Function_Text.h"

#include <QFileInfo>

namespace {

bool IsPngExt(const QString& ext) { return ext == u".png"; }
bool IsTiffExt(const QString& ext) { return ext == u".tif" || ext == u".tiff"; }
bool IsJpegExt(const QString& ext) { return ext == u".jpg" || ext == u".jpeg"; }

// Converts only when needed, so every DecodeImage24 result is Format_RGB32 and a null image stays
// null.
QImage As24Bit(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The 24-bit picture, from the cache when allowed (TIFF never is).
ImageFileData ReadBitmap24(TDeck& deck, const QString& file, const QString& ext, bool cached, bool alternateJpeg)
{
    // ext is the type read from the content, so a TIFF under any extension bypasses the cache.
    if (cached && !IsTiffExt(ext))
        return deck.GetCachedBitmap(file, alternateJpeg, deck.JpegColorSpace);
    return DecodeImage24(file, alternateJpeg, deck.JpegColorSpace);
}

} // namespace

QString ImageParameterFile(const TDeck& deck, const QString& text, int32_t line, TLog& log)
{
    // Codes are decoded only when a backslash is present; trimming runs both before and after
    // quote removal, so blanks inside the quotes go too.
    QString name = text.contains(u'\\') ? DecodeCharCodes(text) : text;
    name = StripBasicHtmlTags(TrimBlanks(StripQuotes(TrimBlanks(name))));
    return ResolveImageUrl(name, deck.GetLineOrigin(line), deck.Folder, log);
}

QString FindImageFile(const TDeck& deck, const QString& name)
{
    const QString normal = NormalizePath(name);
    if (normal.isEmpty())
        return {};
    if (const QString found = deck.FindDeckFile(normal); !found.isEmpty())
        return found;
    const QString bare = QFileInfo(normal).fileName();
    // There is no retry when the name had no folder part, since that lookup was just made;
    // art/x.png, when not found, retries x.png.
    return bare.isEmpty() || bare == normal ? QString() : deck.FindDeckFile(bare);
}

QString ReaderExtension(const QString& fileName)
{
    const QString header = ImageExtFromHeader(fileName);
    // A PNG saved as .jpg is therefore read by the PNG path.
    return header.isEmpty() ? LowerFileExt(fileName) : header;
}

ImageFileData DecodeImage24(const QString& fileName, bool alternateJpeg, uint8_t jpegColorSpace)
{
    const QString ext = ReaderExtension(fileName);
    ImageFileData data;
    if (IsJpegExt(ext))
        data = LoadJpegFile(fileName, alternateJpeg, jpegColorSpace);
    else if (IsTiffExt(ext))
        data = LoadTiff(fileName);
    else
        data = ReadImageFile(fileName);
    data.Image = As24Bit(data.Image);
    return data;
}

namespace {

void ReportCorrupted(const TDeck& deck, const QString& ext, const QString& name, int32_t line, TLog& log)
{
    const QString head = ext == u".webp" ? QStringLiteral("Image not loaded <") : QStringLiteral("Image corrupted <");
    log.AddProblem(head + name + u'>', deck.GetLineOrigin(line));
}

DirectiveImage LoadDirectiveImage(TDeck& deck, const QString& name, bool cached, bool alternateJpeg,
    const QString& directive, int32_t line, TLog& log, bool mayDefer)
{
    DirectiveImage result;
    const QString origin = deck.GetLineOrigin(line);
    const QString file = FindImageFile(deck, name);
    if (file.isEmpty()) {
        if (const QString bare = QFileInfo(NormalizePath(name)).fileName(); !bare.isEmpty())
            log.AddProblem(u"Missing image file <" + bare + u'>', origin);
        return result;
    }
    const QString ownExt = LowerFileExt(file);
    const QString ext = ReaderExtension(file);
    // This is only a warning: reading goes on with the type read from the content.
    if (!SameImageExt(ownExt, ext) && !SameImageExt(ext, ownExt))
        log.AddProblem(u"Warning: image <" + name + u"> is actually in " + ext + u" format", origin);
    // Cleared here so that only the PNG branch below sets it again; the early return above keeps
    // the default.
    result.AlphaChannel = false;
    result.Name = name;
    result.Cached = cached;
    result.AlternateJpeg = alternateJpeg;
    // A header libjpeg cannot read leaves the file to the readers, as if nothing were deferred.
    if (mayDefer && IsJpegExt(ext))
        result.Size = ReadJpegSize(file);
    // Size is set only for a deferrable JPEG whose header gave a size; Bitmap then stays null.
    if (!result.Size.isEmpty()) {
        result.Deferred = true;
    } else {
        const ImageFileData bitmap = ReadBitmap24(deck, file, ext, cached, alternateJpeg);
        if (!bitmap) {
            ReportCorrupted(deck, ext, name, line, log);
            return result;
        }
        result.Bitmap = bitmap.Image;
        result.Size = result.Bitmap.size();
    }
    // A PNG that fails here returns with Bitmap set but with Draw false and the file not recorded
    // as used.
    if (IsPngExt(ext)) {
        const PngBitmap32 png = cached ? deck.GetCachedBitmap32(file) : LoadBitmap32FromPNG(file);
        if (!png) {
            log.AddProblem(u"Image corrupted <" + name + u'>', origin);
            return result;
        }
        result.Bitmap32 = png.Image;
        result.AlphaChannel = png.AlphaChannel;
        result.PaletteTransparency = png.PaletteTransparency;
    }
    deck.AddUsedFile(file, directive, line);
    result.Dpi = ImageFileDpi(file);
    result.FileName = file;
    result.Draw = true;
    return result;
}

} // namespace

DirectiveImage LoadImageOfDirective(TDeck& deck, const QString& name, bool useCache, bool alternateJpeg,
    const QString& directive, int32_t line, TLog& log, bool mayDefer)
{
    // LoadIconImage calls the inner loader directly, so cache_img gates only this entry point.
    return LoadDirectiveImage(deck, name, useCache && DMBase().CacheImg, alternateJpeg, directive, line, log, mayDefer);
}

bool DecodeDeferredImage(TDeck& deck, DirectiveImage& image, int32_t line, TLog& log)
{
    // A result that is not deferred counts as success, so callers may pass any result.
    if (!image.Deferred)
        return true;
    const QString ext = ReaderExtension(image.FileName);
    const ImageFileData bitmap = ReadBitmap24(deck, image.FileName, ext, image.Cached, image.AlternateJpeg);
    if (!bitmap) {
        ReportCorrupted(deck, ext, image.Name, line, log);
        // Deferred stays true; clearing Draw keeps the picture from being drawn.
        image.Draw = false;
        return false;
    }
    image.Bitmap = bitmap.Image;
    image.Deferred = false;
    return true;
}

DirectiveImage LoadIconImage(TDeck& deck, const QString& name, int32_t line, TLog& log)
{
    // Deferral is off, so icons are always decoded when they are loaded.
    return LoadDirectiveImage(deck, name, true, false, QStringLiteral("ICONS"), line, log, false);
}

DirectiveImage LoadPatternImage(TDeck& deck, const QString& name, int32_t line, TLog& log)
{
    return LoadImageOfDirective(deck, name, false, false, QStringLiteral("PATTERN"), line, log);
}
