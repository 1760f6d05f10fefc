// Linked data sources: CSV and text files, spreadsheets, online sheets and inline blocks read
// into rows.
#include "u_TEngine_Validate_p.h"

LinkSource ValidationRun::ReadLinkSource(const QString&, const LinkCallState&, int32_t)
{
    return {};
}
