// A deck's canvas window: card 0, the sheet drawn before the cards, fitted, at actual size or
// zoomed; dragged around, copied to the clipboard, saved as PNG, and followed during a build.
#pragma once

#include "u_DeckViewWindow.h"

#include <QPoint>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

class TfrmCanvas final : public DeckViewWindow {
public:
    static constexpr int ZoomMin = 1;
    static constexpr int ZoomMax = 8;

    // Hidden at creation; the fit mode comes from the settings.
    explicit TfrmCanvas(TDeck& deck, QWidget* parent = nullptr);
    ~TfrmCanvas() override;

    // The deck's canvas bitmap shown at the fit mode or zoom, and the caption.
    void RefreshCanvas();
    bool FitMode() const { return m_fitMode; }
    void SetFitMode(bool on);
    // Whether a build shows its drawing here as it goes; the caption says so.
    bool RealTime() const { return m_realTime; }
    void SetRealTime(bool on);
    int Zoom() const;
    void SetZoom(int zoom);
    // The size the canvas is shown at.
    QSize ImageSize() const;
    // Leaves fit mode, then puts the picture as shown on the clipboard.
    void CopyToClipboard();
    // The picture as shown, saved as PNG at the deck's DPI; false when there is none.
    bool SaveCanvas(const QString& fileName) const;

    QScrollArea* sbCanvas;
    QLabel* imgCard;
    QPushButton* btnSave;
    QPushButton* btnStretch;
    QSlider* trbZoom;

protected:
    void Refresh() override { RefreshCanvas(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SaveAs();
    // The picture at the size it is shown.
    QImage ShownPicture() const;

    bool m_fitMode = false;
    bool m_realTime = false;
    bool m_dragging = false;
    QPoint m_dragScroll; // the scroll positions when the drag began
    QPoint m_dragCursor; // the cursor then, on the screen
};
