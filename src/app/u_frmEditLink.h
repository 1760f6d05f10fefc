// "Edit link file": the grid editor of one linked text file. It holds the file's records in a
// table, lets the user change cells, records and columns, sort, disable and enable records, and
// writes the file back; from it the deck is validated and built, or only the card of the
// current record. The sheet editor (TfrmEditADO) is the same window over a worksheet.
#pragma once

#include "input/u_LinkFileTable.h"
#include "widgets/u_LinkEditors.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LinkGridModel;
class LinkPickListDelegate;
class LinkSortProxy;
class QAction;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;

// What an editor needs of the main window.
struct EditLinkHooks {
    // "&Validate", "&Build deck" and "Validate+B&uild", shown as buttons of the editor.
    QAction* Validate = nullptr;
    QAction* Build = nullptr;
    QAction* ValidateBuild = nullptr;
    // Makes the editor's deck the current one, before its actions run.
    std::function<void()> SelectDeck;
    // Shows card n (from 1) in the card view and sets the deck's build range to n to n.
    std::function<void(int32_t card)> SetRangeCard;
    // Marks the editor's deck changed unless it already is.
    std::function<void()> DeckChanged;
    // The RTF editor the settings name ("editor_rtf"); empty for the desktop's program.
    std::function<QString()> RtfEditor;
    // Minimises the program while the RTF editor runs (true), restores it after (false).
    std::function<void(bool minimised)> MinimiseProgram;
    // A line for the log.
    std::function<void(const QString& line)> LogLine;
};

class TfrmEditLink : public QWidget, public LinkEditorWindow {
public:
    explicit TfrmEditLink(EditLinkHooks hooks, QWidget* parent = nullptr);
    ~TfrmEditLink() override;

    // ---- LinkEditorWindow -----------------------------------------------------------------
    QString EditedFileName() const override { return m_fileName; }
    std::optional<uint32_t> WrittenFileDigest() const override { return m_writtenDigest; }
    void SetFileName(const QString& fileName) override { m_fileName = fileName; }
    void SetSeparator(QChar separator) override { m_separator = separator; }
    void AddFieldName(const QString& name) override { m_fieldNames.append(name); }
    // Reads the file into the table; a file that cannot be read (named in a message) leaves the
    // editor empty and is never written back.
    void LoadFile() override;
    bool Modified() const override { return m_modified; }
    // A true value also marks the deck changed, so that it must be validated again.
    void SetModified(bool modified) override;
    void Save() override { actSaveExecute(); }
    // Reads the file again first when another program changed it since the editor read or
    // wrote it; edits not yet written are dropped only when the user agrees.
    void ShowEditor() override;

    void SetMemoField(const QString& name);
    const QString& FileName() const { return m_fileName; }
    QChar Separator() const { return m_separator; }
    const QStringList& FieldNames() const { return m_fieldNames; }
    bool HeaderInFile() const { return m_fieldNames.isEmpty(); }
    int FirstDataLine() const { return HeaderInFile() ? 1 : 0; }
    const LinkFileTable& Table() const { return m_table; }
    bool EditorVisible() const { return m_editorVisible; }

    // "Save": writes the table to the file when there is one and it was edited, in the order
    // shown; Modified ends. A file another program changed since it was read is overwritten
    // only when the user agrees.
    virtual void actSaveExecute();
    // The lines of the file in the grid's order, written to fileName.
    void SaveFile(const QString& fileName);

    // ---- Records (u_frmEditLink_Records.cpp) ----------------------------------------------
    void InsertRecord();
    // After "Delete record?".
    void DeleteRecord();
    void EnableRow();
    void DisableRow();
    void EnableAllRows();
    void DisableAllRows();
    void EnableOnlyCurrent();
    // The card of the current record's position is shown and becomes the build range.
    void SetRangeCurrent();
    // Posts a pending edit, validates, sets the range to the current record and builds.
    void BuildCurrent();
    // With "Auto build" ticked, BuildCurrent; editing resumes on the cell that was edited.
    void AutoBuild();
    // The current record's position among those shown (from 1); 0 without records.
    int32_t CurrentPosition() const;
    // The table row of the current record; -1 without records.
    int CurrentRow() const;
    // Makes the table row current (in the order shown).
    void SelectRow(int row, int column = -1);

