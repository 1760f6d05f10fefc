// Validation tests that read only the log lines of their own run, with the wrong-count message
// of a directive at hand.
#pragma once

#include "GuiFonts.h"
#include "ValidateFixture.h"

#include "core/u_Function_Lines.h"

class CheckTest : public ValidateTest {
protected:
    // Validates the lines and gives the log lines this validation added.
    QStringList Check(const QStringList& lines)
    {
        const qsizetype before = log.History().size();
        Validate(lines);
        return log.History().mid(before);
    }

    // The log lines added since the last Check or MarkLog.
    QStringList NewLines() const { return log.History().mid(m_mark); }
    void MarkLog() { m_mark = log.History().size(); }

    // "Wrong directive <" + the directive's syntax line + "> : " + line, after the line's origin.
    static QString WrongCount(QStringView directive, const QString& line, int32_t origin = 1)
    {
        return QString::number(origin) + ": "
            + WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(directive))) + line;
    }

private:
    qsizetype m_mark = 0;
};

// Checks of directives that name fonts and image files: the suite runs with an application for
// the font database, and missing images are reported rather than replaced by placeholders.
class GuiCheckTest : public CheckTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override
    {
        CheckTest::SetUp();
        m_placeholders = DMBase().UsePlaceholders;
        DMBase().UsePlaceholders = false;
    }
    void TearDown() override
    {
        DMBase().UsePlaceholders = m_placeholders;
        CheckTest::TearDown();
    }

private:
    bool m_placeholders = false;
};
