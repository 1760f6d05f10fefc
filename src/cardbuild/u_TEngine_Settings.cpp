// The setting directives of the build: each sets a value in the deck for the lines and cards that
// follow and draws nothing. Build puts most of them back before every card.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Bitmaps.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_ImageReaders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <initializer_list>
#include <optional>

namespace {

// "ON" gives true, "OFF" false, anything else no value.
std::optional<bool> OnOff(const QString& text)
{
    // WordIndex gives the position in the list, so OFF is 0 and ON is 1; the text is trimmed and
    // upper-cased first, so " on" reads as true and "yes" gives no value.
    const std::optional<uint8_t> index = WordIndex(UpperAscii(text.trimmed()), { u"OFF", u"ON" });
    return index ? std::optional<bool>(*index == 1) : std::nullopt;
}

// The ".icm" beside a JPEG file. When it is missing, the JPEG's embedded profile is written
// there (atomically) first; empty when there is neither.
QString ProfileOfJpeg(const QString& jpeg)
{
    const QFileInfo info(jpeg);
    // completeBaseName drops only the last suffix, so "art/a.b.jpg" looks for "art/a.b.icm" in the
    // same folder.
    const QString icm = info.dir().filePath(info.completeBaseName() + QStringLiteral(".icm"));
    // An existing profile file is used as it is and never rewritten, whatever the JPEG now embeds.
    if (QFileInfo::exists(icm))
        return icm;
    const QByteArray profile = ReadJpegIccProfile(jpeg);
    if (profile.isEmpty())
        return {};
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial ".icm" behind.
    QSaveFile file(icm);
    if (!file.open(QIODevice::WriteOnly) || file.write(profile) != profile.size() || !file.commit())
        return {};
    return icm;
}

// CMYK's profile item: a JPEG name stands for the profile embedded in it, any other name is the
// profile itself.
void SetCmykProfile(HandlerCall& call, const QString& item)
{
    const QString profile = StripQuotes(item);
    if (profile.isEmpty())
        return;
    // The suffix test is case-sensitive: "card.JPG" is not seen as a JPEG and is taken as the
    // profile name itself.
    if (!profile.endsWith(u".jpg") && !profile.endsWith(u".jpeg")) {
        call.Deck.CmykProfile = profile;
        return;
    }
    // The name is looked up relative to the deck's folder; an absolute name passes through
    // QDir::filePath unchanged.
    const QString jpeg = QDir(call.Deck.Folder).filePath(NormalizePath(profile));
    if (!QFileInfo::exists(jpeg)) {
        call.Report(QStringLiteral("Missing image file <") + profile + u'>');
        return;
    }
    // The profile serves this very card: the card it was extracted on is written with it too.
    if (const QString icm = ProfileOfJpeg(jpeg); !icm.isEmpty())
        call.Deck.CmykProfile = icm;
    else
        call.Report(QStringLiteral("No colour profile in <") + profile + u'>');
}

// A LOG file name: the card's element, braces expanded, cleaned; a bare name lies in the deck's
// folder.
QString LogFileName(HandlerCall& call)
{
    // Element 1 is item 1 resolved for the current card; braces are expanded only when present.
    QString name = call.Element(1);
    if (name.contains(u'{'))
        name = call.ExpandBraces(name);
    name = NormalizePath(name.trimmed());
    // An empty name is returned empty, which DoLog takes as "write to the log window"; an absolute
    // name is kept as it is.
    if (name.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return QDir(call.Deck.Folder).filePath(name);
}

// The file read (when it exists), the text added as its last line and the file written back in
// the encoding it had; false when the folder cannot be made or the file not written.
bool AppendLineToFile(const QString& fileName, const QString& text)
{
    DecodedText existing;
    QString content;
    // When the file is absent or cannot be read, the content starts empty and the encoding stays
    // as DecodedText holds it.
    if (QFileInfo::exists(fileName) && ReadTextFile(fileName, existing))
        content = existing.text;
    // The new text must begin on a line of its own even when the file's last line had no line
    // break.
    if (!content.isEmpty() && !content.endsWith(u'\n'))
        content += u'\n';
    content += text + u'\n';
    // mkpath makes every missing folder on the way and also succeeds when the folder already
    // exists.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    return WriteTextFile(fileName, content, existing.encoding);
}

// ORIGIN's percentage and size items, each when present.
void SetOriginScales(HandlerCall& call)
{
    TDeck& deck = call.Deck;
    const auto coordinate = [&call](qsizetype i) { return call.ElementOf(call.ExpandBraces(call.Item(i))); };
    // Item 3 sets the horizontal percentage; without item 4 the vertical one copies it, so a
    // single value scales both axes alike.
    if (call.Has(3)) {
        deck.OriginPercentX = deck.CoordTextToUnitsX(coordinate(3));
        deck.OriginPercentY = call.Has(4) ? deck.CoordTextToUnitsY(coordinate(4)) : deck.OriginPercentX;
    }
    // The reference sizes are expressions, not sequences.
    const auto size = [&](qsizetype i) { return UnitToCm(deck.Units, EvalExpression(call.ExpandBraces(call.Item(i)), deck.Counters)); };
    if (call.Has(5))
        deck.OriginWidth = size(5);
    if (call.Has(6))
        deck.OriginHeight = size(6);
}

} // namespace

bool TEngine::DoBaseRange(TDeck& deck, const QString& params, int32_t card, bool force)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, -1, false);
    if (!call)
        return false;
    // Records whether the base range was on (1) before this directive changes the setting.
    call->LabelRange = deck.BaseRange == 1;
    if (const std::optional<bool> on = OnOff(call->TextParam(1)))
        deck.BaseRange = *on ? 1 : 2;
    return true;
}

