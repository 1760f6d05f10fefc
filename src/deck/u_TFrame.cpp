/*
 * Builds frames with upper-cased names and joins their four coordinate texts; a rename goes
 * through SetName so that the owning store marks its name index stale.
 */
#include "u_TFrame.h"

#include "core/u_Function_Search.h"
#include "u_TListFrame.h"

TFrame::TFrame(const QString& name, const QString& posX, const QString& posY, const QString& width,
    const QString& height, const QString& tag)
    : Width(width), PosY(posY), Height(height), PosX(posX), Tag(tag), m_name(UpperAscii(name))
{
}

void TFrame::SetName(const QString& name)
{
    m_name = name;
    if (m_owner)
        m_owner->NameChanged();
}

QString TFrame::CoordText() const { return PosX + u',' + PosY + u',' + Width + u',' + Height; }
