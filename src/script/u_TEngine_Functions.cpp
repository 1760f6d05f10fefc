// Dispatch of script-function calls to the functions by code, and their shared argument handling.
#include "u_TEngine.h"

#include "core/u_Const_Functions.h"
#include "core/u_TStringListD.h"
#include "deck/u_TLog.h"

#include <array>

namespace {

using FunctionHandler = QString (TEngine::*)(TDeck&, const QString&);

// One entry per function code.
std::array<FunctionHandler, ScriptFunctionCount> MakeHandlers()
{
    std::array<FunctionHandler, ScriptFunctionCount> handlers {};
    const auto set = [&](int32_t code, FunctionHandler handler) { handlers[size_t(code - 1)] = handler; };
    set(1, &TEngine::FuncAutoLabel);
    set(2, &TEngine::FuncAutoRange);
    set(3, &TEngine::FuncCalc);
    set(4, &TEngine::FuncCaseString);
    set(5, &TEngine::FuncColRgb);
    set(6, &TEngine::FuncConcat);
    set(7, &TEngine::FuncConcat1);
    set(8, &TEngine::FuncCooFrame);
    set(9, &TEngine::FuncCooFrames);
    set(10, &TEngine::FuncCooIcon);
    set(11, &TEngine::FuncDirFiles);
    set(12, &TEngine::FuncEnvironment);
    set(13, &TEngine::FuncEval);
    set(14, &TEngine::FuncExpand);
    set(15, &TEngine::FuncFileRead);
    set(16, &TEngine::FuncFilter);
    set(17, &TEngine::FuncGradientSeq);
    set(18, &TEngine::FuncGroup);
    set(19, &TEngine::FuncHtmlToAnsi);
    set(20, &TEngine::FuncImageCreate);
    set(21, &TEngine::FuncIndex);
    set(22, &TEngine::FuncInfo);
    set(23, &TEngine::FuncInfoFields);
    set(24, &TEngine::FuncInfoFile);
    set(25, &TEngine::FuncInfoSheets);
    set(26, &TEngine::FuncJoin);
    set(27, &TEngine::FuncJoinIf);
    set(28, &TEngine::FuncLabelRange);
    set(29, &TEngine::FuncLabelString);
    set(30, &TEngine::FuncLabelSub);
    set(31, &TEngine::FuncLength);
    set(32, &TEngine::FuncLookup);
    set(33, &TEngine::FuncMeasure);
    set(34, &TEngine::FuncPdfMerge);
    set(35, &TEngine::FuncPdfModule);
    set(36, &TEngine::FuncPdfPages);
    set(37, &TEngine::FuncProduct);
    set(38, &TEngine::FuncRangeAdd);
    set(39, &TEngine::FuncRangeCount);
    set(40, &TEngine::FuncRangeIns);
    set(41, &TEngine::FuncRangeInt);
    set(42, &TEngine::FuncRangeLabel);
    set(43, &TEngine::FuncRangeMerge);
    set(44, &TEngine::FuncRangeMul);
    set(45, &TEngine::FuncRangeRem);
    set(46, &TEngine::FuncRangeRep);
    set(47, &TEngine::FuncRangeSub);
    set(48, &TEngine::FuncRangeTrans);
    set(49, &TEngine::FuncRepeat);
    set(50, &TEngine::FuncReplace);
    set(51, &TEngine::FuncRound);
    set(52, &TEngine::FuncSaveLabel);
    set(53, &TEngine::FuncSchema);
    set(54, &TEngine::FuncStringLabel);
    set(55, &TEngine::FuncStringSub);
    set(56, &TEngine::FuncTagFrame);
    set(57, &TEngine::FuncTokenize);
    set(58, &TEngine::FuncTokenizeSeq);
    set(59, &TEngine::FuncTranslate);
    set(60, &TEngine::FuncTrimString);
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
    return (this->*Handlers()[size_t(code - 1)])(deck, arguments);
}

