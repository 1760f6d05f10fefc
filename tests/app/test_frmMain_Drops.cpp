// The main window's update check against a local server, and files dropped on the window
// offscreen: data files, images, image folders and scripts.
#include "app/u_frmMain.h"

#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

class MainWindowDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString File(const QString& name, const QByteArray& bytes = "x")
    {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }

    // The names dropped on the window (or on one of its widgets) as the desktop sends them: file
    // URLs of whole paths.
    void Drop(const QStringList& names, QWidget* target = nullptr)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(QUrl::fromLocalFile(name));
        data.setUrls(urls);
        DragAndDrop(target ? *target : *main, data, QPoint(10, 10), Qt::CopyAction);
    }

    // A drag entering the widget, moving over it and dropped at the point; the drop goes to
    // whichever widget took the drag, as with a real one.
    static void DragAndDrop(QWidget& target, const QMimeData& data, QPoint at, Qt::DropAction action)
    {
        QDragEnterEvent enter(at, action | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, action | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
        QDropEvent drop(at, action | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(action);
        QApplication::sendEvent(&target, &drop);
    }

    QWidget& EditorText() const { return *main->CurrentEditor()->viewport(); }

    QString Script() const { return main->CurrentEditor()->text(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

// ---- Update check ------------------------------------------------------------------------------

TEST_F(MainWindowDropTest, UpdateCheckComparesVersionsPartByPartAsNumbers)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    const QString address = server.BaseUrl() + QStringLiteral("/Quarvex.ver");
    const QString asked = QStringLiteral("Do you want to go to the website?");
    struct Case {
        int Status;
        QByteArray Body;
        const char* Caption; // empty: the question is asked and the caption stays
    };
    const Case cases[] = {
        { 200, "1.28.4\r\nnotes\r\n", "" },
        { 200, "1.28.10\n", "" },
        { 200, " 1.28.3 \n", "Quarvex - Ver. 1.28.3 (this version is up-to-date)" },
        { 200, "1.3", "Quarvex - Ver. 1.28.3 (this version is up-to-date)" },
        { 200, "1.28", "Quarvex - Ver. 1.28.3 (this version is up-to-date)" },
        { 200, "", "Quarvex - Ver. 1.28.3 (unable to contact website)" },
        { 404, "1.99.0", "Quarvex - Ver. 1.28.3 (unable to contact website)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body.toStdString() + " status " + std::to_string(c.Status));
        server.Serve("/Quarvex.ver", c.Status, c.Body);
        main->setWindowTitle(QStringLiteral("before"));
        messages.Asked.clear();
        main->CheckNewVersion(address, QStringLiteral("1.28.3"));
        if (*c.Caption == 0) {
            const QString first = QString::fromLatin1(c.Body).section(u'\n', 0, 0).remove(u'\r');
            EXPECT_EQ(messages.Asked, QStringList { QStringLiteral("A new version is available: ") + first + asked });
            EXPECT_EQ(main->windowTitle(), QStringLiteral("before"));
        } else {
            EXPECT_TRUE(messages.Asked.isEmpty());
            EXPECT_EQ(main->windowTitle(), QString::fromLatin1(c.Caption));
        }
    }
    // A failed download leaves no copy of an older answer behind.
    EXPECT_FALSE(QFile::exists(SettingsFolder() + QStringLiteral("Quarvex.ver")));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(MainWindowDropTest, YesToANewVersionOpensTheWebSite)
{
    LocalHttpServer server;
    server.Serve("/v", 200, "2.0.0\n");
    ASSERT_TRUE(IniWriteString(
        QStringLiteral("main"), QStringLiteral("website_url"), QStringLiteral("https://cards.example.org/")));
    RecordedMessages yes(MessageAnswer::Yes);
    // The desktop's browser is stood in for by a text browser's setSource slot.
    QTextBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setSource");
    main->CheckNewVersion(server.BaseUrl() + QStringLiteral("/v"), QStringLiteral("1.28.3"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(yes.Asked.size(), 1);
    EXPECT_EQ(browser.source(), QUrl(QStringLiteral("https://cards.example.org/")));
}

// ---- Dropped files --------------------------------------------------------------------------------

TEST_F(MainWindowDropTest, ADataFileInsertsItsLinkAndAsksForALayout)
{
    for (const QString& name : { QStringLiteral("cards.csv"), QStringLiteral("cards.txt"), QStringLiteral("cards.ods") }) {
        SCOPED_TRACE(name.toStdString());
        main->CurrentEditor()->setText(QString());
        main->CurrentDeck()->SetModified(false);
        messages.Asked.clear();
        const QString file = File(name);
        Drop({ file });
        EXPECT_EQ(Script(), QStringLiteral("LINK=") + file);
        EXPECT_EQ(messages.Asked, QStringList { QStringLiteral("Do you want to create a layout based on this file?") });
        EXPECT_TRUE(main->CurrentDeck()->Modified);
    }
}

TEST_F(MainWindowDropTest, OnlyTheLastOfSeveralImagesIsInsertedWithItsWholePath)
{
    const QString a = File(QStringLiteral("a.png"));
    const QString b = File(QStringLiteral("b.png"));
    const QString c = File(QStringLiteral("c.png"));
    Drop({ a, b, c });
    EXPECT_EQ(Script(), QStringLiteral("IMAGE=,") + c + QStringLiteral(",0,0,100%,100%,0,P"));

    // No buffer of fixed length cuts a long path.
    const QString deep = Path(QString(120, u'd') + u'/' + QString(120, u'e') + u'/' + QString(40, u'f'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longName = deep + QStringLiteral("/card image.jpg");
    WriteBytes(longName, "x");
    ASSERT_GT(longName.size(), 255);
    main->CurrentEditor()->setText(QString());
    Drop({ longName });
    EXPECT_EQ(Script(), QStringLiteral("IMAGE=,\"") + longName + QStringLiteral("\",0,0,100%,100%,0,P"));
}

TEST_F(MainWindowDropTest, AFolderAppendsTheWizardsScriptAndOneImagePerFile)
{
    const QString folder = Path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    main->CurrentEditor()->setText(QStringLiteral("; mine"));
    main->CurrentDeck()->SetModified(false);
    Drop({ folder });
    const QStringList lines = Script().split(u'\n');
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("; mine"));
    // The wizard's own lines come between the old text and the images.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("CARDSIZE")));
    EXPECT_EQ(lines.at(lines.size() - 3), QStringLiteral("[img]=DIRFILES(\"") + folder + QStringLiteral("/*.*\")"));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("IMAGE=1-{(img)},[img],0,0,100%,100%"));
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(main->CurrentDeck()->Modified);
    EXPECT_FALSE(main->CurrentDeck()->Validated);
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(MainWindowDropTest, AnyOtherFileOpensAsAScriptAndIsKeptInTheRecentListWithDoubledAmpersands)
{
    const QString script = File(QStringLiteral("Cards & Tokens.qvx"), "CARDS=3\n");
    Drop({ script });
    EXPECT_EQ(main->CurrentDeck()->FileName, script);
    EXPECT_EQ(Script(), QStringLiteral("CARDS=3\n"));
    EXPECT_EQ(main->RecentItemIndex(script), 0);
    EXPECT_EQ(main->popMRU->actions().at(0)->text(), QString(script).replace(u'&', QStringLiteral("&&")));
    main.reset();
    EXPECT_EQ(IniFile(IniFileName()).ReadString(QStringLiteral("MRU"), QStringLiteral("1"), QString()),
        QString(script).replace(QStringLiteral("&"), QStringLiteral("&&")));
}

TEST_F(MainWindowDropTest, FilesDroppedOnTheScriptEditorAreTakenAsOnTheWindow)
{
    main->show();
    const QString data = File(QStringLiteral("cards.csv"));
    main->CurrentEditor()->setText(QString());
    main->CurrentDeck()->SetModified(false);
    Drop({ data }, &EditorText());
    EXPECT_EQ(Script(), QStringLiteral("LINK=") + data);
    EXPECT_EQ(
        messages.Asked, QStringList { QStringLiteral("Do you want to create a layout based on this file?") });
    EXPECT_TRUE(main->CurrentDeck()->Modified);

    // Several images: one line, for the last.
    const QString a = File(QStringLiteral("a.png"));
    const QString b = File(QStringLiteral("b.png"));
    main->CurrentEditor()->setText(QString());
    Drop({ a, b }, &EditorText());
    EXPECT_EQ(Script(), QStringLiteral("IMAGE=,") + b + QStringLiteral(",0,0,100%,100%,0,P"));
}

TEST_F(MainWindowDropTest, TextDraggedOntoTheScriptEditorStaysTheEditorsOwn)
{
    main->show();
    QsciScintilla& editor = *main->CurrentEditor();
    editor.setText(QStringLiteral("alpha beta"));
    const long before = 6; // "beta"
    const QPoint at(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, before)),
        int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, before)) + 2);
    QMimeData text;
    text.setText(QStringLiteral("gamma "));
    DragAndDrop(EditorText(), text, at, Qt::CopyAction);
    EXPECT_EQ(Script(), QStringLiteral("alpha gamma beta"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(MainWindowDropTest, NothingHappensForADropWithoutALocalFile)
{
    main->CurrentEditor()->setText(QStringLiteral("; mine"));
    QMimeData data;
    data.setUrls({ QUrl(QStringLiteral("https://example.com/a.png")) });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &drop);
    EXPECT_EQ(Script(), QStringLiteral("; mine"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}

} // namespace
