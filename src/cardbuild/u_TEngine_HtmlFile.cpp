// HTMLFILE: an HTML file of the user drawn into a rectangle of the card by one of the HTML
// engines, as HTMLTEXT draws its text but without fitting, keys or font parameters.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_HtmlFile_p.h"
#include "cardbuild/u_TEngine_Text_p.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Html.h"
#include "core/u_MainWindowServices.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Item 9: the alpha, braces expanded; the default without it.
TAlphaSpec ReadFileAlpha(HandlerCall& call)
{
    TAlphaSpec alpha;
    if (call.Count() > 9) {
        if (call.Item(9).contains(u'{'))
            call.ExpandItemBraces(9);
        call.Deck.ParseAlpha(call.Item(9), alpha);
    }
    return alpha;
}

// The file's text, or nothing when it cannot be read (logged).
std::optional<QString> ReadHtmlFile(HandlerCall& call, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        call.Report(QStringLiteral("HTML text file could not be read <") + file + u'>');
        return std::nullopt;
    }
    return HtmlFileText(in.readAll());
}

} // namespace

HtmlTextFlags ParseHtmlFileFlags(QStringView flags, HtmlEngineKind engine, bool newInstance, bool browserFound)
{
    static const QString letters = QStringLiteral("THVAEI248RBWOCN");
    QString own;
    for (const QChar letter : flags) {
        if (letters.contains(letter))
            own += letter;
    }
    HtmlTextFlags f = ParseHtmlTextFlags(own, engine, newInstance);
    if (f.Engine == HtmlEngineKind::E && !browserFound)
        f.Engine = HtmlEngineKind::A;
    return f;
}

QString HtmlFileText(const QByteArray& bytes)
{
    const QString raw = QString::fromLatin1(bytes);
    if (!HasUtf8Bom(raw))
        return DecodeText(bytes).text;
    QStringList lines = raw.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return DecodeUtf8LinesToEntities(lines).join(QStringLiteral("<br>\n"));
}

bool TEngine::DoHtmlFile(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, Log(), params, card, force, line, true);
    if (!call)
        return false;
    const QString file = UserTextFile(*call, QStringLiteral("HTML"));
    const QString flagText = call->Count() > 8 ? call->FlagsParam(8, QStringLiteral("HTMLFILE")) : QString();
    const HtmlTextFlags flags = ParseHtmlFileFlags(flagText, HtmlEngineKind(DMBase().HtmlEngine), DMBase().FlagNHtml,
        QFileInfo(MainWindow().ChromeExe).isFile());
    const TAlphaSpec alpha = ReadFileAlpha(*call);
    DrawHtmlFilePage(*call, bitmap, flags, alpha, file.isEmpty() ? std::nullopt : ReadHtmlFile(*call, file));
    if (deck.AutoHtmlTextLimit)
        StoreTextLimits(deck);
    return true;
}
