// The visual editor's tool box: one button per object kind, with its pictogram.
#include "u_frmVisual.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"

#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// The tool box is divided into this many button rows (the 39 buttons fill 20 of them).
constexpr int32_t ToolRows = 21;
constexpr int32_t IconSize = 16;

// Each pictogram is a few strokes on a 16 x 16 box.

enum class Stroke : uint8_t { Line, Frame, Block, Oval, Rounded, Poly, Letters };

struct IconPart {
    int8_t Icon;
    Stroke Kind;
    // Line: x1, y1, x2, y2; Frame, Block, Oval, Rounded: x, y, width, height; Poly: Count
    // points as x, y pairs, closed; Letters: Text centred in the box.
    std::array<int8_t, 12> P;
    uint8_t Count = 0;
    const char* Text = nullptr;
};

using S = Stroke;
const IconPart IconParts[] = {
    { 2, S::Oval, { 2, 2, 12, 12 } },
    { 3, S::Oval, { 1, 4, 14, 8 } },
    { 4, S::Frame, { 2, 3, 12, 10 } },
    { 5, S::Rounded, { 2, 3, 12, 10 } },
    { 6, S::Poly, { 8, 1, 15, 8, 8, 15, 1, 8 }, 4 },
    { 7, S::Poly, { 8, 1, 12, 14, 2, 6, 14, 6, 4, 14 }, 5 },
    { 8, S::Poly, { 4, 2, 12, 2, 15, 8, 12, 14, 4, 14, 1, 8 }, 6 },
    { 9, S::Letters, {}, 0, "F" },
    { 10, S::Letters, {}, 0, "T" },
    { 11, S::Letters, {}, 0, "Tf" },
    { 12, S::Line, { 2, 14, 14, 2 } },
    { 13, S::Frame, { 2, 2, 12, 12 } },
    { 13, S::Line, { 2, 14, 14, 2 } },
    { 14, S::Rounded, { 1, 4, 14, 8 } },
    { 14, S::Block, { 5, 7, 6, 2 } },
    { 15, S::Block, { 3, 3, 10, 10 } },
    { 16, S::Line, { 2, 5, 14, 5 } },
    { 16, S::Line, { 2, 10, 14, 10 } },
    { 17, S::Letters, {}, 0, "F#" },
    { 18, S::Frame, { 2, 2, 12, 12 } },
    { 18, S::Line, { 6, 2, 6, 14 } },
    { 18, S::Line, { 10, 2, 10, 14 } },
    { 18, S::Line, { 2, 6, 14, 6 } },
    { 18, S::Line, { 2, 10, 14, 10 } },
    { 19, S::Poly, { 4, 1, 10, 1, 13, 6, 10, 11, 4, 11, 1, 6 }, 6 },
    { 19, S::Line, { 10, 11, 13, 15 } },
    { 20, S::Oval, { 2, 2, 12, 12 } },
    { 20, S::Line, { 8, 8, 8, 2 } },
    { 20, S::Line, { 8, 8, 14, 8 } },
    { 21, S::Block, { 2, 2, 5, 5 } },
    { 21, S::Block, { 9, 2, 5, 5 } },
    { 21, S::Block, { 2, 9, 5, 5 } },
    { 21, S::Block, { 10, 10, 3, 3 } },
    { 22, S::Letters, {}, 0, "<>" },
    { 23, S::Letters, {}, 0, "hF" },
    { 24, S::Letters, {}, 0, "R" },
    { 25, S::Letters, {}, 0, "Rf" },
    { 26, S::Letters, {}, 0, "Hf" },
    { 27, S::Letters, {}, 0, "hB" },
    { 28, S::Letters, {}, 0, "hK" },
    { 29, S::Letters, {}, 0, "hM" },
    { 30, S::Letters, {}, 0, "I" },
    { 31, S::Letters, {}, 0, "II" },
    { 32, S::Frame, { 1, 3, 14, 10 } },
    { 32, S::Poly, { 3, 11, 7, 6, 11, 11 }, 3 },
    { 33, S::Letters, {}, 0, "hI" },
    { 34, S::Letters, {}, 0, "\xE2\x88\x9E" },
    { 35, S::Line, { 2, 14, 8, 8 } },
    { 35, S::Line, { 8, 8, 14, 8 } },
    { 35, S::Line, { 2, 12, 8, 6 } },
    { 36, S::Poly, { 2, 14, 8, 2, 14, 14 }, 3 },
    { 37, S::Frame, { 5, 2, 9, 8 } },
    { 37, S::Frame, { 2, 6, 9, 8 } },
    { 38, S::Frame, { 2, 6, 9, 8 } },
    { 38, S::Line, { 10, 2, 15, 7 } },
    { 38, S::Line, { 15, 2, 10, 7 } },
    { 39, S::Letters, {}, 0, "fx" },
};

