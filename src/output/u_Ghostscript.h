// The outside PostScript/PDF interpreter (Ghostscript): a CMYK copy of a written PDF through the
// command template of the settings, and a PDF's pages as image files.
#pragma once

#include "core/u_Function_Files.h" // FileResult
#include "core/u_Function_Process.h" // DefaultExecTimeoutMs

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// The interpreter to run: the configured path when it names an executable file, a bare name
// ("gs") looked up on the search path; "gs" on the search path when nothing is configured. Empty
// when none of these is found.
QString GhostscriptProgram(const QString& configured);

// A command template made ready to run without a shell.
struct GhostscriptCommand {
    QString Program;
    QStringList Arguments;
    QString OutputFile; // from "> name"; empty discards the output
    QString ErrorFile; // from "2> name"
    // The whole command, each argument quoted when it holds a blank: what "gscript_cmd.bat" keeps.
    QString Line;
};

// The template split into arguments at blanks outside double quotes (the quotes dropped), its
// "{...}" part kept without the braces only when iccProfile is given, then in every argument
// the placeholders replaced, letter case ignored: "#GSCRIPT#" program, "#ICC_PATH#" the
// profile's folder with a trailing "/", "#ICC_PROFILE#" the profile, "#PDF_CMYK#" the PDF's name
// without extension + "_CMYK.pdf", "#PDF_RGB#" the PDF, "#STDOUT#" and "#STDERR#" the PDF's
// folder + "gscript_log.txt" and "gscript_err.txt". The first argument is the program; ">" and
// "2>" (alone or joined to the name) name the output and error files. Since the braces are taken
// out before any name is put in, a brace inside a file name stays.
GhostscriptCommand FillGhostscriptTemplate(
    const QString& commandTemplate, const QString& program, const QString& iccProfile, const QString& pdf);

// The CMYK copy of a PDF: its name without extension + "_CMYK.pdf".
QString CmykCopyName(const QString& pdf);

// The template of a CMYK copy when the settings give none.
QString DefaultGhostscriptCommand();

// Fills the template for the PDF, writes the command as "gscript_cmd.bat" in the PDF's folder
// (a record of what ran; it is not run itself) and runs the program, waiting at most timeoutMs.
// Fails with a message naming the program or the PDF when the program is missing, cannot start,
// runs too long, ends with an error code, or the CMYK copy was not written.
FileResult RunGhostscriptScript(const QString& commandTemplate, const QString& program,
    const QString& iccProfile, const QString& pdf, int32_t timeoutMs = DefaultExecTimeoutMs);

// The output device for an image name pattern by its lower-case extension: ".png" "png16m",
// ".bmp" "bmp16m", ".jpeg" and ".jpg" "jpeg", ".tiff" and ".tif" "tiff24nc", else "png16m".
QString PdfImageDevice(QStringView pattern);

// The pattern as the interpreter's output name: each "%" doubled (so a name cannot hold a format
// of its own), then each cardChar made "%d", the page number from 1.
QString PdfImageOutputName(const QString& pattern, QChar cardChar);

// Every page of the PDF as one image file at dpi, named by the pattern in which cardChar stands
// for the page number. Fails with a message naming the PDF (and the interpreter's first error
// line) when the program or the PDF is missing, the program cannot start, runs too long or ends
// with an error code.
FileResult PdfToImages(const QString& program, const QString& pdf, const QString& pattern, int32_t dpi,
    QChar cardChar, int32_t timeoutMs = DefaultExecTimeoutMs);
