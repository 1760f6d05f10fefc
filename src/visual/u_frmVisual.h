// The visual editor: a modal window that shows one VISUAL block as objects on a layered picture
// of the card, with the tool box, grid, rulers, zoom, card navigation and the object lists.
#pragma once

#include "cardbuild/u_VisualRender.h"
#include "deck/u_TObjVisUndo.h"
#include "deck/u_VisualBlockText.h"
#include "widgets/u_frmWizKey.h"
#include "widgets/u_RubberBand.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LayerView;
class QAction;
class QCheckBox;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QWheelEvent;
class QToolButton;
class SceneLayer;
class TDeck;
class TEngine;
class TfrmLabel;
class TfrmVisualData;

class TfrmVisual final : public QDialog, public VisualBlockView, public WizardVisualEditor {
public:
    // Reads the settings of section "form_vis" into the controls and restores the placement;
    // makes the tool box and the card, grid and ruler objects (10 x 10 at 0, 0); one card,
    // the current one 1; nothing confirmed or modified.
    TfrmVisual(TEngine& engine, TDeck& deck, QWidget* parent = nullptr);
    // Saves the placement and "vis_update" of "form_vis"; frees every object.
    ~TfrmVisual() override;

    // The card's size in centimetres; 0 stands for the default 6 x 9 cm from InitWorkArea on.
    void SetCardWidth(double cm) { CardWidthCm = cm; }
    void SetCardHeight(double cm) { CardHeightCm = cm; }
    // The card at the deck's resolution: the size of every preview picture.
    void SetCardPixelWidth(int32_t pixels) { CardPixelWidth = pixels; }
    void SetCardPixelHeight(int32_t pixels) { CardPixelHeight = pixels; }
    // Store the value and update the card label.
    void SetCardCount(int32_t count);
    void SetCurrentCard(int32_t card);
    // "current / count" in labCard; "|<" and "<" enabled past card 1, ">" and ">|" before the
    // last card.
    void UpdateCardLabel();

    // Sizes the card layer (100 pixels a centimetre when the card fits the view, else fitted in
    // whole hundreds of pixels), draws the grid and rulers for it and fills the label controls
    // with the deck's label names and values, in the deck's order.
    void InitWorkArea(const QStringList& labelNames, const QStringList& labelValues);

    // Reads the lines between VISUAL and ENDVISUAL into the objects and frames.
    void LoadBlock(const QString& text);
    // The block's lines as the objects and frames now stand, each ended by a line break.
    QString BlockText() const;
    // The card as the block text sees it: the card layer's place and the grid steps.
    VisualCardView CardView() const;

    // A new grid picture of the size (white with red crosses at the inner grid points), on top
    // of every object, shown while "Show grid" is checked. Steps that are not a number, not
    // above 0 or more than the pixels across count as 10, so a step edit cannot make the drawing
    // run away.
    void DrawGrid(int32_t widthPx, int32_t heightPx, double vSteps, double hSteps);
    // A new ruler along the card's top (horizontal) or left edge, thickness pixels thick, with
    // ticks every tenth, half and whole unit of sizeInUnits and the whole units numbered.
    void BuildRuler(int32_t thickness, bool horizontal, double sizeInUnits);
    // With confirm, writes the nine grid, ruler and snap keys of "form_vis"; Confirmed takes
    // the flag.
    void SaveSettings(bool confirm);

    // Percent of the card layer's width (height) and back, rounded halves to even.
    int32_t PixelToPercentX(double x) const;
    int32_t PixelToPercentY(double y) const;
    int32_t PercentToPixelX(double percent) const;
    int32_t PercentToPixelY(double percent) const;

    // The grid step an edit stands for: its text read with "." as decimal separator; a text
    // that is no number, a value not above 0 or above limit counts as 10.
    static double GridStep(const QString& text, double limit);

    // "Confirm" (F4): the settings saved, Confirmed set, the window closed.
    void actConfirmExecute();
    // "Cancel": when Modified, "Are you sure?" must be answered Yes; then the window closes
    // with nothing confirmed.
    void actCancelExecute();

    // VisualBlockView: object layers are scene layers that blend by their pictures' alpha.
    std::unique_ptr<VisualLayer> NewLayer() override;
    // Fills the command list (checked) and the frame list from the block just read.
    void BlockRead() override;

