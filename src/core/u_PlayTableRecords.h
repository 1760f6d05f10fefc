// The records the play-test table is laid out from: decks, tokens and draws as the script's DECK,
// TOKEN and DRAW lines describe them, and the table's options that TABLE sets.
#pragma once

#include "u_Function_Colors.h" // TColor

#include <QString>

#include <array>
#include <cstdint>

// A position field holding this was not given: the table places the object itself.
inline constexpr int32_t TablePositionNotGiven = -999999;

// Lengths and positions are pixels of the table view, or percentages of the view's size when
// the matching percent flag is set.
struct TDeckInfo {
    QString Range; // empty: every card from 1 to the card count
    QString Name;
    QString BackRange; // cards used as backs; empty when none
    QString StartFrames; // the deck starts in a random one of these frames
    QString Frames; // moved cards snap to the nearest of these frames
    QString Rules; // "!"-separated, upper case
    int32_t Height = 0;
    int32_t BackCard = -1; // the card whose image is the back; -1 none
    int32_t PosX = TablePositionNotGiven; // centre
    int32_t PosY = TablePositionNotGiven;
    bool HeightPercent = false;
    bool PosXPercent = false;
    bool PosYPercent = false;
    TColor Color = 0; // shown when no back card applies
    TColor ChromaColor = 0xFFFFFF; // treated as transparent in mode 0
    bool Shuffle = true;
    bool FaceUp = false;
    bool Eliminate = false; // removed when a draw empties it
    // 0 ChromaColor; 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right, 5 centre pixel;
    // 6 no transparency.
    uint8_t ChromaMode = 6;
};

struct TTokenInfo {
    QString Formula; // the text shown, a "|" sequence whose element is expanded
    QString Sequence; // "|" sequence of image file names chosen by the token's value
    QString StartFrames;
    QString Frames;
    QString Rules;
    QString Map; // fixed-width image numbers, one per frame
    QString Rotation; // one rotation digit per frame of the map, used cyclically
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Number = 1; // tokens stacked at the same place
    int32_t PosX = TablePositionNotGiven;
    int32_t PosY = TablePositionNotGiven;
    bool WidthPercent = false;
    bool HeightPercent = false;
    bool PosXPercent = false;
    bool PosYPercent = false;
    bool Front = false; // always in front of the cards
    bool Behind = false; // always behind the cards
    bool NoWheel = false; // the mouse wheel does not change the value
    bool Step60 = false; // rotated in 60 degree steps instead of 90
    TColor FontColor = 0;
    TColor BackColor = 0xFFFFFF;
    TColor ChromaColor = 0xFFFFFF;
    uint8_t ChromaMode = 6; // as in TDeckInfo
};

struct TDrawInfo {
    QString DeckName;
    QString NewDeckName; // not empty: the drawn cards form a new deck of this name
    QString StartFrames; // drawn cards go to random frames of this reference
    int32_t Number = 0; // cards drawn
    int32_t PosX = TablePositionNotGiven;
    int32_t PosY = TablePositionNotGiven;
    bool FaceUp = false;
    bool PosXPercent = false;
    bool PosYPercent = false;
};

// The table's option boxes, in the order of TABLE's letters O, P, A, N, C, I, S, T, F, M, H.
enum class TableOption : uint8_t {
    Rotate, // "Rotate"
    PositionRnd, // "Position+-"
    AlignGrid, // "Align to grid"
    RotateRnd, // "Rotate rand."
    ShowCanvas, // "Show canvas"
    CanvProp, // "Proportional"
    AutoSelect, // "Auto select"
    ShowTags, // "Show tags"
    BringFront, // "Bring to front"
    Sticked, // "Move stacks"
    HideHandles, // "Hide handles"
};
inline constexpr int32_t TableOptionCount = 11;

// Where the table's hand lies: the items of its position group.
enum class TablePosition : uint8_t { Right, Bottom, Left, Up };

// The table's controls that the script may set.
struct TableControls {
    int32_t DrawCount = 1; // cards drawn per double click, 1 to 1000
    TablePosition Position = TablePosition::Right;
    std::array<bool, TableOptionCount> Options {};

    bool Option(TableOption option) const { return Options[size_t(option)]; }
    void SetOption(TableOption option, bool on) { Options[size_t(option)] = on; }
};
