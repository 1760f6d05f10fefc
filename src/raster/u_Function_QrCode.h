// The QR code symbol of a text as a small bitmap, one pixel per module, made by libqrencode
// (byte mode, error correction level L).
#pragma once

#include "core/u_Function_Colors.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// The widest quiet zone asked for; any other value outside 0..QrMaxQuietZone gives the
// standard margin of QrDefaultQuietZone modules.
inline constexpr int32_t QrMaxQuietZone = 100;
inline constexpr int32_t QrDefaultQuietZone = 4;

// The bytes a text is encoded as, and whether an ECI header tells readers they are UTF-8: a text
// within Latin-1 is written one byte per character, so that its symbol reads back byte for byte;
// any wider character makes the whole text UTF-8, so that no character is lost.
struct QrPayload {
    QByteArray Bytes;
    bool Utf8 = false;
};
QrPayload QrPayloadOf(const QString& text);

// A square RGB32 bitmap of N x N pixels, N the module count plus twice the quiet zone: module
// (x, y) at pixel (x, y), dark modules in foreground, light ones and the quiet zone in
// background. Nothing when the text is too long for any QR version.
std::optional<QImage> DrawQrCode(const QString& text, int32_t quietZone, TColor background, TColor foreground);
