// Small value records that travel as the objects of list items: texts, counters, rectangles,
// page entries, BACKGROUND sampling frames and stored layers.
//
// Every record has public fields, a constructor that sets them and, where callers change fields
// one at a time, plain setters that store their argument unchanged. Nothing here validates.
#pragma once

#include "u_Function_Colors.h"
#include "u_Function_Numbers.h" // EdgeRect
#include "u_TAlphaSpec.h"

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>

class TObjString {
public:
    explicit TObjString(QString text)
        : Text(std::move(text))
    {
    }
    void SetText(const QString& text) { Text = text; }

    QString Text;
};

// Counters here (TObjInt, TObjIntDuo, TObjStrBool) wrap around at the int32 limits, as the
// platform's 32-bit integers do, instead of overflowing.
class TObjInt {
public:
    explicit TObjInt(int32_t value)
        : Value(value)
    {
    }
    void Inc();
    void SetValue(int32_t value) { Value = value; }
    void AddValue(int32_t delta);

    int32_t Value;
};

class TObjIntDuo {
public:
    TObjIntDuo(int32_t value1, int32_t value2)
        : Value1(value1)
        , Value2(value2)
    {
    }
    void IncValue1();
    void SetValue1(int32_t value) { Value1 = value; }
    void SetValue2(int32_t value) { Value2 = value; }

    int32_t Value1;
    int32_t Value2;
};

class TObjFloat {
public:
    explicit TObjFloat(double value)
        : Value(value)
    {
    }
    void SetValue(double value) { Value = value; }

    double Value;
};

class TObjIntFloat {
public:
    TObjIntFloat(int32_t intValue, double floatValue)
        : IntValue(intValue)
        , FloatValue(floatValue)
    {
    }

    int32_t IntValue;
    double FloatValue;
};

class TObjStringDuo {
public:
    TObjStringDuo(QString str1, QString str2)
        : Str1(std::move(str1))
        , Str2(std::move(str2))
    {
    }

    QString Str1;
    QString Str2;
};

// One HTMLKEY entry: its texts and four flags as the handler gives them, Number counting the
// replacements of the key and Str5 collecting the numbers of the cards where it was replaced.
class TObjStrBool {
public:
    TObjStrBool(QString text, QString str1, QString str2, QString str3, QString str4, QString str5,
        bool flag1, bool flag2, bool flag3, bool flag4, int32_t number);

    void SetText(const QString& text) { Text = text; }
    void SetStr1(const QString& text) { Str1 = text; }
    void SetStr2(const QString& text) { Str2 = text; }
    void SetStr3(const QString& text) { Str3 = text; }
    void SetStr4(const QString& text) { Str4 = text; }
    void SetFlag1(bool flag) { Flag1 = flag; }
    void SetFlag2(bool flag) { Flag2 = flag; }
    void SetFlag3(bool flag) { Flag3 = flag; }
    void SetFlag4(bool flag) { Flag4 = flag; }
    void AddNumber(int32_t delta);
    // Str5 becomes text when it is empty, else Str5 + "," + text.
    void AppendStr5(QStringView text);

    QString Text;
    QString Str1;
    QString Str2;
    QString Str3;
    QString Str4;
    QString Str5;
    bool Flag1;
    bool Flag2;
    bool Flag3;
    bool Flag4;
    int32_t Number;
};

// One image, or one free rectangle, of the MOSAIC packing; Page is the sheet it lands on.
// Copying a record copies all six fields.
class TImageData {
public:
    TImageData(QString fileName, int32_t top, int32_t left, int32_t height, int32_t width, int32_t page);

    void SetWidth(int32_t value) { Width = value; }
    void SetHeight(int32_t value) { Height = value; }
    void SetPage(int32_t value) { Page = value; }
    void SetTop(int32_t value) { Top = value; }
    void SetLeft(int32_t value) { Left = value; }

    int32_t Width;
    int32_t Height;
    int32_t Page;
    int32_t Left;
    int32_t Top;
    QString FileName;
};

// One SECTION of the sections window: Exclusive (flag O: enabling it disables the others),
// NoCycle (flag N: left out of the cycle build) and its loop count.
class TSectData {
public:
    TSectData(bool noCycle, bool exclusive, int32_t loops)
        : Exclusive(exclusive)
        , NoCycle(noCycle)
        , Loops(loops)
    {
    }

    bool Exclusive;
    bool NoCycle;
    int32_t Loops;
};

// A named rectangle of the deck; Index is its 1-based ordinal among the rectangles stored
// under the same name.
class TRectData {
public:
    explicit TRectData(int32_t index)
        : Index(index)
    {
    }

    // Left and Top from the rectangle, Width = Right - Left, Height = Bottom - Top.
    void SetRect(const EdgeRect& rect);
    void SetTop(int32_t value) { Top = value; }
    void SetLeft(int32_t value) { Left = value; }
    void SetHeight(int32_t value) { Height = value; }
    void SetWidth(int32_t value) { Width = value; }

    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Index;
};

// The space already taken from the four sides of a frame by snapped sections, each an
// expression text ("0" at first).
class TSnapData {
public:
    void SetTop(const QString& text) { Top = text; }
    void SetLeft(const QString& text) { Left = text; }
    void SetRight(const QString& text) { Right = text; }
    void SetBottom(const QString& text) { Bottom = text; }

    QString Top = QStringLiteral("0");
    QString Left = QStringLiteral("0");
    QString Right = QStringLiteral("0");
    QString Bottom = QStringLiteral("0");
};