    // The editor's state.
    double CardWidthCm = 0;
    double CardHeightCm = 0;
    int32_t CardPixelWidth = 0;
    int32_t CardPixelHeight = 0;
    int32_t CurrentCard = 1;
    int32_t CardCount = 1;
    bool Confirmed = false;
    bool CloseConfirmed = false;
    bool Modified = false;
    QStringList LabelValues;
    // The window's own objects: the card (its layer spans the card in layer pixels, at 0, 0),
    // the grid marks and the two rulers.
    std::unique_ptr<TVisualObject> CardObject;
    std::unique_ptr<TVisualObject> GridObject;
    std::unique_ptr<TVisualObject> HRulerObject;
    std::unique_ptr<TVisualObject> VRulerObject;

    // Left panel.
    QPushButton* btnUndo = nullptr;
    QPushButton* btnRedo = nullptr;
    QScrollArea* scbTools = nullptr;
    QCheckBox* cboHRuler = nullptr;
    QCheckBox* cboVRuler = nullptr;
    QCheckBox* cboShowGrid = nullptr;
    QCheckBox* cboSnapPosi = nullptr;
    QCheckBox* cboSnapPosiAll = nullptr;
    QCheckBox* cboSnapSize = nullptr;
    QCheckBox* cboSnapSizeAll = nullptr;
    QLineEdit* edtStepHGrid = nullptr;
    QLineEdit* edtStepVGrid = nullptr;
    QSlider* trbZoom = nullptr;
    QPushButton* btnZoomReset = nullptr;
    QPushButton* btnObjectUp = nullptr;
    QPushButton* btnObjectRight = nullptr;
    QPushButton* btnObjectDown = nullptr;
    QPushButton* btnObjectLeft = nullptr;
    QPushButton* btnObjectTrans = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;
    // Centre.
    LayerView* imWork = nullptr;
    // Right panel.
    QPushButton* btnFirstCard = nullptr;
    QPushButton* btnPriorCard = nullptr;
    QPushButton* btnNextCard = nullptr;
    QPushButton* btnLastCard = nullptr;
    QLabel* labCard = nullptr;
    QPushButton* btnCardAdd = nullptr;
    QPushButton* btnCardDel = nullptr;
    QCheckBox* cboVisualUpdate = nullptr;
    QTabWidget* pcoCommands = nullptr;
    QListWidget* clbCommands = nullptr;
    QComboBox* cboLabNam = nullptr;
    QPushButton* btnDelLabNam = nullptr;
    QLabel* labLabRng = nullptr;
    QComboBox* cboLabRng = nullptr;
    QLineEdit* edtLabRng = nullptr;
    QPushButton* btnDelLabRng = nullptr;
    QPushButton* btnLabNam = nullptr;
    QPushButton* btnFrame = nullptr;
    QComboBox* cboFrame = nullptr;
    QPushButton* btnDelFrame = nullptr;
    // The list-order buttons First, -10, -1, +1, +10, Last.
    QPushButton* btnCmdMoveFirst = nullptr;
    QPushButton* btnCmdMovePUp = nullptr;
    QPushButton* btnCmdMoveUp = nullptr;
    QPushButton* btnCmdMoveDown = nullptr;
    QPushButton* btnCmdMovePDown = nullptr;
    QPushButton* btnCmdMoveLast = nullptr;
    // "TL" "TC" "TR" "CL" "CC" "CR" "BL" "BC" "BR" "Cx" "xC": align on a click, stretch on a
    // right-button release.
    std::vector<QPushButton*> AlignButtons;
    // Where the group buttons of the "Commands" page and the frame controls of the "Frames" page
    // are laid out.
    QGridLayout* GroupButtons = nullptr;
    QBoxLayout* FrameControls = nullptr;
    QListWidget* clbFrames = nullptr;
    QComboBox* cboGroups = nullptr;

protected:
    // Closing other than by "Confirm" or "Cancel" asks "Do you want to save changes?": Cancel
    // keeps the window open, Yes confirms, No does not.
    void closeEvent(QCloseEvent* event) override;
    // Escape is "Cancel".
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateLeftPanel();
    QWidget* CreateRightPanel();
    void ReadSettings();
    void CreateToolButtons();
    // Each button one row of the tool box high, left column then right.
    void LayoutToolButtons();
    void SetToolGlyph(QToolButton& button, int32_t iconIndex);
    void CreateOwnObjects();
    // A locked scene layer on the view showing the picture at the place; white is transparent
    // unless it is the card's layer (z-order 0).
    std::unique_ptr<SceneLayer> NewOwnLayer(
        int32_t zOrder, const LayerPlace& place, const QImage& picture, bool visible);
    // The card layer's size in pixels, rounded up.
    int32_t CardLayerWidth() const;
    int32_t CardLayerHeight() const;
    double HorizontalSteps() const;
    double VerticalSteps() const;
    void RedrawGrid();
    void trbZoomChange(int position);
    // Divides (down) or multiplies (up) the scale by 1.1 within the bar's limits.
    void ZoomByWheel(bool up);
    void ResetZoom();
    // The object's entry at the end of the command list, checked.
    void AddCommandItem(const TVisualObject& object);

