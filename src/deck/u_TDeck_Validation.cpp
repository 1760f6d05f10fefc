// The deck's records of a validation: visual blocks, warnings, TODO notes, used files, and the
// copies of the working lines that a validation writes out.
#include "u_TDeck_Validation.h"
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_TextFile.h"

#include <QFileInfo>

namespace {

// Lines as one text, each ended by a line feed, written in the encoding that holds them.
bool WriteLines(const QString& fileName, const QStringList& lines)
{
    TextEncoding encoding = TextEncoding::Windows1252;
    QString text = lines.join(u'\n');
    if (!lines.isEmpty())
        text += u'\n';
    return WriteTextFile(fileName, text, encoding);
}

} // namespace

void TDeck::ResetValidationRecords()
{
    VisualBlocks.clear();
    AddVisualBlock();
    WarningLines.clear();
    TodoLines.clear();
    UsedFiles.clear();
    ErrorLines.clear();
    ++LineColoursVersion;
}

QString TDeck::ErrorLineKey(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start].unicode() <= u' ')
        ++start;
    return line.mid(start).toString().toUpper();
}

void TDeck::AddErrorLine(QStringView line)
{
    ErrorLines.insert(ErrorLineKey(line));
    ++LineColoursVersion;
}

void TDeck::AddVisualBlock() { VisualBlocks.push_back({}); }

void TDeck::SetVisualBlockStart(int32_t block, int32_t line)
{
    if (block >= 0 && size_t(block) < VisualBlocks.size())
        VisualBlocks[size_t(block)].Start = line;
}

void TDeck::SetVisualBlockEnd(int32_t block, int32_t line)
{
    if (block >= 0 && size_t(block) < VisualBlocks.size())
        VisualBlocks[size_t(block)].End = line;
}

void TDeck::SetVisualBlockText(int32_t block, const QString& text)
{
    if (block >= 0 && size_t(block) < VisualBlocks.size())
        VisualBlocks[size_t(block)].Text = text;
}

void TDeck::AddUsedFile(const QString& file, const QString& directive, int32_t line)
{
    for (const UsedFile& used : UsedFiles)
        if (used.File.compare(file, Qt::CaseInsensitive) == 0)
            return;
    UsedFiles.push_back({ file, directive, line });
}

void TDeck::SaveIntermediateLines(int32_t step) const
{
    if (!DMBase().SaveIntermediate || FileName.isEmpty())
        return;
    const QFileInfo script(FileName);
    const QString name = QStringLiteral("%1_%2").arg(step, 3, 10, QChar(u'0')).arg(script.fileName());
    WriteLines(script.absolutePath() + u'/' + name, WorkLines);
}

void TDeck::SaveWorkFile()
{
    WorkFile.clear();
    if (Threads <= 1)
        return;
    const QString name = TempFileName(QFileInfo(FileName).fileName());
    if (WriteLines(name, WorkLines))
        WorkFile = name;
}
