// TRANSFORM: the quadrilateral onto which the card's following pictures are projected.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_BlendedDraw.h"

namespace {

constexpr qsizetype FirstCorner = 1;
constexpr qsizetype CornerValues = 8;

} // namespace

bool TEngine::DoTransform(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    if (call->Count() < FirstCorner + CornerValues) {
        deck.ResetTransform();
        return true;
    }
    TTransformQuad quad;
    for (qsizetype i = 0; i < CornerValues; ++i)
        quad[size_t(i)] = RoundToInt32(EvalExpression(call->NumberParam(FirstCorner + i), deck.Counters));
    const QString problem = QuadProjectionProblem(quad);
    if (problem.isEmpty()) {
        deck.TransformQuad = quad;
        return true;
    }
    // The pictures are drawn unprojected rather than not at all.
    deck.ResetTransform();
    if (!deck.UnmappedTransformLines.contains(line)) {
        deck.UnmappedTransformLines.insert(line);
        call->Report(problem);
    }
    return true;
}
