// The directive wizard: one input row per parameter template of a directive, filled from a line's
// parameter text and turned back into a normalised parameter text, written live into the script
// editor's line, re-rendered on a visual editor's object, or handed back to the caller.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QWheelEvent;
class TDeck;
class TVisualObject;
class WheelHook;
struct TKeyword;

// The script editor the wizard writes its line into (editor mode).
class WizardLineEditor {
public:
    virtual ~WizardLineEditor() = default;
    // Replaces the 0-based line by line.
    virtual void ReplaceLine(int32_t index, const QString& line) = 0;
};

// The visual editor whose object the wizard re-renders (visual mode).
class WizardVisualEditor {
public:
    virtual ~WizardVisualEditor() = default;
    // Renders the object anew from a parameter text.
    virtual void RenderObject(TVisualObject& object, const QString& text) = 0;
};

class TfrmWizKey final : public QDialog {
public:
    // Every setting cleared (no deck, no editor, line index -1, switches off), "Uppercase
    // keyword" and the placement read from section "form_wiz", the wheel hook installed.
    explicit TfrmWizKey(QWidget* parent = nullptr);
    // Writes the placement and "uppercase" and removes the wheel hook.
    ~TfrmWizKey() override;

    // ---- Inputs, set before BuildParamRows ---------------------------------------------------
    // The directive's code (1 to DirectiveCount); any other number builds no row.
    void SetDirective(int32_t code);
    // The deck whose HTML font styles the HTML font row lists; nullptr for none. Not owned.
    void SetDeck(TDeck* deck);
    // The starting parameter text (after the line's "="), or empty.
    void SetParamText(const QString& text);
    // Editor mode: the editor, the 0-based line (-1 none), the switch that writes at all, the
    // line's inline comment (without its prefix), its leading blanks and the blanks between
    // the parameters and the comment.
    void SetEditor(WizardLineEditor* editor);
    void SetLineIndex(int32_t index);
    void SetWriteToEditor(bool on);
    void SetComment(const QString& comment);
    void SetIndent(int32_t blanks);
    void SetCommentGap(int32_t blanks);
    // The 1-based position among the value edits that gets the focus; 0 or beyond the last:
    // the first.
    void SetFocusRow(int32_t position);
    // On: activation presses the first rectangle row's "Pick rect." once.
    void SetAutoPick(bool on);
    // Visual mode: the object (rectangle rows then get no "Switch %"), its editor and whether
    // every change re-renders it. Not owned.
    void SetVisualObject(TVisualObject* object);
    void SetVisualEditor(WizardVisualEditor* editor);
    void SetLiveVisual(bool on);

    // ---- Operations ----------------------------------------------------------------------------
    // Builds one row per template of the directive's table row, reporting a template above the
    // table and a flag template without flag help by a message and leaving their rows out, then
    // fills the rows from the starting text. Nothing for a directive outside the table.
    void BuildParamRows();
    // The same from the given row in place of the directive's table row (the directive still
    // gives the name, the syntax and the flag help).
    void BuildParamRows(const TKeyword& keyword);
    // Fills the value edits from a parameter text, item after item; a frame reference "<name>"
    // in a rectangle row's first edit stands for the whole row. An empty text changes nothing.
    void SetParamValues(const QString& text);
    // The parameter text of the values: trailing empty optional values dropped, values quoted
    // where needed, then normalised by JoinParamValues.
    QString GetParamText() const;
    // The text with empty values replaced by their defaults, missing mandatory values appended,
    // the locale's decimal separator turned into "." in numeric values and values quoted where
    // needed.
    QString JoinParamValues(const QString& text) const;
    // The text followed by the comment gap, the inline comment prefix and the comment when the
    // line had a comment; else the text.
    QString AppendComment(const QString& text) const;
    // Editor mode with a line index: the line becomes indent + name + "=" + text, and the main
    // window is told. Nothing otherwise.
    void WriteWizardLine(const QString& text);
    // With an object, a visual editor and a non-empty text: the object rendered from the text,
    // its label range inserted first when it has one.
    void RenderVisual(const QString& text);
    // Confirm and Cancel: write or render the final or the starting text with the comment, and
    // close. Cancel also empties Result.
    void actConfirmExecute();
    void actCancelExecute();
    // Run on every activation: presses the auto-pick button once, or focuses the value edit at
    // the focus position.
    void FormActivate();

