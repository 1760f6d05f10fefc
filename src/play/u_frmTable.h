// The play-test table window: the deck's piles, drawn cards and tokens on a layered view, placed
// on the script's frames and kept to its drop rules.
#pragma once

#include "core/u_PlayTableRecords.h"
#include "play/u_TTableObject.h"
#include "widgets/u_RubberBand.h"
#include "widgets/u_CompanionWindow.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class LayerView;
class QAction;
class RadioGroup;
class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class QTimer;
class TDeck;
class TEngine;

// A card put on the table by a draw: where it lies, how it shows and what it snaps to.
struct TableCardSpec {
    int32_t OriginDeckId = 0;
    int32_t CardNumber = 0;
    int32_t BackCard = -1;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Rotation = 0;
    QString Name;
    QString FrameReference; // not empty: placed on the least occupied of these frames
    bool RandomFrame = false; // a random one of the least occupied
    QString Frames;
    QString StartFrames;
    QString Rules;
    TColor Color = 0;
    TColor ChromaColor = 0;
    uint8_t ChromaMode = ChromaNone;
    bool FaceUp = false;
    bool Eliminate = false;
};

// No frame: a refused drop or nothing to snap to.
inline const QPointF NoFramePoint(-1, -1);

class TfrmTable final : public CompanionWindow {
public:
    TfrmTable();
    ~TfrmTable() override;

    // ---- The deck ---------------------------------------------------------------------------
    // The deck whose store, counters, frames and tags the table uses; the objects stay.
    void SetDeck(TDeck* deck);
    TDeck* Deck() const { return m_deck; }
    // The deck is about to be freed: when it is the table's, the table forgets it and clears.
    void DeckClosing(const TDeck& deck);
    // Frees every object.
    void ClearTable();

    LayerView* imWork = nullptr;
    // The option boxes and the draw count.
    TableControls Controls;

    // ---- Objects ----------------------------------------------------------------------------
    // In creation order; the view's layer order says what lies on top.
    std::vector<std::unique_ptr<TTableObject>> Objects;
    TTableObject& AddDeckObject(int32_t deckId, const TDeckInfo& info, int32_t x, int32_t y, int32_t width,
        int32_t height, bool isDiscard = false);
    // Null, and nothing made, when the store has no such card.
    TTableObject* AddCardObject(const TableCardSpec& spec);
    // The formula and the image number come apart from the record, as a map may set them.
    TTableObject& AddTokenObject(const TTokenInfo& info, int32_t x, int32_t y, int32_t width, int32_t height,
        int32_t rotation, int32_t imageNumber);
    void RefreshDeckTop(TTableObject& deck);
    // Evaluates the token's formula and draws its face; delta (the wheel) moves a number value.
    void RenderToken(TTableObject& token, int32_t delta, bool initial);
    void RerollTokens();
    // Tokens marked Front go on top of every layer, those marked Behind beneath.
    void ApplyTokenLayering();
    // After a build: decks and face-down cards show their backs, face-up cards their faces
    // from the new store; tokens stay.
    void RefreshImages();
    // The deck's store was built anew: the pictures read from it are forgotten, and a shown
    // table redraws its cards.
    void CardStoreChanged();
    // Frees the object (and its layer).
    void DeleteObject(const TTableObject& object);
    // Frees every object the test picks; the selection and the stack let go of them first.
    void RemoveObjects(const std::function<bool(const TTableObject&)>& doomed);

    // The back card of a card of a pile: the back range cycles by card number; the default
    // for an empty range, a card text that is not a number of at least 1 or an item that is
    // not a number.
    static int32_t BackCardFor(const QString& backRange, const QString& cardText, int32_t defaultBack);
    // The same with the back range already read into its items (RangeToList), for many cards.
    static int32_t BackFromItems(const QStringList& items, const QString& cardText, int32_t defaultBack);

