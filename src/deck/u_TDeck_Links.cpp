// The deck's records of linked data: files read and the label lines they gave.
#include "u_TDeck_Links.h"
#include "u_TDeck.h"

#include "core/u_Function_Numbers.h"
#include "core/u_MainWindowServices.h"

#include <QFileInfo>

void TDeck::AddLinkedFile(const QString& file)
{
    const QDateTime modified = QFileInfo(file).lastModified();
    for (LinkedFile& linked : LinkedFiles)
        if (linked.File == file) {
            linked.Modified = modified;
            return;
        }
    LinkedFiles.push_back({ file, modified });
}

void TDeck::ClearLinkedFiles() { LinkedFiles.clear(); }

bool TDeck::LinkedFilesChanged() const
{
    for (const LinkedFile& linked : LinkedFiles) {
        const QFileInfo info(linked.File);
        if (info.exists() && info.lastModified() > linked.Modified)
            return true;
    }
    return false;
}

namespace {

// The index of the version equal to text, whose hash is given; -1 when none. Whole texts (a
// megabyte for a large sheet) are compared only when their hashes agree.
int32_t IndexOfVersion(const QStringList& versions, const std::vector<size_t>& hashes, const QString& text, size_t hash)
{
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == hash && versions[qsizetype(i)] == text)
            return int32_t(i);
    return -1;
}

} // namespace

int32_t TDeck::FindLinkVersion(const QString& text) const
{
    return IndexOfVersion(LinkVersions, LinkVersionHashes, text, qHash(text));
}

int32_t TDeck::AddLinkVersion(const QString& text, bool select)
{
    const size_t hash = qHash(text);
    if (const int32_t known = IndexOfVersion(LinkVersions, LinkVersionHashes, text, hash); known >= 0) {
        if (select && UpdateMainForm)
            MainWindow().CheckVersion(known);
        return known;
    }
    LinkVersions.append(text);
    LinkVersionCaptions.append(CurrentTimeText());
    LinkVersionHashes.push_back(hash);
    if (UpdateMainForm)
        MainWindow().RefreshVersionList();
    return int32_t(LinkVersions.size() - 1);
}
