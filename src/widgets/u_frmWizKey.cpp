#include "u_frmWizKey.h"

#include "u_DialogControls.h"
#include "u_FormPlacement.h"
#include "u_WheelHook.h"

#include "cardbuild/u_VisualRender.h"
#include "core/u_Const.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "core/u_SyntaxContext.h"
#include "deck/u_TVisualObject.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kWizKeyForm = QStringLiteral("form_wiz");
const QString kUppercaseKey = QStringLiteral("uppercase");

QAction* NewAction(const QString& caption, QWidget* owner)
{
    auto* action = new QAction(caption, owner);
    owner->addAction(action);
    return action;
}

QPushButton* NewActionButton(QAction* action, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace

TfrmWizKey::TfrmWizKey(QWidget* parent)
    : QDialog(parent)
{
    setMinimumSize(400, 400);

    sbWork = new QScrollArea(this);
    sbWork->setObjectName(QStringLiteral("sbWork"));
    m_rows = new QWidget(sbWork);
    sbWork->setWidget(m_rows);

    actHelp = NewAction(QStringLiteral("Help (F1)"), this);
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actCancel = NewAction(QStringLiteral("Cancel"), this);
    actConfirm = NewAction(QStringLiteral("Confirm"), this);
    connect(actHelp, &QAction::triggered, this, [this] { MainWindow().ShowDirectiveHelp(DirectiveName()); });
    connect(actCancel, &QAction::triggered, this, &TfrmWizKey::actCancelExecute);
    connect(actConfirm, &QAction::triggered, this, &TfrmWizKey::actConfirmExecute);

    rieHint = new QLabel(this);
    rieHint->setObjectName(QStringLiteral("rieHint"));
    rieHint->setTextFormat(Qt::RichText);
    rieHint->setWordWrap(true);
    btnHelp = NewActionButton(actHelp, QStringLiteral("btnHelp"), this);
    cbUppercase = new QCheckBox(QStringLiteral("Uppercase keyword"), this);
    cbUppercase->setObjectName(QStringLiteral("cbUppercase"));
    cbUppercase->setChecked(IniReadBool(kWizKeyForm, kUppercaseKey, true));
    btnCancel = NewActionButton(actCancel, QStringLiteral("btnCancel"), this);
    btnConfirm = NewActionButton(actConfirm, QStringLiteral("btnConfirm"), this);
    btnConfirm->setDefault(true);

    timClose = new QTimer(this);
    timClose->setInterval(100);
    connect(timClose, &QTimer::timeout, this, [this] {
        timClose->stop();
        actConfirmExecute();
    });

    auto* hint = new QHBoxLayout;
    hint->addWidget(rieHint, 1);
    hint->addWidget(btnHelp);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbUppercase);
    bottom->addStretch(1);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnConfirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbWork, 1);
    layout->addLayout(hint);
    layout->addLayout(bottom);

    LoadFormPlacement(*this, kWizKeyForm, 900, false, 500);
    m_wheelHook = std::make_unique<WheelHook>(
        [this](QObject* target, const QWheelEvent& event) { return WheelTurned(target, event); });
    m_wheelHook->SetActive(true);
}

TfrmWizKey::~TfrmWizKey()
{
    m_wheelHook.reset();
    SaveFormPlacement(*this, kWizKeyForm);
    IniWriteBool(kWizKeyForm, kUppercaseKey, cbUppercase->isChecked());
}

// ---- Inputs ---------------------------------------------------------------------------------------

void TfrmWizKey::SetDirective(int32_t code)
{
    m_code = code;
}
void TfrmWizKey::SetDeck(TDeck* deck)
{
    m_deck = deck;
}
void TfrmWizKey::SetParamText(const QString& text)
{
    m_startText = text;
}
void TfrmWizKey::SetEditor(WizardLineEditor* editor)
{
    m_editor = editor;
}
void TfrmWizKey::SetLineIndex(int32_t index)
{
    m_lineIndex = index;
}
void TfrmWizKey::SetWriteToEditor(bool on)
{
    m_writeToEditor = on;
}
void TfrmWizKey::SetComment(const QString& comment)
{
    m_comment = comment;
}
void TfrmWizKey::SetIndent(int32_t blanks)
{
    m_indent = std::max(0, blanks);
}
void TfrmWizKey::SetCommentGap(int32_t blanks)
{
    m_commentGap = std::max(0, blanks);
}
void TfrmWizKey::SetFocusRow(int32_t position)
{
    m_focusRow = position;
}
void TfrmWizKey::SetAutoPick(bool on)
{
    m_autoPick = on;
}
void TfrmWizKey::SetVisualObject(TVisualObject* object)
{
    m_visualObject = object;
}
void TfrmWizKey::SetVisualEditor(WizardVisualEditor* editor)
{
    m_visualEditor = editor;
}
void TfrmWizKey::SetLiveVisual(bool on)
{
    m_liveVisual = on;
}