    TEngine& m_engine;
    TDeck& m_deck;
    VisualBlock m_block;
    std::vector<QToolButton*> m_toolButtons;
    // The tool box pictures by icon index; null where no kind uses the index.
    std::vector<QPixmap> imlVisual;

    // ---- The commands (u_frmVisual_Actions.cpp)
public:
    // Every command of the editor, in the order of its action list.
    QList<QAction*> aclVisual;
    // "SK": writes the shortcuts to keys_ve.txt.
    QPushButton* btnSaveKeys = nullptr;
    // The shortcuts of keys_ve.txt in the settings folder, when it is there.
    void LoadShortcuts();
    // keys_ve.txt written from the actions with a shortcut, after asking to overwrite it.
    void SaveShortcuts();
    QAction* actCmdMoveFirst = nullptr;
    QAction* actConfirm = nullptr;
    QAction* actFirst = nullptr;
    QAction* actPrior = nullptr;
    QAction* actNext = nullptr;
    QAction* actLast = nullptr;
    QAction* actCancel = nullptr;
    QAction* actCardAdd = nullptr;
    QAction* actCardDel = nullptr;
    QAction* actObjectDel = nullptr;
    QAction* actObjectMod = nullptr;
    QAction* actObjectData = nullptr;
    QAction* actObjectDup = nullptr;
    QAction* actObjectLock = nullptr;
    QAction* actObjectUnlock = nullptr;
    QAction* actFrameAdd = nullptr;
    QAction* actFrameDel = nullptr;
    QAction* actFrameRen = nullptr;
    QAction* actViewAll = nullptr;
    QAction* actObjectUp = nullptr;
    QAction* actObjectRight = nullptr;
    QAction* actObjectDown = nullptr;
    QAction* actObjectLeft = nullptr;
    QAction* actTileWindows = nullptr;
    QAction* actObjectTrans = nullptr;
    QAction* actSnapPosi = nullptr;
    QAction* actSnapSize = nullptr;
    QAction* actGroupCycle = nullptr;
    QAction* actGroup1 = nullptr;
    QAction* actGroup2 = nullptr;
    QAction* actGroup3 = nullptr;
    QAction* actGroupAlign = nullptr;
    QAction* actGroupUp = nullptr;
    QAction* actGroupDown = nullptr;
    QAction* actGroupRight = nullptr;
    QAction* actGroupLeft = nullptr;
    QAction* actGroupCenH = nullptr;
    QAction* actGroupCenV = nullptr;
    QAction* actGroupDisH = nullptr;
    QAction* actGroupDisV = nullptr;
    QAction* actGroup1all = nullptr;
    QAction* actGroup2all = nullptr;
    QAction* actGroup3all = nullptr;
    QAction* actCmdMovePUp = nullptr;
    QAction* actCmdMoveUp = nullptr;
    QAction* actCmdMoveDown = nullptr;
    QAction* actCmdMovePDown = nullptr;
    QAction* actCmdMoveLast = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actGroupDup = nullptr;
    QAction* actGroupSnap = nullptr;
    QAction* actGroupSize = nullptr;

private:
    void CreateActions();
    void ConnectActions();

    // ---- end of the commands

