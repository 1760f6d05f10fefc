// The label picker: lists named values (the deck's labels, or its frames), returns the chosen
// name or a SEQUENCE block made of labels, and passes a label on to the ICON and HTMLIMAGE
// choices.
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

class TfrmLabel final : public QDialog {
public:
    // Caption "Insert label", kept above other windows; "Show as list" as setting
    // "label_show_list" of section "main" left it; the placement of section "form_lab".
    explicit TfrmLabel(QWidget* parent = nullptr);
    // Writes "label_show_list" and the placement.
    ~TfrmLabel() override;

    // Fills the names and their values (a value missing at the end of values is empty); with
    // skipDuplicates a name met before (letter case ignored) is left out. The list only grows:
    // the dialog is meant to be loaded once. showTags shows the "Insert tags" button.
    void LoadLabels(const QStringList& names, const QStringList& values, bool showTags, bool skipDuplicates);
    // Selects the name (letter case ignored) and shows its value; nothing selected when absent.
    void SelectName(const QString& name);

    // The SEQUENCE block of the names with their values, every line ending in CR LF: one name
    // gives "SEQUENCE=name" and one element per line; several give "SEQUENCE" and, element
    // after element, one "name|element" line per name (names padded with blanks to the longest,
    // a shorter sequence starting over) and an empty line. Brackets are taken off the names.
    // No names: the empty text.
    static QString SequenceBlock(const QStringList& names, const QStringList& values);

    // The chosen name, or the SEQUENCE block; empty when cancelled.
    QString ResultText;
    // The ICON choice: the key length as typed.
    bool IconChosen = false;
    QString IconWidth;
    // The HTMLIMAGE choice, texts as typed.
    bool HtmlImageChosen = false;
    QString TagStart;
    QString TagEnd;
    QString ImageWidth;
    QString ImageHeight;
    QString ImageFlags;

    QListView* lboLabels = nullptr;
    QPlainTextEdit* memValue = nullptr;
    QCheckBox* chkList = nullptr;
    QCheckBox* chkConvSeq = nullptr;
    QPushButton* btnInsert = nullptr;
    QPushButton* btnInsertTags = nullptr;
    QPushButton* bntCancel = nullptr;
    QMenu* popInsert = nullptr;
    QAction* actICON = nullptr;
    QAction* actHTMLIMAGE = nullptr;

    // Shows the focused name's value: split into lines with "Show as list" (the caption then
    // ends in the element count), else cut to 8192 characters and "(...)". Without a selected
    // name the memo is emptied and both Insert buttons disabled.
    void lboLabelsClick();
    // Returns the focused name and closes.
    void lboLabelsDblClick();
    // Right button: every name selected for a SEQUENCE block. Middle button: the name under the
    // pointer shown and its next occurrence selected in the script editor. True when the event
    // was used.
    bool lboLabelsMouseDown(Qt::MouseButton button, const QPoint& position);
    // Copies the shown value to the clipboard.
    void memValueDblClick();
    void chkListClick();
    // Multi-selection follows the box; "Insert tags" only without it.
    void chkConvSeqClick();
    // The SEQUENCE block of the selected names with "Convert to SEQUENCE", else the focused name;
    // closes.
    void btnInsertClick();
    // Clears the result and closes.
    void bntCancelClick();
    // Shows popInsert below the button.
    void btnInsertTagsClick();
    // The ICON (HTMLIMAGE) dialog; once confirmed its texts and the focused name are taken and
    // the dialog closes.
    void actICONExecute();
    void actHTMLIMAGEExecute();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The value of the name (letter case ignored); empty for an unknown name.
    QString ValueOf(const QString& name) const;
    QString FocusedName() const;
    bool HasSelection() const;
    // The selected names in list order.
    QStringList SelectedNames() const;
    void SetMultiSelection(bool on);

    QStringList m_names;
    QStringList m_values;
    // The first position of each upper-cased name.
    QHash<QString, qsizetype> m_positions;
    QStringListModel* m_shown = nullptr;
};
