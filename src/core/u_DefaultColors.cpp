#include "u_DefaultColors.h"

// Most colour texts come from the public list color-name-list (MIT licence); the rows it does
// not name, and how they were filled, are listed by scripts/make_color_table.py.
const TDefaultColor DefaultColors[DefaultColorCount] = {
#include "u_DefaultColors_Table.inc"
};
