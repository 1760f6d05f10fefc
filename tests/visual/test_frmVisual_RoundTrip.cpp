// A VISUAL block through the visual editor and back: untouched coordinates come back as written,
// changed ones in the writer's number forms, and a written block never drifts when it is opened
// and confirmed again, on cards that fit the view and on cards scaled to it.
#include "ViewMouse.h"
#include "VisualEditorFixture.h"

#include "core/u_Const_Functions.h"
#include "widgets/u_frmWizKey.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

struct CardSize {
    const char* Name;
    const char* Script; // the size lines of the deck
};

const CardSize CardSizes[] = {
    { "4 x 5 cm", "CARDSIZE=4,5\n" },
    { "6 x 9 cm", "CARDSIZE=6,9\n" },
    { "6.35 x 8.89 cm", "CARDSIZE=6.35,8.89\n" },
    { "2.5 x 3.5 in", "UNIT=INCH\nCARDSIZE=2.5,3.5\n" },
};

struct ViewSize {
    const char* Name;
    QSize Size;
};

// The wide view shows every card at 100 pixels a centimetre; the narrow one scales every card to
// 800 pixels high (a 6 x 9 cm card to 533 x 800).
const ViewSize ViewSizes[] = {
    { "fitted", { 800, 1000 } },
    { "scaled", { 380, 820 } },
};

// Coordinates in every form the reader takes: percentages, centimetres, the writer's exact
// fractions, and an expression (which locks its object, and the writer says so above it).
const QString Block = QStringLiteral("RECTANGLE=,10%,10%,30%,20%,#FF0000\n"
                                     "ELLIPSE=,1.5,2,2,1,#00FF00\n"
                                     "LINE=,{5300/533}%,90%,{100/3}%,70%,#0000FF,0.1\n"
                                     ";Circle(locked)\n"
                                     "CIRCLE=,{1+1}%,50%,20%,20%,#000000\n"
                                     "TEXT=,\"Hi\",5%,80%,90%,10%\n");

class VisualRoundTrip : public VisualEditor {
protected:
    // The editor opened on the block the way the main window opens it: the deck validated, sizes,
    // cards and labels set, then the block read.
    std::unique_ptr<TfrmVisual> OpenOn(const CardSize& card, const ViewSize& view, const QString& block)
    {
        engine.Validate(deck, QStringLiteral("CARDS=3\n") + QString::fromUtf8(card.Script) + "DPI=300\n");
        deck.UpdatePixelSizes();
        deck.ResetDrawState();
        auto window = NewVisualEditor(engine, deck);
        window->imWork->setFixedSize(view.Size);
        window->SetCardWidth(deck.CardWidth);
        window->SetCardHeight(deck.CardHeight);
        window->SetCardPixelWidth(deck.CardPixelWidth);
        window->SetCardPixelHeight(deck.CardPixelHeight);
        window->SetCardCount(deck.Cards);
        window->SetCurrentCard(1);
        window->InitWorkArea(deck.Labels.Names(), deck.Labels.Values());
        window->LoadBlock(block);
        return window;
    }

    // Opened, confirmed at once, and the block written back.
    QString Reconfirmed(const CardSize& card, const ViewSize& view, const QString& block)
    {
        const auto window = OpenOn(card, view, block);
        window->actConfirmExecute();
        return window->BlockText();
    }
};

TVisualObject& Rectangle(const TfrmVisual& window)
{
    return *window.Block().Objects.at(0);
}