    // ---- Selection, dragging and snapping (u_frmVisual_Selection.cpp)
public:
    // The selected layer forgotten, the rubber band detached and hidden, the binding controls
    // hidden.
    void ClearSelection() override;
    // The object's layer selected under the rubber band (nothing when it already is; the
    // selection stays empty for an object without a layer); its row selected in the frame list
    // for a frame object, else in the command list with its bindings shown.
    void SelectLayer(TVisualObject& object) override;
    // The command object, frame object or window object whose layer it is; nullptr when none.
    TVisualObject* ObjectOfLayer(const VisualLayer* layer) const;
    // The object of the selected layer; nullptr without a selection.
    TVisualObject* SelectedObject() const { return m_selected; }

    // The rubber band's handler for every mouse move of a drag, before the band and the layer
    // take newPlace: size snapping, Shift for a square, group partners moved along, the drag
    // flags, and a bound frame and its partners following the place.
    void RubberbandResizing(
        const LayerPlace& oldPlace, LayerPlace& newPlace, RubberBand::DragState state, Qt::KeyboardModifiers shift);
    // The selected object's position on the grid (the size kept), its group partners moved
    // along and its frame following.
    void SnapSelectedPosition();
    // The selected object, its group partners and its frame partners lose their position snap.
    void ClearSnapFlags();
    // "Snap grid" and "Size grid" show the object's two snap flags.
    void ShowSnapFlags(const TVisualObject& object);
    // A selected object resized by the last drag drawn again at its size when the engine draws it.
    void RerenderIfResized();

    VisualLayer* SelectedLayer = nullptr;
    std::unique_ptr<RubberBand> Rubberband;
    bool LeftDown = false;
    bool RightDown = false;

private:
    void ConnectSelection();
    // A press on the view: an unlocked object's layer under the point (and not under the
    // rubber band) is selected; a press beside every object clears the selection.
    void LayerMouseDown(QPointF viewPoint);
    // A press on the rubber band: which button went down, and an undo step before the drag.
    void imWorkMouseDown(Qt::MouseButton button);
    // The end of a drag: snap flags shown, the position snapped, a resized object drawn again;
    // a right click opens the directive wizard.
    void imWorkMouseUp(Qt::MouseButton button);
    void clbCommandsClick(int row);
    // The cell of the grid in layer pixels.
    double CellWidth() const;
    double CellHeight() const;
    // Command objects with a layer in the object's non-empty group, the object excluded.
    std::vector<TVisualObject*> GroupPartners(const TVisualObject& object) const;
    // Command objects with a layer bound to the object's frame and that frame's object, the
    // object excluded; none when it is not bound.
    std::vector<TVisualObject*> FramePartners(const TVisualObject& object) const;
    // Each of the partners' sides moved by the offset and rounded to a whole pixel.
    static void MovePartners(const std::vector<TVisualObject*>& partners, float dx, float dy);
    // The bound frame's values become the place in whole percent; every frame partner takes
    // the place and, when a flag is given, its value.
    void FollowFrame(
        const TVisualObject& object, const LayerPlace& place, bool TVisualObject::*flag = nullptr, bool on = false);

    TVisualObject* m_selected = nullptr;

    // ---- end of selection

    // ---- Undo, list order and list drawing (u_frmVisual_Undo.cpp)
public:
    // One recorded change: the step's description as it read when recorded, and the step.
    struct UndoEntry {
        QString Text;
        TObjVisUndo Step;
    };

    // A step of the object's place and seven binding texts recorded before a change: the redo
    // part of the history is dropped, the step appended and put in force, Modified set. Nothing
    // without an object or without a layer.
    void PushVisualUndo(TVisualObject* object, bool rerender);
    // "Undo" (Ctrl+Z): the selection cleared, then the step in force exchanged with its object
    // (drawn again when it says so) and the position moved back; a beep with nothing to undo.
    void actUndoExecute();
    // "Redo" (Shift+Ctrl+Z): the selection cleared, then the next step exchanged with its object
    // and put in force; a beep with nothing to redo.
    void actRedoExecute();
    void SetUndoPosition(int32_t index);
    void SetModified(bool modified);
    // The object is about to be freed: its steps go, and UndoPos keeps pointing at the step it
    // pointed at, or at the last remaining one before it when that step was the object's.
    void RemoveUndoSteps(const TVisualObject* object);
    // Each object's list index becomes its position in the command list, and the layers stack
    // in list order: a later item draws over an earlier one.
    void RenumberObjects();
    // The selected command-list item (nothing without one) moved to the first position, 10 up,
    // 1 up, 1 down, 10 down or to the last position, within the list; the objects follow, are
    // renumbered, and the item stays selected. Nothing when the item cannot move that way.
    void actCmdMoveFirstExecute();
    void actCmdMovePUpExecute();
    void actCmdMoveUpExecute();
    void actCmdMoveDownExecute();
    void actCmdMovePDownExecute();
    void actCmdMoveLastExecute();

