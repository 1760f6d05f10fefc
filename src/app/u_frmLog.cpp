#include "u_frmLog.h"
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"
#include "widgets/u_FormPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kLogForm = QStringLiteral("form_log");

QPlainTextEdit* AddPage(QTabWidget& pages, const QString& caption, const QString& name)
{
    auto* memo = new QPlainTextEdit(&pages);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pages.addTab(memo, caption);
    return memo;
}

} // namespace

TfrmLog::TfrmLog(TDeck& deck, std::function<QStringList()> seeds, QWidget* parent)
    : DeckViewWindow(deck, DeckView::Log, parent)
    , m_seeds(std::move(seeds))
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    chkCurrent = new QCheckBox(QStringLiteral("Show only current card"), this);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    btnZip = new QPushButton(QStringLiteral("Zip"), this);
    btnZip->setObjectName(QStringLiteral("btnZip"));
    bar->addWidget(chkCurrent);
    bar->addStretch();
    bar->addWidget(btnZip);
    layout->addLayout(bar);
    pcoLog = new QTabWidget(this);
    pcoLog->setObjectName(QStringLiteral("pcoLog"));
    memValueCnt = AddPage(*pcoLog, QStringLiteral("COUNTER"), QStringLiteral("memValueCnt"));
    memValueIF = AddPage(*pcoLog, QStringLiteral("IF"), QStringLiteral("memValueIF"));
    memValueLR = AddPage(*pcoLog, QStringLiteral("LABELRANGE"), QStringLiteral("memValueLR"));
    memValueCol = AddPage(*pcoLog, QStringLiteral("COLORS"), QStringLiteral("memValueCol"));
    memValueKey = AddPage(*pcoLog, QStringLiteral("HTMLKEY"), QStringLiteral("memValueKey"));
    memValueFil = AddPage(*pcoLog, QStringLiteral("Files"), QStringLiteral("memValueFil"));
    memSeeds = AddPage(*pcoLog, QStringLiteral("Seed numbers"), QStringLiteral("memSeeds"));
    pcoLog->setCurrentIndex(0);
    layout->addWidget(pcoLog);
    connect(chkCurrent, &QCheckBox::clicked, this, [this] { RefreshPages(); });
    connect(btnZip, &QPushButton::clicked, this, [this] { Zip(); });
    LoadFormPlacement(*this, kLogForm, 500, false, 400);
    KeepPosition();
}

TfrmLog::~TfrmLog()
{
    SaveFormPlacement(*this, kLogForm);
}

void TfrmLog::TakeDeckTraces()
{
    const QChar lineBreak(u'\n');
    SetCounterValues(m_deck.CounterLog.join(lineBreak));
    SetIfValues(m_deck.IfLog.join(lineBreak));
    SetLabelRangeValues(m_deck.LabelRangeLog.join(lineBreak));
    SetColorValues(m_deck.ColorsLog.join(lineBreak));
    SetHtmlKeyValues(m_deck.GetHtmlKeyLog());
    SetFileList(m_deck.GetUsedFilesLog());
    RefreshPages();
}

QString TfrmLog::LinesOfCard(const QString& text, int32_t card)
{
    QStringList kept;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype end = line.indexOf(u')');
        bool number = false;
        if (end > 0 && line.left(end).toInt(&number) == card && number)
            kept.append(line);
    }
    return kept.join(u'\n');
}

void TfrmLog::RefreshPages()
{
    const bool onlyCurrent = chkCurrent->isChecked();
    const int32_t card = m_deck.Store ? m_deck.Store->CurrentCardOrFirst() : 1;
    const auto cardLines = [&](const QString& text) { return onlyCurrent ? LinesOfCard(text, card) : text; };
    memValueCnt->setPlainText(cardLines(m_texts[CounterPage]));
    memValueIF->setPlainText(cardLines(m_texts[IfPage]));
    memValueLR->setPlainText(m_texts[LabelRangePage]);
    memValueCol->setPlainText(m_texts[ColorsPage]);
    memValueKey->setPlainText(m_texts[HtmlKeyPage]);
    memValueFil->setPlainText(m_texts[FilesPage]);
    if (m_seeds)
        memSeeds->setPlainText(m_seeds().join(u'\n'));
}

void TfrmLog::Zip()
{
    if (m_deck.FileName.isEmpty()) {
        ShowMessage(QStringLiteral("Before you can create the zip file you need to save the current script."));
        return;
    }
    QStringList files { m_deck.FileName };
    for (const TDeck::UsedFile& used : m_deck.UsedFiles)
        files.append(used.File);
    const QFileInfo script(m_deck.FileName);
    const QString zipName = script.dir().filePath(script.completeBaseName() + QStringLiteral(".zip"));
    // The zip is written beside under a temporary name and renamed over an old one, so a failed
    // write leaves the old zip whole; files that cannot be read are named and left out.
    QString error;
    const ZipProgressShown meters;
    if (!TDMBase::ZipFiles(zipName, files, error)) {
        ShowMessage(error);
        return;
    }
    QString text = QStringLiteral("Zip file saved as <") + zipName + u'>';
    if (!error.isEmpty())
        text += u'\n' + error;
    ShowMessage(text);
}
