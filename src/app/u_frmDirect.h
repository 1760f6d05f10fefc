// The grid editor of linked data: one label and edit per column of the linked sheet's header
// row, showing and changing the row of the card the main window shows, with buttons that add a
// card (a copied row, or one more of a multiplied row) and delete one.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWheelEvent;
class SheetDocument;

class TfrmDirect final : public CompanionWindow {
public:
    // What the window needs of the main window.
    struct MainWindowHooks {
        // Whether "Auto build" is on.
        std::function<bool()> AutoBuildOn;
        // The rebuild after a data edit: validate, then build the card shown.
        std::function<void()> AutoBuildAfterEdit;
        // The "Build card" action.
        std::function<void()> BuildCard;
        // The deck's folder; a picture chosen there is written without its folder.
        std::function<QString()> DeckFolder;
        // Runs when the window is closed, so that the "Edit" button can be raised.
        std::function<void()> Closed;
    };

    // Hidden at creation, placed as the settings section "form_dir" says (350 x 250 at first).
    explicit TfrmDirect(MainWindowHooks hooks, QWidget* parent = nullptr);
    ~TfrmDirect() override;

    // A card number that differs from the current one refills the edits.
    void SetCard(int32_t card);
    int32_t Card() const { return m_card; }
    void SetFileName(const QString& fileName);
    void SetSheetName(const QString& sheetName) { m_sheetName = sheetName; }
    // The field whose cells say how many cards a row makes (kept upper-cased); empty for none.
    void SetMultiColumn(const QString& field);
    const QString& MultiColumn() const { return m_multiColumn; }

    // Reads the file's sheet and makes a label and edit for each header cell with a text, except
    // the multiplier field, whose cells become the multipliers. False, with nothing loaded, when
    // there is no file name, the file is missing, or it cannot be read (its message is shown).
    // A multiplier field that no column carries is cleared. The workbook is then clean.
    bool LoadSheet();
    // Frees the labels and edits and empties the multipliers.
    void ClearRows();
    // Each edit shows its column's cell of the current card's row; with no such row the edits
    // keep their texts. Showing writes nothing back.
    void ShowCard();

    // The sheet row of a card (1 is the first data row), or 0 when the card has none.
    int64_t RowOfCard(int32_t card) const;
    // The row (counted from 1) holding card when each row makes multipliers[row - 1] cards; the
    // walk stops at the last row, and a card past all rows gets multipliers.size() + 1. A card
    // below 1 has row 0.
    static int64_t RowIndexOfCard(const std::vector<int64_t>& multipliers, int64_t card);
    const std::vector<int64_t>& Multipliers() const { return m_multipliers; }

    // An edit's text into its cell of the current row (when it differs), then MarkChanged. The
    // edit keeps the focus and its caret. An edit the workbook refuses shows why and gets its
    // cell's text back.
    void EditChange(QLineEdit* edit);
    // With "Auto build" on, saves at once and runs the rebuild after a data edit; otherwise the
    // workbook is only marked dirty. A save that fails shows its message and changes nothing.
    void MarkChanged();
    // Saves a dirty workbook and runs "Build card"; run when the window is deactivated and when
    // the right mouse button is released over it. A save that fails shows its message and the
    // workbook stays dirty.
    void SaveIfDirty();
    bool Dirty() const { return m_dirty; }
    // The picture open dialog from the edit's text; a chosen file replaces it, without its
    // folder when it lies in the deck's folder.
    void EditDblClick(QLineEdit* edit);
    // With a multiplier field: the current row's integer multiplier is raised by one. Without:
    // a copy of the current row is inserted after it.
    void btnAddClick();
    // With a multiplier field and an integer multiplier other than 1: it is lowered by one.
    // Otherwise, after "Are you sure?", the row is removed; removing the last row steps the card
    // back by one.
    void btnDeleteClick();

    // A wheel turn over the window: with Ctrl the focused edit's integer (one trailing "%" kept)
    // goes up by one for a turn away from the user, else down by one; without Ctrl the rows
    // scroll up by the wheel's delta.
    void WheelMessage(const QWheelEvent& event);

    // The edits in column order and their sheet columns.
    const std::vector<QLineEdit*>& Edits() const { return m_edits; }
    int64_t ColumnOf(const QLineEdit* edit) const;

    QPushButton* btnAdd;
    QPushButton* btnDelete;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateCaption();
    void PlaceButtons();
    void PlaceRows();
    // Watches a child for the right-button release, and an edit also for its double click.
    void Watch(QWidget* widget);
    // Shows why the workbook refused an edit (a read-only file or a refused row edit); an edit
    // refused for its bounds shows nothing.
    void ShowRefusal();
    // The multiplier cell of a row as an integer; false when it holds none.
    bool MultiplierOf(int64_t row, int64_t& value) const;
    // Sets a row's multiplier cell and its entry; then MarkChanged.
    void ChangeMultiplier(int64_t row, int64_t value);
    // Saves the workbook; false, with the message shown, when the save fails.
    bool SaveWorkbook();

    MainWindowHooks m_hooks;
    QString m_fileName;
    QString m_sheetName;
    QString m_multiColumn;
    int64_t m_multiColumnIndex = 0;
    std::vector<int64_t> m_multipliers;
    int32_t m_card = 0;
    std::unique_ptr<SheetDocument> m_document;
    bool m_writeBack = true;
    bool m_dirty = false;
    bool m_saving = false;

    QWidget* m_panel;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;
    std::vector<int64_t> m_columns;
};