    // Steps in recording order; the window owns them and frees them with itself.
    std::vector<UndoEntry> UndoList;
    // The step that undo applies next; -1 when none.
    int32_t UndoPos = -1;

private:
    void ConnectUndo();
    // The step and its object trade places and texts; the object is drawn again when the step
    // says so.
    void ExchangeUndoStep(TObjVisUndo& step);
    // Moves the selected item by step positions, clamped to the list.
    void MoveSelectedCommand(int32_t step);
    // The item and its object moved to the position, the list renumbered and the item
    // selected there.
    void MoveCommand(int32_t from, int32_t to);

    // ---- end of undo

    // ---- Command list, visibility and bindings (u_frmVisual_Commands.cpp)
public:
    // The content, range and frame rows show the object's bindings.
    void ShowBindings(const TVisualObject& object);
    // The ten binding controls hidden and the list selection cleared.
    void HideBindingControls();
    // Each object shown, checked and clickable exactly when it is on the current card.
    void ApplyCardVisibility();
    // Cards added at the end, every object visible on them.
    void AddCards(int32_t count);

    // The command object of the list's current row; nullptr without one.
    TVisualObject* SelectedCommand() const;
    // The frame list position of the last frame of exactly that name; -1 none.
    int32_t FrameIndexOf(const QString& name) const;
    // The object takes the frame's place on the card.
    void PlaceOnFrame(TVisualObject& object, const TFrameCoo& frame);
    void cboLabNamChange(int index);
    void cboLabRngChange(int index);
    void edtLabRngChange(const QString& text);
    void cboFrameChange(int index);
    // An item dragged from where the button went down (DragStart) dropped at the point: it
    // takes the place of the item there, or the last place below the last item.
    void clbCommandsDragDrop(const QPoint& at);
    QPoint DragStart;

private:
    void ConnectCommands();
    void clbCommandsClickCheck(QListWidgetItem* item);
    void pcoCommandsChange(int index);
    // The object's list item shows its visibility; its layer is shown and clickable to match.
    void ShowOnCard(TVisualObject& object, bool on);
    void ShowContentBinding(const TVisualObject& object);
    void ShowRangeBinding(const TVisualObject& object);
    void ShowFrameBinding(const TVisualObject& object);
    bool FramesPageShown() const;

    // ---- end of command list

    // ---- Placing objects and window commands (u_frmVisual_Placing.cpp)
public:
    // Aligns the selected object to the card by the caption's letters (top: T, C, B; left: L,
    // C, R; any other letter keeps that side), or stretches its edges to the card's.
    void AlignObject(const QString& caption);
    void ExtendObject(const QString& caption);
    // "Label" and "Frame": the label picker on the deck's labels (frames), its choice bound.
    void btnLabNamClick();
    void btnFrameClick();
    // Shows the picker modally and gives its choice; tests answer in its place.
    std::function<QString(TfrmLabel& picker)> RunLabelPicker;
    // The "X" buttons of the three binding rows.
    void btnDelLabNamClick();
    void btnDelLabRngClick();
    void btnDelFrameClick();
    // Double clicks on the step edits: 10 across; down, the steps that make square cells.
    void edtStepHGridDblClick();
    void edtStepVGridDblClick();
    // The main window's tile command, then the editor over the main window.
    void actTileWindowsExecute();
    // The selected layer's object one pixel up (1), right (2), down (3) or left (4), its group
    // along; a bound frame and its partners follow.
    void NudgeSelected(int32_t direction);
    // "Snap grid" and "Size grid" clicked: the selected layer's object takes the box's state.
    void cboSnapPosiClick();
    void cboSnapSizeClick();

private:
    void ConnectPlacing();

