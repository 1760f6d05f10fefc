// Placeholder images for missing image files, so that a deck whose artwork is not drawn yet
// still builds and shows where each picture goes.
#include "u_TDeck.h"

#include "u_TLog.h"

#include "core/u_Const_Functions.h"
#include "core/u_Function_Crc.h"
#include "core/u_Function_Files.h"
#include "deck/u_TDeck_Build.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int PlaceholderSide = 300;
constexpr qsizetype PlaceholderTextLength = 500;

// The Qt writer of a lower-case extension; null for one that placeholders do not come in.
const char* PlaceholderFormat(const QString& ext)
{
    if (ext == u".png")
        return "PNG";
    if (ext == u".bmp")
        return "BMP";
    if (ext == u".jpg" || ext == u".jpeg")
        return "JPEG";
    return nullptr;
}

// The name without its extension, repeated until the text is long enough to cover the picture.
QString CoverText(const QString& name)
{
    const QString base = name.left(name.size() - LowerFileExt(name).size());
    QString text = base;
    while (!base.isEmpty() && text.size() < PlaceholderTextLength)
        text += u' ' + base;
    return text;
}

// The full name of a file under the folder; empty when the name leads outside it.
QString InsideFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
    return path.startsWith(root + u'/') ? path : QString();
}

} // namespace

bool TDeck::CreatePlaceholderImage(const QString& fileName, const QString& caption, QRgb textColor, QRgb fillColor)
{
    const char* format = PlaceholderFormat(LowerFileExt(fileName));
    if (!format || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QImage image(PlaceholderSide, PlaceholderSide, QImage::Format_RGB32);
    image.fill(fillColor);
    // Text needs the font database, which exists only with the GUI application.
    if (!caption.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("Arial"), 16));
        painter.setPen(textColor);
        painter.drawText(image.rect(), Qt::TextWordWrap | Qt::TextWrapAnywhere, CoverText(caption));
    }
    return image.save(fileName, format);
}

bool TDeck::MakePlaceholderImage(const QString& name, int32_t line, TLog& log)
{
    const QString file = InsideFolder(Folder, name);
    if (file.isEmpty() || QFileInfo::exists(file))
        return false;
    const PlaceholderColorPair colors = PlaceholderColorsOf(int(MissingImages.size()));
    const QRgb fill = ColorToQRgb(ParseColor(QString::fromLatin1(colors.Background)));
    const QRgb text = ColorToQRgb(ParseColor(QString::fromLatin1(colors.Text)));
    auto unfinished = std::make_shared<const UnfinishedFile>(file);
    if (!CreatePlaceholderImage(file, name, text, fill))
        return false;
    MissingImages.push_back({ file, { FileCrc32(file) }, std::move(unfinished) });
    log.AddProblem(u"Create placeholder image for file <" + name + u'>', GetLineOrigin(line));
    return true;
}

void TDeck::DeletePlaceholderImages()
{
    for (const MissingImage& image : MissingImages)
        if (QFileInfo::exists(image.File) && FileCrc32(image.File) == image.Crc.Value)
            QFile::remove(image.File);
    MissingImages.clear();
}

void TDeck::DeleteMissingImage(const QString& file)
{
    std::erase_if(MissingImages, [&file](const MissingImage& image) { return image.File == file; });
}