void PaintIconPart(QPainter& painter, const IconPart& part)
{
    const auto& p = part.P;
    const QRect box(p[0], p[1], p[2], p[3]);
    switch (part.Kind) {
    case Stroke::Line:
        painter.drawLine(p[0], p[1], p[2], p[3]);
        break;
    case Stroke::Frame:
        painter.drawRect(box);
        break;
    case Stroke::Block:
        painter.fillRect(box, Qt::black);
        break;
    case Stroke::Oval:
        painter.drawEllipse(box);
        break;
    case Stroke::Rounded:
        painter.drawRoundedRect(box, 3, 3);
        break;
    case Stroke::Poly: {
        QPolygon polygon;
        for (int i = 0; i < part.Count; ++i)
            polygon << QPoint(p[2 * i], p[2 * i + 1]);
        painter.drawPolygon(polygon);
        break;
    }
    case Stroke::Letters: {
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, QString::fromUtf8(part.Text));
        break;
    }
    }
}

// The tool box pictures by icon index; null where no part draws.
std::vector<QPixmap> ToolIcons()
{
    int32_t count = 0;
    for (const IconPart& part : IconParts)
        count = std::max<int32_t>(count, part.Icon + 1);
    std::vector<QImage> images(static_cast<size_t>(count));
    for (const IconPart& part : IconParts) {
        QImage& image = images[static_cast<size_t>(part.Icon)];
        if (image.isNull()) {
            image = QImage(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        PaintIconPart(painter, part);
    }
    std::vector<QPixmap> icons;
    icons.reserve(images.size());
    for (const QImage& image : images)
        icons.push_back(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    return icons;
}

} // namespace

void TfrmVisual::CreateToolButtons()
{
    imlVisual = ToolIcons();
    QWidget* box = scbTools->widget();
    for (int32_t row = 0; row < VisualKindCount; ++row) {
        const TVisualTools& kind = VisualKinds[row];
        if (qstrcmp(kind.Directive, "COMMENT") == 0)
            continue;
        auto* button = new QToolButton(box);
        button->setAutoRaise(true);
        button->setText(QString::fromUtf8(kind.Caption));
        if (DMBase().ImgButtons && kind.Icon != -1)
            SetToolGlyph(*button, kind.Icon);
        connect(
            button, &QToolButton::clicked, this, [this, row] { AddToolObject(static_cast<uint8_t>(row)); });
        m_toolButtons.push_back(button);
    }
    LayoutToolButtons();
}

void TfrmVisual::LayoutToolButtons()
{
    const QSize area = scbTools->viewport()->size();
    const int32_t width = area.width() / 2;
    const int32_t height = area.height() / ToolRows;
    for (size_t i = 0; i < m_toolButtons.size(); ++i) {
        const auto row = static_cast<int32_t>(i / 2);
        const auto column = static_cast<int32_t>(i % 2);
        m_toolButtons[i]->setGeometry(column * width, row * height, width, height);
    }
}

void TfrmVisual::SetToolGlyph(QToolButton& button, int32_t iconIndex)
{
    if (iconIndex < 0 || static_cast<size_t>(iconIndex) >= imlVisual.size() || imlVisual[iconIndex].isNull())
        return;
    button.setIcon(QIcon(imlVisual[iconIndex]));
    button.setIconSize(QSize(IconSize, IconSize));
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}
