// A validation run over a deck whose first working line is a LINK line, for calling the
// linked-data readers directly; the main window's link switches are put back after each test.
#pragma once

#include "script/ValidateFixture.h"
#include "script/u_TEngine_Validate_p.h"

#include <QStringList>

class LinkTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        ResetLinkSwitches();
        deck.SetWorkLines({ QStringLiteral("LINK=cards.csv") });
    }
    void TearDown() override
    {
        ResetLinkSwitches();
        ValidateTest::TearDown();
    }
    static void ResetLinkSwitches()
    {
        MainWindow().LinkFirstOnly = false;
        MainWindow().LinkFieldNamesOnly = false;
        MainWindow().CheckedLinkVersion = -1;
        MainWindow().CachedSheets.clear();
    }

    // The value of the label line "[name]=..." among lines; "<none>" when there is no such line.
    static QString LabelIn(const QStringList& lines, const QString& name)
    {
        const QString prefix = u'[' + name + QStringLiteral("]=");
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return QStringLiteral("<none>");
    }

    ValidationRun run { engine, deck };
};