// Items 1 to 4 are each optional, and an item that does not read leaves its setting as it was.
bool TEngine::DoCmyk(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    if (const std::optional<bool> on = OnOff(call->Item(1)))
        deck.Cmyk = *on;
    if (call->Has(2))
        SetCmykProfile(*call, call->Item(2));
    if (call->Has(3)) {
        // The index is stored: AUTO is 0 through YCCK 6.
        if (const std::optional<uint8_t> space = WordIndex(UpperAscii(call->Item(3).trimmed()),
                { u"AUTO", u"GRAY", u"RGB", u"CMYK", u"YCBCR", u"YCBCRK", u"YCCK" }))
            deck.JpegColorSpace = *space;
    }
    if (call->Has(4)) {
        // The quality is stored as read; no range is enforced here.
        if (const std::optional<int32_t> quality = TryStrToInt(call->Item(4)))
            deck.JpegQuality = *quality;
    }
    return true;
}

bool TEngine::DoDepth(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString bits = call->TextParam(1);
    const std::optional<int32_t> value = TryStrToInt(bits);
    // A text that is no integer makes the handler return false, whereas an integer that
    // DepthCodeOfBits rejects is reported and the handler still returns true.
    if (!value)
        return false;
    if (const std::optional<uint8_t> code = DepthCodeOfBits(*value))
        deck.CardDepth = *code;
    else
        call->Report(QStringLiteral("Invalid bitplane depth <") + call->Item(1)
            + QStringLiteral(">, only 4, 8, 16, or 24 is allowed"));
    return true;
}

bool TEngine::DoFlags(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    // Opened as forced so that the range can be brace-expanded before it is tested against the
    // card here.
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, true, line, false);
    call->Range = call->ExpandBraces(call->Range);
    if (!force && !CardInRange(call->Range, card, deck.LastCard))
        return false;
    // The directive counts as drawing, so Drawn is set before the flags are stored.
    deck.Drawn = true;
    deck.SetDirectiveFlags(UpperAscii(call->Element(1).trimmed()), UpperAscii(call->Element(2).trimmed()));
    return true;
}

// The whole parameter text goes to SetFolder unparsed.
void TEngine::DoFolder(TDeck& deck, const QString& params) { deck.SetFolder(params); }

bool TEngine::DoLimit(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // The limit counters are refreshed on every call, even when item 1 is absent or is neither ON
    // nor OFF.
    deck.UpdateLimitCounters();
    if (call->Has(1)) {
        if (const std::optional<bool> on = OnOff(call->Element(1)))
            deck.AutoLimit = *on;
    }
    return true;
}

