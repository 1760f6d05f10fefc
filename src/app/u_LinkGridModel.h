// The grid of a link editor: a table model over the editor's records, the sort order of title
// clicks, and the cell editor that offers a column's pick list.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class LinkFileTable;

class LinkGridModel final : public QAbstractTableModel {
public:
    explicit LinkGridModel(LinkFileTable& table, QObject* parent = nullptr);

    // Runs after the grid changed a record's cell (the record is posted).
    void SetPostedHandler(std::function<void(int row)> handler) { m_posted = std::move(handler); }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }

    // The table was replaced or changed as a whole.
    void Reload();
    // A cell set by the editor itself: shown at once, not posted.
    void SetCellText(int row, int column, const QString& text);
    // An empty record before row, or the record at row removed.
    void InsertRecord(int row);
    void RemoveRecord(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    LinkFileTable& m_table;
    std::function<void(int)> m_posted;
    bool m_readOnly = false;
};

// Title clicks sort the texts without regard to case; records of equal texts keep their order.
class LinkSortProxy final : public QSortFilterProxyModel {
public:
    explicit LinkSortProxy(QObject* parent = nullptr);
};

// Edits a cell in a combo box holding its column's distinct texts ("Update lists"), or in a
// plain line edit while the column has no list. The open editor can be posted or cancelled from
// outside, as the navigator does.
class LinkPickListDelegate final : public QStyledItemDelegate {
public:
    explicit LinkPickListDelegate(QObject* parent = nullptr);

    void SetLists(std::vector<QStringList> lists) { m_lists = std::move(lists); }
    const std::vector<QStringList>& Lists() const { return m_lists; }
    // Called with each editor made, so that its keys can be watched like the grid's.
    void SetEditorMadeHandler(std::function<void(QWidget*)> handler) { m_made = std::move(handler); }

    // The open editor, if any.
    QWidget* OpenEditor() const { return m_open; }
    // Writes the open editor's text to its cell and closes it; false when none was open.
    bool Post();
    // Closes the open editor without writing.
    void Cancel();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::vector<QStringList> m_lists;
    std::function<void(QWidget*)> m_made;
    mutable QPointer<QWidget> m_open;
};
