/*
 * Implements the Insert expression dialog. Evaluate replaces every § with the card number. With a
 * deck set, it then expands script function calls through the engine when the text has any, and
 * finally expands text expressions against the deck's counters and labels. btnEvaluateClick
 * appends each value to the read-only memo and keeps new texts in the combo's history. Confirm
 * returns the text as typed, not its value, and Cancel clears it. The window placement is loaded
 * at construction and saved in the destructor under form_exp.
 */
#include "u_frmExpression.h"

#include "core/u_Function_Expand.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"
#include "widgets/u_FormPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kExpressionForm = QStringLiteral("form_exp");

// A function's result comes back quoted when it is text; the expression wants the text itself.
QString WithoutSurroundingQuotes(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

TfrmExpression::TfrmExpression(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExpression"));
    setWindowTitle(QStringLiteral("Insert expression"));
    setModal(true);
    cboExp = new QComboBox(this);
    cboExp->setEditable(true);
    // With NoInsert, Enter in the combo adds nothing to the list; only Evaluate adds a text, and
    // only once.
    cboExp->setInsertPolicy(QComboBox::NoInsert);
    memExp = new QPlainTextEdit(this);
    memExp->setReadOnly(true);
    btnEvaluate = new QPushButton(QStringLiteral("Evaluate"), this);
    btnEvaluate->setDefault(true);
    btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(cboExp, 0, 0, 1, 3);
    grid->addWidget(memExp, 1, 0, 1, 3);
    grid->addWidget(btnEvaluate, 2, 0);
    grid->addWidget(btnConfirm, 2, 1);
    grid->addWidget(btnCancel, 2, 2);
    connect(btnEvaluate, &QPushButton::clicked, this, [this] { btnEvaluateClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    LoadFormPlacement(*this, kExpressionForm, 400, false, 300);
}

TfrmExpression::~TfrmExpression()
{
    SaveFormPlacement(*this, kExpressionForm);
}

QString TfrmExpression::Evaluate(const QString& text, QString& error)
{
    QString value = text;
    // Example: with card 3, "§+1" becomes "3+1" before any expansion.
    value.replace(QChar(167), QString::number(m_card));
    if (!m_deck)
        return value;
    if (m_engine && HasFunctionCall(value, true))
        value = WithoutSurroundingQuotes(m_engine->ExpandFunctions(*m_deck, value));
    return ExpandTextExpressions(value, m_deck->Counters, &m_deck->Labels, false, &error);
}

void TfrmExpression::btnEvaluateClick()
{
    const QString text = cboExp->currentText();
    QString error;
    memExp->appendPlainText(Evaluate(text, error));
    if (!error.isEmpty())
        memExp->appendPlainText(error);
    if (cboExp->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboExp->addItem(text);
}

void TfrmExpression::btnConfirmClick()
{
    m_result = cboExp->currentText();
    accept();
}

void TfrmExpression::btnCancelClick()
{
    m_result.clear();
    reject();
}
