// PDFMERGE, PDFMODULE and PDFPAGES: merges and form fields queued for the end of the build, and
// the page count of a PDF file at once.
#include "u_TEngine.h"

#include "core/u_Function_Expand.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"
#include "input/u_PdfDocuments.h"
#include "script/u_PdfFieldItems_p.h"

namespace {

constexpr int32_t kPdfMerge = 34;
constexpr int32_t kPdfModule = 35;
constexpr int32_t kPdfPages = 36;

} // namespace

QStringList TEngine::ExpandEveryArgument(TDeck& deck, const QString& arguments) const
{
    TStringListD items;
    items.SetCommaText(arguments);
    for (QString& item : items)
        item = ExpandTextExpressions(item, deck.Counters, &deck.Labels, true);
    return items;
}

QString TEngine::FuncPdfMerge(TDeck& deck, const QString& arguments)
{
    const QStringList items = ExpandEveryArgument(deck, arguments);
    if (items.size() < 2 || items.size() > 4)
        return WrongFunction(kPdfMerge, arguments, items);
    const auto again = [&](qsizetype i, bool charCodes) {
        return i < items.size() ? ExpandTextExpressions(items[i], deck.Counters, &deck.Labels, charCodes) : QString();
    };
    const TDeck::PdfMerge merge { again(0, true), again(1, true), again(2, true), again(3, false) };
    deck.AddPdfMerge(merge);
    return FunctionResult(merge.Result);
}

QString TEngine::FuncPdfModule(TDeck& deck, const QString& arguments)
{
    QStringList items = ExpandEveryArgument(deck, arguments);
    if (items.size() < 7 || items.size() > 12)
        return WrongFunction(kPdfModule, arguments, items);
    for (const int i : { 0, 1, 2, 7 })
        if (i < items.size())
            items[i] = ExpandTextExpressions(items[i], deck.Counters, &deck.Labels, true);
    const auto report = [this](const QString& message) { m_log.AddProblem(message, m_lineText); };
    const TModulePDF field = PdfFieldFromItems(deck, items, report);
    deck.AddPdfFormField(field);
    return FunctionResult(field.ResultFile);
}

QString TEngine::FuncPdfPages(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 1)
        return WrongFunction(kPdfPages, arguments, items);
    return FunctionResult(QString::number(PdfPageCount(deck.FindDeckFile(items[0].trimmed()))));
}
