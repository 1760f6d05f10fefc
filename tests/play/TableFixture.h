// A play-test table on a view of fixed size over a small deck built in-process: cards of 1 x 1.5
// cm at 40 DPI, card n filled red, green or blue by (n - 1) mod 3, and a canvas area of 100
// pixels per centimetre.
#pragma once

#include "WidgetsEnvironment.h"
#include "cardbuild/BuildFixture.h"

#include "core/u_Function_Colors.h"
#include "play/u_frmTable.h"
#include "widgets/u_LayerView.h"

#include <QGraphicsScene>
#include <QPainter>

#include <memory>
#include <ostream>

inline void PrintTo(const QPointF& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline constexpr TColor TableRed = 0x0000FF;
inline constexpr TColor TableGreen = 0x00FF00;
inline constexpr TColor TableBlue = 0xFF0000;

class TableTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        table = std::make_unique<TfrmTable>();
        table->imWork->setFixedSize(800, 600);
        table->Controls.SetOption(TableOption::CanvProp, true);
        table->SetProportionalCanvasArea(QRectF(0, 0, 600, 900));
    }
    void TearDown() override
    {
        table.reset();
        BuildTest::TearDown();
    }

    // Builds cards 1 to count with the fill colours given as a "|" sequence.
    void BuildCards(int32_t count, const QString& colours = QStringLiteral("#FF0000|#00FF00|#0000FF"))
    {
        Build({ "CARDSIZE=1,1.5", "DPI=40", "BORDER=NONE",
                  QStringLiteral("RECTANGLE=1-%1,0,0,1,1.5,%2").arg(count).arg(colours),
                  QStringLiteral("RECTANGLE=1-%1,0.25,0.5,0.5,0.5,#000000").arg(count) },
            count);
        table->SetDeck(&deck);
    }

    TTableObject& AddDeck(const TDeckInfo& info) { return table->AddDeckObject(1, info, 10, 10, 40, 60); }

    TTableObject* AddCard(int32_t card, bool faceUp = true, int32_t rotation = 0)
    {
        TableCardSpec spec;
        spec.CardNumber = card;
        spec.X = 100;
        spec.Y = 100;
        spec.Width = 40;
        spec.Height = 60;
        spec.FaceUp = faceUp;
        spec.Rotation = rotation;
        spec.Color = TableBlue;
        return table->AddCardObject(spec);
    }

    TTableObject& AddToken(const QString& formula, int32_t imageNumber = 0, const QString& sequence = {})
    {
        TTokenInfo info;
        info.Formula = formula;
        info.Sequence = sequence;
        info.BackColor = 0xFFFFFF;
        return table->AddTokenObject(info, 0, 0, 30, 30, 0, imageNumber);
    }

    // What the view shows of the rectangle, over transparent.
    QImage Shown(const QRectF& area) const
    {
        QImage picture(area.size().toSize(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        table->imWork->scene()->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        return picture;
    }

    std::unique_ptr<TfrmTable> table;
};

inline QRgb Pixel(const TTableObject& object, int x, int y)
{
    return object.Image().pixel(x, y) | 0xFF000000u;
}
