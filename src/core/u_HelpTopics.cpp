/*
 * Builds the HTML help pages. HelpTopicHtml upper-cases the name and looks in the directive table,
 * then the function table, then the fixed editor topics; the first hit wins. A directive page
 * joins heading, syntax, parameter table and flag table, each built from the language tables, with
 * every table text escaped. A function page counts as a script function when FunctionCode knows
 * the name followed by "(", and as a frame function otherwise.
 */
#include "u_HelpTopics.h"

#include "u_Const.h"
#include "u_Const_Functions.h"
#include "u_Function_Lines.h"

#include <QStringList>

#include <algorithm>

namespace {

// The editor's topics that are neither a directive nor a function: the help action of the
// editor falls back on EDITOR, and MACRO ... END blocks are taken out before any directive is
// checked, so neither word has a table row.
struct EditorTopic {
    // Matched against the upper-cased topic name, so it must itself be upper-case.
    const char* Name;
    // Returned as it stands, with no escaping.
    const char* Html;
};

const EditorTopic kEditorTopics[] = {
    { "EDITOR",
        "<h2>EDITOR</h2>"
        "<p><i>The script editor</i></p>"
        "<p>A deck script holds one directive per line, written as its name, \"=\" and its parameters "
        "separated by commas, for example <code>RECTANGLE=1-10,0,0,100%,100%,#FFFFFF</code>. Names may "
        "be written in any letter case. A line that begins with the comment character (\";\" unless "
        "COMMENT chooses another) is a comment; the character written twice starts a comment at the "
        "end of a line.</p>"
        "<p>Keys that act on the line of the caret:</p>"
        "<table cellpadding=\"3\">"
        "<tr><td><b>F1</b></td><td>this help: the page of the directive or function on the line</td></tr>"
        "<tr><td><b>F2</b></td><td>edits the line in the directive wizard</td></tr>"
        "<tr><td><b>F3</b></td><td>the same, with the wizard's rectangle picker opened at once</td></tr>"
        "<tr><td><b>F4</b></td><td>opens the visual editor on the VISUAL block around the caret</td></tr>"
        "</table>"
        "<p>Validate checks the whole script and lists every problem in the log with its line; Build "
        "then draws the cards of the build range.</p>" },
    { "MACRO",
        "<h2>MACRO</h2>"
        "<p><i>Macro definition</i></p>"
        "<h3>Syntax</h3>"
        "<p><code>MACRO=name{, (parameter)default, ...}</code></p>"
        "<p>The lines up to the next END are the body of the macro. A line whose name is the macro's "
        "name calls it: validation puts the body in place of the call, with the values of the call, "
        "separated by commas, in place of the parameters in the order they are declared.</p>"
        "<p>A parameter is declared as its name in parentheses followed by its default, for example "
        "<code>(size)10</code>. The default stands for a value the call leaves out or leaves empty. "
        "The declarations end at commas and at blanks, so a default that holds a blank must be "
        "written in double quotes.</p>"
        "<p>A macro may call other macros and may be defined after the lines that call it, but it "
        "must not call itself, and a definition cannot hold another MACRO line.</p>"
        "<h3>Example</h3>"
        "<p><code>MACRO=BADGE,(colour)#C00000,(size)20%<br/>"
        "RECTANGLE=1-10,0,0,(size),(size),(colour)<br/>"
        "END<br/>"
        "BADGE=,30%<br/>"
        "BADGE=#0000C0</code></p>" },
    { "END",
        "<h2>END</h2>"
        "<p><i>End of a macro definition</i></p>"
        "<h3>Syntax</h3>"
        "<p><code>END</code></p>"
        "<p>Closes the definition that the last MACRO line opened; the END line itself leaves the "
        "script with the definition. An END without an open definition, a MACRO line inside one and a "
        "definition left open at the end of the script each stop the validation with a message in "
        "the log.</p>" },
};

// A table text as HTML: special characters escaped, and the list continuation mark of the
// function syntaxes (code 133) shown as the ellipsis it stands for.
QString Escaped(const QString& text)
{
    // Escaping leaves code 133 alone, so the replacement can follow it.
    return text.toHtmlEscaped().replace(QChar(0x85), QChar(0x2026));
}

QString Heading(const QString& name, const QString& kind)
{
    return QStringLiteral("<h2>%1</h2><p><i>%2</i></p>").arg(Escaped(name), kind);
}

QString SyntaxSection(const QString& syntax)
{
    return QStringLiteral("<h3>Syntax</h3><p><code>%1</code></p>").arg(Escaped(syntax));
}

// Script-parameter positions of a template that may stand for several parameters ("3-6").
QString PositionText(int32_t first, int32_t count)
{
    // A count of 0 or less counts as one. Example: first 3 and count 4 give "3-6"; count 1 gives
    // "3".
    const int32_t last = first + std::max(count, 1) - 1;
    return last == first ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

QString DefaultsText(const TParaDefault& param)
{
    QStringList defaults;
    // At most TemplateDefaultSlots defaults are read, whatever Count says; empty texts are skipped
    // so the join has no empty items.
    for (int32_t k = 0; k < std::min<int32_t>(param.Count, TemplateDefaultSlots); ++k) {
        if (const QString value = ConstText(param.Defaults[k]); !value.isEmpty())
            defaults << value;
    }
    return Escaped(defaults.join(QLatin1String(", ")));
}

QString ParameterSection(int code, const TKeyword& keyword)
{
    const int count = KeywordTemplateCount(keyword);
    // A directive without templates gets this sentence instead of an empty table.
    if (count == 0)
        return QStringLiteral("<p>The directive takes no parameters.</p>");
    QString rows = QStringLiteral("<tr><th align=\"left\">Position</th><th align=\"left\">Parameter</th>"
                                  "<th align=\"left\">Default</th></tr>");
    for (int n = 1; n <= count; ++n) {
        const TParaDefault* param = ParamTemplateById(keyword.Params[n - 1]);
        // An unknown template id loses its row, but n keeps counting, so the later positions and
        // optional marks stay right.
        if (!param)
            continue;
        // Templates are numbered from 1. Example: with Required 2, the third and later rows are
        // marked optional.
        const QString optional = n > keyword.Required ? QStringLiteral(" <i>(optional)</i>") : QString();
        rows += QStringLiteral("<tr><td>%1</td><td>%2%3</td><td>%4</td></tr>")
                    .arg(PositionText(DescriptorParamPos(code, n), param->Count),
                        Escaped(ConstText(param->Description)), optional, DefaultsText(*param));
    }
    return QStringLiteral("<h3>Parameters</h3><table cellpadding=\"3\">%1</table>").arg(rows);
}

// The flag items "L) Caption" as a table of letters and captions; an item of another form is
// shown whole.
QString FlagSection(int code)
{
    const TKeyword_flags* flags = KeywordFlagsByCode(code);
    // When flags is null, help is empty and the function returns, so flags is dereferenced below
    // only when it exists.
    const QString help = flags ? DirectiveFlagHelp(code, flags->FlagTemplate) : QString();
    if (help.isEmpty())
        return QString();
    QString rows;
    for (const QString& item : help.split(u'|')) {
        // Example: "B) Bold" gives letter "B" and caption "Bold"; an item without ")" has an empty
        // letter and is its own caption.
        const qsizetype bracket = item.indexOf(u')');
        const QString letter = bracket < 0 ? QString() : item.left(bracket);
        const QString caption = bracket < 0 ? item : item.mid(bracket + 1).trimmed();
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(Escaped(letter), Escaped(caption));
    }
    // The position fills %1 first and the rows go in last, so a "%" in a caption is never read as
    // a placeholder.
    return QStringLiteral("<h3>Flags</h3><p>Letters of parameter %1, combined in any order:</p>"
                          "<table cellpadding=\"3\">%2</table>")
        .arg(DescriptorParamPos(code, flags->FlagParam))
        .arg(rows);
}

QString DirectivePage(int code)
{
    // The code must be one DirectiveCode accepts, because KeywordByCode's result is dereferenced
    // unchecked.
    const TKeyword& keyword = *KeywordByCode(code);
    return Heading(ConstText(keyword.Name), QStringLiteral("Directive"))
        + SyntaxSection(DirectiveSyntax(code)) + ParameterSection(code, keyword) + FlagSection(code);
}

QString FunctionPage(const TFunction& function)
{
    const QString name = ConstText(function.Name);
    // FunctionCode is asked with the "(" attached, the form in which a call is written.
    const bool evaluated = FunctionCode(QString(name + u'(')) != 0;
    const QString use = evaluated
        ? QStringLiteral("<p>Written as the value of a label or inside the parameters of a directive; "
                         "validation puts its result in place of the call.</p>")
        : QStringLiteral("<p>Written as the value of a label: it defines frames named after the label "
                         "and leaves a short result in the label's value.</p>");
    const QString syntax = ConstText(function.Syntax);
    const QString optional = syntax.contains(u'{')
        ? QStringLiteral("<p>Parameters between \"{\" and \"}\" are optional.</p>")
        : QString();
    return Heading(name, evaluated ? QStringLiteral("Script function") : QStringLiteral("Frame function"))
        + SyntaxSection(syntax) + use + optional;
}

} // namespace

QString HelpTopicHtml(QStringView name)
{
    const QString upper = name.toString().toUpper();
    if (const int code = DirectiveCode(upper))
        return DirectivePage(code);
    if (const int row = FindFunction(upper))
        return FunctionPage(*FunctionByRow(row));
    // Editor topics are tried only after both tables, so a directive or function of the same name
    // would hide one.
    for (const EditorTopic& topic : kEditorTopics) {
        if (upper == QLatin1String(topic.Name))
            return QString::fromUtf8(topic.Html);
    }
    // Also reached for an empty name.
    return QString();
}
