// Text put into a script editor at its caret, as the pickers, wizards and insert menus do it.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_Messages.h"
#include "core/u_ScriptInsertText.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_PdfFiles.h"
#include "u_ProgramWindows.h"
#include "u_frmExpression.h"
#include "visual/u_frmGameIcons.h"
#include "widgets/u_EventHook.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmGradient.h"
#include "widgets/u_frmLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <memory>

#include "u_Qsci.h"

namespace {

// A copy of every format the clipboard holds, so that an image or rich text the user copied
// survives a paste made on their behalf; null when it held nothing.
std::unique_ptr<QMimeData> CopyOfClipboard(const QMimeData* held)
{
    if (held == nullptr || held->formats().isEmpty())
        return nullptr;
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : held->formats())
        copy->setData(format, held->data(format));
    if (held->hasImage())
        copy->setImageData(held->imageData());
    if (held->hasColor())
        copy->setColorData(held->colorData());
    return copy;
}

// The file's bare name when it lies in the deck's own folder, else the path as chosen.
QString NameForDeck(const QString& file, const TDeck& deck)
{
    const QFileInfo info(file);
    if (!deck.Folder.isEmpty() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(deck.Folder))
        return info.fileName();
    return file;
}

// The selection's ends, to be put back after a picker replaced its text.
struct SelectionEnds {
    explicit SelectionEnds(const QsciScintilla& editor)
    {
        editor.getSelection(&LineFrom, &IndexFrom, &LineTo, &IndexTo);
        if (LineFrom < 0) {
            editor.getCursorPosition(&LineFrom, &IndexFrom);
            LineTo = LineFrom;
            IndexTo = IndexFrom;
        }
    }
    void Restore(QsciScintilla& editor) const { editor.setSelection(LineFrom, IndexFrom, LineTo, IndexTo); }
    int LineFrom = -1;
    int IndexFrom = -1;
    int LineTo = -1;
    int IndexTo = -1;
};

} // namespace

void TfrmMain::InsertEditorText(QsciScintilla& editor, const QStringList& texts)
{
    if (Settings.PasteModeAlt) {
        for (const QString& text : texts)
            editor.replaceSelectedText(text);
        return;
    }
    // Pasting lets the editor treat the text as typed input (line ends, undo as one step).
    QClipboard* clipboard = QApplication::clipboard();
    std::unique_ptr<QMimeData> held = CopyOfClipboard(clipboard->mimeData());
    for (const QString& text : texts) {
        clipboard->setText(text);
        editor.paste();
    }
    if (held)
        clipboard->setMimeData(held.release());
    else
        clipboard->clear();
}

// ---- Insert pickers and text generators ---------------------------------------------------------

