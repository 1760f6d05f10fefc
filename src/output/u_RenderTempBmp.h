// The card under an HTML text's rectangle saved as a temporary picture, for the page to show
// as its background (HTMLTEXT and HTMLFILE with flag B).
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QRect>
#include <QString>

#include <array>

class QImage;

struct RenderTempBmp {
    QString FileName; // empty when nothing was written
    std::array<QRgb, 4> Corners {}; // top-left, top-right, bottom-left, bottom-right
};

// The source rectangle of the card, mirrored as asked, scaled by 1.004 / scale, laid on the
// background colour and turned by angle (360: not turned), saved as a BMP of the deck's
// resolution in the private temporary folder.
RenderTempBmp SaveRenderToTempBmp(const QImage& card, const QRect& source, double angle, double scale, TColor back,
    bool mirrorH, bool mirrorV, int32_t dpi);
