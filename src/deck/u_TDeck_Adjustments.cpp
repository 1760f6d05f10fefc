// The deck's memories of HTML text fitting: the adjustment list kept beside the script and the
// per-line memo of flag S.
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_TextFile.h"

#include <QFileInfo>

namespace {

// Larger files are left unread, so the current entries stay as they are.
constexpr qint64 AdjustmentFileLimit = 64LL * 1024 * 1024;

// A line break inside a key would shift every later entry of the three-line file.
QString EncodeKeyBreaks(QString key)
{
    // A key such as "a" line break "b" is stored as a\10\b, so each entry keeps exactly one key
    // line.
    return key.replace(u'\r', QStringLiteral("\\13\\")).replace(u'\n', QStringLiteral("\\10\\"));
}

// Reverses EncodeKeyBreaks on the key line read back from the file.
QString DecodeKeyBreaks(QString key)
{
    return key.replace(QStringLiteral("\\13\\"), QStringLiteral("\r")).replace(QStringLiteral("\\10\\"), QStringLiteral("\n"));
}

// A blank or unreadable number line reads as 0 instead of dropping the entry.
double NumberOrZero(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

// Keys match without regard to case through case folding; the first entry for a key wins, and a
// later one with the same folded key is ignored.
void TDeck::AddAdjustment(const QString& key, double first, double second)
{
    const QString folded = key.toCaseFolded();
    if (m_adjustmentIndex.contains(folded))
        return;
    m_adjustmentIndex.insert(folded, int32_t(m_adjustments.size()));
    m_adjustments.push_back({ key, first, second });
}

// -1 when no entry has this key in any case.
int32_t TDeck::FindAdjustment(const QString& key) const
{
    return m_adjustmentIndex.value(key.toCaseFolded(), -1);
}

int32_t TDeck::AdjustmentCount() const { return int32_t(m_adjustments.size()); }

// Kind 2 gives the second value and every other kind the first; index must lie in 0 to
// AdjustmentCount() - 1.
double TDeck::AdjustmentValue(int32_t index, int32_t kind) const
{
    const Adjustment& entry = m_adjustments.at(size_t(index));
    return kind == 2 ? entry.Second : entry.First;
}

void TDeck::ClearAdjustments()
{
    m_adjustments.clear();
    m_adjustmentIndex.clear();
}

// The file sits beside the script with only its last suffix changed, so "/deck/game.txt" gives
// "/deck/game.precomp"; empty when the deck has no file name.
QString TDeck::AdjustmentFileName() const
{
    if (FileName.isEmpty())
        return {};
    const QFileInfo info(FileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".precomp");
}

bool TDeck::SaveAdjustments() const
{
    const QString file = AdjustmentFileName();
    // Nothing is written when the list is empty, so an existing file is kept rather than
    // overwritten with nothing.
    if (file.isEmpty() || m_adjustments.empty())
        return true;
    QString text;
    for (const Adjustment& entry : m_adjustments)
        text += EncodeKeyBreaks(entry.Key) + u'\n' + FloatToGeneral(entry.First) + u'\n'
            + FloatToGeneral(entry.Second) + u'\n';
    TextEncoding encoding = TextEncoding::Utf8;
    return WriteTextFile(file, text, encoding);
}

void TDeck::LoadAdjustments()
{
    const QString file = AdjustmentFileName();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.size() > AdjustmentFileLimit)
        return;
    DecodedText read;
    if (!ReadTextFile(file, read))
        return;
    // Entries are cleared only after a successful read, so a missing or unreadable file keeps the
    // list unchanged.
    ClearAdjustments();
    QStringList lines = read.text.split(u'\n');
    // The final newline leaves an empty last piece, which would otherwise start a key.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Only complete groups of key, first and second are read; one or two lines left over at the
    // end are ignored.
    for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
        QString key = lines[i];
        // Files with CRLF endings leave a carriage return on the key; the number lines are trimmed
        // by NumberOrZero.
        if (key.endsWith(u'\r'))
            key.chop(1);
        const QString decoded = DecodeKeyBreaks(key);
        const QString folded = decoded.toCaseFolded();
        // Unlike AddAdjustment, a repeated key is still appended, but the index keeps pointing at
        // its first entry.
        if (!m_adjustmentIndex.contains(folded))
            m_adjustmentIndex.insert(folded, int32_t(m_adjustments.size()));
        m_adjustments.push_back({ decoded, NumberOrZero(lines[i + 1]), NumberOrZero(lines[i + 2]) });
    }
}

double TDeck::GetLineReduction(int32_t line) const
{
    // A line with no stored reduction gives 0.
    return m_lineReductions.value(line, 0.0);
}
