// QR symbols read back by zbarimg (zbar-tools), a decoder independent of the encoder.
#pragma once

#include "OutsideTools.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <optional>

inline bool HasZbarImg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// The text of the QR symbol in the picture, given a white margin of `margin` pixels and scaled up
// by `scale` (decoders want a quiet zone and more than one pixel per module); nothing when
// zbarimg is missing or finds no symbol.
inline std::optional<QByteArray> DecodeQr(const QImage& picture, int scale = 4, int margin = 16)
{
    const QImage big = picture.scaled(picture.size() * scale);
    QImage framed(big.width() + 2 * margin, big.height() + 2 * margin, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(margin, margin, big);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!framed.save(file))
        return std::nullopt;
    std::optional<QByteArray> text
        = ToolOutput(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), file });
    if (text && text->endsWith('\n'))
        text->chop(1);
    return text;
}