void TfrmMain::CreateInsertActions()
{
    actInsert = findChild<QAction*>(QStringLiteral("actInsert"));
    if (actInsert)
        ConnectAction(actInsert, [this] { actInsertExecute(); });
    using K = QKeySequence;
    QAction* label = NewAction("Label", "actPickLabel", K(Qt::Key_F8), [this] { actPickLabelExecute(); });
    QAction* frame
        = NewAction("Frame", "actPickFrame", K(Qt::CTRL | Qt::Key_F8), [this] { actPickFrameExecute(); });
    QAction* color = NewAction("Color", "actPickColor", K(Qt::Key_F9), [this] { actPickColorExecute(); });
    QAction* gradient = NewAction(
        "Gradient", "actPickGradient", K(Qt::CTRL | Qt::Key_F9), [this] { actPickGradientExecute(); });
    QAction* expression
        = NewAction("Expression", "actPickExpression", {}, [this] { actPickExpressionExecute(); });
    QAction* image = NewAction("Image", "actPickImage", {}, [this] { actPickImageExecute(); });
    QAction* font = NewAction("FONT", "actPickFont", {}, [this] { actPickFontExecute(); });
    QAction* htmlFont = NewAction("HTMLFONT", "actPickHTMLfont", {}, [this] { actPickHTMLfontExecute(); });
    QAction* link = NewAction("Link", "actPickLink", {}, [this] { actPickLinkExecute(); });
    QAction* include = NewAction("Include", "actPickInclude", {}, [this] { actPickIncludeExecute(); });
    QAction* folder = NewAction("Folder", "actPickFolder", {}, [this] { actPickFolderExecute(); });
    QAction* objectFrames
        = NewAction("List of object frames", "actObjectFrames", {}, [this] { actObjectFramesExecute(); });
    QAction* imageEnc = NewAction("Image as encoding", "actImageEnc", {}, [this] { actImageEncExecute(); });
    QAction* pdfNo
        = NewAction("Without names in text", "actReadPDFModN", {}, [this] { actReadPDFModExecute(false); });
    QAction* pdfYes
        = NewAction("With names in text", "actReadPDFModY", {}, [this] { actReadPDFModExecute(true); });
    QAction* lorem
        = NewAction("\"Lorem ipsum\" text", "actLoremIpsum", {}, [this] { actLoremIpsumExecute(); });
    QAction* gameIcons = NewAction("Game-icons character", "actGameIcons",
        QKeySequence(Qt::CTRL | Qt::Key_F5), [this] { actGameIconsExecute(); });
    RunGameIcons = [](TfrmGameIcons& picker) {
        picker.setWindowModality(Qt::ApplicationModal);
        QEventLoop closed;
        auto* hook = new EventHook(picker, QEvent::Hide, [&closed](QEvent&) {
            closed.quit();
            return false;
        });
        picker.show();
        closed.exec();
        delete hook;
        picker.setWindowModality(Qt::NonModal);
    };
    QAction* missingLabels
        = NewAction("Missing labels", "actMissingLabels", {}, [this] { actMissingLabelsExecute(); });
    QAction* missingFonts
        = NewAction("Missing fonts", "actMissingFonts", {}, [this] { actMissingFontsExecute(); });
    // Captioned with their characters as the options stand at start; the hint panel shows them
    // as small buttons beside the syntax line.
    auto* hintRow = pnHint ? qobject_cast<QHBoxLayout*>(pnHint->layout()) : nullptr;
    int hintSlot = 1;
    const auto special = [&](const char* name, const char* hint, QKeySequence key, QChar TDMBase::*which) {
        QAction* action = NewAction(QString(DMBase().*which), QString::fromLatin1(name), key,
            [this, which] { InsertSpecialChar(which); });
        action->setToolTip(QString::fromLatin1(hint));
        if (hintRow) {
            auto* button = new QToolButton(pnHint);
            button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name).mid(3));
            button->setDefaultAction(action);
            hintRow->insertWidget(hintSlot++, button);
        }
    };
    special("actInsertNumCard", "Insert the symbol for the card's number", K(Qt::CTRL | Qt::Key_I),
        &TDMBase::CardNumberChar);
    special("actInsertNumFrame", "Insert the symbol for the frame's number", K(Qt::CTRL | Qt::Key_O),
        &TDMBase::FrameNumberChar);
    // Ctrl+P stays with Find previous: a key on two actions would run neither.
    special("actInsertNameFrame", "Insert the symbol for the frame's name", {}, &TDMBase::FrameNameChar);
    special("actInsertLineSplit", "Insert the symbol for a splitted line", {}, &TDMBase::LineSplitChar);

    popInsert = new QMenu(this);
    popInsert->setObjectName(QStringLiteral("popInsert"));
    popInsert->addActions({ label, frame, color, gradient, expression, image });
    QMenu* fonts = popInsert->addMenu(QStringLiteral("Font"));
    fonts->addActions({ font, htmlFont });
    popInsert->addActions({ actPickSymbol, gameIcons, link, include, folder });
    QMenu* layouts = popInsert->addMenu(QStringLiteral("Auto layout"));
    layouts->addActions({ actAutoLayoutMono, actAutoLayoutColor, actAutoLayoutMonoInv,
        actAutoLayoutMonoRandom, actAutoLayoutColorRandom, actAutoLayoutMonoInvRandom });
    popInsert->addActions({ actConvertTEXT, actTodoLine, objectFrames, imageEnc });
    QMenu* pdf = popInsert->addMenu(QStringLiteral("PDF module as script"));
    pdf->addActions({ pdfNo, pdfYes });
    popInsert->addAction(lorem);
    QMenu* checks = popInsert->addMenu(QStringLiteral("Validation check"));
    checks->addActions({ missingLabels, missingFonts });
}

