#include "u_CommandLine.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_ProgramNotices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

QtMessageHandler& EarlierMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void PassOwnNotices(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool own = qstrcmp(context.category, ProgramNotices().categoryName()) == 0;
    if (own || type == QtCriticalMsg || type == QtFatalMsg)
        EarlierMessageHandler()(type, context, text);
}

struct ActionSwitch {
    const char* Text;
    TCommandAction Action;
    int32_t ListKind; // -1: unchanged
};

// Compared as whole texts, so that "/CREATEGIFA" is not "/CREATEGIF".
const ActionSwitch kActionSwitches[] = {
    { "/EXEC", TCommandAction::ACTION_EXEC, -1 },
    { "/CYCLEBUILD", TCommandAction::ACTION_EXEC, -1 },
    { "/CREATEBMP", TCommandAction::ACTION_CREATEBMP, 0 },
    { "/CREATEJPG", TCommandAction::ACTION_CREATEJPG, 1 },
    { "/CREATEPNG", TCommandAction::ACTION_CREATEPNG, 2 },
    { "/CREATEGIF", TCommandAction::ACTION_CREATEGIF, 3 },
    { "/CREATEGIFA", TCommandAction::ACTION_CREATEGIFA, 3 },
    { "/CREATETIF", TCommandAction::ACTION_CREATETIF, 4 },
    { "/CREATETIFCMYK", TCommandAction::ACTION_CREATETIFCMYK, 5 },
    { "/CREATEPDF", TCommandAction::ACTION_CREATEPDF, 6 },
    { "/CREATEPDFA", TCommandAction::ACTION_CREATEPDFA, 7 },
    { "/PRINT", TCommandAction::ACTION_PRINT, 8 },
    { "/SAVECANVAS", TCommandAction::ACTION_CANVAS, -1 },
};

// "/OUTPUT=": the folder part and the name part of the cleaned path.
void ReadOutput(const QString& typed, CommandLineRequest& request)
{
    const QString path = SanitizeFileName(typed, true);
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // Absolute now: validation later makes the script's folder the current one.
    request.OutputFolder = cut >= 0 ? QDir(path.left(cut + 1)).absolutePath() + u'/' : QString();
    request.OutputName = path.mid(cut + 1);
    request.OutputGiven = true;
}

// "/name=value" with name "[...]" or "(...)"; any other name is ignored.
void ReadOverride(const QString& argument, CommandLineRequest& request)
{
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = argument.mid(1, equals - 1);
    const QString value = argument.mid(equals + 1);
    if (name.size() <= 1)
        return;
    if (name.startsWith(u'[') && name.endsWith(u']')) {
        request.LabelNames.append(name);
        request.LabelValues.append(value);
    } else if (name.startsWith(u'(') && name.endsWith(u')')) {
        request.SectionNames.append(name);
        request.SectionValues.append(value);
    }
}

// The value switches, compared by their beginning; false when the argument is none of them.
bool ReadValueSwitch(const QString& argument, const QString& upper, CommandLineRequest& request)
{
    const auto rest = [&argument](const char* prefix) { return argument.mid(qsizetype(qstrlen(prefix))); };
    const auto upperRest = [&upper](const char* prefix) { return upper.mid(qsizetype(qstrlen(prefix))); };
    if (upper.startsWith(u"/RANGE=")) {
        request.Range = upperRest("/RANGE=").trimmed();
    } else if (upper.startsWith(u"/OUTPUT=")) {
        ReadOutput(rest("/OUTPUT="), request);
    } else if (upper.startsWith(u"/DPI=")) {
        request.Dpi = std::max(0, StrToIntDef(upperRest("/DPI="), 0));
    } else if (upper.startsWith(u"/OVERSAMPLE=")) {
        const double value = StrToFloatDef(upperRest("/OVERSAMPLE="), 1.0);
        request.Oversample = value > 0 ? value : 1.0;
    } else if (upper.startsWith(u"/NAME=")) {
        request.NameLabel = upperRest("/NAME=");
    } else if (upper.startsWith(u"/ID=")) {
        request.RunId = upperRest("/ID=");
        request.RunIdGiven = true;
    } else if (upper.startsWith(u"/AUTOMONO")) {
        request.AutoLayout = AutoLayoutMode::Mono;
    } else if (upper.startsWith(u"/AUTOCOLOR")) {
        request.AutoLayout = AutoLayoutMode::Color;
    } else if (upper.startsWith(u"/AUTOINV")) {
        request.AutoLayout = AutoLayoutMode::Inverse;
    } else if (upper.startsWith(u"/PNGTRANS=")) {
        request.PngTransparency = upperRest("/PNGTRANS=");
    } else {
        return false;
    }
    return true;
}

