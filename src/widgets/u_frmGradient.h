// The gradient picker: two end colours, the colours between, and an angle or the settings of a
// random fill, with a live preview drawn by the deck's own gradient fill; it gives back the
// gradient text for a script parameter.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QWidget;
class RadioGroup;
class TDeck;
struct GradientNotation;

class TfrmGradient final : public QDialog {
public:
    // Red to blue, no colours between, mode Gradient at angle 0, the random settings at their
    // defaults, no deck.
    explicit TfrmGradient(QWidget* parent = nullptr);
    ~TfrmGradient() override;

    // Loads text into the picker and then asks for a gradient through the dialog runner, the
    // preview drawn by deck (nullptr: none). The text chosen, or nothing when it was cancelled.
    static std::optional<QString> PickGradient(QWidget* parent, const QString& text, TDeck* deck);

    // The deck whose GRADIENTS settings and colour reading draw the preview; nullptr draws none.
    // Not owned. The preview leaves the deck's last colour as it was.
    void SetDeck(TDeck* deck);
    // Loads a gradient text into the controls (the list of colours is not emptied first) and
    // redraws the preview.
    void LoadGradientNotation(const QString& text);
    // The gradient text of the controls.
    QString GradientText() const;
    // Sets the colour text "#RRGGBB" on the swatch and the button and redraws the preview.
    void SetStartColor(const QString& colorText);
    void SetEndColor(const QString& colorText);
    // The preview bitmap, 249 x 145 pixels.
    const QImage& PreviewImage() const { return m_preview; }

    // The text chosen by "Confirm"; empty when the dialog was cancelled.
    QString ResultText;

    QPushButton* btnPickStart = nullptr;
    QPushButton* btnPickEnd = nullptr;
    QWidget* shStart = nullptr;
    QWidget* shEnd = nullptr;
    QListWidget* lbColors = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QPushButton* btnMoveDown = nullptr;
    QPushButton* btnReverse = nullptr;
    RadioGroup* rgRandom = nullptr; // 0 Gradient, 1 Random
    QSpinBox* speAngle = nullptr;
    QPushButton* btnGradLinear = nullptr;
    QPushButton* btnGradRadial = nullptr;
    QPushButton* btnGradEllipse = nullptr;
    QPushButton* btnGradSquare = nullptr;
    QPushButton* btnGradRhombus = nullptr;
    QPushButton* btnGradConic = nullptr;
    QSpinBox* spePerc = nullptr;
    QSpinBox* speAnt = nullptr;
    QSpinBox* speStripes = nullptr;
    QCheckBox* cboNoCont = nullptr;
    QSpinBox* speNoise = nullptr;
    QLabel* imGradient = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    GradientNotation Notation() const;
    // Puts the settings into the controls without redrawing for each.
    void ShowNotation(const GradientNotation& notation);
    void SetColor(QPushButton& button, QWidget& swatch, const QString& colorText);
    // Picks a colour for the button, which becomes the start or end colour.
    void PickEndColor(QPushButton& button, QWidget& swatch);
    void AddColor();
    void RemoveColor();
    // Picks a new colour for the item, starting at its own.
    void EditColor(QListWidgetItem* item);
    // Swaps the selected colour with its neighbour (step -1 above, 1 below), the selection following.
    void MoveColor(int step);
    void Reverse();
    // Enables the controls of the chosen mode and redraws.
    void ModeChanged();
    void DrawPreview();

    QWidget* m_angleControls = nullptr;
    QWidget* m_randomControls = nullptr;
    TDeck* m_deck = nullptr;
    QImage m_preview;
};