    // ---- end of placing

    // ---- Groups, alignment and distribution (u_frmVisual_Groups.cpp)
public:
    // What a group alignment lines up: an edge, the centres, or evenly spread centres.
    enum class GroupAlignment { Top, Bottom, Left, Right, CenterHor, CenterVer, DistributeHor, DistributeVer };

    // The selected object's group becomes the name, or none when it already was the name; its
    // item shows the group.
    void ToggleGroup(const QString& name);
    // Every object with a layer outside the group joins it; when none was outside, every object
    // with a layer loses its group instead. No selection needed.
    void SetGroupForAll(const QString& name);
    // "G": the selected object goes to the next of GroupNames after its own, an ungrouped one
    // to the first; after the last name it loses its group.
    void actGroupCycleExecute();
    // "A": the alignment menu at the button.
    void actGroupAlignExecute();
    // The selected object's group lined up: every object that moves records an undo step
    // before, and the selected object is selected again. Nothing for an object in no group.
    void AlignGroup(GroupAlignment how);
    // "D": every object of the selected item's group (of no group when it has none) duplicated
    // once, in list order.
    void actGroupDupExecute();
    // "Sn" (position) and "Si": the selected object's group, or every object with a layer when
    // no layer is selected, snapped to the grid; the selection is cleared and no step recorded.
    void SnapGroup(bool position);

    // Align top, right, bottom, left, center hor., center ver., distribute hor. and ver.; shown
    // at the "A" button.
    QMenu* popGroupAlign = nullptr;
    QPushButton* btnGroupAlign = nullptr;

private:
    // Lays the group buttons into GroupButtons and connects the group actions.
    void ConnectGroups();
    // Command objects with a layer whose group is exactly the name.
    std::vector<TVisualObject*> GroupMembers(const QString& group) const;
    // The object's command-list item shows its name again.
    void ShowItemName(const TVisualObject& object);

    // ---- end of groups

    // ---- Frames tab and frame groups (u_frmVisual_Frames.cpp)
public:
    // "FRAME" and the smallest n from 1 on that no frame not deleted is named (letter case
    // ignored).
    QString NewFrameName() const;
    // The frame of the list row shown and taking mouse events and selected when its item is
    // checked, else hidden without mouse events and the selection cleared.
    void ApplyFrameCheck(int32_t index);
    // "Add frame": a new frame named NewFrameName covering the card, its item checked (and,
    // on the "Frames" page, the frame shown and selected).
    void actFrameAddExecute();
    // "Delete frame": after "Are you sure?", the selected frame's object is freed, the objects
    // bound to it are unbound where they stand, and its row is hidden; the entry stays in the
    // frame list, marked deleted, so that the other frames keep their indexes and rows.
    void actFrameDelExecute();
    // "Rename frame": the input box on the selected frame's name. A new name holding "<", ">",
    // "=", "," or a line break, or another frame's name (letter case ignored), is refused with a
    // message naming it; else every frame of the old name takes it. The group combo is refilled.
    void actFrameRenExecute();
    // The group chosen: its frames shown and every other frame hidden; with "Change objects'
    // frames", the objects bound to a frame of the same suffix move onto the group's frame.
    void cboGroupsChange(int index);
    // The group choice cleared and every frame item checked; the frames stay shown or hidden.
    void btnDelGroupClick();

    QCheckBox* chkChangeFrames = nullptr;
    QPushButton* btnDelGroup = nullptr;

private:
    // Lays the frame controls into FrameControls and connects the frame actions.
    void ConnectFrames();
    // After a block is read: the frames drawn over the objects, half transparent, and the groups
    // listed.
    void FramesRead();
    void StyleFrameLayer(TVisualObject& frame);
    void FillGroups();
    // The object of the frame at the row (rows stand at their frames' indexes); nullptr when
    // there is none or the frame is deleted.
    TVisualObject* FrameObjectAt(int32_t row) const;
    // The row of the selected frame that is not deleted; -1 none.
    int32_t SelectedFrameRow() const;
    // A frame not deleted has the name, letter case ignored, other than the frames named except.
    bool FrameNameTaken(const QString& name, const QString& except = QString()) const;
    // Every listed object bound to a frame with the suffix moves onto the frame at index.
    void MoveObjectsToFrame(const QString& suffix, int32_t index);

