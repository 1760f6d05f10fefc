// Test helpers that write small xlsx and ods packages with libzip, so each test states the XML
// it reads.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

#include <zip.h>

namespace sheetfiles {

using Parts = std::map<std::string, std::string>;

// Writes the parts as a zip package; false when libzip fails.
inline bool WriteZip(const QString& fileName, const Parts& parts)
{
    int code = 0;
    // ZIP_TRUNCATE discards an earlier archive at the path, so each call writes a fresh package.
    zip_t* archive = zip_open(fileName.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto& [name, content] : parts) {
        // With the last argument 0 libzip does not own the buffer; it reads content at zip_close,
        // which runs while parts is still alive.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            // zip_discard closes the archive without writing the added entries.
            zip_discard(archive);
            return false;
        }
    }
    // Entries are compressed and written only here, so a failed write shows up as a failed close.
    return zip_close(archive) == 0;
}

inline const char* const kXlsxMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet per entry of sheets (name, sheetData content), with optional styles,
// shared strings (the <si> items) and theme parts.
inline Parts XlsxParts(const std::map<std::string, std::string>& sheets, const std::string& styles = {},
    const std::string& sharedItems = {}, const std::string& theme = {})
{
    // This namespace serves both the r: prefix on <sheet> and the relationship type URIs.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts;
    parts["_rels/.rels"] = "<?xml version=\"1.0\"?><Relationships "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\""
        + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    std::string sheetList;
    std::string relations;
    int n = 0;
    // std::map iterates in key order, so sheets are numbered by name, not by the order given:
    // "First", "Headless" and "My Sheet" become sheet1, sheet2 and sheet3.
    for (const auto& [name, data] : sheets) {
        ++n;
        const std::string id = "rIdS" + std::to_string(n);
        // The counter n gives each <sheet> its sheetId, its relationship id and its part name,
        // which links the sheet to its part.
        sheetList += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"" + id + "\"/>";
        relations += "<Relationship Id=\"" + id + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet"
            + std::to_string(n) + ".xml\"/>";
        parts["xl/worksheets/sheet" + std::to_string(n) + ".xml"]
            = std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kXlsxMain + "\"><sheetData>" + data
            + "</sheetData></worksheet>";
    }
    parts["xl/workbook.xml"] = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kXlsxMain
        + "\" xmlns:r=\"" + rel + "\"><sheets>" + sheetList + "</sheets></workbook>";
    // Styles, shared strings and theme get a part and a relationship only when given, so a bare
    // workbook has neither.
    if (!styles.empty()) {
        relations += "<Relationship Id=\"rIdStyles\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
        parts["xl/styles.xml"] = std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kXlsxMain + "\">"
            + styles + "</styleSheet>";
    }
    if (!sharedItems.empty()) {
        // This target is absolute from the package root while the others are relative, so the
        // reader must resolve both forms.
        relations += "<Relationship Id=\"rIdStrings\" Type=\"" + rel
            + "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
        parts["xl/sharedStrings.xml"]
            = std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kXlsxMain + "\">" + sharedItems + "</sst>";
    }
    if (!theme.empty()) {
        relations += "<Relationship Id=\"rIdTheme\" Type=\"" + rel + "/theme\" Target=\"theme/theme1.xml\"/>";
        // The theme text is stored as given, with no wrapper element added.
        parts["xl/theme/theme1.xml"] = theme;
    }
    // The relations gathered above, one per sheet plus the optional parts, make up the workbook's
    // relationship part.
    parts["xl/_rels/workbook.xml.rels"]
        = "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        + relations + "</Relationships>";
    return parts;
}

// An ods package whose spreadsheet body holds tables (the table:table elements) and whose
// content has the automatic styles given.
inline Parts OdsParts(const std::string& tables, const std::string& automaticStyles = {})
{
    const std::string namespaces = " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                                   " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
                                   " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                                   " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                                   " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";
    Parts parts;
    // Besides the media type the package has a single content.xml, holding the automatic styles
    // and the tables.
    parts["mimetype"] = "application/vnd.oasis.opendocument.spreadsheet";
    parts["content.xml"] = "<?xml version=\"1.0\"?><office:document-content" + namespaces
        + "><office:automatic-styles>" + automaticStyles
        + "</office:automatic-styles><office:body><office:spreadsheet>" + tables
        + "</office:spreadsheet></office:body></office:document-content>";
    return parts;
}

} // namespace sheetfiles