void TfrmMain::actInsertExecute()
{
    auto* button = pnLeft ? pnLeft->findChild<QPushButton*>(QStringLiteral("btnInsert")) : nullptr;
    popInsert->popup(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
}

void TfrmMain::InsertSpecialChar(QChar TDMBase::*which)
{
    if (QsciScintilla* editor = CurrentEditor()) {
        editor->replaceSelectedText(QString(DMBase().*which));
        editor->setFocus();
    }
}

namespace {

// A picker's text in place of the selection, the editor focused; nothing for an empty text.
void PutPicked(QsciScintilla& editor, const QString& text)
{
    if (!text.isEmpty())
        editor.replaceSelectedText(text);
    editor.setFocus();
}

// The menu's generated text through the window's insertion; nothing for an empty text.
void PutGenerated(TfrmMain& main, QsciScintilla& editor, const QString& text)
{
    if (!text.isEmpty())
        main.InsertEditorText(editor, { text });
    editor.setFocus();
}

} // namespace

void TfrmMain::actPickColorExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const SelectionEnds ends(*editor);
    const QString former = editor->selectedText();
    const QString initial = IsColorText(former) ? former : QStringLiteral("#000000");
    std::function<void(const QString&)> follow;
    if (chkAutoBuild->isChecked())
        follow = [this, editor, ends](const QString& colour) {
            // The live colour stays selected, so that the next one and the final answer replace it.
            editor->replaceSelectedText(colour);
            editor->setSelection(
                ends.LineFrom, ends.IndexFrom, ends.LineFrom, ends.IndexFrom + int(colour.size()));
            BuildCurrentCard();
        };
    const QString chosen = FileDialogs().PickColor(initial, follow);
    // Cancel puts the former text back, undoing what the live preview wrote.
    editor->replaceSelectedText(chosen.isEmpty() ? former : chosen);
    ends.Restore(*editor);
    editor->setFocus();
}

namespace {

// The font dialog, then the colour picker for the font's colour; the FONT or HTMLFONT line, or
// empty when either was cancelled.
QString PickFontLine(QWidget* parent, int32_t htmlCounter)
{
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (!RunDialog(dialog))
        return {};
    const QFont font = dialog.currentFont();
    const QString colour = FileDialogs().PickColor(QStringLiteral("#000000"));
    if (colour.isEmpty())
        return {};
    return FontLine(htmlCounter, font.family(), font.pointSize(),
        FontStyleLetters(font.bold(), font.italic(), font.underline(), font.strikeOut()), QColor(colour));
}

} // namespace

void TfrmMain::actPickFontExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        PutPicked(*editor, PickFontLine(this, 0));
}

void TfrmMain::actPickHTMLfontExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString line = PickFontLine(this, HtmlFontCounter);
    if (!line.isEmpty())
        ++HtmlFontCounter;
    PutPicked(*editor, line);
}

void TfrmMain::actPickImageExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    const QString file = FileDialogs().OpenPictureDialog(FileDialogService::OpenPictureFilter());
    PutPicked(*editor, file.isEmpty() ? QString() : u'"' + NameForDeck(file, *deck) + u'"');
}

void TfrmMain::actPickGradientExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const SelectionEnds ends(*editor);
    const std::optional<QString> gradient
        = TfrmGradient::PickGradient(this, editor->selectedText(), CurrentDeck());
    if (gradient && !gradient->isEmpty()) {
        editor->replaceSelectedText(*gradient);
        ends.Restore(*editor);
    }
    editor->setFocus();
}

namespace {

// "INCLUDE=" or "LINK=" and the chosen file, bare in the deck's folder and quoted as needed;
// empty for no file or a missing one.
QString FileDirectiveLine(const QString& directive, const QString& file, const TDeck& deck)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    return directive + QuoteIfNeeded(NameForDeck(file, deck));
}

} // namespace

void TfrmMain::actPickIncludeExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (editor && deck)
        PutPicked(*editor,
            FileDirectiveLine(QStringLiteral("INCLUDE="), FileDialogs().OpenScriptDialog(false), *deck));
}

