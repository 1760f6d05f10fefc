// The rectangle and point picker: a point or a rectangle picked on a scaled picture of the card,
// or one of the standard placements (full card, halves, quarters, ninths), in the script's unit
// with a chosen number of decimals.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class SizeableRect;
class WheelHook;

class TfrmWizRect final : public QDialog {
public:
    enum Mode : int32_t { PointMode = 0, RectangleMode = 1 };

    // Reads the placement, "Decimals" (2) and "ShowCard" (off) of section "form_rec" and starts
    // taking every mouse-wheel turn of the application: towards the user enlarges, away shrinks.
    explicit TfrmWizRect(QWidget* parent = nullptr);
    // Writes the placement, "Decimals" and "ShowCard"; gives the wheel back.
    ~TfrmWizRect() override;

    // The card's size in centimetres (100 by 100 for percent of the card) and the unit code the
    // values are in (1 mm, 2 inch, anything else centimetres; 0 for percent).
    void SetCardWidth(double width);
    void SetCardHeight(double height);
    void SetUnit(int32_t unit);
    // Point mode: caption "Pick a point", only X and Y shown. Rectangle mode: "Pick a rectangle".
    void SetMode(int32_t mode);
    // Fits the card into the work panel; in rectangle mode puts the sizeable rectangle on the
    // middle quarter of the card and takes X, Y, W and H from it.
    void LayoutCard();

    // Stores a value and shows it rounded to Decimals with the mask 000[.0...] ("X = 012.50");
    // W and H are shown in rectangle mode only. A caller without a value (a text that is not a
    // number) leaves its setter alone, and the value stays unset.
    void SetX(double value);
    void SetY(double value);
    void SetW(double value);
    void SetH(double value);
    // The values in the unit; unset until given or picked, so that a caller never writes back a
    // value nobody chose.
    std::optional<double> X() const { return m_values[0]; }
    std::optional<double> Y() const { return m_values[1]; }
    std::optional<double> W() const { return m_values[2]; }
    std::optional<double> H() const { return m_values[3]; }
    // The chosen number of decimals, 0 to 3.
    int32_t Decimals() const;
    // value rounded to decimals places (halves to even) as a number text with "." as separator.
    static QString DecimalText(double value, int32_t decimals);

    // Rectangle mode only: puts the sizeable rectangle on X, Y, W and H.
    void PlaceShape();
    // Enlarges (X and Y less by the step of the decimals, W and H more by twice the step) or
    // shrinks, then places the rectangle.
    void Resize(bool enlarge);

    // The card view's picture for "Show card"; a null image: no card built.
    void SetCardImage(const QImage& image);
    // The timer that "all" starts so that the wizard that opened the picker finishes as well;
    // none: "all" only confirms.
    void SetCloseTimer(QTimer* timer);

    // True once "Confirm" or "all" closed the dialog.
    bool Confirmed = false;

    QWidget* pnWork = nullptr;
    QWidget* shCard = nullptr;
    QLabel* imgCard = nullptr;
    SizeableRect* shRect = nullptr;
    // The X, Y, W and H texts.
    QLabel* lab1 = nullptr;
    QLabel* lab2 = nullptr;
    QLabel* lab3 = nullptr;
    QLabel* lab4 = nullptr;
    QSlider* tbDecimals = nullptr;
    QCheckBox* cbShowCard = nullptr;
    QPushButton* btnRectShrink = nullptr;
    QPushButton* btnRectEnlarge = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnConfirmAll = nullptr;
    QPushButton* btnCancel = nullptr;

    // In point mode a left press on the card sets X and Y to the pressed pixel's values (the
    // position relative to the card's top-left corner); nothing in rectangle mode.
    void CardMouseDown(Qt::MouseButton button, QPoint positionOnCard);
    // Takes X, Y, W and H from the sizeable rectangle.
    void ShapeClick();
    void tbDecimalsChange();
    // Hides the picture; with the box checked and a card picture given, shows it stretched over
    // the card.
    void cbShowCardClick();
    void btnConfirmClick();
    // Confirms, starts the close timer and closes.
    void btnConfirmAllClick();
    void btnCancelClick();

private:
    QWidget* BuildPlacementButtons();
    // The placement buttons (objects "btnSet1" to "btnSet3_9") set X, Y, W and H to parts of the
    // card and place the rectangle.
    void ApplyPlacement(size_t index);
    QLabel* ValueLabel(int index) const;
    void SetValue(int index, double value);
    void ShowValue(int index);
    // Pixels of a card-shape offset as a value, and back; horizontal or vertical.
    double ValueOfPixels(int pixels, bool vertical) const;
    int PixelsOfValue(double value, bool vertical) const;

    double m_cardWidth = 0;
    double m_cardHeight = 0;
    int32_t m_unit = 0;
    int32_t m_mode = PointMode;
    std::array<std::optional<double>, 4> m_values {};
    QImage m_cardImage;
    QPointer<QTimer> m_closeTimer;
    WheelHook* m_wheel = nullptr;
};
