// Find, replace and line completion in a real editor offscreen.
#include "SyntaxFixture.h"

#include "RecordedMessages.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FindTest : public SyntaxFixture {
protected:
    // The search text typed into the search field, as a person would.
    void TypeSearch(const QString& text)
    {
        main->actSearch->trigger();
        main->edtSearch->clear();
        for (const QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(main->edtSearch, &down);
        }
    }
    void SelectNothingAt(int line, int index) { editor->setCursorPosition(line, index); }

    RecordedMessages messages;
};

struct FindCase {
    const char* script;
    int line; // the caret
    int index;
    const char* search;
    const char* selected;
    int selectedLine;
    int selectedIndex;
    const char* state;
};

TEST_F(FindTest, TypingInTheSearchFieldSelectsTheNextOccurrence)
{
    const FindCase cases[] = {
        { "RED here\nmore", 1, 2, "red", "RED", 0, 0, "wrapped" },
        { "a red\nb Red\nc", 0, 3, "RED", "Red", 1, 2, "" },
        { "a red\nb Red\nc", 0, 2, "re", "re", 0, 2, "" },
        // only a-z and A-Z fold; the search follows each typed character
        { "\xc3\xa9t\xc3\xa9 \xc3\x89t\xc3\xa9", 0, 1, "\xc3\xa9T\xc3\xa9", "\xc3\xa9t\xc3\xa9", 0, 0, "" },
        { "abc", 0, 1, "[x]", "", 0, 1, "not found" },
    };
    for (const FindCase& c : cases) {
        editor->setText(QString::fromUtf8(c.script));
        SelectNothingAt(c.line, c.index);
        TypeSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(editor->selectedText(), QString::fromUtf8(c.selected)) << c.script << " / " << c.search;
        int line = 0;
        int index = 0;
        editor->getCursorPosition(&line, &index);
        if (editor->selectedText().isEmpty()) {
            EXPECT_EQ(line, c.selectedLine);
            EXPECT_EQ(index, c.selectedIndex);
        } else {
            int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
            editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            EXPECT_EQ(lineFrom, c.selectedLine);
            EXPECT_EQ(indexFrom, c.selectedIndex);
        }
        EXPECT_EQ(main->labSearch->text(), QString::fromLatin1(c.state)) << c.script;
    }
}

TEST_F(FindTest, NextAndPrevStepThroughTheOccurrencesAndWrap)
{
    editor->setText(QStringLiteral("x ab\nab ab ab"));
    SelectNothingAt(0, 0);
    TypeSearch(QStringLiteral("AB"));
    const std::pair<QAction*, std::pair<int, int>> steps[] = {
        { main->actSearch_Next, { 1, 0 } },
        { main->actSearch_Next, { 1, 3 } },
        { main->actSearch_Next, { 1, 6 } },
        { main->actSearch_Next, { 0, 2 } },
        { main->actSearch_Prev, { 1, 6 } },
        { main->actSearch_Prev, { 1, 3 } },
        { main->actSearch_Prev, { 1, 0 } },
    };
    for (const auto& [action, at] : steps) {
        action->trigger();
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        EXPECT_EQ(std::make_pair(lineFrom, indexFrom), at) << action->text().toStdString();
    }
    EXPECT_TRUE(main->FindInEditor(QStringLiteral("ab")));
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(std::make_pair(lineFrom, indexFrom), std::make_pair(1, 3));
    main->actSearch_Close->trigger();
    EXPECT_TRUE(main->pnSearch->isHidden());
}

// The text "#" followed by the first d letters of "abcde" repeated: a search made of the same
// repetition occurs every d characters from position 1 on, and nowhere else.
TEST_F(FindTest, PrevFindsEveryEarlierOccurrenceWhateverTheSearchLengthAndSpacing)
{
    const QString letters = QStringLiteral("abcde");
    const int count = 4;
    for (const int length : { 1, 2, 5 })
        for (const int spacing : { 1, 2, 5 }) {
            const QString period = letters.left(spacing);
            QString body;
            while (body.size() < length + (count - 1) * spacing)
                body += period;
            const QString search = body.left(length).toUpper();
            editor->setText(u'#' + body.left(length + (count - 1) * spacing));
            SCOPED_TRACE(editor->text().toStdString() + " / " + search.toStdString());
            SelectNothingAt(0, 0);
            TypeSearch(search);
            const auto selectedStart = [this, &search] {
                int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
                editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
                return indexTo - indexFrom == search.size() ? indexFrom : -1;
            };
            const auto at = [spacing](int occurrence) { return 1 + occurrence * spacing; };
            ASSERT_EQ(selectedStart(), at(0));
            // From the first occurrence Prev wraps to the last, then steps back through all.
            main->actSearch_Prev->trigger();
            EXPECT_EQ(selectedStart(), at(count - 1));
            EXPECT_EQ(main->labSearch->text(), QStringLiteral("wrapped"));
            for (int occurrence = count - 2; occurrence >= 0; --occurrence) {
                main->actSearch_Prev->trigger();
                EXPECT_EQ(selectedStart(), at(occurrence)) << "occurrence " << occurrence;
                EXPECT_EQ(main->labSearch->text(), QString());
            }
            main->actSearch_Prev->trigger();
            EXPECT_EQ(selectedStart(), at(count - 1));
            EXPECT_EQ(main->labSearch->text(), QStringLiteral("wrapped"));
            // Next from the last wraps to the first.
            main->actSearch_Next->trigger();
            EXPECT_EQ(selectedStart(), at(0));
            EXPECT_EQ(main->labSearch->text(), QStringLiteral("wrapped"));
        }
}

