/*
 * Runs the Ghostscript interpreter as a child process, without a shell, in two ways. For a CMYK
 * copy of a PDF, a user-editable command template is split into words, and its braced part is kept
 * or dropped by whether an ICC profile is given. Its placeholders are then filled and its shell
 * redirections turned into output and error file names. The filled command is recorded as a batch
 * file beside the PDF, run, and checked for the copy. For page images, the argument list is built
 * directly from the pattern's extension and page character. Both paths resolve the program first
 * and fold the exit code and the error file's first line into one FileResult.
 */
#include "u_Ghostscript.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_RunInterruption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>

#include <array>
#include <optional>
#include <utility>

namespace {

const QString kDefaultProgram = QStringLiteral("gs");
// Enough of the interpreter's complaint to say what went wrong without filling a message box.
constexpr qsizetype MaxErrorLineLength = 200;

QString FolderOf(const QString& file)
{
    return QFileInfo(file).absolutePath() + u'/';
}

// With a profile the optional part stays without its braces; without one it goes.
QString ResolveOptionalPart(QString text, bool keep)
{
    if (keep)
        return text.remove(u'{').remove(u'}');
    // Keeping removes every brace. Dropping cuts out only the first "{...}" pair, braces included:
    // "a {b c} d" becomes "a  d", and a brace without a partner after it stays.
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return text;
}

using Placeholders = std::array<std::pair<QString, QString>, 7>;

Placeholders TemplateValues(const QString& program, const QString& iccProfile, const QString& pdf)
{
    // The entries are replaced in this order, and their count must match the array's size of 7.
    // Without a profile, #ICC_PATH# becomes empty rather than a bare "/".
    return { {
        { QStringLiteral("#GSCRIPT#"), program },
        { QStringLiteral("#ICC_PATH#"), iccProfile.isEmpty() ? QString() : FolderOf(iccProfile) },
        { QStringLiteral("#ICC_PROFILE#"), iccProfile },
        { QStringLiteral("#PDF_CMYK#"), CmykCopyName(pdf) },
        { QStringLiteral("#PDF_RGB#"), pdf },
        { QStringLiteral("#STDOUT#"), FolderOf(pdf) + QStringLiteral("gscript_log.txt") },
        { QStringLiteral("#STDERR#"), FolderOf(pdf) + QStringLiteral("gscript_err.txt") },
    } };
}

QString Substituted(QString argument, const Placeholders& values)
{
    // The values go into words that are already split, so a value holding blanks, such as a PDF
    // under "My Files", stays one argument.
    for (const auto& [placeholder, value] : values)
        argument.replace(placeholder, value, Qt::CaseInsensitive);
    return argument;
}

// A shell redirection the template may hold: the file it sets and the length of its operator.
struct Redirection {
    // A pointer to member lets RedirectionOf name the field to fill, which FillGhostscriptTemplate
    // then sets through ".*".
    QString GhostscriptCommand::*Target;
    qsizetype Length;
};

std::optional<Redirection> RedirectionOf(const QString& word)
{
    // "2>err.txt" gives ErrorFile with an operator length of 2. "1>" and ">" both set OutputFile.
    // A word such as "2x" is not a redirection.
    if (word.startsWith(u"2>"))
        return Redirection { &GhostscriptCommand::ErrorFile, 2 };
    if (word.startsWith(u"1>"))
        return Redirection { &GhostscriptCommand::OutputFile, 2 };
    if (word.startsWith(u'>'))
        return Redirection { &GhostscriptCommand::OutputFile, 1 };
    return std::nullopt;
}

QString QuotedWhenBlank(const QString& argument)
{
    // An empty argument is quoted too, so it still appears as a word in the recorded line.
    if (argument.contains(u' ') || argument.isEmpty())
        return u'"' + argument + u'"';
    return argument;
}

// Builds the text kept in the batch record. It is never parsed back; the process runs from Program
// and Arguments.
QString CommandLineOf(const GhostscriptCommand& command)
{
    QStringList words { QuotedWhenBlank(command.Program) };
    for (const QString& argument : command.Arguments)
        words.append(QuotedWhenBlank(argument));
    if (!command.OutputFile.isEmpty())
        words << QStringLiteral(">") << QuotedWhenBlank(command.OutputFile);
    if (!command.ErrorFile.isEmpty())
        words << QStringLiteral("2>") << QuotedWhenBlank(command.ErrorFile);
    return words.join(u' ');
}

// The first line the interpreter wrote to the error file, shortened; empty when there is none.
QString FirstErrorLine(const QString& errorFile)
{
    QFile file(errorFile);
    if (errorFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    // Blank lines are skipped, and each readLine call is bounded at 4096 bytes, so a huge line is
    // never read in one piece.
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine(4096)).trimmed();
        if (!line.isEmpty())
            return line.left(MaxErrorLineLength);
    }
    return QString();
}

