/*
 * Turns a text into a QR code bitmap through libqrencode. QrPayloadOf picks the bytes and whether
 * they are UTF-8. EncodePayload feeds them to the encoder as one 8-bit segment, with an ECI header
 * first when they are UTF-8. DrawQrCode paints the resulting module matrix inside a quiet-zone
 * border. The unique_ptr deleters free the encoder's input and symbol on every return path,
 * including the early failures.
 */
#include "raster/u_Function_QrCode.h"

#include <qrencode.h>

#include <algorithm>

#include <memory>

namespace {

// Extended Channel Interpretation number of UTF-8.
constexpr unsigned int EciUtf8 = 26;

struct QrInputFree {
    void operator()(QRinput* input) const { QRinput_free(input); }
};
struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrInputPtr = std::unique_ptr<QRinput, QrInputFree>;
using QrCodePtr = std::unique_ptr<QRcode, QrCodeFree>;

// The symbol's module matrix; nothing when the encoder refuses the data (too long).
QrCodePtr EncodePayload(const QrPayload& payload)
{
    // Version 0 lets libqrencode pick the smallest symbol version that holds the data at level L.
    QrInputPtr input(QRinput_new2(0, QR_ECLEVEL_L));
    if (!input)
        return nullptr;
    if (payload.Utf8 && QRinput_appendECIheader(input.get(), EciUtf8) != 0)
        return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(payload.Bytes.constData());
    if (QRinput_append(input.get(), QR_MODE_8, int(payload.Bytes.size()), data) != 0)
        return nullptr;
    return QrCodePtr(QRcode_encodeInput(input.get()));
}

int32_t EffectiveQuietZone(int32_t quietZone)
{
    // Out-of-range margins fall back to the default: -1 or 101 give 4 modules, while 0 keeps a
    // symbol with no border.
    return quietZone < 0 || quietZone > QrMaxQuietZone ? QrDefaultQuietZone : quietZone;
}

} // namespace

QrPayload QrPayloadOf(const QString& text)
{
    // "é" (U+00E9) still fits in one Latin-1 byte and gets no ECI header, but a single "€" sends
    // the whole text as UTF-8.
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
    return latin1 ? QrPayload { text.toLatin1(), false } : QrPayload { text.toUtf8(), true };
}

std::optional<QImage> DrawQrCode(const QString& text, int32_t quietZone, TColor background, TColor foreground)
{
    const QrCodePtr code = EncodePayload(QrPayloadOf(text));
    if (!code)
        return std::nullopt;
    const int32_t modules = code->width;
    const int32_t margin = EffectiveQuietZone(quietZone);
    const int32_t size = modules + 2 * margin;
    const QRgb light = ColorToQRgb(background);
    const QRgb dark = ColorToQRgb(foreground);
    QImage bitmap(size, size, QImage::Format_RGB32);
    bitmap.fill(light);
    for (int32_t y = 0; y < modules; ++y) {
        // The module grid is offset by the margin on both axes: 21 modules with a margin of 4 give
        // a 29-pixel square whose modules start at pixel (4, 4).
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y + margin)) + margin;
        const unsigned char* cells = code->data + qsizetype(y) * modules;
        // Bit 0 of a cell is its colour: 1 dark.
        for (int32_t x = 0; x < modules; ++x)
            row[x] = (cells[x] & 1) ? dark : light;
    }
    return bitmap;
}