QPointF Centre(const LayerPlace& place)
{
    return { (place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2 };
}

void Select(TfrmVisual& window)
{
    ClickView(*window.imWork, Centre(Rectangle(window).Layer->Place()));
}

// A written coordinate: a number with fewer than 3 decimals and "%", or an exact fraction.
bool IsWriterForm(const QString& item)
{
    static const QRegularExpression form(QStringLiteral(R"(^(-?\d+(\.\d{1,2})?%|\{-?\d+/-?\d+\}%)$)"));
    return form.match(item).hasMatch();
}

struct Operation {
    const char* Name;
    std::function<void(TfrmVisual&)> Run;
    // How far the rectangle's left and right sides moved in layer pixels; only for operations
    // that move by a known amount.
    float Dx = 0;
    float DRight = 0;
    // The rectangle's line as it must come back; nullptr: any line in the writer's forms.
    const char* Expected = nullptr;
};

const Operation Operations[] = {
    { "untouched", [](TfrmVisual&) {}, 0, 0, "RECTANGLE=,10%,10%,30%,20%,#FF0000" },
    { "selected and another card shown",
        [](TfrmVisual& window) {
            Select(window);
            window.actNextExecute();
        },
        0, 0, "RECTANGLE=,10%,10%,30%,20%,#FF0000" },
    { "dragged",
        [](TfrmVisual& window) {
            const QPointF from = Centre(Rectangle(window).Layer->Place());
            DragView(*window.imWork, from, from + QPointF(13, 7));
        },
        13, 13 },
    { "resized",
        [](TfrmVisual& window) {
            Select(window);
            const LayerPlace place = Rectangle(window).Layer->Place();
            const QPointF handle(place.Right, (place.Top + place.Bottom) / 2);
            DragView(*window.imWork, handle, handle + QPointF(17, 0));
        },
        0, 17 },
    { "moved by arrow keys",
        [](TfrmVisual& window) {
            Select(window);
            for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down })
                QTest::keyClick(window.imWork->viewport(), key);
        },
        3, 3 },
    { "edited in the wizard",
        [](TfrmVisual& window) {
            window.RunWizard = [](TfrmWizKey& wizard) {
                wizard.ValueEdits().at(2)->setText("12.5%");
                wizard.ValueEdits().at(5)->setText("#00FF00");
                wizard.actConfirmExecute();
            };
            window.clbCommands->setCurrentRow(0);
            window.actObjectMod->trigger();
        },
        0, 0, "RECTANGLE=,10%,12.5%,30%,20%,#00FF00" },
    { "new object", [](TfrmVisual& window) { window.AddToolObject(VisualKind::Rectangle); }, 0, 0,
        "RECTANGLE=,10%,10%,30%,20%,#FF0000" },
};

TEST_F(VisualRoundTrip, ConfirmKeepsUntouchedCoordinatesAndNeverDrifts)
{
    const QStringList readLines = Block.split(u'\n', Qt::SkipEmptyParts);
    for (const CardSize& card : CardSizes)
        for (const ViewSize& view : ViewSizes)
            for (const Operation& operation : Operations) {
                SCOPED_TRACE(std::string(card.Name) + ", " + view.Name + ", " + operation.Name);
                const auto window = OpenOn(card, view, Block);
                window->show();
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                const LayerPlace before = Rectangle(*window).Layer->Place();
                operation.Run(*window);
                const LayerPlace after = Rectangle(*window).Layer->Place();
                EXPECT_FLOAT_EQ(after.Left - before.Left, operation.Dx);
                EXPECT_FLOAT_EQ(after.Right - before.Right, operation.DRight);
                window->actConfirmExecute();
                const QString written = window->BlockText();
                const QStringList lines = written.split(u'\n', Qt::SkipEmptyParts);
                ASSERT_GE(lines.size(), readLines.size()) << written.toStdString();

                // The other objects' lines come back as they were read.
                EXPECT_EQ(lines.mid(1, readLines.size() - 1), readLines.mid(1)) << written.toStdString();
                if (operation.Expected) {
                    EXPECT_EQ(lines[0], QString::fromUtf8(operation.Expected));
                } else {
                    const QStringList items = lines[0].split(u',');
                    ASSERT_EQ(items.size(), 6) << lines[0].toStdString();
                    for (const QString& item : items.mid(1, 4))
                        EXPECT_TRUE(IsWriterForm(item)) << lines[0].toStdString();
                }
                for (const QString& added : lines.mid(readLines.size()))
                    EXPECT_EQ(added, "RECTANGLE=,0%,0%,20%,20%,#000000");

                // Opened again: the objects stand where they were left, unlocked, and the block
                // comes back byte for byte.
                const auto reopened = OpenOn(card, view, written);
                const LayerPlace again = Rectangle(*reopened).Layer->Place();
                EXPECT_NEAR(again.Left, after.Left, 0.01);
                EXPECT_NEAR(again.Top, after.Top, 0.01);
                EXPECT_NEAR(again.Right, after.Right, 0.01);
                EXPECT_NEAR(again.Bottom, after.Bottom, 0.01);
                EXPECT_FALSE(Rectangle(*reopened).Locked());
                EXPECT_TRUE(reopened->Block().Objects.at(3)->Locked()); // the expression
                reopened->actConfirmExecute();
                EXPECT_EQ(reopened->BlockText(), written);
                EXPECT_EQ(Reconfirmed(card, view, written), written);
            }
}

} // namespace
