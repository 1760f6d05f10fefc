// The pre-scan: what later passes need before any line is rewritten (the comment style, TODO
// notes, SAVE or LABELMERGE, an early card size), and the conditional words every pass shares.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

namespace {

QString WrongDirectiveLine(QStringView directive, const QString& line)
{
    return WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(directive))) + line;
}

// COMMENT's first item sets the style: "'" 0, ";" 1, any other character 2 with that
// character (upper-cased). In-line comments go off until a second item "INLINE" turns them on.
bool ApplyCommentStyle(const TStringListD& items)
{
    if (items.size() < 1 || items.size() > 2 || items[0].isEmpty())
        return false;
    TDMBase& options = DMBase();
    const QChar first = UpperAscii(items[0].left(1)).front();
    if (first == u'\'') {
        options.CommentStyle = 0;
    } else if (first == u';') {
        options.CommentStyle = 1;
    } else {
        options.CommentStyle = 2;
        options.CustomComment = first;
    }
    options.InlineComment = false;
    if (items.size() == 1)
        return true;
    options.InlineComment = items[1].compare(u"INLINE", Qt::CaseInsensitive) == 0;
    return options.InlineComment;
}

} // namespace

bool ValidationRun::ApplyBlockWord(const QString& name, const QString& params)
{
    return Deck.ApplyBlockWord(name, params, DefaultCounters());
}

bool ValidationRun::PreScanPass()
{
    Deck.HasSaveOrMerge = false;
    bool result = true;
    // One character per open SECTION: "Y" switched on, "N" switched off.
    QString sections;
    for (int32_t i = 0; i < Deck.WorkLines.size(); ++i) {
        const QString& text = Deck.WorkLines[i];
        if (DMBase().IsCommentLine(text)) {
            if (UpperAscii(QStringView(text).mid(1, 4)) == u"TODO")
                Deck.AddTodoLine(text.mid(5));
            continue;
        }
        if (HasUnquotedSemicolon(text))
            continue;
        SplitLine line = SplitDirectiveLine(text);
        line.Name = UpperAscii(line.Name);
        if (ApplyBlockWord(line.Name, line.Params))
            continue;
        TStringListD items;
        if (line.Name == u"COMMENT") {
            items.SetCommaText(line.Params);
            if (!ApplyCommentStyle(items)) {
                ReportError(WrongDirectiveLine(u"COMMENT", text), i);
                Log.AddLine(QStringLiteral("Validation aborted"));
                return false;
            }
        } else if (line.Name == u"SAVE" || line.Name == u"LABELMERGE") {
            Deck.HasSaveOrMerge = true;
        } else if (line.Name == u"SECTION") {
            items.SetCommaText(line.Params);
            const QString state = items.size() == 2 || items.size() == 3 ? UpperAscii(items[1]) : QString();
            if (state == u"ON")
                sections += u'Y';
            else if (state == u"OFF")
                sections += u'N';
        } else if (line.Name == u"ENDSECTION") {
            sections.chop(1);
        } else if (line.Name == u"CARDSIZE" && Deck.IsIfActive() && Deck.IsSelectActive()
            && !HasFunctionCall(line.Params, true) && !HasSquareBracket(line.Params)
            && !sections.contains(u'N')) {
            result = PreScanCardSize(line.Params, i) && result;
        }
    }
    Deck.ClearIfState();
    Deck.ClearSelectState();
    return result;
}

bool ValidationRun::PreScanCardSize(const QString& params, int32_t line)
{
    TStringListD items;
    items.SetCommaText(params);
    if (items.size() != 2) {
        ReportError(WrongDirectiveLine(u"CARDSIZE", Deck.WorkLines[line]), line);
        return false;
    }
    bool result = true;
    for (int32_t k = 0; k < 2; ++k) {
        if (!IsExpressionText(items[k])) {
            ReportError(QStringLiteral("Invalid expression <") + items[k] + u'>', line);
            result = false;
            continue;
        }
        const double cm = UnitToCm(Deck.Units, EvalExpression(items[k], Deck.Counters));
        // The directive check refuses sizes of 0 or less; until then the last good one stands.
        if (cm > 0)
            (k == 0 ? Deck.CardWidth : Deck.CardHeight) = cm;
    }
    return result;
}