    // ---- Pickers ------------------------------------------------------------------------------
    // The row buttons' handlers. A button passes its "tag": its row's edit tag, or for "Pick
    // point", "Pick rect." and "Switch %" its entry in PointRows or RectRows. A result goes into
    // the edits as typing would, so the live update follows; a cancelled dialog changes nothing.
    // The colour picker on the edit's text; a chosen colour replaces it.
    void PickColorClick(int32_t tag);
    void PickGradientClick(int32_t tag);
    void EmptyClick(int32_t tag);
    // The file dialogs: a file in the deck's folder goes in as its bare name, any other with its
    // path; scripts and folders as they are, every other file in double quotes. The script, RTF
    // and HTML dialogs take only a file that exists.
    void BrowseScriptClick(int32_t tag);
    void BrowseFolderClick(int32_t tag);
    void BrowseRtfClick(int32_t tag);
    void BrowseHtmlClick(int32_t tag);
    void BrowseImageClick(int32_t tag);
    void BrowseSaveImageClick(int32_t tag);
    void BrowsePdfClick(int32_t tag);
    // The range editor on the edit's range; the confirmed range, quoted when it needs it.
    void SetRangeClick(int32_t tag);
    // The font dialog on the edit's font name; the chosen family replaces it.
    void ChooseFontClick(int32_t tag);
    // The rectangle picker on the row's values, after the main window validated the script when
    // needed. A value ending in "%" puts the whole row in percent of the card: the others are
    // converted for the picker and every value comes back with "%". A value that is not a number
    // is not passed on; a value the picker leaves unset stays. Nothing without a deck or for an
    // entry that does not hold the row's tags.
    void PickPointClick(int32_t index);
    void PickRectClick(int32_t index);
    // Each number of the rectangle row switches on its own: a percent of the card's width (x and
    // width) or height (y and height) into the script's unit, a length into percent, rounded to
    // two decimals. Other values stay.
    void SwitchPercentClick(int32_t index);
    // The label picker with the deck's labels; the chosen name or block replaces the edit's text.
    void EditDblClick(QLineEdit& edit);

    // The value edits in value order.
    const std::vector<QLineEdit*>& ValueEdits() const { return m_edits; }
    // How many rows BuildParamRows made.
    int32_t RowCount() const { return m_rowCount; }

    // The parameter text last built; empty after Cancel.
    QString Result;
    // The tags of each point and rectangle row's edits joined by ","; the row's "Pick point",
    // "Pick rect." and "Switch %" buttons carry their entry's index as property "tag" (every
    // other button and control carries its row's edit tag).
    QStringList PointRows;
    QStringList RectRows;

    QScrollArea* sbWork = nullptr;
    QLabel* rieHint = nullptr;
    QPushButton* btnHelp = nullptr;
    QCheckBox* cbUppercase = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnConfirm = nullptr;
    QAction* actHelp = nullptr;
    QAction* actCancel = nullptr;
    QAction* actConfirm = nullptr;
    // Disabled; a tick confirms the wizard (the rectangle picker's confirm-all starts it).
    QTimer* timClose = nullptr;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What one value edit stands for.
    struct EditInfo {
        int32_t Row = 0;
        // Point and rectangle values count as optional when trailing values are dropped.
        bool Positional = false;
        // The first edit of a rectangle row, which a frame reference fills alone.
        bool FrameStart = false;
        // Makes the controls bound to the edit show its new text; empty for an edit alone.
        std::function<void(const QString&)> Follow;
    };
    // One script value of the directive in the normalisation's defaults list.
    struct ValueSlot {
        QString Default;
        bool Numeric = false;
        bool FrameStart = false;
    };
    void ClearRows();
    void AddRow(const TKeyword& keyword, int32_t slot, int32_t templateId);
    void BuildValueSlots(const TKeyword& keyword);
    QLineEdit* AddValueEdit(QWidget& row, int32_t column, int32_t units, int32_t tag, EditInfo info);
    // After an edit changed: its bound controls follow, then the live update.
    void ValueChanged(QLineEdit& edit);
    void ShowSyntaxLine(int32_t valuePosition);
    bool WheelTurned(QObject* target, const QWheelEvent& event);
    bool EditorMode() const;
    QString DirectiveName() const;

    // ---- Pickers ------------------------------------------------------------------------------
    // Connects each row button to its handler by the button's name.
    void ConnectRowButtons();
    QLineEdit* EditOfTag(int32_t tag) const;
    // The edits of the entry's tags; empty unless it holds count tags that all have an edit.
    std::vector<QLineEdit*> RowEdits(const QStringList& rows, int32_t index, int32_t count) const;
    void PickOnCard(const std::vector<QLineEdit*>& edits);
    // A chosen file as the script names it, optionally in double quotes.
    QString ScriptFileName(const QString& file, bool quoted) const;
    QString DeckFolder() const;

    int32_t m_code = 0;
    // Not const: the gradient picker draws its preview with the deck's gradient settings.
    TDeck* m_deck = nullptr;
    QString m_startText;
    WizardLineEditor* m_editor = nullptr;
    int32_t m_lineIndex = -1;
    bool m_writeToEditor = false;
    QString m_comment;
    int32_t m_indent = 0;
    int32_t m_commentGap = 0;
    int32_t m_focusRow = 0;
    bool m_autoPick = false;
    TVisualObject* m_visualObject = nullptr;
    WizardVisualEditor* m_visualEditor = nullptr;
    bool m_liveVisual = false;

    int32_t m_required = 0;
    bool m_building = false;
    bool m_inChange = false;
    int32_t m_rowCount = 0;
    int32_t m_frameCounter = 0;
    QWidget* m_rows = nullptr;
    QPushButton* m_autoPickButton = nullptr;
    std::vector<QLineEdit*> m_edits;
    std::vector<EditInfo> m_editInfo;
    std::vector<ValueSlot> m_slots;
    int32_t m_mandatoryValues = 0;
    std::unique_ptr<WheelHook> m_wheelHook;
};
