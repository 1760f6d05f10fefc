// Syntax lines in the hint, the flag list that rewrites a line's flag parameter, and the preview
// panes of the log panel.
#include "u_frmMain.h"

#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "core/u_SyntaxContext.h"
#include "deck/u_TDeck.h"
#include "u_frmMain_Syntax_p.h"
#include "widgets/u_CheckListBox.h"
#include "widgets/u_EventHook.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>


#include "u_Qsci.h"

QWidget* TfrmMain::CreateHintPanel(QWidget* logPanel)
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnHint = new QWidget(column);
    pnHint->setObjectName(QStringLiteral("pnHint"));
    auto* hintRow = new QHBoxLayout(pnHint);
    hintRow->setContentsMargins(4, 2, 4, 2);
    rieHint = new QLabel(pnHint);
    rieHint->setObjectName(QStringLiteral("rieHint"));
    rieHint->setTextFormat(Qt::RichText);
    rieHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hintRow->addWidget(rieHint, 1);
    hintRow->addWidget(CreateCopyButtons(pnHint));
    pnHint->setVisible(m_base->GetShowHint());
    layout->addWidget(pnHint);
    layout->addWidget(logPanel, 1);

    memPreview = static_cast<QPlainTextEdit*>(m_previewPanes[0]);
    imgPreview = static_cast<QLabel*>(m_previewPanes[1]);
    clbPreview = static_cast<QListWidget*>(m_previewPanes[2]);
    for (QWidget* pane : m_previewPanes)
        pane->hide();
    connect(clbPreview, &QListWidget::itemChanged, this,
        [this] { RunHandler(QStringLiteral("Flags"), [this] { clbPreviewClickCheck(); }); });
    connect(clbPreview, &QListWidget::itemDoubleClicked, this,
        [this] { RunHandler(QStringLiteral("Flags"), [this] { clbPreviewDblClick(); }); });
    new EventHook(*clbPreview->viewport(), QEvent::MouseButtonPress, [this](QEvent& event) {
        const Qt::MouseButton button = static_cast<QMouseEvent&>(event).button();
        RunHandler(QStringLiteral("Flags"), [this, button] { clbPreviewMouseDown(button); });
        return false;
    });
    new EventHook(*imgPreview, QEvent::MouseButtonPress, [this](QEvent& event) {
        if (static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            RunHandler(QStringLiteral("Image preview"), [this] { imgPreviewClick(); });
        return false;
    });
    return column;
}

void TfrmMain::ShowSyntaxLine(QLabel& control, const QString& syntax, int32_t lastBold, int32_t firstBold)
{
    control.setText(SyntaxLineHtml(SyntaxLineRuns(syntax, { firstBold, lastBold })));
}

void TfrmMain::FillFlagList(const QString& flagHelp)
{
    const QSignalBlocker quiet(clbPreview);
    clbPreview->clear();
    for (const QString& part : flagHelp.split(u'|')) {
        auto* item = new QListWidgetItem(part, clbPreview);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmMain::CheckFlagLetters(const QString& flags)
{
    const QString upper = flags.toUpper();
    {
        const QSignalBlocker quiet(clbPreview);
        for (int i = 0; i < clbPreview->count(); ++i) {
            QListWidgetItem& item = *clbPreview->item(i);
            const bool ticked = !item.text().isEmpty() && upper.contains(item.text().front());
            item.setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    SortCheckListBox(*clbPreview);
}

QString TfrmMain::CheckedFlagLetters() const
{
    QString letters;
    for (int i = 0; i < clbPreview->count(); ++i) {
        const QListWidgetItem& item = *clbPreview->item(i);
        if (item.checkState() == Qt::Checked && !item.text().isEmpty())
            letters += item.text().front();
    }
    return letters;
}

bool TfrmMain::WriteFlagLetters(QsciScintilla& editor, int32_t line)
{
    const QString text = EditorLineOf(editor, line);
    const QString written = WithFlagLetters(text, DirectiveRowOfLine(text.toUpper()), CheckedFlagLetters());
    if (written == text)
        return false;
    ReplaceEditorLine(editor, line, written);
    return true;
}

void TfrmMain::clbPreviewClickCheck()
{
    QsciScintilla* const editor = CurrentEditor();
    if (FlagDirective == 0 || !editor)
        return;
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    const bool changed = WriteFlagLetters(*editor, line);
    SortCheckListBox(*clbPreview);
    if (changed)
        CurrentDeck()->SetModified(true);
}

void TfrmMain::clbPreviewDblClick()
{
    QListWidgetItem* const item = clbPreview->currentItem();
    if (!item)
        return;
    {
        const QSignalBlocker quiet(clbPreview);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    clbPreviewClickCheck();
}

void TfrmMain::clbPreviewMouseDown(Qt::MouseButton button)
{
    QsciScintilla* const editor = CurrentEditor();
    if (button != Qt::RightButton || FlagDirective == 0 || !editor)
        return;
    int caretLine = 0;
    int column = 0;
    editor->getCursorPosition(&caretLine, &column);
    const QString caretText = EditorLineOf(*editor, caretLine);
    const qsizetype equals = caretText.indexOf(u'=');
    if (equals < 0)
        return;
    const QString name = caretText.left(equals).trimmed().toUpper();
    bool changed = false;
    editor->beginUndoAction();
    for (int line = 0; line < editor->lines(); ++line) {
        const QString text = EditorLineOf(*editor, line);
        const qsizetype lineEquals = text.indexOf(u'=');
        if (lineEquals >= 0 && text.left(lineEquals).trimmed().toUpper() == name)
            changed = WriteFlagLetters(*editor, line) || changed;
    }
    editor->endUndoAction();
    if (changed)
        CurrentDeck()->SetModified(true);
}

void TfrmMain::imgPreviewClick()
{
    const QPixmap picture = imgPreview->pixmap();
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture.toImage());
}

// A pane shown or hidden gives its width to its neighbours or takes its own share back.
void TfrmMain::SetPreviewPaneShown(QWidget& pane, bool show)
{
    if (pane.isHidden() != show)
        return;
    ReadPreviewWidths();
    pane.setVisible(show);
    ApplyPreviewWidths();
}

void TfrmMain::ShowTextPreview(bool show)
{
    SetPreviewPaneShown(*memPreview, show);
    if (show && !memPreview->document()->isEmpty())
        SetEditorColours(*memPreview);
}

void TfrmMain::ShowImagePreview(bool show)
{
    SetPreviewPaneShown(*imgPreview, show);
}

void TfrmMain::ShowFlagList(bool show)
{
    SetPreviewPaneShown(*clbPreview, show);
}

void TfrmMain::ResetPreviewWidths()
{
    Settings.WidMemPreview = Settings.WidImgPreview = Settings.WidClbPreview = 15;
    ApplyPreviewWidths();
}
