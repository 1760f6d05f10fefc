// The input box offscreen: only OK confirms, and the text comes back as typed.
#include "app/u_frmInputBox.h"

#include "WidgetsEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

void PressKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

} // namespace

TEST(frmInputBox, OpensTitledInputEmptyAndUnconfirmed)
{
    TfrmInputBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Input"));
    EXPECT_EQ(box.GetText(), QString());
    EXPECT_FALSE(box.Confirmed);
    EXPECT_EQ(box.btnConfirm->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(box.btnConfirm->isDefault());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(frmInputBox, OkConfirmsTheTextAsTyped)
{
    for (const QString& text : { QStringLiteral("  Deck one "), QString() }) {
        TfrmInputBox box;
        box.SetText(QStringLiteral("start"));
        box.show();
        box.edtInput->setText(text);
        PressKey(*box.edtInput, Qt::Key_Return); // the default button
        EXPECT_TRUE(box.Confirmed);
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(box.GetText(), text);
    }
}

TEST(frmInputBox, CancelEscapeAndClosingLeaveItUnconfirmed)
{
    const std::function<void(TfrmInputBox&)> ways[] = {
        [](TfrmInputBox& box) { box.btnCancel->click(); },
        [](TfrmInputBox& box) { PressKey(*box.edtInput, Qt::Key_Escape); },
        [](TfrmInputBox& box) { box.close(); },
    };
    for (const auto& leave : ways) {
        TfrmInputBox box;
        box.SetText(QStringLiteral("kept"));
        box.show();
        leave(box);
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(box.Confirmed);
        EXPECT_EQ(box.GetText(), QStringLiteral("kept"));
    }
}
