// The sections window: the SECTION blocks the last validation listed, switched on and off by
// rewriting their lines, and the cycle build that builds each section alone in turn.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class TfrmMain;

// The SECTION line with the section named caption switched on or off: the caption (quoted when
// it holds a blank, "," or ";"), "ON" or "OFF", then its third and fourth parameters as they
// were; "SECTION", "ON" and "OFF" in small letters without uppercase. Nothing when the line is
// a comment, no SECTION line, has not 2 to 4 parameters or names another section.
std::optional<QString> SwitchedSectionLine(const QString& line, const QString& caption, bool on, bool uppercase);

class TfrmSections final : public CompanionWindow {
public:
    // Its options from section "form_section" ("section_uppercase", "section_pdfmerge").
    explicit TfrmSections(TfrmMain& main);
    // Writes the options back.
    ~TfrmSections() override;

    // The list from the main window's sections, as the last validation left them.
    void Refill();
    // Every SECTION line of the section at index in the current editor rewritten on or off;
    // index -1 does nothing.
    void SetSectionSwitch(int32_t index, bool on);
    // A tick changed: its lines follow; a section with flag O switched on switches off every
    // other section that the cycle build takes.
    void clbSectionsClickCheck(int32_t index);
    // The caret to the section's last SECTION line; with toEnd, on to the ENDSECTION that
    // closes its block. The caret stays when there is none.
    void GoToSection(int32_t index, bool toEnd);
    // "Enable all" and "Disable all".
    void SwitchAll(bool on);
    // Each section the cycle build takes (no flag N) switched on alone and built as many times
    // as its loop count says, the cycle number counting; then every switch back as it was (and
    // saved, when a build of the cycle saved the script) and, with "PDF merge", the PDF files
    // the builds wrote merged into the script's name with ".pdf". A build that did not
    // complete ends the cycle.
    void CycleBuild();

    QListWidget* clbSections;
    QCheckBox* chkUppercase;
    QCheckBox* chkPDFmerge;

private:
    void SetChecked(int32_t index, bool checked);
    void OnItemChanged(QListWidgetItem* item);

    TfrmMain& m_main;
    bool m_filling = false;
};
