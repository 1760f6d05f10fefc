/*
 * A fixed-size dialog that shows, for each key press, the code ShortcutCodeOf makes from the key's
 * virtual-key number and the held modifiers, and clears it when the key is truly released. event
 * routes every key event to the handlers itself, so shortcuts, focus moves and dialog keys never
 * see them.
 */
#include "u_frmTestKeys.h"

#include "core/u_VirtualKeys.h"
#include "widgets/u_DialogControls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmTestKeys::TfrmTestKeys(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTestKeys"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Press a key (or a combination of keys)"), this));
    labResult = new QLabel(this);
    labResult->setObjectName(QStringLiteral("labResult"));
    labResult->setMinimumWidth(220);
    layout->addWidget(labResult);
    MakeFixedDialog(*this, QStringLiteral("Test keys"));
}

bool TfrmTestKeys::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override claims the key for this widget, so no shortcut fires and the key
        // arrives as a KeyPress.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Handled here rather than in QDialog::event, where Tab and Backtab would move focus
        // instead.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent*>(event));
        return true;
    default:
        return QDialog::event(event);
    }
}

void TfrmTestKeys::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag tells VirtualKeyOf a keypad key from its main-keyboard twin.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int32_t key = VirtualKeyOf(Qt::Key(event->key()), keypad);
    labResult->setText(QStringLiteral("Code: ") + QString::number(ShortcutCodeOf(key, event->modifiers())));
    event->accept();
}

void TfrmTestKeys::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its press; only the key's real release clears the code.
    if (!event->isAutoRepeat())
        labResult->clear();
    event->accept();
}
