// The boxes that the script's box lines (RECTANGLE, IMAGE, TEXT ...) cover on one built card:
// what the card views show under the pointer and the lines a Ctrl+click steps through.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TDeck;

struct CardBox {
    // The editor line (0-based) that draws the element.
    int32_t Line = 0;
    // Its box in pixels of the stored card.
    QRect Pixels;
    // The directive of the line's visual kind ("RECTANGLE").
    QString Directive;
    // Shown under the pointer: the line calls no script function and places the element
    // neither at a frame ("<name>") nor at a label ("[name]").
    bool Hoverable = true;
};

// The boxes of every script line (comments skipped) whose directive draws a box, whose range
// holds card and which has all four position parameters, in line order. Range and positions
// are expanded for card with the deck's labels; the deck's counters are left as they were.
std::vector<CardBox> ComputeCardBoxes(TDeck& deck, const QStringList& lines, int32_t card);

// The boxes of one card kept between moves of the pointer: they are computed again only when
// the deck, the card, the script or the deck's last validation or build changed.
class CardBoxIndex {
public:
    struct Key {
        const TDeck* Deck = nullptr;
        int32_t Card = 0;
        uint64_t ScriptRevision = 0;
        uint64_t DeckGeneration = 0;
        bool operator==(const Key&) const = default;
    };
    // The boxes for key; lines is read only when they are computed.
    template <typename Lines>
    const std::vector<CardBox>& Boxes(TDeck& deck, const Key& key, Lines&& lines)
    {
        if (!m_valid || !(key == m_key)) {
            m_boxes = ComputeCardBoxes(deck, lines(), key.Card);
            m_key = key;
            m_valid = true;
        }
        return m_boxes;
    }
    void Invalidate() { m_valid = false; }

private:
    Key m_key;
    bool m_valid = false;
    std::vector<CardBox> m_boxes;
};

// The line of the first box holding pixel, looking at the lines after caretLine first and then,
// from the top, at those before it; caretLine itself is skipped. -1 when none holds it.
int32_t NextBoxLineAt(const std::vector<CardBox>& boxes, QPoint pixel, int32_t caretLine);

// The point of a card shown at imageSize: the card pixel under it (rounded) and its coordinates,
// in percent of the card or in the script's unit.
struct CardPoint {
    QPoint Pixel;
    double X = 0;
    double Y = 0;
    bool Percent = false;
};
CardPoint CardPointAt(const TDeck& deck, QPoint onImage, QSize imageSize, bool percent);

// "x,y" of the point with two decimals and "." as the separator, each followed by "%" in
// percent: the text Alt+click puts into the script.
QString CardPointText(const CardPoint& point);

// The pointer's hint: the point's text, then a line "n) DIRECTIVE" (n 1-based) for every
// hoverable box holding its pixel.
QString CardPointHint(const CardPoint& point, const std::vector<CardBox>& boxes);
