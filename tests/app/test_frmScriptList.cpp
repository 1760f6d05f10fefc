// The script list window offscreen: the list's files, the tabs it takes, running it.
#include "app/u_frmScriptList.h"
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScriptListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        list = std::make_unique<TfrmScriptList>(*main);
    }
    void TearDown() override
    {
        list.reset();
        main.reset();
    }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        WriteBytes(m_dir.filePath(name), bytes);
        return m_dir.filePath(name);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmScriptList> list;
};

const QByteArray kDeck = "CARDS=2\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";

TEST_F(ScriptListTest, TheTabsInTabOrderAndAnUnsavedListKeepsTheWindowOnCancel)
{
    for (const char* name : { "one.txt", "two.txt", "three.txt" }) {
        main->actTabAddExecute();
        ASSERT_TRUE(main->OpenDeckFile(Write(name, kDeck)));
    }
    list->CreateListEditor();
    const QStringList scripts = list->Scripts();
    ASSERT_EQ(scripts.size(), 3) << scripts.join('\n').toStdString();
    EXPECT_TRUE(scripts[0].endsWith("one.txt"));
    EXPECT_TRUE(scripts[2].endsWith("three.txt"));
    EXPECT_TRUE(list->Modified());

    list->show();
    QCloseEvent close;
    QApplication::sendEvent(list.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(messages.Asked, QStringList { "Do you want to save changes?" });
}

TEST_F(ScriptListTest, ListFilesSortAndRemove)
{
    const QString file = Write("list.txt", "b.txt\n\nA.txt\nc.txt\n");
    ASSERT_TRUE(list->LoadList(file));
    EXPECT_EQ(list->Scripts(), (QStringList { "b.txt", "A.txt", "c.txt" }));
    EXPECT_EQ(list->windowTitle(), file);
    list->SortList();
    EXPECT_EQ(list->Scripts(), (QStringList { "A.txt", "b.txt", "c.txt" }));
    list->lbScript->setCurrentRow(1);
    list->RemoveScript();
    EXPECT_TRUE(list->SaveList());
    EXPECT_FALSE(list->Modified());
    EXPECT_EQ(ReadBytes(file), "A.txt\nc.txt\n");
}

TEST_F(ScriptListTest, RunResolvesNamesAgainstTheListAndSkipsMissingScripts)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("scripts")));
    Write("scripts/a.txt", kDeck);
    const QString file = Write("scripts/list.txt", "a.txt\nmissing.txt\n");
    ASSERT_TRUE(list->LoadList(file));
    list->SelectOutput(TfrmScriptList::Output::Png);
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    EXPECT_FALSE(list->Run());
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("scripts/a_1.png")));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("scripts/a_2.png")));
    EXPECT_TRUE(main->LogText().contains("File not found <missing.txt>"));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.first().startsWith("List completed ("));
}

} // namespace
