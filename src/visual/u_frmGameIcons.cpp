/*
 * Lets the user pick one character of the game-icons font and hands back text for it in
 * ResultText. LoadGameIcons must run first: it reads the icon index, downloading the font and
 * index when the index file is missing, then fills the list through the name filter. Selecting a
 * name previews its glyph. Confirm builds ResultText from the selected index entry, optionally
 * preceded by an HTMLFONT line, and Delete font removes the downloaded files. The optional
 * callbacks LoadIconFont, UnloadIconFont and IconFontFile connect the window to the font handling
 * done elsewhere.
 */
#include "u_frmGameIcons.h"

#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "input/u_Download.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGameIcons::TfrmGameIcons()
    : CompanionWindow(
        QStringLiteral("frmGameIcons"), QStringLiteral("Choose a character of the game-icons font"))
{
    edtIconDescFilter = new QLineEdit;
    edtIconDescFilter->setPlaceholderText(QStringLiteral("Filter"));
    lboIconDesc = new QListWidget;
    htpSelected = new QLabel;
    htpSelected->setTextFormat(Qt::RichText);
    htpSelected->setAlignment(Qt::AlignCenter);
    htpSelected->setMinimumSize(200, 200);
    cboUseAuto = new QCheckBox(QStringLiteral("Use automatic code"));
    cboAddFont = new QCheckBox(QStringLiteral("Add a HTMLFONT line"));
    btnFontColor = new QPushButton(QStringLiteral("Font color"));
    // Stays disabled until "Add a HTMLFONT line" is checked, because the color is only written
    // into that line; cboAddFontClick keeps the two in step.
    btnFontColor->setEnabled(false);
    btnErase = new QPushButton(QStringLiteral("Delete font"));
    btnConfirm = new QPushButton(QStringLiteral("Confirm"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"));

    auto* left = new QVBoxLayout;
    left->addWidget(edtIconDescFilter);
    left->addWidget(lboIconDesc);
    auto* right = new QVBoxLayout;
    right->addWidget(htpSelected, 1);
    right->addWidget(cboUseAuto);
    right->addWidget(cboAddFont);
    right->addWidget(btnFontColor);
    right->addWidget(btnErase);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(480, 420);

    connect(edtIconDescFilter, &QLineEdit::textChanged, this, [this] { edtIconDescFilterChange(); });
    // A click and a key that moves the selection both preview the icon.
    connect(lboIconDesc, &QListWidget::currentRowChanged, this, [this] { lboIconDescClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnErase, &QPushButton::clicked, this, [this] { btnEraseClick(); });
    connect(cboAddFont, &QCheckBox::toggled, this, [this] { cboAddFontClick(); });
    connect(btnFontColor, &QPushButton::clicked, this, [this] { btnFontColorClick(); });
}

// ResultText is cleared first, so a window that is cancelled or closed without a selection hands
// back empty text. The download runs when ask is false, or when the user answers Yes, and only if
// the SSL libraries are present or can be fetched. Returns false with an emptied list when the
// index cannot be read.
bool TfrmGameIcons::LoadGameIcons(const QString& fontName, bool ask)
{
    ResultText.clear();
    PreviewFont = fontName;
    const QString indexFile = GameIconIndex::IndexFileName();
    if (!QFile::exists(indexFile)) {
        const bool wanted = !ask
            || AskQuestion(QStringLiteral("GameIcons Font file not found, do you want to download it?"),
                   QuestionButtons::YesNo, MessageAnswer::No)
                == MessageAnswer::Yes;
        if (wanted && (SslLibrariesPresent() || DownloadSslLibraries()))
            DownloadAndBuild();
    }
    // Existence is checked again because the download may have failed or been skipped.
    Loaded = QFile::exists(indexFile) && m_index.Load(indexFile);
    if (!Loaded) {
        m_index.Clear();
        ShowNames({});
        ShowMessage(QStringLiteral("Unable to download GameIcons Font file, unable to continue."));
        return false;
    }
    edtIconDescFilterChange();
    return true;
}

void TfrmGameIcons::DownloadAndBuild()
{
    // The URL comes from the gameicons_url key of the main section, with an empty default, and the
    // files go into the settings folder. An empty result means nothing usable was downloaded.
    const QString font = DownloadGameIcons(
        IniReadString(QStringLiteral("main"), QStringLiteral("gameicons_url"), QString()), SettingsFolder());
    if (!font.isEmpty() && LoadIconFont)
        PreviewFont = LoadIconFont(font);
}

// Each position indexes m_index.Names(), and the list shows the names in the order the positions
// arrive.
void TfrmGameIcons::ShowNames(const std::vector<int32_t>& positions)
{
    QStringList names;
    names.reserve(qsizetype(positions.size()));
    for (const int32_t at : positions)
        names.append(m_index.Names()[at]);
    lboIconDesc->clear();
    lboIconDesc->addItems(names);
}

void TfrmGameIcons::edtIconDescFilterChange()
{
    ShowNames(m_index.Filter(edtIconDescFilter->text()));
}

// The list may show a filtered subset, so its row number is not an index position; the name is
// mapped back through IndexOfName instead. Returns -1 when no item is current.
int32_t TfrmGameIcons::SelectedIcon() const
{
    const QListWidgetItem* item = lboIconDesc->currentItem();
    return item ? m_index.IndexOfName(item->text()) : -1;
}

void TfrmGameIcons::lboIconDescClick()
{
    const int32_t icon = SelectedIcon();
    if (icon < 0)
        return;
    // The glyph's code is rendered at 128px in the preview font.
    htpSelected->setText(QStringLiteral("<html><body><p style=\"font-family:'") + PreviewFont
        + QStringLiteral("'; font-size:128px\">") + m_index.Codes()[icon]
        + QStringLiteral("</p></body></html>"));
}

void TfrmGameIcons::btnConfirmClick()
{
    // Without a selection the window still closes and ResultText stays as LoadGameIcons cleared
    // it.
    if (const int32_t icon = SelectedIcon(); icon >= 0) {
        ResultText.clear();
        if (cboAddFont->isChecked())
            ResultText = QStringLiteral("HTMLFONT=gameicons,game-icons-net,16,,") + FontColor + u'\n';
        ResultText += (cboUseAuto->isChecked() ? m_index.AutoCodeLine(icon) : m_index.Lines()[icon]) + u'\n';
    }
    close();
}

void TfrmGameIcons::btnCancelClick()
{
    close();
}

void TfrmGameIcons::btnEraseClick()
{
    // A missing callback is treated the same as a font that was not found.
    const QString fontFile = IconFontFile ? IconFontFile() : QString();
    if (fontFile.isEmpty()) {
        ShowMessage(QStringLiteral("The game-icons font was not found."));
        return;
    }
    if (AskQuestion(QStringLiteral("Are you sure?"), QuestionButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    // The font is unloaded before its file is removed.
    if (UnloadIconFont)
        UnloadIconFont();
    // Only what the download put there goes; a font the program found elsewhere stays.
    if (QFileInfo(fontFile).absolutePath() == QDir(SettingsFolder()).absolutePath())
        QFile::remove(fontFile);
    // The index is always removed, so the next LoadGameIcons offers the download again.
    QFile::remove(GameIconIndex::IndexFileName());
    close();
}

void TfrmGameIcons::cboAddFontClick()
{
    btnFontColor->setEnabled(cboAddFont->isChecked());
}

void TfrmGameIcons::btnFontColorClick()
{
    // An empty result from the picker keeps the previous color.
    if (const QString chosen = FileDialogs().PickColor(FontColor); !chosen.isEmpty())
        FontColor = chosen;
}
