// GIF files decoded by giflib, checked pixel by pixel against Qt's own GIF reader on files
// written here with giflib's encoder and on the sample pictures of the fuzz corpus, and damaged
// files that must fail with a message naming them.
#include "input/u_ImageReaders.h"

#include "ImageFixture.h"
#include "ProjectPaths.h"

#include <QImageReader>

#include <gif_lib.h>

#include <vector>

namespace {

int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifCase {
    const char* Name;
    int ScreenWidth, ScreenHeight;
    bool GlobalMap;
    int Background;
    QRect Frame;
    bool LocalMap;
    bool Interlace;
    int Transparent; // -1 for none
};

// A colour map of 16 distinct colours; shift makes the local map differ from the global one.
GifColorType* FillMap(ColorMapObject* map, int shift)
{
    for (int i = 0; i < map->ColorCount; ++i)
        map->Colors[i] = {GifByteType(i * 16 + shift), GifByteType(255 - i * 13), GifByteType((i * 71 + shift) % 256)};
    return map->Colors;
}

// A one-frame GIF of the case; the frame's index at (x, y) is (x + 2y) mod 16, rows written in
// the file's order (interlaced passes when the case interlaces).
QByteArray WriteGif(const GifCase& c)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToBuffer, &error);
    EXPECT_NE(gif, nullptr);
    ColorMapObject* global = c.GlobalMap ? GifMakeMapObject(16, nullptr) : nullptr;
    ColorMapObject* local = c.LocalMap ? GifMakeMapObject(16, nullptr) : nullptr;
    if (global)
        FillMap(global, 0);
    if (local)
        FillMap(local, 7);
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, c.ScreenWidth, c.ScreenHeight, 4, c.Background, global), GIF_OK);
    if (c.Transparent >= 0) {
        GraphicsControlBlock control {DISPOSAL_UNSPECIFIED, false, 0, c.Transparent};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
    }
    const QRect f = c.Frame;
    EXPECT_EQ(EGifPutImageDesc(gif, f.x(), f.y(), f.width(), f.height(), c.Interlace, local), GIF_OK);
    std::vector<int> rows;
    if (c.Interlace) {
        for (const auto& [start, step] : {std::pair {0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < f.height(); y += step)
                rows.push_back(y);
    } else {
        for (int y = 0; y < f.height(); ++y)
            rows.push_back(y);
    }
    std::vector<GifPixelType> line(size_t(f.width()));
    for (const int y : rows) {
        for (int x = 0; x < f.width(); ++x)
            line[size_t(x)] = GifPixelType((x + 2 * y) % 16);
        EXPECT_EQ(EGifPutLine(gif, line.data(), f.width()), GIF_OK);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return bytes;
}

// The file through Qt's reader, in the formats the engine's readers give.
QImage ReadWithQtGif(const QString& fileName)
{
    const QImage image = QImageReader(fileName, "gif").read();
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Both decoders give the same format and the same 32-bit value at every pixel of area (the
// whole picture when empty).
void ExpectSameAsQt(const QString& fileName, QRect area = {})
{
    const QImage expected = ReadWithQtGif(fileName);
    ASSERT_FALSE(expected.isNull());
    const ImageFileData data = ReadImageFile(fileName);
    ASSERT_TRUE(data) << data.Error.toStdString();
    ASSERT_EQ(data.Image.size(), expected.size());
    EXPECT_EQ(data.Image.format(), expected.format());
    if (area.isEmpty())
        area = expected.rect();
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* ours = reinterpret_cast<const QRgb*>(data.Image.constScanLine(y));
        const auto* qt = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            differing += ours[x] != qt[x];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(CanLoadGif(fileName));
}

} // namespace

TEST(GifReader, FirstFrameMatchesQtsReader)
{
    static const GifCase Cases[] = {
        {"whole screen, global map", 20, 12, true, 0, {0, 0, 20, 12}, false, false, -1},
        {"interlaced", 13, 19, true, 0, {0, 0, 13, 19}, false, true, -1},
        {"local map only", 9, 7, false, 0, {0, 0, 9, 7}, true, false, -1},
        {"local map over global", 9, 7, true, 3, {0, 0, 9, 7}, true, false, -1},
        {"frame inside, background", 20, 12, true, 5, {3, 2, 10, 6}, false, false, -1},
        {"transparent index", 20, 12, true, 0, {0, 0, 20, 12}, false, false, 4},
        {"frame inside, transparent", 20, 12, true, 5, {3, 2, 10, 6}, false, false, 4},
        {"frame inside, interlaced", 20, 30, true, 1, {4, 5, 11, 17}, false, true, -1},
    };
    QTemporaryDir dir;
    for (const GifCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(QStringLiteral("case.gif"));
        WriteBytes(file, WriteGif(c));
        ExpectSameAsQt(file);
    }
    for (const QString& name : QDir(QStringLiteral(QUARVEX_SOURCE_DIR "/fuzz/corpus/image_gif")).entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        ExpectSameAsQt(QStringLiteral(QUARVEX_SOURCE_DIR "/fuzz/corpus/image_gif/") + name);
    }
}

TEST(GifReader, ScreenAroundAFrameWithItsOwnMapTakesTheGlobalBackground)
{
    // Qt's reader paints the screen from a local map it has not read yet there: only the frame
    // is compared with it.
    const GifCase c {"", 20, 30, true, 6, {4, 5, 11, 17}, true, true, -1};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("local.gif"));
    WriteBytes(file, WriteGif(c));
    ExpectSameAsQt(file, c.Frame);
    ColorMapObject* global = GifMakeMapObject(16, nullptr);
    const GifColorType background = FillMap(global, 0)[c.Background];
    GifFreeMapObject(global);
    const ImageFileData data = ReadImageFile(file);
    EXPECT_EQ(data.Image.pixel(0, 0), qRgb(background.Red, background.Green, background.Blue));
    EXPECT_EQ(data.Image.pixel(19, 29), qRgb(background.Red, background.Green, background.Blue));
}

TEST(GifReader, DamagedFilesFailWithAMessageNamingThem)
{
    QTemporaryDir dir;
    const QByteArray whole = WriteGif({"", 20, 12, true, 0, {0, 0, 20, 12}, false, false, -1});
    QByteArray outside = WriteGif({"", 20, 12, true, 0, {4, 0, 16, 12}, false, false, -1});
    // Widen the frame of a file written with a fitting one: giflib's encoder refuses the damage.
    const qsizetype descriptor = outside.indexOf(',', 13 + 3 * 16);
    ASSERT_GT(descriptor, 0);
    outside[descriptor + 5] = char(20);
    // The whole file with its global map taken out: giflib's encoder writes none without a map.
    QByteArray withoutMap = whole;
    withoutMap[10] = 0;
    withoutMap.remove(13, 3 * 16);
    struct Damaged {
        QString Name;
        QByteArray Bytes;
    };
    const QString regressions = QStringLiteral(QUARVEX_SOURCE_DIR "/fuzz/regressions/image_gif/");
    const Damaged cases[] = {
        {"cut.gif", whole.left(whole.size() - 12)},
        {"header-only.gif", whole.left(13)},
        {"outside.gif", outside},
        {"no-map.gif", withoutMap},
        {"screen-65535-by-255.gif", ReadBytes(regressions + "timeout-screen-65535-by-255-truncated")},
        {"24-bytes.gif", ReadBytes(regressions + "timeout-24-byte-file")},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ASSERT_FALSE(c.Bytes.isEmpty());
        const QString file = dir.filePath(c.Name);
        WriteBytes(file, c.Bytes);
        const ImageFileData data = ReadImageFile(file);
        EXPECT_FALSE(data);
        EXPECT_TRUE(data.Error.contains(c.Name)) << data.Error.toStdString();
        EXPECT_FALSE(CanLoadGif(file));
        EXPECT_FALSE(IsLoadableImageFile(file));
    }
}