// A switch has no further "/" unless in its value, after "="; an absolute path has one.
bool IsAbsolutePathOfNoFile(const QString& argument)
{
    return !argument.contains(u'=') && argument.indexOf(u'/', 1) > 0;
}

void ReadArgument(const QString& argument, CommandLineRequest& request)
{
    const QFileInfo file(argument);
    if (file.isFile()) {
        request.ScriptFile = file.absoluteFilePath();
        return;
    }
    if (argument.isEmpty())
        return;
    if (!argument.startsWith(u'/') || IsAbsolutePathOfNoFile(argument)) {
        request.MissingFiles.append(argument);
        return;
    }
    const QString upper = argument.toUpper();
    int32_t listKind = -1;
    if (const TCommandAction action = CommandActionOf(upper, listKind); action != TCommandAction::ACTION_NONE) {
        request.Actions.push_back(action);
        request.AnyAction = true;
        request.CycleBuild = request.CycleBuild || upper == u"/CYCLEBUILD";
        if (listKind >= 0)
            request.ListOutputKind = listKind;
    } else if (upper == u"/LIST") {
        request.ListMode = true;
    } else if (upper == u"/NOPDFDIAG") {
        request.NoPdfDialog = true;
    } else if (upper == u"/NOINISAVE") {
        request.NoIniSave = true;
    } else if (!ReadValueSwitch(argument, upper, request) && argument.startsWith(u'/') && argument.contains(u'=')) {
        ReadOverride(argument, request);
    }
}

} // namespace

bool CommandLineRequest::HasAction(TCommandAction action) const
{
    return std::find(Actions.begin(), Actions.end(), action) != Actions.end();
}

bool CommandLineRequest::IsBatch() const
{
    return AnyAction || ListMode || AutoLayout != AutoLayoutMode::None;
}

TCommandAction CommandActionOf(const QString& upperSwitch, int32_t& listKind)
{
    for (const ActionSwitch& entry : kActionSwitches) {
        if (upperSwitch == QLatin1String(entry.Text)) {
            listKind = entry.ListKind;
            return entry.Action;
        }
    }
    listKind = -1;
    return TCommandAction::ACTION_NONE;
}

QString CommandActionSwitch(TCommandAction action)
{
    // "/CYCLEBUILD" also gives ACTION_EXEC; the first entry names it.
    const auto* entry = std::find_if(std::begin(kActionSwitches), std::end(kActionSwitches),
        [action](const ActionSwitch& candidate) { return candidate.Action == action; });
    return entry == std::end(kActionSwitches) ? QString() : QString::fromLatin1(entry->Text);
}

CommandLineRequest ParseCommandLine(const QStringList& arguments)
{
    CommandLineRequest request;
    for (const QString& argument : arguments)
        ReadArgument(argument, request);
    return request;
}

void ApplyCommandLineOptions(const CommandLineRequest& request, TDMBase& options)
{
    if (request.NoPdfDialog)
        options.PdfDialog = false;
    if (request.NoIniSave)
        options.NoIniSave = true;
    if (request.RunIdGiven)
        options.RunId = request.RunId;
    for (qsizetype i = 0; i < request.LabelNames.size(); ++i)
        options.AddLabelSwitch(request.LabelNames.at(i), request.LabelValues.at(i));
    for (qsizetype i = 0; i < request.SectionNames.size(); ++i)
        options.AddSectionSwitch(request.SectionNames.at(i), request.SectionValues.at(i));
}

void KeepOnlyOwnNotices()
{
    // Qt answers its own default handler when none was installed.
    EarlierMessageHandler() = qInstallMessageHandler(&PassOwnNotices);
}
