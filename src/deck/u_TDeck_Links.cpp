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

int32_t TDeck::FindLinkVersion(const QString& text) const
{
    const size_t hash = qHash(text);
    for (size_t i = 0; i < LinkVersionHashes.size(); ++i)
        if (LinkVersionHashes[i] == hash && LinkVersions[qsizetype(i)] == text)
            return int32_t(i);
    return -1;
}

int32_t TDeck::AddLinkVersion(const QString& text, bool select)
{
    if (const int32_t known = FindLinkVersion(text); known >= 0) {
        if (select && UpdateMainForm)
            MainWindow().CheckVersion(known);
        return known;
    }
    LinkVersions.append(text);
    LinkVersionCaptions.append(CurrentTimeText());
    LinkVersionHashes.push_back(qHash(text));
    if (UpdateMainForm)
        MainWindow().RefreshVersionList();
    return int32_t(LinkVersions.size() - 1);
}
