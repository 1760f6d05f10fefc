/*
 * Reads the positional items of a MODULEPDF line or PDFMODULE call into a TModulePDF form field.
 * The first seven items give the files, the page and the box, and the font always comes from the
 * deck. Each optional item from the ninth on replaces a default only when it is accepted.
 * ScreenPixels turns the lengths into pixels. A rejected optional word goes to report as an
 * OnlyAccepted message.
 */
#include "u_PdfFieldItems_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Search.h"
#include "deck/u_TDeck.h"

namespace {

QString OnlyAccepted(QStringView head, QStringView value, QStringView list)
{
    // Builds, for example, "Invalid alignment <x>, only LEFT/CENTER/RIGHT are accepted"; each head
    // ends with "<" so the value sits inside the brackets.
    return head + value + QStringLiteral(">, only ") + list + QStringLiteral(" are accepted");
}

double ScreenPixels(const TDeck& deck, const QString& value)
{
    // A value that is not a number counts as 0. Otherwise it goes from the deck's unit to
    // centimetres, then to inches (/2.54), then to pixels: 2.54 cm gives exactly
    // ScreenPixelsPerInch.
    const double units = TryStrToFloat(value.trimmed()).value_or(0);
    return UnitToCm(deck.Units, units) / 2.54 * ScreenPixelsPerInch;
}

// ON gives true, OFF false; anything else is reported and gives false.
bool SwitchValue(const QString& value, const std::function<void(const QString&)>& report)
{
    const QString word = UpperAscii(value);
    if (word == u"ON")
        return true;
    if (word != u"OFF")
        report(OnlyAccepted(u"Invalid MODULEPDF switch value <", value, u"ON/OFF"));
    return false;
}

} // namespace

TModulePDF PdfFieldFromItems(
    const TDeck& deck, const QStringList& items, const std::function<void(const QString&)>& report)
{
    TModulePDF field;
    // QStringList::value gives an empty text past the end, so a missing text or file item is empty
    // rather than out of range.
    field.ResultFile = items.value(0);
    field.SourceFile = items.value(1);
    field.Page = TryStrToInt(items.value(2).trimmed()).value_or(1);
    field.PosX = ScreenPixels(deck, items.value(3));
    field.PosY = ScreenPixels(deck, items.value(4));
    field.Width = ScreenPixels(deck, items.value(5));
    field.Height = ScreenPixels(deck, items.value(6));
    field.Text = items.value(7);
    field.FontName = deck.FieldFontName;
    field.FontSize = deck.FieldFontSize;
    field.FontColor = deck.FieldFontColor;
    field.BackColor = deck.FieldBackColor;
    // Each optional item is read only when the list reaches it; the words are compared upper-cased
    // and stored upper-cased, so "left" is kept as "LEFT".
    if (items.size() >= 9) {
        const QString alignment = UpperAscii(items[8]);
        if (alignment == u"LEFT" || alignment == u"CENTER" || alignment == u"RIGHT")
            field.Alignment = alignment;
        else
            report(OnlyAccepted(u"Invalid alignment <", items[8], u"LEFT/CENTER/RIGHT"));
    }
    if (items.size() >= 10)
        field.Multiline = SwitchValue(items[9], report);
    if (items.size() >= 11)
        field.Transparent = SwitchValue(items[10], report);
    if (items.size() >= 12) {
        const QString type = UpperAscii(items[11]);
        if (type == u"CHECKBOX")
            field.FieldType = TModulePDF::CheckBox;
        else if (type != u"TEXT")
            report(OnlyAccepted(u"Invalid type <", items[11], u"TEXT/CHECKBOX"));
    }
    return field;
}