bool TfrmWizKey::EditorMode() const
{
    return m_editor && m_writeToEditor;
}

QString TfrmWizKey::DirectiveName() const
{
    const TKeyword* keyword = KeywordByCode(m_code);
    return keyword ? ConstText(keyword->Name) : QString();
}

// ---- Writing back ---------------------------------------------------------------------------------

void TfrmWizKey::WriteWizardLine(const QString& text)
{
    if (!EditorMode() || m_lineIndex == -1)
        return;
    const QString name = cbUppercase->isChecked() ? DirectiveName() : DirectiveName().toLower();
    m_editor->ReplaceLine(m_lineIndex, QString(m_indent, u' ') + name + u'=' + text);
    MainWindow().WizardLineWritten();
}

void TfrmWizKey::RenderVisual(const QString& text)
{
    if (!m_visualObject || !m_visualEditor || text.isEmpty())
        return;
    const QString rendered = m_visualObject->RangeLabel.isEmpty()
        ? text
        : TVisualRender::InsertRangeArgument(text, m_visualObject->RangeValue);
    m_visualEditor->RenderObject(*m_visualObject, rendered);
}

void TfrmWizKey::ValueChanged(QLineEdit& edit)
{
    const auto at = std::find(m_edits.begin(), m_edits.end(), &edit);
    if (at == m_edits.end())
        return;
    const EditInfo& info = m_editInfo[size_t(at - m_edits.begin())];
    if (info.Follow)
        info.Follow(edit.text());
    // Writing the line can bring the editor's own change handling back here.
    if (m_building || m_inChange)
        return;
    QScopedValueRollback changing(m_inChange, true);
    QWidget* focused = focusWidget();
    auto* focusedEdit = qobject_cast<QLineEdit*>(focused);
    const int caret = focusedEdit ? focusedEdit->cursorPosition() : 0;
    Result = GetParamText();
    if (EditorMode())
        WriteWizardLine(Result);
    else if (m_liveVisual)
        RenderVisual(Result);
    if (focused)
        focused->setFocus();
    if (focusedEdit)
        focusedEdit->setCursorPosition(caret);
}

void TfrmWizKey::actConfirmExecute()
{
    Result = GetParamText();
    if (EditorMode())
        WriteWizardLine(AppendComment(Result));
    else
        RenderVisual(AppendComment(Result));
    accept();
}

void TfrmWizKey::actCancelExecute()
{
    if (EditorMode())
        WriteWizardLine(AppendComment(m_startText));
    else
        RenderVisual(m_startText);
    Result.clear();
    QDialog::reject();
}

// Escape and the close box cancel as the Cancel button does, so that live edits are undone.
void TfrmWizKey::reject()
{
    actCancelExecute();
}

// ---- Activation, focus and the wheel --------------------------------------------------------------

void TfrmWizKey::FormActivate()
{
    // Auto-pick runs once: the picker's window closing activates the wizard again.
    if (m_autoPick && m_autoPickButton) {
        m_autoPick = false;
        m_autoPickButton->click();
        return;
    }
    if (m_edits.empty())
        return;
    const bool inside = m_focusRow >= 1 && size_t(m_focusRow) <= m_edits.size();
    m_edits[inside ? size_t(m_focusRow - 1) : 0]->setFocus();
}

void TfrmWizKey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void TfrmWizKey::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TfrmWizKey::eventFilter(QObject* watched, QEvent* event)
{
    const auto at = std::find(m_edits.begin(), m_edits.end(), watched);
    if (at == m_edits.end())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        ShowSyntaxLine(int32_t(at - m_edits.begin()));
    if (event->type() == QEvent::MouseButtonDblClick) {
        EditDblClick(**at);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmWizKey::ShowSyntaxLine(int32_t valuePosition)
{
    const BoldParams bold = valuePosition < 0 ? BoldParams {} : BoldParams { valuePosition, valuePosition };
    rieHint->setText(SyntaxLineHtml(SyntaxLineRuns(DirectiveSyntax(m_code), bold)));
}

bool TfrmWizKey::WheelTurned(QObject* target, const QWheelEvent& event)
{
    // Turns over the wizard's own controls only; a picker opened from it keeps its wheel.
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    const int delta = event.angleDelta().y();
    if (event.modifiers() & Qt::ControlModifier) {
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
            QString text = edit->text();
            if (StepIntegerText(text, delta > 0 ? 1 : -1))
                edit->setText(text);
        }
        return true;
    }
    QScrollBar* bar = sbWork->verticalScrollBar();
    bar->setValue(bar->value() - delta);
    return true;
}
