// Dispatch of script-function calls to the functions by code, and their shared argument handling.
#include "u_TEngine.h"

#include "core/u_Const_Functions.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <array>

namespace {

using FunctionHandler = QString (TEngine::*)(TDeck&, const QString&);

// One entry per function code; the families fill in their functions as they are written.
std::array<FunctionHandler, ScriptFunctionCount> MakeHandlers()
{
    std::array<FunctionHandler, ScriptFunctionCount> handlers {};
    const auto set = [&](int32_t code, FunctionHandler handler) { handlers[size_t(code - 1)] = handler; };
    set(29, &TEngine::FuncLabelString);
    set(30, &TEngine::FuncLabelSub);
    set(31, &TEngine::FuncLength);
    set(54, &TEngine::FuncStringLabel);
    set(55, &TEngine::FuncStringSub);
    set(57, &TEngine::FuncTokenize);
    set(58, &TEngine::FuncTokenizeSeq);
    return handlers;
}

const std::array<FunctionHandler, ScriptFunctionCount>& Handlers()
{
    static const std::array<FunctionHandler, ScriptFunctionCount> handlers = MakeHandlers();
    return handlers;
}

} // namespace

QString TEngine::RunFunction(TDeck& deck, int32_t code, const QString& arguments)
{
    if (code < 1 || code > ScriptFunctionCount)
        return QString();
    if (const FunctionHandler handler = Handlers()[size_t(code - 1)])
        return (this->*handler)(deck, arguments);
    ReportNotAvailable(deck, QString::fromLatin1(ScriptFunctionNames[code - 1]).chopped(1), arguments);
    return QString();
}