bool TEngine::DoLog(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    (void)force; // LOG tests its range even when forced.
    // While KeepStore is set, LOG neither writes nor deletes anything and still reports success.
    if (MainWindow().KeepStore)
        return true;
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, false, line, false);
    if (!call)
        return false;
    const QString file = LogFileName(*call);
    // With exactly two items, the range and the file name, the file is deleted instead of being
    // appended to.
    if (call->Count() == 2) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            QFile::remove(file);
        return true;
    }
    QString text = deck.ResolveColorsInText(call->ElementOf(call->TextParam(2)));
    // This one name, in any case, stands for the whole log history, one entry per line.
    if (text.compare(QStringLiteral("Quarvex.log"), Qt::CaseInsensitive) == 0)
        text = m_log.History().join(u'\n');
    // Without a file name the text goes to the log as a message.
    if (file.isEmpty())
        m_log.AddMessage(text, QString());
    else if (!AppendLineToFile(file, text))
        call->Report(QStringLiteral("Unable to write LOG file <") + file + u'>');
    return true;
}

bool TEngine::DoOrigin(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // Each coordinate is brace-expanded before the card's element is taken, so braces may build a
    // per-card sequence.
    const QString x = call->ElementOf(call->ExpandBraces(call->Item(1)));
    const QString y = call->ElementOf(call->ExpandBraces(call->Item(2)));
    deck.OriginX = deck.CoordTextToUnitsX(x);
    deck.OriginY = deck.CoordTextToUnitsY(y);
    SetOriginScales(*call);
    return true;
}

bool TEngine::DoPngComp(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    if (!call->Has(1))
        return true;
    // The expanded element is written back into the item before it is read as a number.
    call->Params[1] = call->ExpandBraces(call->Element(1));
    const std::optional<int32_t> level = TryStrToInt(call->Params[1]);
    if (!level)
        return true;
    // A level outside 0 to 9 falls back to 6: 12 gives 6, 3 stays 3. PngCompressionSet marks the
    // level as given explicitly.
    deck.PngCompression = *level < 0 || *level > 9 ? 6 : *level;
    deck.PngCompressionSet = true;
    if (call->Has(2)) {
        // The filter is read only after a valid level; its index runs from NONE as 0 to PAETH as
        // 4.
        if (const std::optional<uint8_t> filter = WordIndex(UpperAscii(call->Item(2).trimmed()),
                { u"NONE", u"SUB", u"UP", u"AVERAGE", u"PAETH" }))
            deck.PngFilter = *filter;
    }
    return true;
}

void TEngine::DoRange(TDeck& deck, const QString& params)
{
    // The offset is the expression's value rounded to an integer, evaluated with the current
    // counters.
    deck.RangeOffset = RoundToInt32(EvalExpression(params, deck.Counters));
}

bool TEngine::DoSeedRange(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const std::optional<int32_t> seed = TryStrToInt(call->Item(1));
    // A seed that is no integer leaves the generator untouched.
    if (!seed)
        return true;
    ScriptRandom& random = ScriptRandom::Process();
    if (*seed != 0) {
        // The cast wraps negative seeds: -1 becomes 4294967295.
        random.SetSeed(uint32_t(*seed));
        return true;
    }
    // Zero asks for a fresh random seed, which is then recorded so that the run can be repeated.
    random.Randomize();
    // Without a window the seed would be lost: the log keeps it.
    if (deck.Windows)
        MainWindow().LogSeed(random.Seed(), card, true);
    else
        m_log.AddLine(SeedLine(random.Seed(), card, true));
    return true;
}

bool TEngine::DoSet(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // The label name is trimmed and upper-cased, so names match in any case; the value is only
    // brace-expanded.
    deck.SetLabel(UpperAscii(call->Item(1).trimmed()), call->ExpandBraces(call->Item(2)));
    return true;
}

bool TEngine::DoStore(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // Text other than ON or OFF leaves StoreCards unchanged.
    if (const std::optional<bool> on = OnOff(call->Element(1)))
        deck.StoreCards = *on;
    return true;
}

bool TEngine::DoTag(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    (void)force; // TAG tests its range even when forced.
    // Unlike the other setting handlers, this one passes false for force, so the card must lie in
    // the range.
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, false, line, false);
    if (!call)
        return false;
    const QString tag = call->TextParam(1);
    double value = 0;
    if (call->Has(2))
        value = TryStrToFloat(call->ElementOf(call->TextParam(2)).trimmed()).value_or(0.0);
    deck.SetTagValue(card, tag, value);
    return true;
}
