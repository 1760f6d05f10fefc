// What the windows that show a deck's pictures (the card preview, the canvas) share: the size a
// picture is shown at, the name proposed for saving it and the saving itself.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The size a bitmap is shown at: fitted, the largest size of its proportions inside the
// viewport; else zoom times its size over the deck's OVERSAMPLE (0 or below counts as 1),
// rounded.
QSize ShownPictureSize(QSize bitmap, bool fit, int zoom, double oversample, QSize viewport);

// "Clipboard" + n + ".png" in folder (ending with "/") with the smallest n from 1 that is not
// taken.
QString ProposedPictureName(const QString& folder);

// The picture as PNG with dpi as its physical pixel size in both directions; false when it is
// null or cannot be written.
bool SavePictureWithDpi(QImage picture, const QString& fileName, double dpi);
