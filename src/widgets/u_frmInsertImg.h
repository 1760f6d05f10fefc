// The two small choices the label picker hands a label to: the key length of ICON lines, and
// the tag delimiters, size and flags of HTMLIMAGE lines. Their texts live in section "main"
// of the settings; the width key is the one both share.
#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;

class TfrmInsertICONimg final : public QDialog {
public:
    // Caption "Insert ICON"; the width from "hti_htmiwid" (default "1"); the placement of
    // section "form_ico".
    explicit TfrmInsertICONimg(QWidget* parent = nullptr);
    // Writes the width back to "hti_htmiwid", whether confirmed or not, and the placement.
    ~TfrmInsertICONimg() override;

    QLineEdit* edtWidth = nullptr;
    // "Insert" accepts the dialog, "Cancel" rejects it.
    QPushButton* btnInsert = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    std::vector<QLineEdit*> m_edits;
};

class TfrmInsertHTMLimg final : public QDialog {
public:
    // Caption "Insert HTMLIMAGE"; the edits from "hti_htmitagini" ("("), "hti_htmitagend" (")"),
    // "hti_htmiwid" ("10%"), "hti_htmihei" ("10%") and "hti_htmiflags" ("P"); the placement of
    // section "form_hti".
    explicit TfrmInsertHTMLimg(QWidget* parent = nullptr);
    // Writes the five edits back, whether confirmed or not, and the placement.
    ~TfrmInsertHTMLimg() override;

    QLineEdit* edtTagStart = nullptr;
    QLineEdit* edtTagEnd = nullptr;
    QLineEdit* edtWidth = nullptr;
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtFlags = nullptr;
    // "Insert" accepts the dialog, "Cancel" rejects it.
    QPushButton* btnInsert = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    std::vector<QLineEdit*> m_edits;
};
