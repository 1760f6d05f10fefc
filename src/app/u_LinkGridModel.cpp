#include "u_LinkGridModel.h"

#include "input/u_LinkFileTable.h"

#include <QComboBox>
#include <QLineEdit>

#include <limits>

namespace {

// A line edit cuts texts at 32767 characters unless told otherwise; cells may be longer.
constexpr int kLongestCell = std::numeric_limits<int>::max();

} // namespace

LinkGridModel::LinkGridModel(LinkFileTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
}

void LinkGridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void LinkGridModel::SetCellText(int row, int column, const QString& text)
{
    m_table.SetCell(row, column, text);
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

void LinkGridModel::InsertRecord(int row)
{
    beginInsertRows(QModelIndex(), row, row);
    m_table.InsertRecord(row);
    endInsertRows();
}

void LinkGridModel::RemoveRecord(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_table.RemoveRecord(row);
    endRemoveRows();
}

int LinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.RecordCount());
}

int LinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.ColumnCount());
}

QVariant LinkGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_table.Cell(index.row(), index.column());
}

bool LinkGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_readOnly)
        return false;
    const QString text = value.toString();
    if (text == m_table.Cell(index.row(), index.column()))
        return true;
    SetCellText(index.row(), index.column(), text);
    if (m_posted)
        m_posted(index.row());
    return true;
}

QVariant LinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_table.ColumnCount() ? m_table.ColumnNames()[section] : QVariant();
}

Qt::ItemFlags LinkGridModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return m_readOnly ? flags : flags | Qt::ItemIsEditable;
}

LinkSortProxy::LinkSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Edits leave a record where it is shown; only a title click sorts again.
    setDynamicSortFilter(false);
}

LinkPickListDelegate::LinkPickListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // A closed editor is deleted later; until then it must not be posted again.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { m_open = nullptr; });
}

bool LinkPickListDelegate::Post()
{
    if (!m_open)
        return false;
    QWidget* editor = m_open;
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void LinkPickListDelegate::Cancel()
{
    if (m_open)
        Q_EMIT closeEditor(m_open, QAbstractItemDelegate::RevertModelCache);
}

QWidget* LinkPickListDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    const size_t column = size_t(index.column());
    if (column < m_lists.size() && !m_lists[column].isEmpty()) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        // A pick list offers; it never completes what is typed.
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(m_lists[column]);
        box->lineEdit()->setMaxLength(kLongestCell);
        editor = box;
    } else {
        auto* line = new QLineEdit(parent);
        line->setMaxLength(kLongestCell);
        editor = line;
    }
    editor->setObjectName(QStringLiteral("cellEditor"));
    m_open = editor;
    if (m_made)
        m_made(editor);
    return editor;
}

void LinkPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void LinkPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}
