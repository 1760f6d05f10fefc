// CSV and text files of the sheet document: read as the sheet reader reads them, written back
// whole in the encoding, separator and line ends they came with.
#include "input/u_SheetDocument_p.h"

#include "core/u_TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace sheetdoc {

namespace {

class CsvFormat final : public Format {
public:
    explicit CsvFormat(QChar separator)
        : m_separator(separator)
    {
    }
    QString Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found) override;
    Cell SetCell(int64_t, int64_t, const QString& text, const Cell&) override
    {
        // Every CSV field reads back as text, an empty one too.
        return { SheetCellKind::Text, text };
    }
    // The rows are the document's own; the file is written from them whole.
    // The rows are written whole on saving.
    QString InsertRowCopy(int64_t, int64_t) override { return {}; }
    QString RemoveRow(int64_t) override { return {}; }
    QString Save(const QString& fileName, const Rows& rows) override;

private:
    QString Field(const QString& text) const;

    QChar m_separator;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QString m_lineEnd = QStringLiteral("\r\n");
    bool m_endsWithLineEnd = true;
};

QString CsvFormat::Load(const QString& fileName, const QString&, Rows& rows, bool& found)
{
    if (m_separator == u'"' || m_separator == u'\r' || m_separator == u'\n')
        return QStringLiteral("no CSV separator of code <%1>").arg(m_separator.unicode());
    if (QFileInfo(fileName).size() > MaxSheetPartBytes)
        return QStringLiteral("larger than %1 bytes").arg(MaxSheetPartBytes);
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded))
        return QStringLiteral("not readable");
    m_encoding = decoded.encoding;
    const QString& text = decoded.text;
    // The first line end tells the file's own; a file of one line keeps the platform's.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        m_lineEnd = text[end] == u'\n' ? QStringLiteral("\n") : text.mid(end, 2) == u"\r\n" ? QStringLiteral("\r\n") : QStringLiteral("\r");
    m_endsWithLineEnd = text.endsWith(u'\n') || text.endsWith(u'\r');
    found = true;
    CellCollector cells(rows);
    return sheetread::ParseCsvText(text, m_separator, cells);
}

QString CsvFormat::Field(const QString& text) const
{
    const bool quoted = text.contains(m_separator) || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted)
        return text;
    QString field = text;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QString CsvFormat::Save(const QString& fileName, const Rows& rows)
{
    QString text;
    for (const std::vector<Cell>& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += m_separator;
            text += Field(row[c].Text);
        }
        text += m_lineEnd;
    }
    if (!m_endsWithLineEnd && !rows.empty())
        text.chop(m_lineEnd.size());
    // Windows-1252 that cannot hold a character typed in becomes UTF-8: nothing is dropped.
    if (!WriteTextFile(fileName, text, m_encoding))
        return QStringLiteral("the file cannot be written");
    return {};
}

} // namespace

std::unique_ptr<Format> MakeCsvFormat(QChar separator)
{
    return std::make_unique<CsvFormat>(separator);
}

} // namespace sheetdoc
