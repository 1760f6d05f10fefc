// What both spreadsheet targets do with the file they made: read it into the line lists with
// typed values and font tags, as a LINK with every option reads it, first sheet and "Tokens".
#pragma once

#include "input/u_DMExcelOEX.h"

inline void ReadSheetEveryWay(const QString& fileName)
{
    SheetReadOptions options;
    options.FileName = fileName;
    options.Separator = QStringLiteral("\t");
    options.LineBreak = QStringLiteral("\\13\\");
    options.TypedValues = true;
    options.FontTags = true;
    SheetLists lists;
    TDMExcelOEX::ReadSheet(lists, options);
    options.SheetName = QStringLiteral("Tokens");
    TDMExcelOEX::ReadSheet(lists, options);
}