    // ---- Backs ------------------------------------------------------------------------------
    // The first deck of a name decides the backs of its cards.
    void AddBack(const QString& cardText, const QString& deckName, TColor color, int32_t backCard);
    const TBackObject* FindBack(const QString& cardText, const QString& deckName) const;
    void ClearBacks() { m_backs.clear(); }

    // ---- Frames -----------------------------------------------------------------------------
    // The part of the table standing for the canvas: the proportional area with "Proportional",
    // else the view's client area less the scroll bars.
    QRectF CanvasArea() const;
    // The proportional canvas area the layout computed.
    void SetProportionalCanvasArea(const QRectF& area);
    // The frame's centre on the canvas, or with a card number on the last table card of that
    // number; NoFramePoint for a frame that is not four coordinates or a card not on the table.
    QPointF FrameCentre(const QString& frame, std::optional<int32_t> card = std::nullopt);
    // The canvas centre of a random frame of the list, (0, 0) for an empty list.
    QPointF RandomFrameCentre(QStringList& frames, bool remove);
    // The nearest frame of the object's frames to the point, after its drop rules ran;
    // NoFramePoint when refused or when there is no frame.
    QPointF SnapToFrame(TTableObject& object, QPointF point);
    // A top-left position snapped so that the object's centre lies on the nearest frame.
    void SnapPosition(TTableObject& object, int32_t& x, int32_t& y, int32_t width, int32_t height);
    // The top-left position centring an object on frame index (wrapping) of the reference.
    void FramePosition(
        const QString& reference, int32_t index, int32_t width, int32_t height, int32_t& x, int32_t& y);
    // Centres the object on the least occupied frame of the reference (first, or random).
    void PlaceAtFrame(TTableObject& object, const QString& reference, bool random);
    int32_t CountOccupants(const TTableObject& object, QPointF point) const;
    QStringList TokenFrameNames; // frames that tokens snapped to, for the token maps
    // The frame store's selections as texts and their centres are read once; a layout, a new
    // deck or a changed canvas area reads them anew.
    void ForgetFrameCentres();

    // ---- Layout, reset and scripted draws -------------------------------------------------
    // Lays the table out afresh from the main window's deck, token and draw records: the table
    // image sized to the view, the backs forgotten, the table reset and the canvas drawn.
    void InitTable();
    // The deck's counters back to their defaults, every object freed, then the decks, tokens
    // and draws of the records.
    void ResetTable();
    // Lays the records' draws out: cards from the named decks onto the table or into new decks.
    void PerformDraws();
    // Frees the deck and every card drawn from it, and lays out the deck anew at its place.
    void ResetDeck(TTableObject& deck);
    // Every deck on the table, in object order.
    void ResetAllDecks();
    // The largest rectangle of the canvas's proportions centred in the table image.
    void ComputeCanvasArea();
    // Clears the table image and, when shown, draws the canvas over it: stretched over the whole
    // image, or proportional in the canvas area.
    void DrawBackground(bool show, bool proportional);
    // The first object of an accepted kind whose name equals the name ignoring case.
    TTableObject* FindObjectByName(const QString& name, bool decks, bool tokens, bool cards) const;
    // The largest deck identity on the table, 0 without decks.
    int32_t MaxDeckId() const;
    // The random offset of a placement beside a deck: 0 without "Position+-".
    int32_t PositionJitter();
    // The "Position+-" track bar, 0 to 100.
    int32_t PositionRange = 0;
    // The status bar's text.
    QString StatusText;
    // The picture behind the objects, in table coordinates.
    const QImage& TableImage() const { return m_tableImage; }

