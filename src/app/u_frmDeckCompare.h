// The deck comparison window: the built cards of every open deck side by side, one column per
// deck, each with its own navigator; "Linked" moves all columns together.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TDMData;

class TfrmDeckCompare final : public QWidget {
public:
    // The moves of a column's navigator.
    enum class NavigatorButton { First, Prior, Next, Last };

    explicit TfrmDeckCompare(QWidget* parent = nullptr);
    ~TfrmDeckCompare() override;
    TfrmDeckCompare(const TfrmDeckCompare&) = delete;
    TfrmDeckCompare& operator=(const TfrmDeckCompare&) = delete;

    // A column at the right for the store (not owned; it must outlive the column): its card
    // image 200 pixels wide and ratio x 200 high, the card number under it and a navigator
    // under that, all showing the store's current card.
    void AddDeckView(TDMData& store, double ratio);
    // Every column freed.
    void ClearViews();
    // The columns of a store about to be freed go; the later ones move left.
    void StoreClosing(const TDMData& store);
    // The store changed (a build, a move made elsewhere): its columns show its current card, as
    // wide as they are and ratio x that width high.
    void StoreChanged(const TDMData& store, double ratio);
    // The navigator's button of column pressed: the column's store moves; with "Linked" ticked
    // every other column's store moves the same way. A store at its end stays there.
    void NavigatorClick(int32_t column, NavigatorButton button);
    // "+" and "-": every column's image 1.1 times larger or smaller, rounded (halves to even).
    void ZoomIn();
    void ZoomOut();
    // Column n's number and navigator follow its image's size; the later columns move so that
    // each starts where the ones before it end.
    void ResizeView(int32_t column);

    int32_t ViewCount() const;
    // Column n's controls, for the window's users and tests.
    QLabel* ViewImage(int32_t column) const;
    QLabel* ViewNumber(int32_t column) const;
    QToolButton* ViewButton(int32_t column, NavigatorButton button) const;

    // Run when the window is closed (the main window's "Comp" button goes up).
    std::function<void()> Closed;
    // Run after a column's store moved, so that the other views of that store follow.
    std::function<void(TDMData& store)> StoreMoved;

    QScrollArea* sbViews = nullptr;
    QCheckBox* chkLinked = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QPushButton* btnZoomOut = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct DeckView;
    void Zoom(double factor);
    void Move(DeckView& view, NavigatorButton button);
    // The column's image and number from its store's current card.
    void ShowCard(DeckView& view);
    void UpdateContentSize();

    QWidget* m_content = nullptr;
    std::vector<std::unique_ptr<DeckView>> m_views;
};
