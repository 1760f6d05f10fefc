// Outside programs that read the tests' files back independently of our own readers: poppler's
// pdfinfo and pdftoppm, unzip, tiffinfo.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// The standard output of the installed program run on the arguments; nothing when the program is
// not installed, fails or runs longer than a minute.
inline std::optional<QByteArray> ToolOutput(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

inline bool HasPdfInfo()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// pdfinfo's report on the file, the options given before its name; nothing when pdfinfo is not
// installed or fails.
inline std::optional<QString> PdfInfo(const QString& pdf, const QStringList& options = {})
{
    const std::optional<QByteArray> report
        = ToolOutput(QStringLiteral("pdfinfo"), options + QStringList { pdf });
    return report ? std::optional<QString>(QString::fromUtf8(*report)) : std::nullopt;
}

// The value of one "Name: value" line of a pdfinfo report; empty when the report has none.
inline QString PdfInfoValue(const QString& report, const QString& name)
{
    for (const QString& line : report.split(u'\n')) {
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// One value of pdfinfo's report on the file; empty when pdfinfo is missing or fails.
inline QString PdfInfoField(const QString& pdf, const QString& name)
{
    return PdfInfoValue(PdfInfo(pdf).value_or(QString()), name);
}
