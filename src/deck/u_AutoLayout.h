// A first card layout for a script whose data is linked: a VISUAL block giving every label of
// the last validation a frame, a font and a TEXT or IMAGE line.
#pragma once

#include <QStringList>

class TDeck;

// The lines of the block, from "VISUAL=" to "ENDVISUAL"; the deck is only read.
//
// Labels are laid out in rows: at most three short texts share a row, an image or a text of 17
// characters or more takes two rows alone; with only short labels on one row each label gets a
// row of its own. colours draws a random text and background colour of clearly different
// brightness, inverse writes white on black, neither black on white; randomOrder visits the
// labels in a random order. LINKMULTI fields are left out; "REM_" labels take their place in a
// row but write nothing; "LAB_" labels get a caption frame below with their name.
QStringList GenerateAutoLayout(TDeck& deck, bool colours, bool inverse, bool randomOrder);
