// What the "Linked data" menu lists: the data files and online sheets a script's LINK lines name.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

enum class LinkMenuTarget {
    CsvEditor, // a ".txt" or ".csv" file
    SheetEditor, // a spreadsheet file
    OnlineSheet, // the id of an online spreadsheet
};

struct LinkMenuItem {
    QString Caption; // the file name without a sheet name, or the online sheet's id
    // For files: the field separator (quoted when it needs it), then "," and each further item
    // of the LINK value, quoted when it needs it, so that a comma list reads them back.
    QString Hint;
    LinkMenuTarget Target = LinkMenuTarget::CsvEditor;
};

// One item per distinct file part of the LINK lines, in the order of the lines. Comment lines
// are skipped; LINKSEP sets the separator of the hints of the lines after it (a comma at the
// start); a file part holding "[", "]", "{" or "}" (a label or an expression) gives no item.
std::vector<LinkMenuItem> LinkMenuItems(
    const QStringList& lines, const std::function<bool(QStringView)>& isComment);

// The hint read back: the separator (a comma when the hint or its first item is empty) and the
// field names.
struct LinkHint {
    QChar Separator = u',';
    QStringList FieldNames;
};
LinkHint ReadLinkHint(const QString& hint);
