// The syntax context of the caret's line: the hint, the previews and the flag list, the card
// build that follows the caret, and the line completion of the key release.
#include "u_frmMain.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_EditorSearch.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_SyntaxContext.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"
#include "widgets/u_EventHook.h"
#include "u_frmMain_Syntax_p.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "u_Qsci.h"

namespace {

// Larger pictures are not previewed: decoding them would hold up typing, and a picture that
// large says nothing more in a pane a few hundred pixels wide.
constexpr qint64 kMaxPreviewPixels = 36'000'000;

bool IsCaretKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

void SetPaneBackground(QWidget& pane, QRgb back)
{
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Base, QColor(back));
    pane.setPalette(palette);
}

long LineEndPosition(const QsciScintilla& editor, int line)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

} // namespace

QString EditorLineOf(const QsciScintilla& editor, int line)
{
    QString text = editor.text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

void ReplaceEditorLine(QsciScintilla& editor, int line, const QString& text)
{
    const long start = editor.positionFromLineIndex(line, 0);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
        LineEndPosition(editor, line));
    const QByteArray bytes = text.toUtf8();
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

QByteArrayView EditorBytes(const QsciScintilla& editor)
{
    const auto* data = static_cast<const char*>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void TfrmMain::SetUpEditorContext(QsciScintilla& editor)
{
    // A click moves the caret on the press; the context follows on the release.
    new EventHook(*editor.viewport(), QEvent::MouseButtonRelease, [this, &editor](QEvent&) {
        if (&editor == CurrentEditor())
            RunHandler(QStringLiteral("Syntax context"), [this] { UpdateSyntaxContext(); });
        return false;
    });
}

int32_t TfrmMain::DirectiveRowOfLine(const QString& upperLine) const
{
    return m_base->IsCommentLine(upperLine) ? 0 : ::DirectiveRowOfLine(upperLine);
}

int32_t TfrmMain::FunctionIndexOfLine(const QString& line) const
{
    return m_base->IsCommentLine(line) ? 0 : ::FunctionIndexOfLine(line);
}

void TfrmMain::UpdateSyntaxContext()
{
    QsciScintilla* const editor = CurrentEditor();
    if (!editor || !pnHint)
        return;
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    const QString text = EditorLineOf(*editor, line);
    const int32_t row = DirectiveRowOfLine(UpperAscii(text));
    SetContextDirective(row);
    UpdateSyntaxHint(text, column, row);
    if (!Settings.DataPreview)
        return;
    if (!text.isEmpty())
        UpdateValuePreview(text, column);
    UpdateFlagList(text, row);
}

void TfrmMain::UpdateSyntaxHint(const QString& line, int32_t column, int32_t row)
{
    const bool hintAlwaysShown = m_base->GetShowHint();
    if (row > 0) {
        const BoldParams bold = HintBoldParams(line, column);
        ShowSyntaxLine(*rieHint, DirectiveSyntax(row), bold.last, bold.first);
    } else if (const TFunction* function = FunctionByRow(FunctionIndexOfLine(line))) {
        ShowSyntaxLine(*rieHint, ConstText(function->Syntax), -1, -1);
    } else {
        if (!hintAlwaysShown)
            pnHint->hide();
        return;
    }
    if (!hintAlwaysShown)
        pnHint->show();
}

void TfrmMain::UpdateValuePreview(const QString& line, int32_t column)
{
    const QString token = TokenAtColumn(line, column);
    const TDeck* const deck = CurrentDeck();
    if (IsBracketed(token) && deck) {
        const QStringList& names = deck->LabelNames();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(token, Qt::CaseInsensitive) != 0)
                continue;
            memPreview->setPlainText(deck->LabelValues().at(i).split(u'|').join(u'\n'));
            PreviewLabelName = names.at(i);
            ShowImagePreview(false);
            ShowTextPreview(true);
            return;
        }
    }
    if (IsColorCodeText(token)) {
        memPreview->clear();
        SetPaneBackground(*memPreview, ColorToQRgb(HtmlToColor(token)));
        ShowImagePreview(false);
        ShowTextPreview(true);
        return;
    }
    if (PreviewImageFile(token)) {
        ShowImagePreview(true);
        ShowTextPreview(false);
        return;
    }
    ShowImagePreview(false);
    ShowTextPreview(false);
    memPreview->clear();
    imgPreview->clear();
    PreviewImageName.clear();
    PreviewLabelName.clear();
}

bool TfrmMain::PreviewImageFile(const QString& fileName)
{
    QString name = fileName;
    name.replace(u'\\', u'/');
    const TDeck* const deck = CurrentDeck();
    if (!name.contains(u'/') && deck && !deck->Folder.isEmpty())
        name = deck->Folder + u'/' + name;
    if (name.isEmpty() || !IsImageFileName(name, false) || !QFileInfo(name).isFile())
        return false;
    if (name == PreviewImageName)
        return true;
    QImageReader reader(name);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPreviewPixels)
        return false;
    const QSize pane = imgPreview->size().isEmpty() ? QSize(256, 256) : imgPreview->size();
    if (size.width() > pane.width() || size.height() > pane.height())
        reader.setScaledSize(size.scaled(pane, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    imgPreview->setPixmap(QPixmap::fromImage(picture));
    PreviewImageName = name;
    return true;
}

void TfrmMain::UpdateFlagList(const QString& line, int32_t row)
{
    const TKeyword_flags* const flags = KeywordFlagsByCode(row);
    if (!flags || flags->FlagParam <= 0 || HasFunctionCall(line, false)) {
        ShowFlagList(false);
        FlagDirective = 0;
        return;
    }
    ShowFlagList(true);
    if (row != FlagDirective) {
        FillFlagList(DirectiveFlagHelp(row, flags->FlagTemplate));
        FlagDirective = row;
    }
    CheckFlagLetters(FlagParamText(line, row));
}

void TfrmMain::EditorKeyUp(QsciScintilla& editor, QKeyEvent& event)
{
    UpdateSyntaxContext();
    if (IsCaretKey(event.key())) {
        if (chkPartial->isChecked() && chkAutoBuild->isChecked() && !BuildingCard)
            actBuildCardExecute();
        return;
    }
    if (Settings.AutoComplete && CompletionArmed)
        CompleteLine(editor);
}

void TfrmMain::CompleteLine(QsciScintilla& editor)
{
    int line = 0;
    int column = 0;
    editor.getCursorPosition(&line, &column);
    const QString typed = EditorLineOf(editor, line);
    if (typed.isEmpty())
        return;
    const QByteArrayView text = EditorBytes(editor);
    const long lineStart = editor.positionFromLineIndex(line, 0);
    const qsizetype found = FindLineAboveStartingWith(text, lineStart, typed.toUtf8());
    if (found < 0)
        return;
    // The found line starts with the typed one, byte for byte but for letter case, so the
    // caret's offset in its line is a character boundary of the found line as well.
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long foundLine = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(found));
    const qsizetype restStart = found + (caret - lineStart);
    const QByteArray rest = text.sliced(restStart, LineEndPosition(editor, int(foundLine)) - restStart).toByteArray();
    editor.beginUndoAction();
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(caret), LineEndPosition(editor, line));
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(rest.size()), rest.constData());
    editor.endUndoAction();
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(caret), caret + long(rest.size()));
}
