// Text put into a script editor at its caret, as the pickers, wizards and insert menus do it.
#include "u_frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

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