    // ---- Settings, tag totals, token maps and the table image ------------------------------
    // The placement (maximized by default) and the options of section "form_tab".
    void ReadSettings();
    void WriteSettings() const;
    // Ticks every 500 ms while the window is shown.
    QTimer* tmrTable = nullptr;
    // Recomputes the tag totals of the four quarters and draws them in the corner layers.
    void tmrTableTimer();
    // One line list per quarter: top-left, top-right, bottom-right, bottom-left; empty lists
    // without "Show tags".
    std::array<QStringList, 4> TagTotals();
    // The corner layers, made at the first tick; they let clicks through.
    std::array<std::unique_ptr<SceneLayer>, 4> TagLayers;
    // What the corner layers show, and the view size they were placed for: a tick that would
    // draw the same again draws nothing.
    std::array<QStringList, 4> m_tagLinesShown;
    QSize m_tagViewSize;
    // Draws the lines, one below the other, in black over a 200 x 200 nearly transparent square at (x, y).
    static void DrawTagLayer(SceneLayer& layer, int32_t x, int32_t y, const QStringList& lines);
    // Writes a map of the token images on the frames of every reference of TokenFrameNames, and
    // their rotations beside it; add writes under the next free numbered name. The message
    // names the files written.
    QString SaveTokenMap(bool add);
    void actTokenMapSaveExecute();
    void actTokenMapAddExecute();
    // Writes what the view shows to a file chosen in the picture save dialog: PNG for ".png",
    // else BMP.
    void actSaveImageExecute();
    // What the view shows, at its size.
    QImage GrabTable() const;

    // ---- The right panel, the status bar and the actions' keys ---------------------------
    // Shows the controls' values and keeps Controls to what the user sets.
    void SetControls(const TableControls& controls);
    QSpinBox* speNumDraw = nullptr;
    RadioGroup* rgoPosition = nullptr;
    QCheckBox* chkRotate = nullptr;
    QCheckBox* chkPositionRnd = nullptr;
    QSlider* trbPositionRnd = nullptr;
    QCheckBox* chkRotateRnd = nullptr;
    QCheckBox* chkAlignGrid = nullptr;
    QSlider* trbZoom = nullptr;
    QPushButton* btnCardPre = nullptr;
    QCheckBox* chkShowCanvas = nullptr;
    QCheckBox* chkCanvProp = nullptr;
    QCheckBox* chkAutoSelect = nullptr;
    QCheckBox* chkShowTags = nullptr;
    QCheckBox* chkBringFront = nullptr;
    QCheckBox* chkSticked = nullptr;
    QCheckBox* chkHideHandles = nullptr;
    QStatusBar* sbTable = nullptr;
    // The window's actions by object name ("actDisplayDeck", ...).
    QAction* Action(const QString& name) const;
    void chkPositionRndClick();
    void chkShowCanvasClick();
    void chkCanvPropClick();
    void chkHideHandlesClick();
    void trbZoomChange(int32_t position);
    void actCloseExecute();

