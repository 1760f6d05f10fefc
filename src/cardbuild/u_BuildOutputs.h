// The files a script asks for once its cards are built: page images (SAVEPAGES), PDF files of
// the pages (SAVEPDF), an animated GIF (SAVEGIFA), PDF files merged from others (MERGEPDF,
// PDFMERGE) and PDF files with form fields (MODULEPDF, PDFMODULE).
#pragma once

#include <QString>

class TDeck;
class TEngine;
class TLog;

// A length in cm as SAVE reads it: in the deck's unit, the ZOOM of its axis taken out.
QString SaveLength(const TDeck& deck, double cm, double zoom);

// Every SAVEPAGES request: one image per page of the laid-out deck at the deck's resolution,
// named <file without extension>_<page><extension>. BMP, JPEG (CMYK when the switch is "ON",
// with the ICC profile) and PNG (through SAVE, with its transparent colour and mask); any other
// extension is written as BMP. A name without folder goes to the deck's folder; a folder that
// cannot be made is logged and its request skipped.
void SavePageImages(TEngine& engine, TDeck& deck, TLog& log);
// The page images, the PDF files of the pages (SAVEPDF), the animated GIF (SAVEGIFA), the merged
// PDF files and the form-field PDF files the deck holds requests for, in that order. A file that
// cannot be written is logged as "...<file> not saved: <reason>" and noted in the deck.
void WriteBuildOutputs(TEngine& engine, TDeck& deck, TLog& log);
