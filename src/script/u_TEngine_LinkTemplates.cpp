// The offer, after a validation, to create the linked files the script names but that are
// missing: a CSV file or a spreadsheet of 11 rows of the linked field names, ready to be filled.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Text.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_DMExcelOEX.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// A header row and ten rows to fill in.
constexpr int kTemplateRows = 11;

// The deck's linked field names, or "Field1", "Field2", "Field3" when there are none.
QStringList TemplateFields(const TDeck& deck)
{
    return deck.LinkFields.isEmpty() ? deck.GetLinkFieldsText().split(u',') : deck.LinkFields;
}

// Writes bytes as the new file name: a temporary beside it renamed to the name, which never
// replaces a file that exists by then; false (nothing left behind) when that fails.
bool WriteNewFile(const QString& name, const QByteArray& bytes)
{
    QTemporaryFile temporary(QFileInfo(name).absoluteDir().filePath(QStringLiteral(".template-XXXXXX")));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return false;
    temporary.close();
    if (!TakeTargetFileMode(temporary.fileName(), name) || !QFile::rename(temporary.fileName(), name))
        return false;
    temporary.setAutoRemove(false);
    return true;
}

// 11 lines of the field names, each quoted where needed, joined by the LINKSEP character.
bool CreateCsvTemplate(const TDeck& deck, const QString& name)
{
    QStringList cells;
    for (const QString& field : TemplateFields(deck))
        cells.append(QuoteIfNeeded(field));
    const QByteArray line = (cells.join(deck.LinkSeparator) + u'\n').toUtf8();
    return WriteNewFile(name, line.repeated(kTemplateRows));
}

// One sheet (sheet, else "Sheet1") of 11 rows of the field names, one name per cell. Only .xlsx
// workbooks are written: another kind of name fails.
bool CreateSheetTemplate(const TDeck& deck, const QString& name, const QString& sheet)
{
    if (!name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return false;
    const QList<QStringList> rows(kTemplateRows, TemplateFields(deck));
    return TDMExcelOEX::WriteSheet(name, sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet, rows, true)
        .isEmpty();
}

} // namespace

void ValidationRun::OfferMissingLinkFiles()
{
    const auto asked = [](const QString& question) {
        return AskQuestion(question, QuestionButtons::YesNo, MessageAnswer::No) == MessageAnswer::Yes;
    };
    for (const QString& name : MissingCsvFiles) {
        if (!asked(QStringLiteral("CSV file <") + name
                + QStringLiteral("> not found, do you want to create it?")))
            continue;
        if (CreateCsvTemplate(Deck, name) && QFileInfo::exists(name))
            Log.AddLine(QStringLiteral("Created CSV file <") + name + u'>');
        else
            Log.AddProblem(QStringLiteral("Unable to write <") + name + u'>');
    }
    for (const auto& [name, sheet] : MissingSheets) {
        if (!asked(QStringLiteral("Spreadsheet file <") + name
                + QStringLiteral("> not found, do you want to create it?")))
            continue;
        if (CreateSheetTemplate(Deck, name, sheet))
            Log.AddLine(QStringLiteral("Created spreadsheet <") + name + u'>');
        else
            Log.AddProblem(QStringLiteral("Unable to write <") + name + u'>');
    }
}
