/*
 * Builds two small fixed dialogs from tables of KeptEdit entries. Each entry becomes a line edit
 * filled from section "main" of the settings file, and each dialog's destructor writes every edit
 * back along with the window's placement. BuildKeptEdits returns the edits in table order, and the
 * constructors bind the named members to fixed indexes of that result, so a table and its
 * constructor's indexes must change together. SaveKeptEdits pairs kept[k] with edits[k], so it
 * needs the same table that built the edits.
 */
#include "u_frmInsertImg.h"

#include "u_DialogControls.h"
#include "u_FormPlacement.h"

#include "core/u_Function_Settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <span>

namespace {

const QString kMainSection = QStringLiteral("main");

// An edit whose text is kept under key in section "main". An edit without a label shares the
// row of the one before it.
struct KeptEdit {
    // A null Label means the edit joins the row of the entry before it.
    const char* Label;
    const char* Key;
    const char* Fallback;
};

// One entry, so edtWidth is m_edits[0].
constexpr KeptEdit kIconEdits[] = { { "Width", "hti_htmiwid", "1" } };

// The order here fixes the indexes 0 to 4 used by the TfrmInsertHTMLimg constructor. The end
// delimiter has no label, so it sits beside the start delimiter.
constexpr KeptEdit kHtmlImageEdits[] = {
    { "Tag delimiters", "hti_htmitagini", "(" },
    { nullptr, "hti_htmitagend", ")" },
    { "Width", "hti_htmiwid", "10%" },
    { "Height", "hti_htmihei", "10%" },
    { "Flags", "hti_htmiflags", "P" },
};

// Lays the edits out with their settings' texts, "Insert" and "Cancel" below them, and places
// the dialog as its section says.
std::vector<QLineEdit*> BuildKeptEdits(QDialog& dialog, const QString& caption, std::span<const KeptEdit> kept,
    const QString& placement, QPushButton*& insert, QPushButton*& cancel)
{
    const IniFile file(IniFileName());
    auto* grid = new QGridLayout(&dialog);
    std::vector<QLineEdit*> edits;
    // Row starts at -1 so that the first labelled entry lands on row 0, and the column resets to 1
    // on each labelled row. Tag start goes to row 0 column 1, tag end to row 0 column 2, and Width
    // to row 1 column 1. The first entry needs a label.
    int row = -1;
    int column = 1;
    for (const KeptEdit& entry : kept) {
        auto* edit = new QLineEdit(&dialog);
        edit->setFixedWidth(80);
        edit->setText(file.ReadString(kMainSection, QString::fromLatin1(entry.Key), QString::fromLatin1(entry.Fallback)));
        if (entry.Label) {
            ++row;
            column = 1;
            auto* label = new QLabel(QString::fromLatin1(entry.Label), &dialog);
            label->setBuddy(edit);
            grid->addWidget(label, row, 0);
        }
        grid->addWidget(edit, row, column++);
        edits.push_back(edit);
    }
    insert = new QPushButton(QStringLiteral("Insert"), &dialog);
    insert->setObjectName(QStringLiteral("btnInsert"));
    insert->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(insert);
    buttons->addWidget(cancel);
    // The buttons go in the row after the last edit and span 3 columns: the label column and up to
    // two edits.
    grid->addLayout(buttons, row + 1, 0, 1, 3);
    QObject::connect(insert, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    MakeFixedDialog(dialog, caption);
    // Sizing first means the laid-out width and height are what LoadFormPlacement receives.
    dialog.adjustSize();
    LoadFormPlacement(dialog, placement, dialog.width(), false, dialog.height());
    return edits;
}

void SaveKeptEdits(const QDialog& dialog, std::span<const KeptEdit> kept, const std::vector<QLineEdit*>& edits,
    const QString& placement)
{
    IniFile file(IniFileName());
    // The settings are saved in full after each key has been written.
    for (size_t k = 0; k < kept.size(); ++k)
        file.WriteString(kMainSection, QString::fromLatin1(kept[k].Key), edits[k]->text());
    file.Save();
    SaveFormPlacement(dialog, placement);
}

} // namespace

TfrmInsertICONimg::TfrmInsertICONimg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertICONimg"));
    m_edits = BuildKeptEdits(*this, QStringLiteral("Insert ICON"), kIconEdits, QStringLiteral("form_ico"), btnInsert, btnCancel);
    edtWidth = m_edits[0];
}

TfrmInsertICONimg::~TfrmInsertICONimg()
{
    // Runs whether the dialog was accepted or rejected, so edits made before Cancel are kept as
    // well.
    SaveKeptEdits(*this, kIconEdits, m_edits, QStringLiteral("form_ico"));
}

TfrmInsertHTMLimg::TfrmInsertHTMLimg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertHTMLimg"));
    m_edits = BuildKeptEdits(
        *this, QStringLiteral("Insert HTMLIMAGE"), kHtmlImageEdits, QStringLiteral("form_hti"), btnInsert, btnCancel);
    edtTagStart = m_edits[0];
    edtTagEnd = m_edits[1];
    edtWidth = m_edits[2];
    edtHeight = m_edits[3];
    edtFlags = m_edits[4];
}

TfrmInsertHTMLimg::~TfrmInsertHTMLimg()
{
    SaveKeptEdits(*this, kHtmlImageEdits, m_edits, QStringLiteral("form_hti"));
}
