// What both spreadsheet targets do with the file they made: read it into the line lists with
// typed values and font tags, as a LINK with every option reads it, first sheet and "Tokens";
// read it as a table as a LINK under LINKADO does, and raw as the sheet editor does; then edit it
// as the grid editor does (a cell, a copied row, a removed row) and save it in place.
#pragma once

#include "input/u_DMExcelADO.h"
#include "input/u_DMExcelOEX.h"
#include "input/u_SheetDocument.h"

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
    QStringList table;
    TDMExcelADO::ReadSheet(table, fileName, QString(), QStringLiteral("\\13\\"), QStringLiteral("\t"),
        QStringLiteral("[]{}"), true, true);
    TDMExcelADO::ReadSheet(table, fileName, QStringLiteral("tokens$"), QStringLiteral("\\13\\"),
        QStringLiteral("\t"), QString(), false, false);
    TAdoTable rawTable;
    TDMExcelADO::ReadTable(rawTable, fileName, QStringLiteral("Tokens"));

    SheetDocument document;
    if (!document.Open(fileName, QString()).isEmpty())
        return;
    document.SetCell(document.RowCount() - 1, 1, QStringLiteral("edited _x0041_"));
    document.SetCell(0, 0, QStringLiteral("7"));
    document.InsertRowCopy(0, document.RowCount() - 1);
    document.RemoveRow(1);
    document.Save();
}
