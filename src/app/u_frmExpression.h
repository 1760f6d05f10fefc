// The "Insert expression" dialog: expressions typed or taken from the history are evaluated
// against the current deck for the card shown, and the one confirmed goes back as typed.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TDeck;
class TEngine;

class TfrmExpression final : public QDialog {
public:
    explicit TfrmExpression(QWidget* parent = nullptr);
    ~TfrmExpression() override;

    // Either may stay unset: without a deck nothing is expanded, without an engine script
    // functions are left as written.
    void SetEngine(TEngine* engine) { m_engine = engine; }
    void SetDeck(TDeck* deck) { m_deck = deck; }
    // The number that stands in for every "§"; 1 until set.
    void SetCard(int32_t card) { m_card = card; }
    // The combo's text as typed once confirmed; empty otherwise.
    const QString& Result() const { return m_result; }

    // Appends the value of the combo's text (and the first problem met, on a line of its own) to
    // the memo and adds the text to the history when it is new.
    void btnEvaluateClick();
    void btnConfirmClick();
    void btnCancelClick();

    QComboBox* cboExp = nullptr;
    QPlainTextEdit* memExp = nullptr;
    QPushButton* btnEvaluate = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // The text's value for the card; error receives the first problem of the expansion.
    QString Evaluate(const QString& text, QString& error);

    TEngine* m_engine = nullptr;
    TDeck* m_deck = nullptr;
    int32_t m_card = 1;
    QString m_result;
};
