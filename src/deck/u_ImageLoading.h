// How an image directive's file parameter becomes pictures: the name cleaned and downloaded,
// the file found beside the script, its real format checked, the reader chosen, and the
// decoded pictures taken from the deck's cache where the directive allows it.
#pragma once

#include "input/u_ImageReaders.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

class TDeck;
class TLog;

// What an image directive has to draw with.
struct DirectiveImage {
    QImage Bitmap; // Format_RGB32, for every format
    QImage Bitmap32; // Format_ARGB32, PNG files only
    // The PNG reader's facts; a directive starts with alpha used and no palette transparency,
    // and every other format clears both.
    bool AlphaChannel = true;
    bool PaletteTransparency = false;
    bool Draw = false; // false when nothing could be read
    int32_t Dpi = 0; // the resolution the file states, 0 when none
    QString FileName; // the file read
    // A JPEG loaded with its decoding deferred: Bitmap stays null until DecodeDeferredImage,
    // Size is the picture's size from the file's header.
    bool Deferred = false;
    QSize Size;
    QString Name; // the name as the directive gave it, for the messages of a deferred decoding
    bool Cached = false;
    bool AlternateJpeg = false;
};

// The file an image parameter (braces already expanded) names: character codes decoded,
// trimmed, one pair of quotes and the basic HTML style tags removed, and a web address turned
// into its downloaded file (empty when the download failed, which is logged).
QString ImageParameterFile(const TDeck& deck, const QString& text, int32_t line, TLog& log);

// The file of a name: the name itself, else (for a relative one) under the unpacked-zip
// folder and then the script's folder, else the bare file name in those places. Empty when none
// exists.
QString FindImageFile(const TDeck& deck, const QString& name);

// The extension that picks the reader: the type the file's first bytes name, else the name's
// own lower-case extension.
QString ReaderExtension(const QString& fileName);

// A 24-bit picture of the file by ReaderExtension: JPEG with the two settings, WebP, TIFF, or
// any other format the readers know by content.
ImageFileData DecodeImage24(const QString& fileName, bool alternateJpeg, uint8_t jpegColorSpace);

// IMAGE's loading of a cleaned name (ImageParameterFile) for the card. A missing file logs
// "Missing image file <bare name>" (nothing for an empty name); a file whose content is of
// another type than its extension says logs "Warning: image <name> is actually in <type>
// format" and is read as what it is; a file no reader takes logs "Image corrupted <name>" (a
// WebP "Image not loaded <name>"). A read file is recorded as used by the directive. With
// useCache (and the option cache_img on) everything but TIFF comes from the deck's cache.
// With mayDefer a JPEG whose header libjpeg reads is not decoded yet (see
// DirectiveImage::Deferred), which lets a drawing whose prepared picture is kept skip the
// decoding.
DirectiveImage LoadImageOfDirective(TDeck& deck, const QString& name, bool useCache, bool alternateJpeg,
    const QString& directive, int32_t line, TLog& log, bool mayDefer = false);
// Decodes a deferred picture as LoadImageOfDirective would have; false, with "Image corrupted
// <name>" logged, when it cannot be read. A picture that is not deferred is left as it is.
bool DecodeDeferredImage(TDeck& deck, DirectiveImage& image, int32_t line, TLog& log);

// ICONS's loading: IMAGE's through the deck's cache whatever the option cache_img says, so that
// an icon file is decoded once for as long as it does not change rather than for every key of
// every card.
DirectiveImage LoadIconImage(TDeck& deck, const QString& name, int32_t line, TLog& log);

// PATTERN's loading: IMAGE's without the cache and the alternate JPEG reading; a missing file is
// reported as missing.
DirectiveImage LoadPatternImage(TDeck& deck, const QString& name, int32_t line, TLog& log);