struct ReplaceCase {
    const char* script;
    const char* search;
    const char* replacement;
    const char* result;
    const char* message;
};

TEST_F(FindTest, ReplaceAllReportsTheCountAndIsOneUndoStep)
{
    const ReplaceCase cases[] = {
        { "red RED\nred", "zzz", "x", "red RED\nred", "Replaced 0 occurrences in all the text" },
        { "red RED\nblue", "blue", "green", "red RED\ngreen", "Replaced 1 occurrence in all the text" },
        { "red RED\nred", "Red", "[c]", "[c] [c]\n[c]", "Replaced 3 occurrences in all the text" },
        { "a.b a+b", ".", "*", "a*b a+b", "Replaced 1 occurrence in all the text" },
    };
    for (const ReplaceCase& c : cases) {
        editor->setText(QString::fromLatin1(c.script));
        main->CurrentDeck()->SetModified(false);
        main->actReplace->trigger();
        EXPECT_FALSE(main->pnReplace->isHidden());
        main->edtSearch->setText(QString::fromLatin1(c.search));
        main->edtReplace->setText(QString::fromLatin1(c.replacement));
        main->actReplace_All->trigger();
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.result));
        ASSERT_FALSE(messages.Shown.isEmpty());
        EXPECT_EQ(messages.Shown.last(), QString::fromLatin1(c.message));
        const bool changed = editor->text() != QString::fromLatin1(c.script);
        EXPECT_EQ(main->CurrentDeck()->Modified, changed) << c.search;
        if (changed) {
            editor->undo();
            EXPECT_EQ(editor->text(), QString::fromLatin1(c.script));
        }
    }
}

TEST_F(FindTest, ReplaceInTheSelectionAndReplaceOneByOne)
{
    editor->setText(QStringLiteral("red red red"));
    editor->setSelection(0, 2, 0, 9);
    main->actReplace->trigger();
    main->edtSearch->setText(QStringLiteral("RED"));
    main->edtReplace->setText(QStringLiteral("b"));
    editor->setSelection(0, 2, 0, 9);
    main->actReplace_AllSel->trigger();
    EXPECT_EQ(editor->text(), "red b red");
    EXPECT_EQ(messages.Shown.last(), "Replaced 1 occurrence in the selected text");

    editor->setText(QStringLiteral("red red"));
    editor->setSelection(0, 0, 0, 3);
    main->actReplace_Next->trigger();
    EXPECT_EQ(editor->text(), "b red");
    EXPECT_EQ(editor->selectedText(), "red");
}

TEST_F(FindTest, TypedLettersCompleteTheLineFromTheLineAbove)
{
    editor->setText(QStringLiteral("RECTANGLE=1,0,0,6,9,#FF0000\n"));
    editor->setCursorPosition(1, 0);
    // Each letter's key press arms the completion.
    for (const QChar letter : QStringLiteral("rec")) {
        main->CompletionArmed = true;
        Type(letter);
    }
    EXPECT_EQ(editor->selectedText(), "TANGLE=1,0,0,6,9,#FF0000");
    EXPECT_EQ(Line(1), "recTANGLE=1,0,0,6,9,#FF0000");
    main->CompletionArmed = true;
    Type(u'x');
    EXPECT_EQ(Line(1), "recx");
    EXPECT_TRUE(editor->selectedText().isEmpty());
}

TEST_F(FindTest, LettersTypedWithShiftDoNotComplete)
{
    editor->setText(QStringLiteral("RECTANGLE=1\n"));
    editor->setCursorPosition(1, 0);
    Type(u'R', Qt::ShiftModifier);
    EXPECT_EQ(Line(1), "R");
    EXPECT_TRUE(editor->selectedText().isEmpty());
}

TEST_F(FindTest, CompletionCopesWithLongAndUnbalancedLines)
{
    const QString longLine = QStringLiteral("TEXT=1,\"") + QString(100000, u'y');
    editor->setText(longLine + QStringLiteral("\n\n"));
    editor->setCursorPosition(1, 0);
    main->CompletionArmed = true;
    Type(u't');
    EXPECT_EQ(Line(1), u't' + longLine.mid(1));
    EXPECT_EQ(editor->selectedText().size(), longLine.size() - 1);
    main->CompletionArmed = true;
    editor->setCursorPosition(2, 0);
    Type(u'q');
    EXPECT_EQ(Line(2), "q");
}

} // namespace

namespace {

TEST_F(FindTest, TheButtonPanelsFindAndReplaceButtonsShowTheBars)
{
    main->pnLeft->findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
    EXPECT_FALSE(main->pnSearch->isHidden());
    EXPECT_TRUE(main->pnReplace->isHidden());
    main->pnLeft->findChild<QPushButton*>(QStringLiteral("btnReplace"))->click();
    EXPECT_FALSE(main->pnReplace->isHidden());
    EXPECT_EQ(main->findChildren<QAction*>(QStringLiteral("actSearch")).size(), 1);
}

} // namespace
