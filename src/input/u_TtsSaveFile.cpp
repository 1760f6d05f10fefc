#include "u_TtsSaveFile.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Random.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const QByteArray LineBreak = QByteArrayLiteral("\r\n");

// A brace that belongs to the JSON structure, not to a string's contents.
struct Brace {
    qsizetype Position = 0;
    char Kind = '{';
};

// Braces in names and texts (a description "{x}") would cut the wrong object.
std::vector<Brace> StructuralBraces(const QByteArray& text)
{
    std::vector<Brace> braces;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '}') {
            braces.push_back({ i, c });
        }
    }
    return braces;
}

// The object's first and last byte around position, depth brace levels out.
std::pair<qsizetype, qsizetype> ObjectAround(const QByteArray& text, qsizetype position, int32_t depth)
{
    const std::vector<Brace> braces = StructuralBraces(text);
    const auto after = std::lower_bound(braces.begin(), braces.end(), position,
        [](const Brace& brace, qsizetype p) { return brace.Position < p; });

    qsizetype start = 0;
    int32_t count = 0;
    for (auto it = std::make_reverse_iterator(after); it != braces.rend(); ++it) {
        count += it->Kind == '{' ? 1 : -1;
        if (count == depth) {
            start = it->Position;
            break;
        }
    }
    qsizetype end = text.size() - 1;
    count = 0;
    for (auto it = after; it != braces.end(); ++it) {
        count += it->Kind == '}' ? 1 : -1;
        if (count == depth) {
            end = it->Position;
            break;
        }
    }
    return { start, end };
}

// The number after the first "key": drawn anew, up to the next ",", "}" or line end; the copy
// unchanged without the key or such an end. The end itself stays, so that a key last in its
// object keeps the object's closing brace.
void RandomizeKey(QByteArray& copy, const char* key, ScriptRandom& random)
{
    const QByteArray quoted = '"' + QByteArray(key) + "\":";
    const qsizetype at = copy.indexOf(quoted);
    if (at < 0)
        return;
    const qsizetype from = at + quoted.size();
    qsizetype end = from;
    while (end < copy.size() && !QByteArrayView(",}\r\n").contains(copy[end]))
        ++end;
    if (end == copy.size())
        return;
    copy.replace(from, end - from, QByteArray(' ' + RandomTtsPosition(random).toUtf8()));
}

// Brace counting finds an object but cannot tell whether its copies fit where they land (a
// tile's depth chosen for a card puts a bare object among the card's members): the reader decides.
bool IsJson(const QByteArray& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError;
}

struct Renaming {
    QByteArray From;
    QByteArray To;
};

// Every name replaced in one pass, the first listed name winning where several start at one
// place: what a replacement wrote is never matched again.
QByteArray Renamed(const QByteArray& copy, const std::vector<Renaming>& renamings)
{
    QByteArray result;
    result.reserve(copy.size());
    qsizetype i = 0;
    while (i < copy.size()) {
        const Renaming* match = nullptr;
        for (const Renaming& renaming : renamings) {
            if (QByteArrayView(copy).sliced(i).startsWith(renaming.From)) {
                match = &renaming;
                break;
            }
        }
        if (match) {
            result += match->To;
            i += match->From.size();
        } else {
            result += copy[i++];
        }
    }
    return result;
}

std::vector<Renaming> Renamings(const QStringList& names, int32_t current, int64_t k)
{
    const QString from = QString::number(current);
    const QString to = QString::number(k);
    std::vector<Renaming> renamings;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        QString renamed = name;
        if (const qsizetype at = name.indexOf(from); at >= 0)
            renamed.replace(at, from.size(), to);
        renamings.push_back({ name.toUtf8(), renamed.toUtf8() });
    }
    return renamings;
}

} // namespace

int32_t TtsObjectDepth(TtsObjectKind kind)
{
    return kind == TtsObjectKind::Card ? 3 : 2;
}

QStringList TtsImageNames(const QString& sequence)
{
    QStringList names = SplitSequence(sequence);
    names.removeAll(QString());
    return names;
}

std::optional<QString> TtsNameWithoutNumber(const QStringList& names, int32_t current)
{
    const QString number = QString::number(current);
    for (const QString& name : names) {
        if (!name.contains(number))
            return name;
    }
    return std::nullopt;
}

QString RandomTtsPosition(ScriptRandom& random)
{
    return FloatToGeneral(random.NextDouble() * 30 - 15);
}

QByteArray TtsSaveText(const QByteArray& bytes)
{
    QByteArray text;
    text.reserve(bytes.size() + bytes.size() / 32 + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text += LineBreak;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    if (!text.isEmpty() && !text.endsWith(LineBreak))
        text += LineBreak;
    return text;
}

int32_t DuplicateTtsObjectText(QByteArray& text, const TtsDuplication& job, ScriptRandom& random)
{
    if (job.ImageNames.isEmpty() || job.ImageNames.first().isEmpty())
        return 0;
    const qsizetype at = text.indexOf(job.ImageNames.first().toUtf8());
    if (at < 0)
        return 0;
    const auto [start, end] = ObjectAround(text, at, TtsObjectDepth(job.Kind));
    const QByteArray object = text.sliced(start, end - start + 1);
    QByteArray result = text.first(end + 1);
    int32_t copies = 0;
    for (int64_t k = int64_t(job.Current) + 1; k <= job.Max; ++k) {
        QByteArray copy = object;
        if (job.RandomPosition) {
            RandomizeKey(copy, "posX", random);
            RandomizeKey(copy, "posZ", random);
        }
        result += ',' + LineBreak + "    " + Renamed(copy, Renamings(job.ImageNames, job.Current, k));
        ++copies;
    }
    result += text.sliced(end + 1);
    text = std::move(result);
    return copies;
}

std::optional<int32_t> DuplicateTtsObjectJson(
    QByteArray& text, const TtsDuplication& job, ScriptRandom& random)
{
    if (!IsJson(text))
        return std::nullopt;
    QByteArray result = text;
    const int32_t copies = DuplicateTtsObjectText(result, job, random);
    if (copies > 0 && !IsJson(result))
        return std::nullopt;
    text = std::move(result);
    return copies;
}

TtsFileResult DuplicateTtsObject(const QString& fileName, const TtsDuplication& job)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return { TtsFileOutcome::NotWritten };
    QByteArray text = TtsSaveText(file.readAll());
    file.close();
    const std::optional<int32_t> copies = DuplicateTtsObjectJson(text, job, ScriptRandom::Process());
    if (!copies)
        return { TtsFileOutcome::NotJson };
    if (*copies > 0 && !WriteWholeFile(fileName, text))
        return { TtsFileOutcome::NotWritten };
    return { TtsFileOutcome::Duplicated, *copies };
}
