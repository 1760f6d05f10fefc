/*
 * Wraps a libzip archive opened read-only so the sheet readers can test for, list and read whole
 * parts and parse a part with pugixml. Open must succeed first, because every other ZipPackage
 * method uses the handle it sets. LoadXml builds on Read, which bounds each part by
 * MaxSheetPartBytes. Free helpers convert pugixml text and attributes, choose a namespace prefix
 * from a root's xmlns declarations, and turn relationship targets into part names.
 */
#include "input/u_DMExcelOEX_Zip_p.h"

#include "input/u_DMExcelOEX.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Zip.h" // ZipErrorText

#include <QFile>
#include <QStringList>

#include <zip.h>

#include <cstring>

namespace sheetread {

ZipPackage::~ZipPackage()
{
    // Discarding closes the read-only handle without writing anything back; it is skipped when
    // Open failed and left it null.
    if (m_zip)
        zip_discard(m_zip);
}

QString ZipPackage::Open(const QString& fileName)
{
    int code = 0;
    // encodeName gives the name in the platform's file-system encoding; on failure code receives
    // libzip's error number for the message.
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        return QStringLiteral("not a readable zip package (%1)").arg(ZipErrorText(code));
    return {};
}

bool ZipPackage::Has(const QString& partName) const
{
    // With flags 0 the name must match exactly, case included; a negative index means no such
    // entry.
    return zip_name_locate(m_zip, partName.toUtf8().constData(), 0) >= 0;
}

QStringList ZipPackage::PartNames() const
{
    QStringList names;
    // A negative count on failure makes the loop run zero times, giving an empty list.
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(m_zip, zip_uint64_t(i), 0))
            names += QString::fromUtf8(name);
    return names;
}

QString ZipPackage::Read(const QString& partName, QByteArray& bytes) const
{
    // Cleared first so every failing return leaves bytes empty.
    bytes.clear();
    const QByteArray name = partName.toUtf8();
    const zip_int64_t index = zip_name_locate(m_zip, name.constData(), 0);
    if (index < 0)
        return QStringLiteral("part %1 is missing").arg(partName);
    zip_stat_t stat;
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return QStringLiteral("part %1 is damaged").arg(partName);
    // Checked before resize, so a size claimed by the archive cannot make the buffer exceed the
    // limit.
    if (stat.size > zip_uint64_t(MaxSheetPartBytes))
        return QStringLiteral("part %1 is larger than %2 bytes").arg(partName).arg(MaxSheetPartBytes);
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return QStringLiteral("part %1 cannot be opened (%2)").arg(partName, QString::fromUtf8(zip_strerror(m_zip)));
    // The stored size is trusted only as far as the reads confirm it; libzip checks the CRC at the end.
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t read = stat.size > 0 ? zip_fread(file, bytes.data(), stat.size) : 0;
    char extra = 0;
    // Reading one byte past the stated size catches an entry that holds more data than recorded;
    // zero means the stream ended where expected.
    const zip_int64_t more = read >= 0 ? zip_fread(file, &extra, 1) : -1;
    // Example: a stated size of 100 with 90 bytes read, or 100 read and one extra byte found, both
    // give "damaged" without a libzip message.
    const QString fault = read < 0 || more < 0
        ? QStringLiteral("part %1 is damaged (%2)").arg(partName, QString::fromUtf8(zip_file_strerror(file)))
        : (zip_uint64_t(read) != stat.size || more != 0) ? QStringLiteral("part %1 is damaged").arg(partName)
                                                          : QString();
    zip_fclose(file);
    if (!fault.isEmpty())
        bytes.clear();
    return fault;
}

QString ZipPackage::LoadXml(const QString& partName, pugi::xml_document& document, unsigned extraFlags) const
{
    QByteArray bytes;
    if (QString fault = Read(partName, bytes); !fault.isEmpty())
        return fault;
    const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), size_t(bytes.size()),
        pugi::parse_default | pugi::parse_ws_pcdata | extraFlags);
    if (!result)
        return QStringLiteral("part %1 is not well-formed XML (%2 at byte %3)")
            .arg(partName, QString::fromLatin1(result.description()))
            .arg(result.offset);
    return {};
}

XmlNamespace::XmlNamespace(pugi::xml_node root, std::initializer_list<const char*> uris, const char* fallback)
    : m_prefix(fallback)
{
    for (pugi::xml_attribute attribute : root.attributes()) {
        const char* name = attribute.name();
        // Accepts only "xmlns" or "xmlns:prefix"; an attribute such as "xmlnsx" is skipped.
        if (std::strncmp(name, "xmlns", 5) != 0 || (name[5] != ':' && name[5] != 0))
            continue;
        for (const char* uri : uris) {
            if (std::strcmp(attribute.value(), uri) != 0)
                continue;
            // Example: xmlns:x naming a wanted URI gives "x:", so Name("row") is "x:row"; a bare
            // xmlns gives "row". The first matching declaration wins.
            m_prefix = name[5] == ':' ? std::string(name + 6) + ':' : std::string();
            return;
        }
    }
}

QString NodeText(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value());
}

double NumberAttribute(pugi::xml_attribute attribute, double fallback)
{
    return StrToFloatDef(QString::fromUtf8(attribute.value()), fallback);
}

QString AttributeText(pugi::xml_node node, const std::string& name)
{
    return QString::fromUtf8(node.attribute(name.c_str()).value());
}

QString ResolvePartName(QStringView folder, QStringView target)
{
    QStringList parts;
    // Example: folder "xl/" and target "worksheets/s.xml" give "xl/worksheets/s.xml"; "/xl/s.xml"
    // ignores folder.
    const QString path = target.startsWith(u'/') ? target.toString() : folder + target;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            // A ".." at the root is dropped: "xl/" with "../../a.xml" gives "a.xml".
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (segment != u".") {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

} // namespace sheetread