    // ---- Selection, dragging and stacks --------------------------------------------------
    // The selected object's layer, or none.
    SceneLayer* SelectedLayer = nullptr;
    // The frame with handles over the selected layer, made at the first selection.
    std::unique_ptr<RubberBand> SelectionFrame;
    // The cards that move with the selected card; identities, so a freed object is never moved.
    std::vector<const TTableObject*> StackMembers;
    bool LeftDown = false; // the press was on an object
    bool RightDown = false;
    bool ShiftDown = false; // Shift was held at the press
    double DragStartX = 0; // the selection frame's left and top at the press
    double DragStartY = 0;
    TTableObject* SelectedObject() const { return ObjectOfLayer(SelectedLayer); }
    void SelectLayer(SceneLayer* layer);
    void Deselect();
    // The object whose layer it is (the last match), or none; its index, -1 none.
    TTableObject* ObjectOfLayer(const SceneLayer* layer) const;
    int32_t IndexOfLayer(const SceneLayer* layer) const;
    // The object layers' position in the view's layer order, bottom first.
    std::vector<TTableObject*> ObjectsBottomUp() const;
    void SelectionResizing(const LayerPlace& oldPlace, LayerPlace& newPlace, RubberBand::DragState state,
        Qt::KeyboardModifiers shift);
    // A press on the view at the point of the table (scene) before the scene sees it.
    void LayerMouseDown(QPointF tablePoint, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void imWorkMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void imWorkMouseUp(Qt::KeyboardModifiers shift, QPointF tablePoint);
    void imWorkMouseMove(QPointF tablePoint);
    // Wheel down (towards the user) is true.
    void imWorkMouseWheel(bool down, Qt::KeyboardModifiers shift);
    void RotateSelection(bool exchange, bool sixty);
    void AlignSelectionToGrid();
    // Snaps the selected object to its frames, back to the drag start when none takes it.
    void SnapSelection();
    // The view's scale, kept within the zoom bar's range (0.2 to 10).
    void SetZoom(double zoom);
    double Zoom() const;
    void actViewAllExecute();
    // Raises the layer to the top of the object layers.
    void BringToFront(SceneLayer& layer);

    // ---- Actions on decks, cards and tokens -----------------------------------------------
    enum class GatherOrder { Shuffled, BottomFirst, TopFirst };
    // The double click on the selected object: flip a card, roll a token, draw from a deck.
    void imWorkDblClick();
    void actDisplayDeckExecute();
    void actSelectCardExecute();
    void actDeleteExecute();
    void actDuplicateTokenExecute();
    void btnCardPreClick(bool shown);
    void actResetTableExecute();
    void actResetDeckExecute();
    void actResetDecksExecute();
    // Gathers the cards and decks under the point into a new discard deck.
    void GatherDiscard(QPointF tablePoint, GatherOrder order);
    // Takes the cards (deck identity, card number) out of their origin decks' ranges, each deck
    // read and written once; decks left empty go.
    void RemoveFromOriginRanges(const std::vector<std::pair<int32_t, int32_t>>& originCards);
    // Runs the counter rules of the prefix; true when one ran.
    bool RunCounterRules(const QString& rules, const QString& prefix);
    void DeleteSelected(bool confirm);
    QString ShowObjectInfo(const TTableObject& object) const;
    // "Rotate" moves the "Position" option on to the next side.
    void AdvancePosition();
    // The status bar's text.
    void SetStatus(const QString& text);
    // The engine that runs the counter rules; without one no rule runs.
    void SetEngine(TEngine* engine) { m_engine = engine; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FrameUnits {
        bool Valid = false;
        double X = 0, Y = 0, Width = 0, Height = 0; // cm
    };

    // An object with a new layer on top of the others, not yet in Objects.
    std::unique_ptr<TTableObject> NewObject();
    TTableObject& AddToObjects(std::unique_ptr<TTableObject> object);
    // Centred on a random frame of its start frames, else at (x, y).
    void PlaceAtStart(TTableObject& object, int32_t x, int32_t y, int32_t width, int32_t height);
    // A card's picture at a size: card number, width, height.
    using PictureKey = std::tuple<int32_t, int32_t, int32_t>;
    // The card's picture at the size, decoded once per build; null when the store lacks it.
    QImage CardPicture(int32_t card, int32_t width, int32_t height);
    // Makes the pictures of the keys that are not known yet, as CardPicture would, at once: the
    // store is read here, one card after another, and the pictures are decoded and scaled on
    // worker threads. The store's current card stays where it was.
    void PrefetchCardPictures(std::vector<PictureKey> keys);
    // The picture a deck shows with the card text on top: its face, or its back; none when it
    // shows a plain fill.
    std::optional<PictureKey> DeckTopPicture(const TTableObject& deck, const QString& top) const;
    // The picture a card on the table shows: its face, or its back card; none for a plain fill.
    static std::optional<PictureKey> CardShownPicture(const TTableObject& card);
    // The object's image from the back card when the store has it, else a fill with its colour.
    void ShowBack(TTableObject& object, int32_t backCard, TColor color);
    const QStringList& FrameList(const QString& reference);
    const FrameUnits& UnitsOf(const QString& frame, bool onCard);
    std::vector<TTableObject*> Occupants(const TTableObject& object, QPointF point) const;
    // The frame of the reference that the fewest objects of the object's frames occupy; none
    // when the reference selects no frame.
    std::optional<QPointF> LeastOccupiedFrame(
        const TTableObject& object, const QString& reference, bool random);
    void PushOccupants(const TTableObject& pusher, const QStringList& candidates, int32_t step, QPointF point,
        int32_t& index, int32_t lap);
    void MoveOccupants(const TTableObject& object, QPointF point, bool random, const QString& reference);
    void DeleteOccupants(const TTableObject& object, QPointF point);
    // The tag rule's neighbour lies index steps along the candidates from the drop's frame.
    bool TagRuleAllows(
        const TTableObject& object, const QStringList& candidates, const QString& text, int32_t index);
    QPointF CanvasCentre(const QString& frame);

    // The size a deck's picture takes at the height: the proportions of the card preview's picture.
    int32_t DeckWidthFor(int32_t height) const;
    void LayOutDecks();
    void LayOutTokens();
    void LayOutMappedTokens(const TTokenInfo& info, int32_t width, int32_t height);
    // The top-left of a w x h object beside the source by the "Position" option: centred across
    // the source's side, or aligned with its top (right, left) or left (bottom, up).
    QPoint BesideDeck(const TTableObject& source, int32_t width, int32_t height, bool centred = true);
    // The pictures a draw of count cards at width x height from the source shows: each card's
    // face, its back when drawn face down, and each new top of the pile.
    std::vector<PictureKey> DrawnPictures(
        const TTableObject& source, int32_t count, int32_t width, int32_t height, bool faceUp) const;
    // The top-left of a draw's card: beside the source, or centred on the record's position.
    QPoint DrawPlace(const TDrawInfo& draw, const TTableObject& source, int32_t width, int32_t height);
    void ShowTableImage();
    QWidget* BuildPanel();
    // The check boxes by option, for the controls that follow Controls.
    QCheckBox* OptionBox(TableOption option) const;

    QImage m_tableImage;
    std::unique_ptr<SceneLayer> m_background;
    TDeck* m_deck = nullptr;
    QHash<QString, TBackObject> m_backs; // deck name + 8-digit card text
    std::map<PictureKey, QImage> m_pictures;
    std::map<QString, QStringList> m_frameLists;
    std::map<std::pair<QString, bool>, FrameUnits> m_frameUnits;
    std::map<QString, QPointF> m_canvasCentres;
    QRectF m_proportionalArea;
    QRectF m_centresArea; // the canvas area the centres were computed for
    int32_t m_topZ = 0;
    int32_t m_bottomZ = 0;
    // The deck's tag values, card by tag (row 0 unused), read once per build.
    const std::vector<double>& TagValueTable();
    std::vector<double> m_tagValues;
    QPointF m_releasePoint; // where the last release was, in table coordinates

    // ---- Actions on decks, cards and tokens -----------------------------------------------
    // The card of the deck laid out w x h at the place, with the deck's look, frames and rules;
    // backItems are the deck's back range read into its items (RangeToList).
    TableCardSpec CardOfDeck(const TTableObject& deck, const QStringList& backItems, int32_t card,
        const QString& cardText, QPoint place, bool faceUp) const;
    // The card at index leaves the pile; the deck shows its new top, or black when empty.
    void TakeFromPile(TTableObject& deck, qsizetype index);
    void FlipCard(TTableObject& card);
    // Draws "Draw" cards; false when the deck emptied and was eliminated (it is freed then).
    bool DrawFromDeck(TTableObject& deck);
    // The selected deck, or none with the status "You must select a deck".
    TTableObject* SelectedDeckOrSay();
    TEngine* m_engine = nullptr;
};
