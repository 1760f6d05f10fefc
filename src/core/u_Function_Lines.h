// Directive lines as text: splitting and joining parameters, parameter spans for the editor, the
// range parameter, and what the directive tables say about defaults, positions, flags and syntax.
//
// Positions are 1-based character positions. A directive is given by its code (1 to
// DirectiveCount, see u_Const.h); functions taking a code give an empty or 0 result outside that
// range. Nothing here reports errors.
#pragma once

#include "u_TStringListD.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// A working line split at its first "=": the name (upper-cased by the caller where a pass
// compares it) and the parameter text, both trimmed with TrimKeepMarkers. Without "=" the whole
// line is the name and the parameters are empty.
struct SplitLine {
    QString Name;
    QString Params;
    bool HasEquals = false;
};
SplitLine SplitDirectiveLine(QStringView line);
// The line split as the block passes read it: trimmed, name upper-cased; nothing for a comment
// line.
std::optional<SplitLine> BlockLine(QStringView text);

// The parts of a parameter text split at the commas outside double quotes and outside
// parentheses. Every character but those commas stays, quotes, parentheses and blanks included.
// Only "(" and ")" nest ("[a,b],c" gives three parts) and they count inside quotes as well, so
// an unbalanced ")" keeps all later commas from splitting. An empty text gives one empty part, a
// trailing comma a trailing empty part.
TStringListD SplitParamList(QStringView text);

// The line rebuilt from its parts: part 0, then each further part after a ",". When part 0 holds
// no "=", one is appended to it in `parts` itself ("TEXT", "1" gives "TEXT=,1"). An empty list
// gives an empty text.
QString JoinDirectiveLine(QStringList& parts);

// The number (1-based) of the parameter in which `column` lies: the commas before the column
// that stand outside double quotes and outside (), [] and {} (each kind nesting on its own), plus
// one. 0 when that is 1 and the first "=" of the line stands at or after the column (the name).
int32_t ParamIndexAtColumn(QStringView line, int32_t column);

// First and last position of a parameter; 0 for a bound that does not exist.
struct ParamBounds {
    int32_t start = 0;
    int32_t end = 0;
    friend bool operator==(const ParamBounds&, const ParamBounds&) = default;
};

// Where parameter `index` of a line starts and ends, with the comma rules of ParamIndexAtColumn;
// index 0 is the directive's name. "TEXT=1,abc,3" gives (1, 4) for the name, (6, 6), (8, 10),
// (12, 12) and (0, 0) for index 4. The name ends before the first "=" and parameter 1 starts
// after it, so a line without "=" gives the name (1, -1) and parameter 1 the whole line. An empty
// parameter at the end gives an end before its start.
ParamBounds ParamSpan(QStringView line, int32_t index);

// The line normalised to NAME=PARAMS (name trimmed and upper-cased, parameters trimmed) with
// `number` written in place of the directive's range parameter: the parameter of its last range
// template. The parameters are then rewritten through TStringListD's comma text, so quotes that
// are not needed disappear. Without a directive, a range template or enough parameters, only the
// normalisation happens ("FOO" gives "FOO=").
QString ReplaceRangeParam(QStringView line, int32_t number);

// The defaults of all the directive's script parameters in script order: each template's first
// Count defaults, "" where it has none.
QStringList DirectiveDefaults(int code);

// The 1-based script-parameter position at which the directive's n-th template begins: 1 plus the
// parameters of templates 1 to n - 1 (a template may stand for several). 1 for n < 2.
int32_t DescriptorParamPos(int code, int n);

// The directive's flag help ("L) Caption" items joined by "|") when its flag template is
// `templateId` (both compared as 16-bit values), else "".
QString DirectiveFlagHelp(int code, int32_t templateId);

// The directive's syntax text: its name, "=" and the template descriptions joined by ", ", the
// optional ones (after the first Required) inside "{" "}": "LAYER={alpha, ..., flag C}". A
// directive without templates is its name alone.
QString DirectiveSyntax(int code);

// "Wrong directive <" + text + "> : " and "Wrong function <" + text + "> : ", the beginnings of
// the error messages to which callers append the offending text.
QString WrongDirectiveMsg(QStringView text);
QString WrongFunctionMsg(QStringView text);
