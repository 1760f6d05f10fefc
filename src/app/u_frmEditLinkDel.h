// The chooser of one column of a link editor, for deleting or renaming it.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class TfrmEditLinkDel final : public QDialog {
public:
    // Titled with the caller's caption ("Delete column", "Rename column"), its list empty.
    explicit TfrmEditLinkDel(const QString& caption, QWidget* parent = nullptr);

    // Lists the name unless it is listed already (without regard to case).
    void AddColumn(const QString& name);

    // Without a chosen column a message, and the dialog stays open; otherwise keeps the column,
    // confirms and closes. A double-click in the list does the same.
    void btnConfirmClick();

    // The column Confirm kept; empty when none was (Cancel, Escape, closing the window).
    QString Column() const { return m_column; }

    // Set by Confirm only.
    bool Confirmed = false;

    QListWidget* lstColumns = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_column;
};