    // ---- Columns, lists, cell editor, RTF (u_frmEditLink_Columns.cpp) ----------------------
    void AddColumn();
    void DeleteColumn();
    void RenameColumn();
    void UpdateLists();
    // "Hide editor" / "Show editor".
    void ToggleEditor();
    // Title click: ascending, again descending; no sorting on a sheet.
    void SortByColumn(int column);
    // The cell in the RTF editor and back, on one line.
    void EditInRtfEditor();
    // Writes a pending edit of the grid and of the cell editor to the table.
    void PostPending();

    QTableView* grClient = nullptr;
    QPlainTextEdit* dbmEdit = nullptr;
    QSplitter* splitter = nullptr;
    QCheckBox* chkAutoBuild = nullptr;
    QPushButton* btnSetRange = nullptr;
    QPushButton* btnHideEditor = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    // Where the sheet editor differs: its records are posted to the workbook one by one, it
    // keeps no sort order and its columns are the sheet's own.
    virtual bool Sortable() const { return true; }
    virtual bool ColumnsEditable() const { return true; }
    // Edits refused as a whole (an unwritable workbook); the reason was shown.
    virtual bool EditsRefused() { return false; }
    // Rows (table rows) whose cells changed, to be written where they live.
    virtual void RecordsPosted(const std::vector<int>& /*rows*/) { }
    // The record inserts before row and removes the record at row; false when refused.
    virtual bool InsertRecordAt(int row);
    virtual bool RemoveRecordAt(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The table shown after it was filled: lists updated, first record current, columns 128
    // pixels wide.
    void TableLoaded();
    // The file as it is now is what the editor read or wrote.
    void FileStateKnown();
    // The editor wrote its file.
    void FileWrittenHere();
    // Whether the file may be written: unchanged since the editor read or wrote it, or the user
    // agrees to replace another program's changes.
    bool MayOverwriteFile() const;
    // Whether the table holds edits that only a Save writes (a sheet's records are written as
    // they are posted).
    virtual bool HoldsUnwrittenEdits() const { return m_edited; }

    // Whether the table holds the file (a failed load is never written back).
    bool m_loaded = false;
    LinkFileTable m_table;
    LinkGridModel* m_model = nullptr;

private:
    void CreateLayout();
    QWidget* CreateLeftColumn();
    QWidget* CreateRightColumn();
    QWidget* CreateNavigator();
    // Binds the cell editor to the clicked column and shows the current record's cell there.
    void ShowCellInEditor();
    void CurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void UpdateRangeCaption();
    // Sets the first cell of each row disabled (true) or enabled; then posts them and saves,
    // the current record staying current.
    void SetRowsDisabled(const std::vector<int>& rows, bool disabled);
    std::vector<int> AllRows() const;
    // The records shown, in the order shown, as table rows.
    std::vector<qsizetype> ShownOrder() const;
    // The column chosen in the chooser with that caption; empty when none was.
    QString ChooseColumn(const QString& caption);
    // Column commands on a sheet: nothing changes, and the user is told.
    bool ColumnsRefused();
    // The column edits run on the table, then the grid shows it again, modified.
    void ColumnsChanged();
    // The records, their order or the columns changed: the file no longer holds the table.
    void TableEdited();
    // Whether another program changed the file since the editor read or wrote it.
    bool FileChangedElsewhere() const;

    EditLinkHooks m_hooks;
    QString m_fileName;
    QChar m_separator = u',';
    QStringList m_fieldNames;
    bool m_modified = false;
    // Edits of the table that the file lacks; keys released alone are none.
    bool m_edited = false;
    // Checksums of the file as the editor last read or wrote it, and as it last wrote it.
    std::optional<uint32_t> m_fileDigest;
    std::optional<uint32_t> m_writtenDigest;
    bool m_editorVisible = true;
    int m_clickedColumn = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    LinkSortProxy* m_proxy = nullptr;
    LinkPickListDelegate* m_delegate = nullptr;
};