FileResult MissingProgram(const QString& configured)
{
    return FileResult::Failure(QStringLiteral("Ghostscript executable not found: <")
        + (configured.isEmpty() ? kDefaultProgram : configured) + u'>');
}

// The verdict on a finished run of program on file.
FileResult RunOutcome(int32_t exitCode, const QString& program, const QString& file, const QString& errorFile)
{
    // A negative code is read as the run not finishing, and a positive one as Ghostscript's own
    // failure. Either way the error file's first line is appended when there is one.
    if (exitCode == 0)
        return FileResult::Success();
    QString error;
    if (exitCode < 0)
        error = QStringLiteral("Ghostscript <") + program
            + QStringLiteral("> did not finish the conversion of <") + file
            + QStringLiteral("> (it could not start, crashed or ran too long)");
    else
        error = QStringLiteral("Ghostscript could not convert <") + file + QStringLiteral(">: exit code ")
            + QString::number(exitCode);
    const QString reason = FirstErrorLine(errorFile);
    if (!reason.isEmpty())
        error += QStringLiteral("\n") + reason;
    return FileResult::Failure(error);
}

bool WriteTextFile(const QString& fileName, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed write
    // leaves an older batch file untouched. The text is stored in the local 8-bit encoding with a
    // newline appended.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toLocal8Bit() + '\n');
    return file.commit();
}

} // namespace

QString GhostscriptProgram(const QString& configured)
{
    return ResolveProgram(configured, kDefaultProgram);
}

GhostscriptCommand FillGhostscriptTemplate(
    const QString& commandTemplate, const QString& program, const QString& iccProfile, const QString& pdf)
{
    // The braces are resolved before splitting and before the placeholders are filled, which is
    // why a brace inside a substituted file name survives.
    const QStringList words
        = QProcess::splitCommand(ResolveOptionalPart(commandTemplate, !iccProfile.isEmpty()));
    const Placeholders values = TemplateValues(program, iccProfile, pdf);
    GhostscriptCommand command;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        const std::optional<Redirection> redirect = RedirectionOf(word);
        if (!redirect) {
            const QString argument = Substituted(word, values);
            // Only a first word that is not a redirection becomes the program. A template that
            // opens with "> x" leaves Program empty, and RunGhostscriptScript rejects that.
            if (i == 0)
                command.Program = argument;
            else
                command.Arguments.append(argument);
            continue;
        }
        // A bare "2>" takes the next word as its target and skips past it. A bare operator as the
        // last word leaves the target empty.
        QString target = word.mid(redirect->Length);
        if (target.isEmpty() && i + 1 < words.size())
            target = words.at(++i);
        command.*(redirect->Target) = Substituted(target, values);
    }
    // The line is built from the filled fields, so the record shows exactly what is run.
    command.Line = CommandLineOf(command);
    return command;
}

QString CmykCopyName(const QString& pdf)
{
    // For example, "out/deck.pdf" gives "out/deck_CMYK.pdf".
    return StripFileExt(pdf) + QStringLiteral("_CMYK.pdf");
}

namespace {

QString Quoted(const char* placeholder)
{
    return u'"' + QString::fromLatin1(placeholder) + u'"';
}

} // namespace

QString DefaultGhostscriptCommand()
{
    // The braced part holds the profile options, so it survives only when a profile is given. The
    // double quotes are dropped again by the split in FillGhostscriptTemplate.
    return Quoted("#GSCRIPT#")
        + QStringLiteral(" -dSAFER -dBATCH -dNOPAUSE -dNOCACHE -sDEVICE=pdfwrite -dPDFSETTINGS=/printer "
                         "-dEncodeColorImages=false -dEncodeGrayImages=false -dEncodeMonoImages=false "
                         "-sColorConversionStrategy=CMYK -dProcessColorModel=/DeviceCMYK "
                         "{-I#ICC_PATH# -sProofProfile=")
        + Quoted("#ICC_PROFILE#") + QStringLiteral("} -sOutputFile=") + Quoted("#PDF_CMYK#") + u' '
        + Quoted("#PDF_RGB#") + QStringLiteral(" > ") + Quoted("#STDOUT#") + QStringLiteral(" 2> ")
        + Quoted("#STDERR#");
}

