// "Edit link file" for a linked Excel workbook read as a database table (LINKADO ON): one
// worksheet in the link editor's window, each posted record written into the workbook itself.
// Only the worksheet's own part of the file changes; an xls workbook, which nothing here can
// write, opens read-only.
#pragma once

#include "u_frmEditLink.h"

#include <memory>

class SheetDocument;

class TfrmEditADO final : public TfrmEditLink {
public:
    explicit TfrmEditADO(EditLinkHooks hooks, QWidget* parent = nullptr);
    ~TfrmEditADO() override;

    // The worksheet of the file as a table (an empty sheetName: the first); a workbook that
    // cannot be read leaves the editor empty, without a message.
    void LoadSheet(const QString& fileName, const QString& sheetName);
    void LoadFile() override { LoadSheet(FileName(), QString()); }
    // Records are written when posted: saving only ends Modified.
    void actSaveExecute() override;
    bool ReadOnly() const { return m_readOnly; }

protected:
    bool Sortable() const override { return false; }
    bool ColumnsEditable() const override { return false; }
    bool EditsRefused() override;
    bool HoldsUnwrittenEdits() const override { return false; }
    void RecordsPosted(const std::vector<int>& rows) override;
    bool InsertRecordAt(int row) override;
    bool RemoveRecordAt(int row) override;

private:
    void ShowReadOnly() const;
    // Writes the workbook; false, with the message shown, when that fails.
    bool SaveWorkbook();

    std::unique_ptr<SheetDocument> m_document;
    bool m_readOnly = false;
};

// A new editor of the kind with the hooks of its deck.
std::unique_ptr<LinkEditorWindow> MakeEditLinkWindow(LinkEditorKind kind, EditLinkHooks hooks);
