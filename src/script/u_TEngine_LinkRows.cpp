// Linked rows to label lines: header, fields, filters, sorting, multiplying and splitting rows.
#include "u_TEngine_Validate_p.h"

int32_t ValidationRun::LinkRowsToLabels(
    const LinkSource&, const QStringList&, const LinkCallState&, int32_t, NewWorkLines&)
{
    return 0;
}
