// Two rewrites of the script: the automatic first layout of its linked data, and its FONT and
// TEXT lines turned into HTML lines.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_TextToHtmlText.h"
#include "deck/u_AutoLayout.h"
#include "deck/u_TDeck.h"

#include <QAction>

#include "u_Qsci.h"

namespace {

// The line end the script uses: what its text shows, "\n" without a Windows one.
QString LineEndOf(const QString& text)
{
    return text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

} // namespace

void TfrmMain::CreateLayoutActions()
{
    struct Layout {
        QAction*& Action;
        const char* Caption;
        const char* Name;
        QKeySequence Keys;
        bool Colour;
        bool Random;
        bool Inverted;
    };
    const Layout layouts[] = {
        { actAutoLayoutMono, "Black/white", "actAutoLayoutMono", QKeySequence(Qt::CTRL | Qt::Key_F1), false, false, false },
        { actAutoLayoutColor, "Color", "actAutoLayoutColor", QKeySequence(Qt::CTRL | Qt::Key_F2), true, false, false },
        { actAutoLayoutMonoInv, "White/black", "actAutoLayoutMonoInv", QKeySequence(Qt::CTRL | Qt::Key_F3), false,
            false, true },
        { actAutoLayoutMonoRandom, "Black/white (random)", "actAutoLayoutMonoRandom",
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1), false, true, false },
        { actAutoLayoutColorRandom, "Color (random)", "actAutoLayoutColorRandom",
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2), true, true, false },
        { actAutoLayoutMonoInvRandom, "White/black (random)", "actAutoLayoutMonoInvRandom",
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3), false, true, true },
    };
    for (const Layout& layout : layouts) {
        layout.Action = new QAction(QString::fromLatin1(layout.Caption), this);
        layout.Action->setObjectName(QString::fromLatin1(layout.Name));
        layout.Action->setShortcut(layout.Keys);
        layout.Action->setProperty("category", QStringLiteral("Layout"));
        ConnectAction(layout.Action,
            [this, colour = layout.Colour, random = layout.Random, inverted = layout.Inverted] {
                AutoLayout(colour, random, inverted);
            });
        addAction(layout.Action);
    }
    actConvertTEXT = new QAction(QStringLiteral("Convert TEXT in HTMLTEXT"), this);
    actConvertTEXT->setObjectName(QStringLiteral("actConvertTEXT"));
    ConnectAction(actConvertTEXT, [this] { actConvertTEXTExecute(); });
    addAction(actConvertTEXT);
}

bool TfrmMain::AutoLayout(bool colour, bool randomOrder, bool inverted)
{
    TDeck* deck = CurrentDeck();
    QsciScintilla* editor = CurrentEditor();
    if (!deck || !editor || RefusedWhileBusy() || !SaveDeckFile(QString()))
        return false;
    deck->SetModified(true);
    // The labels the layout is made of are what this validation reads from the linked data.
    actValidateExecute();
    if (!deck->Validated)
        return false;
    AppendScriptLines(*editor, GenerateAutoLayout(*deck, colour, inverted, randomOrder));
    actValidateExecute();
    return true;
}

void TfrmMain::AppendScriptLines(QsciScintilla& editor, const QStringList& lines)
{
    const QString text = editor.text();
    const QString lineEnd = LineEndOf(text);
    const bool lineEnded = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    InsertEditorText(editor, { (lineEnded ? QString() : lineEnd) + lines.join(lineEnd) + lineEnd });
}

void TfrmMain::actConvertTEXTExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString text = editor->text();
    const QString lineEnd = LineEndOf(text);
    const QStringList converted = ConvertTextToHtmlText(text.split(lineEnd));
    editor->selectAll(true);
    InsertEditorText(*editor, { converted.join(lineEnd) });
    editor->setFocus();
}
