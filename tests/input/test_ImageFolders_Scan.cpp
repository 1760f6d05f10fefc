// Folder scans: the images of a folder with their sizes at a target resolution.
#include "input/u_ImageFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A picture file by Qt's writers (a name Qt cannot write gets PNG data); dpi 0 gives a BMP
// whose resolution fields hold 0.
void WriteImage(const QString& fileName, int32_t width, int32_t height, int32_t dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    if (dpi > 0) {
        image.setDotsPerMeterX(int32_t(std::lround(dpi * 39.370079)));
        image.setDotsPerMeterY(int32_t(std::lround(dpi * 39.370079)));
    }
    QImageWriter writer(fileName);
    if (!writer.canWrite())
        writer.setFormat("png");
    ASSERT_TRUE(writer.write(image)) << fileName.toStdString();
    if (dpi > 0)
        return;
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(38));
    ASSERT_EQ(file.write(QByteArray(8, 0)), 8);
}

TEST(ScanImageFolder, SizesAtTheTargetResolution)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    WriteImage(root.filePath("wide.png"), 600, 300, 600); // half size at 300 DPI
    WriteImage(root.filePath("plain.bmp"), 90, 120, 0); // no resolution: taken as 300 DPI
    WriteImage(root.filePath("skipped.gif"), 50, 50, 300);
    ASSERT_TRUE(root.mkpath("sub.png"));
    ASSERT_TRUE(root.mkpath("other"));
    WriteImage(root.filePath("sub.png/inner.png"), 300, 30, 300);
    WriteImage(root.filePath("other/hidden.png"), 30, 30, 300);

    KeyedImages flat;
    EXPECT_TRUE(ScanImageFolder(dir.path(), "*", flat, false, 300));
    KeyedImages deep;
    EXPECT_TRUE(ScanImageFolder(dir.path(), "*.png", deep, true, 150));

    QStringList flatFiles;
    for (const auto& [key, image] : flat)
        flatFiles.append(QDir(dir.path()).relativeFilePath(image.FileName) + u' ' + QString::number(image.Width)
            + u'x' + QString::number(image.Height));
    EXPECT_EQ(flatFiles, QStringList({ "wide.png 300x150", "plain.bmp 90x120" }));

    // A subfolder is entered only when its name matches the mask.
    QStringList deepFiles;
    for (const auto& [key, image] : deep)
        deepFiles.append(QDir(dir.path()).relativeFilePath(image.FileName) + u' ' + QString::number(image.Width)
            + u'x' + QString::number(image.Height));
    EXPECT_EQ(deepFiles, QStringList({ "wide.png 150x75", "sub.png/inner.png 150x15" }));
}

TEST(ScanImageFolder, LinksToFoldersAreNotFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("loop"));
    WriteImage(root.filePath("loop/a.png"), 10, 10, 300);
    // A link back up the tree would otherwise be entered again and again.
    ASSERT_TRUE(QFile::link(dir.path(), root.filePath("loop/up")));
    KeyedImages images;
    EXPECT_TRUE(ScanImageFolder(dir.path(), "*", images, true, 300));
    EXPECT_EQ(images.size(), 1u);
}

} // namespace
