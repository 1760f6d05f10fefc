// The VISUAL blocks the visual editor edits, and the SECTION blocks: listed in the sections
// window, and switched-off ones commented out for every later pass and the build.
#include "u_TEngine_Validate_p.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"
#include "deck/u_TLog.h"

namespace {

// The directives the visual editor draws, and frame definitions.
bool IsVisualDirective(const QString& name)
{
    if (IsAngleBracketed(name))
        return true;
    for (const TVisualTools& kind : VisualKinds)
        if (name == QLatin1String(kind.Directive))
            return true;
    return false;
}

QString WrongSectionLine(const QString& line)
{
    return WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(u"SECTION"))) + line;
}

} // namespace

bool ValidationRun::CheckVisualBlocks()
{
    bool result = true;
    int32_t block = 0;
    const auto isOpen = [this, &block] {
        const TDeck::VisualBlock& b = Deck.VisualBlocks[size_t(block)];
        return b.Start != -1 && b.End == -1;
    };
    for (int32_t i = 0; i < Deck.WorkLines.size(); ++i) {
        const std::optional<SplitLine> line = BlockLine(Deck.WorkLines[i]);
        if (!line)
            continue;
        if (line->Name == u"VISUAL") {
            if (Deck.VisualBlocks[size_t(block)].Start != -1) {
                ReportError(
                    QStringLiteral("You must use a <ENDVISUAL> to close the current visual structure, "
                                   "before using again a <VISUAL> directive"),
                    i);
                return false;
            }
            Deck.SetVisualBlockStart(block, i);
            Deck.SetVisualBlockText(block, line->Params);
        } else if (line->Name == u"ENDVISUAL") {
            if (Deck.VisualBlocks[size_t(block)].Start == -1) {
                ReportError(QStringLiteral("You must use a <VISUAL> to open a new visual structure, "
                                           "before using again a <ENDVISUAL> directive"),
                    i);
                return false;
            }
            Deck.SetVisualBlockEnd(block, i);
            Deck.AddVisualBlock();
            ++block;
        } else if (!line->Name.isEmpty() && isOpen() && !IsVisualDirective(line->Name)) {
            Log.AddProblem(
                QStringLiteral("Unsupported directive in visual section: ") + TrimBlanks(Deck.WorkLines[i]),
                Deck.GetLineOrigin(i));
            result = false;
        }
    }
    if (result && isOpen()) {
        Log.AddProblem(QStringLiteral("You must use a <ENDVISUAL> to close the current visual structure"));
        result = false;
    }
    return result;
}

bool ValidationRun::SectionPass()
{
    MainWindowServices& window = MainWindow();
    window.ShowSections(false);
    window.Sections.clear();
    window.ClearRenderings();
    Log.SetStatus(QStringLiteral("Validating sections..."));
    // One character per open SECTION: "Y" switched on, "N" switched off.
    QString sections;
    for (int32_t i = 0; i < Deck.WorkLines.size(); ++i) {
        const std::optional<SplitLine> line = BlockLine(Deck.WorkLines[i]);
        if (!line)
            continue;
        if (line->Name == u"SECTION") {
            const std::optional<QChar> state = ApplySection(line->Params, i);
            if (!state) {
                Log.AddLine(QStringLiteral("Validation aborted"));
                return false;
            }
            sections += *state;
        } else if (line->Name == u"ENDSECTION") {
            if (sections.isEmpty())
                Log.AddProblem(QStringLiteral("Warning: SECTION and ENDSECTION are not balanced: ")
                        + TrimBlanks(Deck.WorkLines[i]),
                    Deck.GetLineOrigin(i));
            sections.chop(1);
        } else if (sections.contains(u'N')) {
            Deck.WorkLines[i].prepend(DMBase().CommentPrefix());
        }
    }
    if (!sections.isEmpty())
        Log.AddProblem(QStringLiteral("Warning: SECTION and ENDSECTION are not balanced "));
    return true;
}

std::optional<QChar> ValidationRun::ApplySection(const QString& params, int32_t line)
{
    MainWindowServices& window = MainWindow();
    window.ShowSections(true);
    const QString text = TrimBlanks(Deck.WorkLines[line]);
    TStringListD items;
    items.SetCommaText(params);
    if (items.size() < 2 || items.size() > 4) {
        ReportError(WrongSectionLine(text), line);
        return std::nullopt;
    }
    const QString& name = items[0];
    QString state = UpperAscii(items[1]);
    if (DMBase().HasSectionSwitch(name))
        state = DMBase().SectionSwitchOn(name) ? QStringLiteral("ON") : QStringLiteral("OFF");
    if (state != u"ON" && state != u"OFF") {
        ReportError(WrongSectionLine(text), line);
        return std::nullopt;
    }
    Deck.AutoCycleBuild = false;
    const QString flags = items.size() > 2 ? UpperAscii(items[2]) : QString();
    if (!IsFlagsText(flags, u"NOA", false)) {
        ReportError(QStringLiteral("Invalid SECTION flags <") + items[2]
                + QStringLiteral(">, only N/O/A are accepted"),
            line);
        return std::nullopt;
    }
    Deck.AutoCycleBuild = flags.contains(u'A');
    const int32_t loops = items.size() > 3 ? StrToIntDef(TrimBlanks(items[3]), 1) : 1;
    int32_t index = window.IndexOfSection(name);
    if (index < 0)
        index = window.AddSection(name, flags.contains(u'N'), loops, flags.contains(u'O'));
    window.SetSectionChecked(index, state == u"ON");
    return state == u"ON" ? QChar(u'Y') : QChar(u'N');
}
