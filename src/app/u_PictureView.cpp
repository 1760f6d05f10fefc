#include "u_PictureView.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr double InchesPerMetre = 39.370079;

int RoundInt(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

QSize ShownPictureSize(QSize bitmap, bool fit, int zoom, double oversample, QSize viewport)
{
    if (fit)
        return bitmap.isEmpty() || viewport.isEmpty() ? QSize() : bitmap.scaled(viewport, Qt::KeepAspectRatio);
    const double factor = zoom / (oversample > 0 ? oversample : 1.0);
    return { RoundInt(bitmap.width() * factor), RoundInt(bitmap.height() * factor) };
}

QString ProposedPictureName(const QString& folder)
{
    // More files than this of one name are not worth counting past.
    constexpr int limit = 1000000;
    for (int n = 1; n < limit; ++n) {
        const QString name = folder + QStringLiteral("Clipboard") + QString::number(n) + QStringLiteral(".png");
        if (!QFileInfo::exists(name))
            return name;
    }
    return folder + QStringLiteral("Clipboard.png");
}

bool SavePictureWithDpi(QImage picture, const QString& fileName, double dpi)
{
    if (picture.isNull())
        return false;
    const int dotsPerMetre = RoundInt(dpi * InchesPerMetre);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    return picture.save(fileName, "PNG");
}