// One PAGESHAPE entry; positions and sizes in centimetres.
class TObjShape {
public:
    void SetPosY(double value) { PosY = value; }
    void SetPosX(double value) { PosX = value; }
    void SetHeight(double value) { Height = value; }
    void SetWidth(double value) { Width = value; }
    void SetColor(TColor value) { Color = value; }
    void SetRange(const QString& value) { Range = value; }

    double PosY = 0;
    double PosX = 0;
    double Height = 0;
    double Width = 0;
    TColor Color = 0;
    QString Range;
};

// One PAGETEXT entry with the PAGEFONT values in force; positions and sizes in centimetres.
class TObjText {
public:
    void SetPosY(double value) { PosY = value; }
    void SetPosX(double value) { PosX = value; }
    void SetHeight(double value) { Height = value; }
    void SetWidth(double value) { Width = value; }
    void SetColor(TColor value) { Color = value; }
    void SetText(const QString& value) { Text = value; }
    void SetFontSize(int32_t value) { FontSize = value; }
    void SetFontName(const QString& value) { FontName = value; }
    void SetFontStyle(uint8_t value) { FontStyle = value; }
    void SetAngle(int32_t value) { Angle = value; }

    double PosY = 0;
    double PosX = 0;
    double Height = 0;
    double Width = 0;
    TColor Color = 0;
    QString Text;
    int32_t FontSize = 0;
    QString FontName;
    uint8_t FontStyle = 0; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    int32_t Angle = 0;
};

// One SAVEPDF entry (flags J, S, A, C, N/L/D/M, O). Compression: 0 none, 1 low, 2 default,
// 3 maximum.
class TPDFData {
public:
    void SetJpeg(bool value) { Jpeg = value; }
    void SetScaleDown(bool value) { ScaleDown = value; }
    void SetPdfA(bool value) { PdfA = value; }
    void SetCmyk(bool value) { Cmyk = value; }
    void SetIccProfile(const QString& value) { IccProfile = value; }
    void SetCompression(uint8_t value) { Compression = value; }
    void SetOpenAfter(bool value) { OpenAfter = value; }

    bool Jpeg = false;
    bool ScaleDown = false;
    bool PdfA = false;
    bool Cmyk = false;
    QString IccProfile;
    uint8_t Compression = 2;
    bool OpenAfter = false;
};

// One colour-sampling frame of BACKGROUND: Generated when the item gave a colour instead of
// sampling the bitmap, Circular for a circular frame. Width = Right - Left, Height = Bottom - Top.
class TObjRect {
public:
    TObjRect(const EdgeRect& rect, bool generated, bool circular, double weight, TColor color);

    void SetGenerated(bool value) { Generated = value; }
    void SetCircular(bool value) { Circular = value; }
    void SetWeight(double value) { Weight = value; }
    void SetColor(TColor value) { Color = value; }

    // ((Left + Right) / 2, (Top + Bottom) / 2), each rounded half to even.
    QPoint Center() const;
    // Side n clockwise: 1 top from (Left, Top) to (Right, Top), 2 right from (Right, Top) to
    // (Right, Bottom), 3 bottom from (Right, Bottom) to (Left, Bottom), 4 left from (Left, Bottom)
    // to (Left, Top); any other n gives two points (0, 0).
    QLine GetSide(int32_t n) const;
    // Edges included on all four sides.
    bool ContainsPoint(QPoint p) const;
    // Half the width when the height is at least the width, else half the height.
    double InscribedRadius() const;
    // The distance from Center to p is strictly smaller than InscribedRadius.
    bool CircleContainsPoint(QPoint p) const;
    // The edges moved out by Width * fraction left and right and by Height * fraction up and
    // down, each rounded half to even; a negative fraction shrinks the rectangle.
    EdgeRect Inflate(double fraction) const;

    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    bool Generated;
    bool Circular;
    double Weight;
    TColor Color;

private:
    double WidthF() const { return static_cast<double>(Right) - Left; }
    double HeightF() const { return static_cast<double>(Bottom) - Top; }
};

// One named LAYER image kept for LAYERDRAW, with the layer settings in force when ENDLAYER
// stored it: FullRect is the layer slot's rectangle and ZoomRect that rectangle shrunk to the
// zoom percentages (100 = unchanged).
class TObjLayer {
public:
    // A white 32-bit RGB bitmap of the size (a null image for a size below 1), offsets and angle
    // 0, both percentages 100 and the default alpha.
    TObjLayer(int32_t width, int32_t height);

    void SetOffsetX(int32_t value) { OffsetX = value; }
    void SetOffsetY(int32_t value) { OffsetY = value; }
    void SetAngle(double value) { Angle = value; }
    void SetWidthPercent(double value) { WidthPercent = value; }
    void SetHeightPercent(double value) { HeightPercent = value; }

    int32_t OffsetY = 0;
    int32_t OffsetX = 0;
    double Angle = 0;
    double HeightPercent = 100;
    double WidthPercent = 100;
    EdgeRect FullRect;
    EdgeRect ZoomRect;
    QImage Bitmap;
    TAlphaSpec Alpha;
};

// One gradient axis added by GRADIENTS, kept by the deck under its colour text: the axis angle
// (Position, degrees), how much shorter the axis is (Compression), the degrees added to Position
// when the axis is laid out (Rotation) and the weighting point of the P mode (Centre, pixels).
class TObjBand {
public:
    TObjBand(QPoint centre, double compression, double position, double rotation)
        : Position(position)
        , Compression(compression)
        , Rotation(rotation)
        , Centre(centre)
    {
    }

    double Position;
    double Compression;
    double Rotation;
    QPoint Centre;
};
