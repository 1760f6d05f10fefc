// The items of a MODULEPDF line or a PDFMODULE call read into a pending form field. Private to
// the engine's check and function units.
#pragma once

#include "deck/u_PageDecorations.h"

#include <QStringList>

#include <functional>

class TDeck;

// items: result, source, page, pos x, pos y, width, height, then optionally text, alignment,
// multiline, transparent and type, already expanded as the caller requires (7 to 12 items).
// The page is 1 unless a whole number; the four lengths are numbers written with "." in the
// deck's unit (0 unless numbers), turned into screen pixels. A bad alignment, switch or type is
// reported through report and keeps its default. The font is the deck's form-field font.
TModulePDF PdfFieldFromItems(
    const TDeck& deck, const QStringList& items, const std::function<void(const QString&)>& report);
