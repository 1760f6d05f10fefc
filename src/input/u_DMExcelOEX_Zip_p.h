// Zip packages of XML parts (xlsx, ods) for the sheet reader: bounded reads and namespace-aware
// element names.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <pugixml.hpp>

#include <initializer_list>
#include <string>

struct zip;

namespace sheetread {

// One package opened for reading; parts are read whole into memory, each at most
// MaxSheetPartBytes. Every method returns an empty text or the fault.
class ZipPackage {
public:
    ZipPackage() = default;
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;
    ~ZipPackage();

    QString Open(const QString& fileName);
    bool Has(const QString& partName) const;
    // Every entry's name, in the package's order.
    QStringList PartNames() const;
    QString Read(const QString& partName, QByteArray& bytes) const;
    // The part parsed with its whitespace-only texts kept (they are cell content); extraFlags
    // are further pugixml parse options.
    QString LoadXml(const QString& partName, pugi::xml_document& document, unsigned extraFlags = 0) const;

private:
    struct zip* m_zip = nullptr;
};

// The prefix a document's root gives one of the namespace URIs ("" for the default namespace,
// fallback when the root declares none of them), so elements compare by qualified name.
class XmlNamespace {
public:
    XmlNamespace(pugi::xml_node root, std::initializer_list<const char*> uris, const char* fallback);
    std::string Name(const char* local) const { return m_prefix + local; }

private:
    std::string m_prefix;
};

QString NodeText(pugi::xml_node node);
// The attribute as a "." number; pugixml's own reading follows the process locale.
double NumberAttribute(pugi::xml_attribute attribute, double fallback);
QString AttributeText(pugi::xml_node node, const std::string& name);

// A part name from a relationship target: relative to folder ("xl/"), or absolute from the
// package root; "." and ".." segments resolved (never above the root).
QString ResolvePartName(QStringView folder, QStringView target);

} // namespace sheetread
