/*
 * A small dialog for choosing a line number: a spin box starting at 1, with Go to and Cancel
 * buttons that set Confirmed and close. The event filter routes Enter and Escape in the spin box
 * to those buttons. While the dialog exists, a wheel hook turns each wheel event into a single
 * step of the line, and the destructor switches the hook off.
 */
#include "u_frmGoto.h"

#include "widgets/u_WheelHook.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>

#include <limits>

TfrmGoto::TfrmGoto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Go to line"));
    speLine = new QSpinBox(this);
    speLine->setObjectName(QStringLiteral("speLine"));
    // Any number may be typed; the editor brings the caret within its lines.
    speLine->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    speLine->setValue(1);
    speLine->installEventFilter(this);
    btnConfirm = new QPushButton(QStringLiteral("Go to"), this);
    btnConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(speLine, 0, 0, 1, 2);
    grid->addWidget(btnConfirm, 1, 0);
    grid->addWidget(btnCancel, 1, 1);
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Confirmed = false;
        reject();
    });
    // Every turn steps the line, whichever window it was meant for.
    m_wheel = new WheelHook(
        [this](QObject*, const QWheelEvent& wheel) {
            // Each event steps by exactly one line, whatever the size of its delta; a zero or
            // negative vertical delta steps down.
            speLine->stepBy(wheel.angleDelta().y() > 0 ? 1 : -1);
            return true;
        },
        this);
    m_wheel->SetActive(true);
}

TfrmGoto::~TfrmGoto()
{
    m_wheel->SetActive(false);
}

void TfrmGoto::SetLine(int32_t line)
{
    speLine->setValue(line);
}

int32_t TfrmGoto::GetLine() const
{
    return speLine->value();
}

bool TfrmGoto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != speLine || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Clicking the buttons sets Confirmed through their handlers, instead of closing the
        // dialog directly.
        btnConfirm->click();
        return true;
    case Qt::Key_Escape:
        btnCancel->click();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