void TfrmMain::actPickLinkExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (editor && deck)
        PutPicked(
            *editor, FileDirectiveLine(QStringLiteral("LINK="), FileDialogs().OpenLinkFileDialog(), *deck));
}

void TfrmMain::actPickLabelExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    TfrmLabel picker(this);
    picker.LoadLabels(deck->LabelNames(), deck->LabelValues(), true, false);
    RunDialog(picker);
    const QString chosen = picker.ResultText;
    if (!picker.IconChosen && !picker.HtmlImageChosen)
        return PutPicked(*editor, chosen);
    const qsizetype index = chosen.isEmpty() ? -1 : deck->LabelNames().indexOf(chosen);
    if (index < 0)
        return PutPicked(*editor, QString());
    const QString value = deck->LabelValues().value(index);
    if (picker.IconChosen) {
        bool number = false;
        const int32_t width = picker.IconWidth.trimmed().toInt(&number);
        return PutPicked(*editor, IconTagLines(value, number ? width : 1));
    }
    PutPicked(*editor,
        HtmlImageTagLines(
            value, picker.TagStart, picker.TagEnd, picker.ImageWidth, picker.ImageHeight, picker.ImageFlags));
}

void TfrmMain::actPickFrameExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    TfrmLabel picker(this);
    picker.setWindowTitle(QStringLiteral("Insert frame"));
    picker.LoadLabels(deck->FrameNameList(), deck->FrameCoordList(), false, false);
    RunDialog(picker);
    PutPicked(*editor, picker.ResultText);
}

void TfrmMain::actPickFolderExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    QString folder = deck->Folder;
    if (FileDialogs().SelectFolder(QStringLiteral("Select a folder"), folder))
        PutGenerated(*this, *editor, FolderLabelOfFolder(folder));
}

void TfrmMain::actImageEncExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    const QString file = FileDialogs().OpenPictureDialog(FileDialogService::OpenPictureFilter());
    if (file.isEmpty())
        return;
    const QStringList lines = FileToBase64Lines(file);
    if (lines.isEmpty()) {
        ShowMessage(QStringLiteral("I can't read the image ") + file);
        return;
    }
    PutGenerated(*this, *editor, ImageEncodingText(QFileInfo(file).fileName(), lines));
}

void TfrmMain::actLoremIpsumExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        PutGenerated(*this, *editor, LoremIpsumText());
}

void TfrmMain::actGameIconsExecute()
{
    QsciScintilla* editor = CurrentEditor();
    ProgramWindows* windows = Windows();
    TfrmGameIcons* picker = windows ? windows->GameIcons.get() : nullptr;
    if (!editor || !picker || !picker->LoadGameIcons(IconFontName, true))
        return;
    RunGameIcons(*picker);
    if (!picker->ResultText.isEmpty())
        PutGenerated(*this, *editor, picker->ResultText);
}

void TfrmMain::actMissingLabelsExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (TDeck* deck = CurrentDeck(); editor && deck)
        PutGenerated(*this, *editor, MissingLabelLines(deck->MissingLabels));
}

void TfrmMain::actMissingFontsExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (TDeck* deck = CurrentDeck(); editor && deck)
        PutGenerated(*this, *editor, MissingFontLines(deck->MissingFonts));
}

void TfrmMain::actReadPDFModExecute(bool withNames)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString file = FileDialogs().OpenPdfDialog(QString());
    if (file.isEmpty())
        return;
    const QString lines = ReadPdfModule(file, DMBase().CommentPrefix(), withNames);
    if (lines.isEmpty()) {
        ShowMessage(QStringLiteral("I can't read the PDF module ") + file);
        return;
    }
    PutGenerated(*this, *editor, lines);
}

void TfrmMain::actPickExpressionExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    TfrmExpression dialog(this);
    dialog.SetEngine(&Engine());
    dialog.SetDeck(CurrentDeck());
    dialog.SetCard(CurrentCardNumber());
    RunDialog(dialog);
    PutGenerated(*this, *editor, dialog.Result());
}

void TfrmMain::actObjectFramesExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (TDeck* deck = CurrentDeck(); editor && deck)
        PutGenerated(*this, *editor, deck->ObjectFramesText());
}
