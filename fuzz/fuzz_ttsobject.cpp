// The Tabletop Simulator duplication on a save text: the object found by its braces around the
// first image name, copies with renumbered names and drawn positions inserted after it, and the
// JSON reader's check of the save before and after.
#include "FuzzSupport.h"

#include "core/u_Random.h"
#include "input/u_TtsSaveFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the object kind and the drawn positions; then the image names (a
    // "|" sequence), a NUL byte and the save file.
    const uint8_t flags = data[0];
    const std::vector<QByteArrayView> parts = SplitAtNul(data + 1, size - 1, 2);
    TtsDuplication job;
    job.ImageNames = TtsImageNames(QString::fromUtf8(parts[0]));
    job.Current = 1;
    job.Max = 3;
    job.Kind = (flags & 1) ? TtsObjectKind::Card : TtsObjectKind::TileOrToken;
    job.RandomPosition = (flags & 2) != 0;
    const QByteArray original = TtsSaveText(parts.size() > 1 ? parts[1].toByteArray() : QByteArray());
    QByteArray text = original;
    ScriptRandom random(flags);
    const std::optional<int32_t> copies = DuplicateTtsObjectJson(text, job, random);
    // Copies only ever add to the file; without them, or when the save is no JSON before or
    // after, it must be left as it was.
    if ((copies.value_or(0) == 0 && text != original)
        || (copies.value_or(0) > 0 && text.size() <= original.size()))
        std::abort();
    if (copies.value_or(0) > 0 && QJsonDocument::fromJson(text).isNull())
        std::abort();
    return 0;
}
