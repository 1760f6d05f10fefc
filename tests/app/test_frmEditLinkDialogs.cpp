// The column dialogs of the link editors offscreen: what Confirm refuses, what it keeps, and that
// every other way out leaves them unconfirmed.
#include "app/u_frmEditLinkAdd.h"
#include "app/u_frmEditLinkDel.h"

#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

void PressKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

void DoubleClick(QListWidget& list, int row)
{
    QWidget* viewport = list.viewport();
    const QPointF at = list.visualItemRect(list.item(row)).center();
    const QPointF global = viewport->mapToGlobal(at);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
}

QStringList Listed(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

} // namespace

TEST(frmEditLinkAdd, OpensAsColumnParameters)
{
    TfrmEditLinkAdd dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Column parameters"));
    EXPECT_FALSE(dialog.Confirmed);
    EXPECT_EQ(dialog.ColumnName(), QString());
    EXPECT_EQ(dialog.btnConfirm->text(), QStringLiteral("Confirm"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.speSize->minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(dialog.speSize->maximum(), std::numeric_limits<int>::max());
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST(frmEditLinkAdd, ConfirmRefusesABadNameOrAZeroSize)
{
    const struct {
        QString Name;
        int Size;
        QString Message; // empty: confirmed
    } cases[] = {
        { QString(), 10, QStringLiteral("The name is empty") },
        { QString(), 0, QStringLiteral("The name is empty") },
        { QStringLiteral("Card name"), 10, QStringLiteral("There is a space in the name") },
        { QStringLiteral(" Value"), 0, QStringLiteral("There is a space in the name") },
        { QStringLiteral("Value"), 0, QStringLiteral("The size is zero") },
        { QStringLiteral("Value"), 40, QString() },
        { QStringLiteral("Value"), -3, QString() },
        { QStringLiteral("Value"), 100000, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString() + " / " + std::to_string(c.Size));
        RecordedMessages messages;
        TfrmEditLinkAdd dialog;
        dialog.show();
        dialog.edtName->setText(c.Name);
        dialog.speSize->setValue(c.Size);
        dialog.btnConfirm->click();
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(messages.Shown.isEmpty());
            EXPECT_TRUE(dialog.Confirmed);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.ColumnName(), c.Name);
            EXPECT_EQ(dialog.ColumnSize(), c.Size);
        } else {
            EXPECT_EQ(messages.Shown, QStringList { c.Message });
            EXPECT_FALSE(dialog.Confirmed);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.ColumnName(), QString());
        }
    }
}

TEST(frmEditLinkAdd, CancelEscapeAndClosingLeaveItUnconfirmed)
{
    const std::function<void(TfrmEditLinkAdd&)> ways[] = {
        [](TfrmEditLinkAdd& dialog) { dialog.btnCancel->click(); },
        [](TfrmEditLinkAdd& dialog) { PressKey(*dialog.edtName, Qt::Key_Escape); },
        [](TfrmEditLinkAdd& dialog) { dialog.close(); },
    };
    for (const auto& leave : ways) {
        RecordedMessages messages;
        TfrmEditLinkAdd dialog;
        dialog.show();
        dialog.edtName->setText(QStringLiteral("Value"));
        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmed);
        EXPECT_EQ(dialog.ColumnName(), QString());
        EXPECT_TRUE(messages.Shown.isEmpty());
    }
}

TEST(frmEditLinkDel, ListsEachColumnOnceUnderTheCallersCaption)
{
    TfrmEditLinkDel dialog(QStringLiteral("Rename column"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename column"));
    for (const char* name : { "Name", "Cost", "NAME", "Text", "Cost" })
        dialog.AddColumn(QString::fromLatin1(name));
    EXPECT_EQ(Listed(*dialog.lstColumns), QStringList({ "Name", "Cost", "Text" }));
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST(frmEditLinkDel, ConfirmNeedsAChosenColumn)
{
    const struct {
        int Row; // -1: none chosen
        bool DoubleClick;
        QString Column;
    } cases[] = {
        { -1, false, QString() },
        { 1, false, QStringLiteral("Cost") },
        { 2, true, QStringLiteral("Text") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        RecordedMessages messages;
        TfrmEditLinkDel dialog(QStringLiteral("Delete column"));
        for (const char* name : { "Name", "Cost", "Text" })
            dialog.AddColumn(QString::fromLatin1(name));
        dialog.show();
        if (c.DoubleClick)
            DoubleClick(*dialog.lstColumns, c.Row);
        else {
            if (c.Row >= 0)
                dialog.lstColumns->setCurrentRow(c.Row);
            dialog.btnConfirm->click();
        }
        EXPECT_EQ(dialog.Column(), c.Column);
        EXPECT_EQ(dialog.Confirmed, !c.Column.isEmpty());
        EXPECT_EQ(dialog.isVisible(), c.Column.isEmpty());
        EXPECT_EQ(messages.Shown,
            c.Column.isEmpty() ? QStringList { QStringLiteral("You must choose a column") } : QStringList());
    }
}

TEST(frmEditLinkDel, CancelEscapeAndClosingChooseNoColumn)
{
    const std::function<void(TfrmEditLinkDel&)> ways[] = {
        [](TfrmEditLinkDel& dialog) { dialog.btnCancel->click(); },
        [](TfrmEditLinkDel& dialog) { PressKey(*dialog.lstColumns, Qt::Key_Escape); },
        [](TfrmEditLinkDel& dialog) { dialog.close(); },
    };
    for (const auto& leave : ways) {
        TfrmEditLinkDel dialog(QStringLiteral("Delete column"));
        dialog.AddColumn(QStringLiteral("Name"));
        dialog.show();
        dialog.lstColumns->setCurrentRow(0);
        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmed);
        EXPECT_EQ(dialog.Column(), QString());
    }
}
