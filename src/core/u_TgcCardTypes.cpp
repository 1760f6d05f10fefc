/*
 * Fills the table of sixteen card types that the header declares. Each row holds the caption, the
 * code, the pixel width and height, then the deck kind, deck product and card kind names.
 */
#include "u_TgcCardTypes.h"

using namespace Qt::StringLiterals;

// The declared bound of 16 makes a seventeenth row fail to compile, while a missing row would be
// left with empty names and zero sizes. Sizes do not follow from captions alone: Poker and Euro
// poker share 825 x 1125, US game and Mint Tin share 750 x 1125, and Circle has Square's 1125 x
// 1125. Each code is distinct.
const TTGC_Card TgcCardTypes[16] = {
    { "Poker cards 2.5\" x 3.5\""_L1, "pkr"_L1, 825, 1125, "pokerdeck"_L1, "PokerDeck"_L1, "pokercard"_L1 },
    { "Hex cards 3.75\" x 3.25\""_L1, "hex"_L1, 1200, 1050, "hexdeck"_L1, "HexDeck"_L1, "hexcard"_L1 },
    { "Square cards 3.5\" x 3.5\""_L1, "sqr"_L1, 1125, 1125, "squaredeck"_L1, "SquareDeck"_L1,
        "squarecard"_L1 },
    { "Jumbo cards 3.5\" x 5.5\""_L1, "jum"_L1, 1125, 1725, "jumbodeck"_L1, "JumboDeck"_L1, "jumbocard"_L1 },
    { "Tarot cards 2.75\" x 4.75\""_L1, "tar"_L1, 900, 1500, "tarotdeck"_L1, "TarotDeck"_L1, "tarotcard"_L1 },
    { "Mini cards 1.75\" x 2.5\""_L1, "min"_L1, 600, 825, "minideck"_L1, "MiniDeck"_L1, "minicard"_L1 },
    { "Micro cards 1.25\" x 1.75\""_L1, "mic"_L1, 450, 600, "microdeck"_L1, "MicroDeck"_L1, "microcard"_L1 },
    { "Business cards 2\" x 3.5\""_L1, "bus"_L1, 675, 1125, "businessdeck"_L1, "BusinessDeck"_L1,
        "businesscard"_L1 },
    { "Bridge cards 2.25\" x 3.5\""_L1, "bri"_L1, 750, 1125, "bridgedeck"_L1, "BridgeDeck"_L1,
        "bridgecard"_L1 },
    { "Circle cards 3.5\""_L1, "cir"_L1, 1125, 1125, "circledeck"_L1, "CircleDeck"_L1, "circlecard"_L1 },
    { "Domino cards 1.75\" x 3.5\""_L1, "dom"_L1, 600, 1125, "dominodeck"_L1, "DominoDeck"_L1,
        "dominocard"_L1 },
    { "Small square cards 2.5\" x 2.5\""_L1, "ssq"_L1, 825, 825, "smallsquaredeck"_L1, "SmallSquareDeck"_L1,
        "smallsquarecard"_L1 },
    { "Euro square cards 70mm x 70mm"_L1, "esq"_L1, 900, 900, "eurosquaredeck"_L1, "EuroSquareDeck"_L1,
        "eurosquarecard"_L1 },
    { "US game cards 2.2\" x 3.43\""_L1, "usc"_L1, 750, 1125, "usgamedeck"_L1, "USGameDeck"_L1,
        "usgamecard"_L1 },
    { "Mint Tin cards 2.05\" x 3.43\""_L1, "mnt"_L1, 750, 1125, "minttindeck"_L1, "MintTinDeck"_L1,
        "minttincard"_L1 },
    { "Euro poker cards 2.48\" x 3.46\""_L1, "eup"_L1, 825, 1125, "europokerdeck"_L1, "EuroPokerDeck"_L1,
        "europokercard"_L1 },
};
