/*
 * Implements the sections window, which shows the main window's Sections with check boxes and
 * rewrites the SECTION lines in the current editor to match them. Checking an item goes through
 * OnItemChanged and clbSectionsClickCheck: the main window's state is set, each SECTION line
 * naming that section gets ON or OFF, and an exclusive section switches the others off. The
 * m_filling flag marks check changes made by code so they are not taken as clicks. CycleBuild
 * builds each section alone in turn, puts the earlier switches back, and can merge the written
 * PDFs into one.
 */
#include "u_frmSections.h"

#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "output/u_PdfFiles.h"
#include "widgets/u_FormPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <vector>

#include "u_Qsci.h"

namespace {

const QString kSectionsForm = QStringLiteral("form_section");

// A script line as the sections window reads it: the directive name (trimmed, upper-cased) and
// its parameters split as the language splits them; nothing for a comment.
struct SectionLine {
    QString Name;
    TStringListD Params;
};

// A line without = is read as a bare name with no parameters. Example: " section = Rules , on"
// gives the name SECTION and parameters read from "Rules , on".
std::optional<SectionLine> ReadLine(const QString& line)
{
    if (DMBase().IsCommentLine(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    SectionLine read;
    read.Name = (equals < 0 ? line : line.left(equals)).trimmed().toUpper();
    if (equals >= 0)
        read.Params.SetCommaText(line.mid(equals + 1).trimmed());
    return read;
}

// A SECTION line of 2 to 4 parameters naming the section (letter case ignored).
std::optional<SectionLine> SectionLineOf(const QString& line, const QString& name)
{
    std::optional<SectionLine> read = ReadLine(line);
    if (!read || read->Name != u"SECTION" || read->Params.size() < 2 || read->Params.size() > 4
        || read->Params[0].trimmed().toUpper() != name.toUpper())
        return std::nullopt;
    return read;
}

// The deck's script as the disk holds it: its name and bytes (none without a readable file).
struct ScriptOnDisk {
    QString Name;
    QByteArray Bytes;
    bool operator==(const ScriptOnDisk&) const = default;
};

ScriptOnDisk ReadScriptOnDisk(const TDeck& deck)
{
    // An empty name and a file that cannot be opened both give empty bytes, so an unreadable
    // script compares equal to itself before and after.
    QFile file(deck.FileName);
    if (deck.FileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return { deck.FileName, {} };
    return { deck.FileName, file.readAll() };
}

// The editor's line without its line end.
QString EditorLine(const QsciScintilla& editor, int line)
{
    // QScintilla's text(line) includes the line end; both \r and \n are chopped so a CRLF line can
    // be compared with the rewritten text.
    QString text = editor.text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace

// The line is rebuilt rather than edited: directive, caption quoted when needed, the new state,
// then parameters three and four unchanged, so the name takes the caption's letter case. Example:
// with on false and uppercase off, "SECTION=Rules,ON,3" becomes "section=" plus the caption,
// ",off,3". A result equal to the input line tells the caller there is nothing to change.
std::optional<QString> SwitchedSectionLine(const QString& line, const QString& caption, bool on, bool uppercase)
{
    const std::optional<SectionLine> read = SectionLineOf(line, caption);
    if (!read)
        return std::nullopt;
    QString state = on ? QStringLiteral("ON") : QStringLiteral("OFF");
    QString switched = uppercase ? QStringLiteral("SECTION") : QStringLiteral("section");
    if (!uppercase)
        state = state.toLower();
    switched += u'=' + QuoteIfNeeded(caption) + u',' + state;
    for (qsizetype i = 2; i < read->Params.size(); ++i)
        switched += u',' + read->Params[i];
    return switched;
}

TfrmSections::TfrmSections(TfrmMain& main)
    : CompanionWindow(QStringLiteral("frmSections"), QStringLiteral("Sections"))
    , clbSections(new QListWidget(this))
    , chkUppercase(new QCheckBox(QStringLiteral("Uppercase"), this))
    , chkPDFmerge(new QCheckBox(QStringLiteral("PDF merge"), this))
    , m_main(main)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    clbSections->setObjectName(QStringLiteral("clbSections"));
    chkUppercase->setObjectName(QStringLiteral("chkUppercase"));
    chkPDFmerge->setObjectName(QStringLiteral("chkPDFmerge"));
    chkUppercase->setChecked(IniReadBool(kSectionsForm, QStringLiteral("section_uppercase"), true));
    chkPDFmerge->setChecked(IniReadBool(kSectionsForm, QStringLiteral("section_pdfmerge"), false));

    auto* column = new QVBoxLayout(this);
    column->addWidget(clbSections, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(chkUppercase);
    options->addWidget(chkPDFmerge);
    column->addLayout(options);
    const auto button = [this, column](const QString& caption, const QString& name, std::function<void()> handler) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        column->addWidget(made);
        connect(made, &QPushButton::clicked, this,
            [this, caption, handler = std::move(handler)] { m_main.RunHandler(caption, handler); });
    };
    button(QStringLiteral("Validate deck"), QStringLiteral("btnValidate"), [this] { m_main.actValidate->trigger(); });
    button(QStringLiteral("Build deck"), QStringLiteral("btnBuild"), [this] { m_main.actBuild->trigger(); });
    button(QStringLiteral("Enable all"), QStringLiteral("btnEnable"), [this] { SwitchAll(true); });
    button(QStringLiteral("Disable all"), QStringLiteral("btnDisable"), [this] { SwitchAll(false); });
    button(QStringLiteral("Cycle build"), QStringLiteral("btnCycle"), [this] { CycleBuild(); });

    // itemChanged also fires when code sets a check state; OnItemChanged drops those calls through
    // m_filling.
    connect(clbSections, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(item); });
    // A single click moves the caret to the section's SECTION line, and a double click moves it to
    // the matching ENDSECTION.
    connect(clbSections, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_main.RunHandler(QStringLiteral("Sections"), [this, item] { GoToSection(clbSections->row(item), false); });
    });
    connect(clbSections, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_main.RunHandler(QStringLiteral("Sections"), [this, item] { GoToSection(clbSections->row(item), true); });
    });
    LoadFormPlacement(*this, QStringLiteral("form_sec"), 320, false, 420);
    // The destructor clears this pointer only if it still points to this window.
    m_main.SectionsWindow = this;
}

TfrmSections::~TfrmSections()
{
    if (m_main.SectionsWindow == this)
        m_main.SectionsWindow = nullptr;
    IniWriteBool(kSectionsForm, QStringLiteral("section_uppercase"), chkUppercase->isChecked());
    IniWriteBool(kSectionsForm, QStringLiteral("section_pdfmerge"), chkPDFmerge->isChecked());
    SaveFormPlacement(*this, QStringLiteral("form_sec"));
}

void TfrmSections::Refill()
{
    // m_filling stops the itemChanged signals raised while the list is rebuilt from rewriting the
    // script.
    m_filling = true;
    clbSections->clear();
    for (const MainWindowServices::SectionEntry& entry : m_main.Sections) {
        auto* item = new QListWidgetItem(entry.Name, clbSections);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void TfrmSections::SetChecked(int32_t index, bool checked)
{
    // Sets the main window's state and the box without it counting as a click; the script text is
    // untouched here, so callers follow with SetSectionSwitch.
    m_main.SetSectionChecked(index, checked);
    if (QListWidgetItem* item = clbSections->item(index)) {
        m_filling = true;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
}

void TfrmSections::OnItemChanged(QListWidgetItem* item)
{
    if (m_filling)
        return;
    const int32_t index = clbSections->row(item);
    m_main.RunHandler(QStringLiteral("Sections"), [this, index] { clbSectionsClickCheck(index); });
}

void TfrmSections::SetSectionSwitch(int32_t index, bool on)
{
    QsciScintilla* editor = m_main.CurrentEditor();
    if (index < 0 || index >= int32_t(m_main.Sections.size()) || !editor)
        return;
    const QString caption = m_main.Sections[size_t(index)].Name;
    // The caret is saved and put back after the replacements, because replacing selections moves
    // it.
    int caretLine = 0;
    int caretIndex = 0;
    editor->getCursorPosition(&caretLine, &caretIndex);
    // One undo action groups every line changed for this section, so a single undo reverts the
    // switch.
    editor->beginUndoAction();
    // Every matching SECTION line is rewritten, not just the first; lines already in the wanted
    // state are skipped so no empty edit is recorded.
    for (int line = 0; line < editor->lines(); ++line) {
        const QString text = EditorLine(*editor, line);
        const std::optional<QString> switched = SwitchedSectionLine(text, caption, on, chkUppercase->isChecked());
        if (!switched || *switched == text)
            continue;
        // The line without its end, in the editor's own positions (bytes, not characters).
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL,
            editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line),
            editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        editor->replaceSelectedText(*switched);
    }
    editor->endUndoAction();
    editor->setCursorPosition(caretLine, caretIndex);
}

void TfrmSections::clbSectionsClickCheck(int32_t index)
{
    if (index < 0 || index >= int32_t(m_main.Sections.size()))
        return;
    const bool on = clbSections->item(index)->checkState() == Qt::Checked;
    m_main.SetSectionChecked(index, on);
    SetSectionSwitch(index, on);
    // Only switching an exclusive section on turns the others off, and NoCycle sections keep their
    // state. Example: with A exclusive and B and C plain, checking A unchecks B and C and writes
    // OFF into their lines.
    if (!on || !m_main.Sections[size_t(index)].Data.Exclusive)
        return;
    for (int32_t other = 0; other < int32_t(m_main.Sections.size()); ++other) {
        if (other == index || m_main.Sections[size_t(other)].Data.NoCycle)
            continue;
        SetChecked(other, false);
        SetSectionSwitch(other, false);
    }
}

void TfrmSections::SwitchAll(bool on)
{
    for (int32_t index = 0; index < int32_t(m_main.Sections.size()); ++index) {
        SetChecked(index, on);
        SetSectionSwitch(index, on);
    }
}

void TfrmSections::GoToSection(int32_t index, bool toEnd)
{
    QsciScintilla* editor = m_main.CurrentEditor();
    if (index < 0 || index >= int32_t(m_main.Sections.size()) || !editor)
        return;
    const QString name = m_main.Sections[size_t(index)].Name;
    int found = -1;
    // The loop keeps the last match, so when several SECTION lines share the name, the caret goes
    // to the last one.
    for (int line = 0; line < editor->lines(); ++line)
        if (SectionLineOf(EditorLine(*editor, line), name))
            found = line;
    if (found < 0)
        return;
    if (toEnd) {
        int depth = 0;
        int end = -1;
        // Nested SECTION lines raise the depth and each ENDSECTION lowers it. Example: after the
        // found line, the lines SECTION, ENDSECTION, ENDSECTION take the depth to 1 and back to 0,
        // and the third of them is chosen.
        for (int line = found + 1; line < editor->lines() && end < 0; ++line) {
            const std::optional<SectionLine> read = ReadLine(EditorLine(*editor, line));
            if (!read)
                continue;
            if (read->Name == u"SECTION")
                ++depth;
            else if (read->Name == u"ENDSECTION" && depth-- == 0)
                end = line;
        }
        // Without a matching ENDSECTION the caret stays where it was.
        if (end < 0)
            return;
        found = end;
    }
    editor->setFocus();
    editor->setCursorPosition(found, 0);
}

void TfrmSections::CycleBuild()
{
    TDeck* deck = m_main.CurrentDeck();
    if (!deck || m_main.Sections.empty())
        return;
    // Cleared first so that OutputFiles holds only what this cycle writes, which the merge at the
    // end uses.
    m_main.ClearOutputFiles();
    // The builds save the script with their own switches when auto-save is on.
    const ScriptOnDisk before = ReadScriptOnDisk(*deck);
    deck->CycleBuildRunning = true;
    std::vector<bool> remembered;
    for (const MainWindowServices::SectionEntry& entry : m_main.Sections)
        remembered.push_back(entry.Checked);
    const auto restore = [this, deck, &remembered] {
        for (int32_t index = 0; index < int32_t(remembered.size()); ++index) {
            SetChecked(index, remembered[size_t(index)]);
            SetSectionSwitch(index, remembered[size_t(index)]);
        }
        m_main.SectionLoop = 1;
        deck->CycleBuildRunning = false;
    };
    // The scope guard puts the switches back and resets SectionLoop if an exception leaves the
    // loop; on a normal end it is dismissed and restore runs once directly.
    auto restoreOnError = qScopeGuard(restore);
    const int32_t count = int32_t(m_main.Sections.size());
    bool stopped = false;
    for (int32_t section = 0; section < count && !stopped; ++section) {
        if (m_main.Sections[size_t(section)].Data.NoCycle)
            continue;
        for (int32_t other = 0; other < count; ++other) {
            if (m_main.Sections[size_t(other)].Data.NoCycle)
                continue;
            // Among the cyclable sections only the current one is switched on; NoCycle sections
            // keep whatever state they had.
            SetChecked(other, other == section);
            SetSectionSwitch(other, other == section);
        }
        // Each section is validated and built Loops times with SectionLoop set to the pass number,
        // and a Loops of 0 builds it not at all. A pass whose validation leaves Build disabled is
        // skipped without stopping the cycle.
        for (int32_t loop = 1; loop <= m_main.Sections[size_t(section)].Data.Loops && !stopped; ++loop) {
            m_main.SectionLoop = loop;
            m_main.actValidateExecute();
            if (!m_main.actBuild->isEnabled())
                continue;
            m_main.actBuildExecute();
            // Cancel, or a build that failed, ends the cycle.
            stopped = !DMBase().BuildOK;
        }
    }
    restoreOnError.dismiss();
    restore();
    // What the cycle saved would stay on disk until the next save, and a "No" at closing would
    // keep it: the switches put back are saved in their place.
    if (m_main.CurrentDeck() == deck && ReadScriptOnDisk(*deck) != before)
        m_main.SaveDeckFile(deck->FileName);
    // The merge runs only after a full cycle, with PDF merge checked and at least one output file
    // written.
    if (stopped || !chkPDFmerge->isChecked() || m_main.OutputFiles.isEmpty())
        return;
    const QFileInfo script(deck->FileName);
    // The merged PDF sits beside the script under its base name: "/a/deck.txt" gives
    // "/a/deck.pdf"; a deck without a file name gives deck.pdf.
    const QString result = deck->FileName.isEmpty() ? QStringLiteral("deck.pdf")
                                                    : script.path() + u'/' + script.completeBaseName() + QStringLiteral(".pdf");
    MergeWholePdfFiles(m_main.OutputFiles, result, m_main.Log());
}
