// The deck's records of linked data: files read and the label lines they gave.
#include "u_TDeck_Links.h"
#include "u_TDeck.h"

#include "core/u_Function_Numbers.h"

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

int32_t TDeck::AddLinkVersion(const QString& text)
{
    if (const qsizetype known = LinkVersions.indexOf(text); known >= 0)
        return int32_t(known);
    LinkVersions.append(text);
    LinkVersionCaptions.append(CurrentTimeText());
    return int32_t(LinkVersions.size() - 1);
}
