// The card preview window of a deck: the store's current card with zoom, fit to window,
// navigation, coordinates under the pointer and saving as PNG.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSlider;
class TDeck;
struct CardPoint;

class TfrmReport : public QWidget {
public:
    // Hidden at creation; shows the deck's store and reads the size of its card work bitmap.
    explicit TfrmReport(TDeck& deck, QWidget* parent = nullptr);
    ~TfrmReport() override;

    // The zoom factor: 1 to 8.
    static constexpr int ZoomMin = 1;
    static constexpr int ZoomMax = 8;

    double Oversample = 1.0;
    bool PreviewStretch = false;

    // Enables the first/prior buttons unless the store is empty or on its first card, the
    // next/last ones unless empty or on its last card, and shows the current card.
    void UpdateNavigation();
    // "Card w x h" (the card work bitmap divided by Oversample, rounded), with " (w x h)" of
    // the shown image when fitted to the window.
    void UpdateCaption();
    // Scrolled to the top left, zoom applied.
    void ResetPreview();
    // The image's size for the zoom or the fit, then the caption.
    void ApplyZoom();
    void SetStretch(bool on);
    int Zoom() const;
    void SetZoom(int zoom);

    // Store navigation, as the buttons do it.
    void First();
    void Prior();
    void Next();
    void Last();
    // steps cards back (negative) or on, stopping at either end.
    void Move(int steps);

    // The size the card is shown at.
    QSize ImageSize() const;
    // The card point under a point of the shown image: in percent of the card or in the
    // script's unit.
    CardPoint PointAt(QPoint onImage, bool percent) const;

    // The store's current card as PNG with the deck's DPI as its resolution; false when there
    // is no card or it cannot be written.
    bool SaveCard(const QString& fileName) const;

    // ---- Printing the deck's pages ---------------------------------------------------------
    // Messages go to the deck's page report, which shows them.

    // A card wider than the printable page is refused with "Unable to print: the card width is
    // greater than the page.", else one taller with "Unable to print: the card height is
    // greater than the page."; otherwise the print preview of the pages is shown maximised,
    // and the user prints from it.
    void PrintPreview();
    // The pages on the default printer without a dialog, when the card's band fits the page
    // height; otherwise nothing happens and nothing is said (false tells the caller). The width
    // is not tested.
    bool PrintToPrinter();
    // The pages on the printer as it is set up (its page layout becomes the paper's); false
    // when the card's band does not fit the page height or the printer cannot be painted on.
    bool PrintTo(QPrinter& printer);
    // The print preview of the pages on the window's printer, set to the paper's layout, not
    // shown yet; null when the card does not fit the page (the message is given). The dialog
    // must not outlive the window.
    std::unique_ptr<QPrintPreviewDialog> MakePrintPreview();

    QLabel* ImageLabel() const { return m_image; }
    QPushButton* FirstButton() const { return m_first; }
    QPushButton* PriorButton() const { return m_prior; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* LastButton() const { return m_last; }
    QPushButton* StretchButton() const { return m_stretch; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize CardSize() const;
    // After a move of the store: the window and the main window's card view follow it.
    void Moved();
    // The mouse released on the image: Ctrl+left finds the script line drawn there, Alt+left
    // puts the coordinates into the script.
    void ImageMouseUp(const QMouseEvent& mouse);
    void ShowCurrentCard();
    void SaveAs();
    bool ImageMouseEvent(QEvent* event);

    TDeck& m_deck;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_stretch = nullptr;
    QSlider* m_zoom = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_scrollStart;
};
