// The fixed starting scripts of the new-deck wizard for four print services.
#pragma once

#include <QString>
#include <QStringList>

enum class TemplateService { Artscow, PrintPlay, PrinterStudio, Tgc };

// The service's template captions in order (the wizard lists them after "None").
QStringList TemplateCaptions(TemplateService service);

// The lines of the service's template at index (from 0), each comment line still beginning with
// the "@COMMENT@" marker; empty for an index out of range.
QStringList TemplateLines(TemplateService service, int index);

// The line with its first "@COMMENT@" replaced by prefix; a second marker stays as it is.
QString ApplyCommentPrefix(const QString& line, const QString& prefix);
