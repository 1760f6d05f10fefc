// The help topics of the script language as HTML pages: one per directive and per script
// function, made from the language tables, and the editor's own topics EDITOR, MACRO and END.
#pragma once

#include <QString>
#include <QStringView>

// The page of the topic `name`, looked up upper-cased ("editor" finds EDITOR). A directive's page
// gives its syntax line, its parameters with their positions and defaults and its flag letters;
// a function's page its syntax line and what it is written for. Every table text is HTML-escaped.
// Empty for a name without a topic, "" included.
QString HelpTopicHtml(QStringView name);
