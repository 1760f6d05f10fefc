// SEQUENCE blocks written straight into the deck's labels, and IMAGEENC blocks decoded into
// files of the private temporary folder; the block lines leave the working lines.
#include "u_TEngine_LinkPass_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Elements one SEQUENCE block may add (MULTI= multiplies them).
constexpr int32_t kSequenceElementLimit = 1'000'000;

QString WrongBlockLine(const QString& name, const QString& text)
{
    return WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(name))) + text;
}

// The line's text after a setting's key ("MULTI="), when the line begins with it in any case.
std::optional<QString> SettingValue(const QString& line, QStringView key)
{
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return std::nullopt;
    return line.mid(key.size());
}

QString SequenceLabel(QStringView name)
{
    return AddBrackets(UpperAscii(name));
}

// A file of the private temporary folder for an embedded file: numbered, so that blocks of the
// same name (from several decks or folders) never meet, and ending in the name, whose extension
// tells the image readers the format.
QString EmbeddedFileTarget(const QString& name)
{
    static int32_t counter = 0;
    return TempFileName(QStringLiteral("imageenc%1_%2_").arg(FileNameInstanceId()).arg(++counter)
        + QFileInfo(name).fileName());
}

} // namespace

LinkPassRun::Block LinkPassRun::CollectBlock(const PassLine& line, QStringView closer)
{
    const QStringList& lines = m_deck.WorkLines;
    const int32_t end = FindBlockEnd(lines, line.Index, closer);
    const int32_t last = end < 0 ? int32_t(lines.size()) : end;
    m_skipThrough = last;
    return { lines.mid(line.Index + 1, last - line.Index - 1), end >= 0 };
}

bool LinkPassRun::HandleBlockLine(const PassLine& line)
{
    if (line.Name == u"SEQUENCE") {
        const Block block = CollectBlock(line, u"ENDSEQUENCE");
        ExpandSequence(line, block);
        return true;
    }
    if (line.Name == u"IMAGEENC") {
        const Block block = CollectBlock(line, u"ENDIMAGEENC");
        ExpandImageEnc(line, block);
        return true;
    }
    // A closing line of a block is skipped with it; one met here has no block.
    if (line.Name == u"ENDSEQUENCE") {
        m_run.ReportError(QStringLiteral("SEQUENCE opening keyword <ENDSEQUENCE> not found"), line.Index);
        return true;
    }
    if (line.Name == u"ENDIMAGEENC") {
        m_run.ReportError(QStringLiteral("IMAGEENC opening keyword <ENDIMAGEENC> not found"), line.Index);
        return true;
    }
    return false;
}

void LinkPassRun::ExpandSequence(const PassLine& line, const Block& block)
{
    TStringListD items;
    items.SetCommaText(line.Params);
    if (items.size() > 1) {
        m_run.ReportError(WrongBlockLine(line.Name, line.Text), line.Index);
        return;
    }
    m_blockElements = 0;
    if (items.isEmpty()) {
        ExpandSequenceMulti(line, block.Lines);
    } else {
        const QString label = SequenceLabel(TrimBlanks(line.Params));
        for (const QString& element : block.Lines) {
            if (!AddSequenceElements(line, label, element, 1))
                break;
        }
    }
    if (!block.Closed)
        m_run.ReportError(QStringLiteral("SEQUENCE closing keyword <ENDSEQUENCE> not found"), line.Index);
}

void LinkPassRun::ExpandSequenceMulti(const PassLine& line, const QStringList& block)
{
    int32_t copies = 1;
    bool trim = false;
    QString separator = QStringLiteral("|");
    for (const QString& text : block) {
        if (const auto multi = SettingValue(text, u"MULTI=")) {
            copies = TryStrToInt(*multi).value_or(1);
        } else if (const auto trimValue = SettingValue(text, u"TRIMVALUE=")) {
            const QString value = UpperAscii(TrimBlanks(*trimValue));
            if (value == u"ON" || value == u"OFF")
                trim = value == u"ON";
        } else if (const auto newSeparator = SettingValue(text, u"SEPARATOR=")) {
            if (const QString value = TrimBlanks(*newSeparator); !value.isEmpty())
                separator = value;
        } else if (const qsizetype p = text.indexOf(separator); p >= 0) {
            const QString value = text.mid(p + separator.size());
            const QString label = SequenceLabel(TrimKeepMarkers(QStringView(text).left(p)));
            if (!AddSequenceElements(line, label, trim ? TrimKeepMarkers(value) : value, copies))
                return;
        }
    }
}

bool LinkPassRun::AddSequenceElements(
    const PassLine& line, const QString& label, const QString& element, int32_t copies)
{
    // A label given on the command line keeps that value; its elements are not added to it.
    if (DMBase().HasLabelSwitch(label))
        return true;
    const int32_t allowed = std::min(copies, kSequenceElementLimit - m_blockElements);
    for (int32_t k = 0; k < allowed; ++k)
        m_deck.AddSequenceElement(label, element);
    m_blockElements += std::max(allowed, 0);
    if (copies <= allowed)
        return true;
    m_run.ReportError(
        QStringLiteral("SEQUENCE block gives more than %1 elements: stopped at ").arg(kSequenceElementLimit)
            + label,
        line.Index);
    return false;
}

void LinkPassRun::ExpandImageEnc(const PassLine& line, const Block& block)
{
    TStringListD items;
    items.SetCommaText(line.Params);
    if (items.size() != 1) {
        m_run.ReportError(WrongBlockLine(line.Name, line.Text), line.Index);
        return;
    }
    const QString name = NormalizePath(items[0]);
    const QString target = EmbeddedFileTarget(name);
    if (Base64LinesToFile(target, block.Lines)) {
        m_deck.EmbeddedFiles.Set(name, target);
        m_deck.TempFiles.append(target);
    } else {
        m_run.ReportError(QStringLiteral("Unable to write IMAGEENC file <") + name + u'>', line.Index);
    }
    if (!block.Closed)
        m_run.ReportError(QStringLiteral("IMAGEENC closing keyword <ENDIMAGEENC> not found"), line.Index);
}