FileResult RunGhostscriptScript(const QString& commandTemplate, const QString& program,
    const QString& iccProfile, const QString& pdf, int32_t timeoutMs)
{
    // The program is resolved before the template is filled, so #GSCRIPT# receives the path that
    // was found, not the configured name.
    const QString resolved = GhostscriptProgram(program);
    if (resolved.isEmpty())
        return MissingProgram(program);
    const GhostscriptCommand command = FillGhostscriptTemplate(commandTemplate, resolved, iccProfile, pdf);
    // Program is empty for an empty template or for one that starts with a redirection.
    if (command.Program.isEmpty())
        return FileResult::Failure(QStringLiteral("The Ghostscript command template is empty"));
    // The batch record is written before the run; failing to write it stops the conversion before
    // the program starts.
    const QString batchFile = FolderOf(pdf) + QStringLiteral("gscript_cmd.bat");
    if (!WriteTextFile(batchFile, command.Line))
        return FileResult::Failure(QStringLiteral("Unable to create file '") + batchFile + u'\'');
    ExecOptions options;
    options.TimeoutMs = timeoutMs;
    options.OutputFile = command.OutputFile;
    options.ErrorFile = command.ErrorFile;
    // A template of the user's own may write the copy elsewhere; only the standard name is known.
    const bool namesCopy = commandTemplate.contains(QStringLiteral("#PDF_CMYK#"), Qt::CaseInsensitive);
    // Ghostscript writes the copy under its own name: cut short, it must not stay.
    std::optional<UnfinishedFile> copy;
    // The guard is constructed before ExecAndWait and lives until the function returns, so it
    // spans the whole run.
    if (namesCopy)
        copy.emplace(CmykCopyName(pdf));
    const int32_t exitCode = ExecAndWait(command.Program, command.Arguments, options);
    FileResult result = RunOutcome(exitCode, command.Program, pdf, command.ErrorFile);
    // A zero exit code is not enough on its own: when the template names the standard copy, that
    // file must also exist afterwards.
    if (result && namesCopy && !QFileInfo::exists(CmykCopyName(pdf)))
        result
            = FileResult::Failure(QStringLiteral("Ghostscript wrote no file <") + CmykCopyName(pdf) + u'>');
    return result;
}

QString PdfImageDevice(QStringView pattern)
{
    // LowerFileExt makes the match case-blind, so ".PNG" and ".Jpg" are found. Any unknown
    // extension falls through to png16m.
    const QString ext = LowerFileExt(pattern);
    if (ext == u".bmp")
        return QStringLiteral("bmp16m");
    if (ext == u".jpeg" || ext == u".jpg")
        return QStringLiteral("jpeg");
    if (ext == u".tiff" || ext == u".tif")
        return QStringLiteral("tiff24nc");
    return QStringLiteral("png16m");
}

QString PdfImageOutputName(const QString& pattern, QChar cardChar)
{
    QString name = pattern;
    // Doubling must come first, or the "%d" just inserted would become "%%d". For example,
    // "p_#%.png" with '#' gives "p_%d%%.png", which the interpreter writes as "p_1%.png" for page
    // 1.
    name.replace(u'%', QStringLiteral("%%"));
    return name.replace(cardChar, QStringLiteral("%d"));
}

FileResult PdfToImages(const QString& program, const QString& pdf, const QString& pattern, int32_t dpi,
    QChar cardChar, int32_t timeoutMs)
{
    const QString resolved = GhostscriptProgram(program);
    if (resolved.isEmpty())
        return MissingProgram(program);
    const QFileInfo source(pdf);
    if (!source.isFile())
        return FileResult::Failure(QStringLiteral("PDF file not found: <") + pdf + u'>');
    // The output path is made absolute, and its folder is created here, so a failure to create it
    // is reported before the program starts.
    const QString output = QFileInfo(pattern).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(output).absolutePath()))
        return FileResult::Failure(QStringLiteral("Unable to create the folder of <") + pattern + u'>');
    // QTemporaryFile removes its file when destroyed. RunOutcome reads the file inside the return
    // expression, before that happens.
    QTemporaryFile errors(TempFolder() + QStringLiteral("gs_err_XXXXXX.txt"));
    errors.open();
    ExecOptions options;
    options.TimeoutMs = timeoutMs;
    options.ErrorFile = errors.fileName();
    // Absolute names, so that a file whose name begins with "-" cannot pass for an option.
    const QStringList arguments { QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
        QStringLiteral("-dNOPAUSE"), QStringLiteral("-r") + QString::number(dpi),
        QStringLiteral("-sDEVICE=") + PdfImageDevice(pattern),
        QStringLiteral("-sOutputFile=") + PdfImageOutputName(output, cardChar), source.absoluteFilePath() };
    return RunOutcome(ExecAndWait(resolved, arguments, options), resolved, pdf, options.ErrorFile);
}
