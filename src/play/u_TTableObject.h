// The things that lie on the play-test table: decks, single cards and tokens, each owning one
// layer of the table's view, whose place is the object's place on the table.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "widgets/u_LayerView.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <memory>

enum class TableObjectKind : uint8_t { Deck, Card, Token };

// A card number as a pile holds it: 8 digits.
inline QString PileCardText(int32_t card)
{
    return QStringLiteral("%1").arg(card, 8, 10, QChar(u'0'));
}

// The chroma mode that keeps an object's picture opaque.
inline constexpr uint8_t ChromaNone = 6;

class TTableObject {
public:
    // The object's layer on the view, freed (and so taken off the view) with the object.
    std::unique_ptr<SceneLayer> Layer;
    // Deck only: the pile's card numbers as 8-digit texts, the top card first.
    QStringList Cards;
    TableObjectKind Kind = TableObjectKind::Deck;
    TColor FillColor = 0; // of the last plain fill
    int32_t DeckId = 0; // decks 1, 2, ...; cards and tokens 0
    int32_t OriginDeckId = 0; // card: the deck it was drawn from
    int32_t X = 0; // as laid out
    int32_t Y = 0;
    int32_t Width = 0; // picture size before turns
    int32_t Height = 0;
    QString Content; // deck: its range (empty: every card); token: its formula
    QString Name; // the deck's name (a card carries its deck's)
    TColor Color = 0; // deck and card: fill without a back; token: font colour
    TColor BackColor = 0xFFFFFF; // token background
    TColor ChromaColor = 0; // transparent in chroma mode 0
    bool Shuffle = false;
    bool DeckFaceUp = false;
    int32_t BackCard = -1; // -1 none
    int32_t CardNumber = 0;
    bool FaceUp = false;
    // Quarter turns (0..3), or sixth turns (0..5) for a token with Step60.
    int32_t Rotation = 0;
    QString BackRange;
    QString Sequence; // token: image file names chosen by the value
    QString Frames; // the frames it snaps to
    QString StartFrames;
    QString Rules; // "!"-separated
    bool Front = false;
    bool Behind = false;
    bool NoWheel = false;
    bool Step60 = false;
    // 0 ChromaColor, 1-4 a corner pixel, 5 the centre pixel is transparent; anything else opaque.
    uint8_t ChromaMode = ChromaNone;
    int32_t Value = 1; // token
    bool IsDiscard = false;
    bool Eliminate = false;

    // The picture the layer shows (key colour not yet applied).
    const QImage& Image() const { return m_image; }
    // The layer's sides rounded.
    int32_t Left() const;
    int32_t Top() const;
    int32_t Right() const;
    int32_t Bottom() const;
    QRectF Location() const;
    void SetLocation(const QRectF& location);
    QPointF Centre() const { return Location().center(); }
    // The point lies within the rounded sides, the sides included.
    bool Covers(QPointF point) const;
    // Keeps the size.
    void MoveCentreTo(QPointF centre);
    int32_t ImageWidth() const { return m_image.width(); }
    int32_t ImageHeight() const { return m_image.height(); }
    int32_t CardCount() const { return int32_t(Cards.size()); }
    QString CardsText() const { return Cards.join(u','); }
    bool IsPiece() const { return Kind != TableObjectKind::Deck; } // a card or a token

    // A kind other than deck holds no pile.
    void SetKind(TableObjectKind kind);
    // Makes the picture Width x Height of the colour, opaque.
    void Fill(TColor color);
    void RotateStep();
    // Turns the present picture once more: a quarter clockwise, or a sixth about its centre.
    void TurnOnce(bool sixty);

    // The card picture stretched over Width x Height, its chroma applied, then turned.
    void DrawCardImage(const QImage& card);
    // A token's picture file (".bmp", ".jpg", ".jpeg", ".png") stretched over Width x Height and
    // turned; another extension or an unreadable file leaves the picture as it is.
    void LoadImageFile(const QString& fileName);
    // The transparent colour of the chroma mode taken from the present picture, the layer told.
    void ApplyChroma();
    // Shows a picture drawn by the caller, without chroma or turns.
    void SetImage(const QImage& image);

private:
    // Turns the picture Rotation times (sixths about the centre with Step60, else quarters).
    void Turn();
    void TurnSixths(int32_t sixths);
    void Show();

    QImage m_image;
};

// The back of one card of a deck name, as the first deck of that name gave it.
struct TBackObject {
    TColor Color = 255;
    int32_t BackCard = -1;
};