    // ---- end of frames

    // ---- Cards and object commands (u_frmVisual_Cards.cpp)
public:
    // Card navigation: nothing when the card would not change or leave the cards; else the card
    // shown, visibility and pictures follow.
    void actFirstExecute();
    void actPriorExecute();
    void actNextExecute();
    void actLastExecute();
    // One card more at the end, every object on it; the last card deleted (never the only one).
    void actCardAddExecute();
    void actCardDelExecute();
    // The selected item's object deleted after "Are you sure?".
    void actObjectDelExecute();
    // A copy of the object at the list position added at the end of the list.
    void DuplicateObject(int32_t listIndex);
    void actObjectLockExecute();
    void actObjectUnlockExecute();
    // The selected object half transparent over its whole box, or back to its kind's drawing.
    void actObjectTransExecute();
    // Every object shown (or hidden) on the current card.
    void CheckAllObjects(bool on);
    // The 1-based row of the directive table named exactly so; 0 none.
    static int32_t DirectiveCode(const QString& directive);
    // The directive wizard on the selected object (an undo step first for objects with a place);
    // afterwards every picture that follows the card is drawn again and the bindings shown.
    void actObjectModExecute();
    // Shows the wizard modally; tests answer in its place.
    std::function<void(TfrmWizKey& wizard)> RunWizard;
    // The wizard's changes drawn through the render entry.
    void RenderObject(TVisualObject& object, const QString& text) override;
    QCheckBox* chkAll = nullptr;

protected:
    // Ctrl with the wheel over the window: towards the user the next card, away the previous.
    void wheelEvent(QWheelEvent* event) override;

private:
    void ConnectCards();
    // The card shown becomes this one.
    void ShowCard(int32_t card);
    // Lock or unlock the selected object with geometry and no coordinate expression.
    void SetSelectedLocked(bool locked);

    // ---- end of cards and object commands

    // ---- The object's properties (u_frmVisual_Properties.cpp)
public:
    // "Modify properties" (F3, a double click on the command list): the properties dialog on the
    // selected command object (nothing without one). On "Confirm" the object takes the comment
    // (as its last line when it has several), lock, group, snap flags and inline comment; a
    // locked object with a place is unselected, an unlocked one selected while shown; its item
    // text follows. Nothing changes otherwise.
    void actObjectDataExecute();
    // The distinct non-empty groups of the listed objects, sorted without regard to case.
    QStringList GroupNames() const;
    // Shows the properties dialog modally; tests answer in its place.
    std::function<int(TfrmVisualData& dialog)> RunPropertiesDialog;

private:
    // Connects "Modify properties" to the properties dialog.
    void ConnectProperties();
    // The dialog's values stored in the object; kept holds the comment lines above the edited
    // one, joined by CommentBreak, and is empty for a one-line comment.
    void ApplyProperties(TVisualObject& object, const TfrmVisualData& dialog, const QString& kept);

    // ---- end of properties

    // ---- Objects: creation, previews and the render entry (u_frmVisual_Objects.cpp)
public:
    // The object drawn again from its parameter line (as the block's preview writes it), its
    // range and label bindings resolved for the editor's cards; with select it becomes the
    // selection, with rebind its bindings are taken from the line again.
    void VisualObject_Render(TVisualObject& object, const QString& line, bool select, bool rebind);
    // The object drawn again from its own script line (its bindings kept), selected when asked.
    void RedrawObject(TVisualObject& object, bool select);
    // The objects whose pictures follow the card or an expression, drawn for the current card.
    void RenderAll();
    // A new object of the VisualKinds row with its tool button's defaults at the next free place.
    void AddToolObject(uint8_t kind);
    const VisualBlock& Block() const { return m_block; }

private:
    // The pictures drawn for the block just read.
    void ObjectsRead();
    // The object pictures' maker, told the editor's current card, cards and labels.
    TVisualRender& Render();

    TVisualRender m_render { m_engine, m_deck, m_block, *this };
    QStringList m_labelNames;
    // Layers stack in the order their objects were made, above the card.
    int32_t m_lastZOrder = 0;
};
