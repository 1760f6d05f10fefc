// The main window's companion windows made at start and kept for the whole run, and the message
// window that shows progress while the program starts.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class TDeck;
class TfrmMain;

// The help page of a directive, script function or editor topic, read-only, kept above the
// other windows; its placement lives in section "form_hlp".
class TfrmHelp final : public CompanionWindow {
public:
    TfrmHelp();
    ~TfrmHelp() override;

    // The page of the name (found whatever its letter case) replaces the text; a name without a
    // page gets a short page saying so.
    void LoadTopic(const QString& name);
    // Loads the page, captions the window "Help: " and the name as given, shows it from the top
    // of the page and shows the window (not modally). Shown while a modal wizard or dialog is
    // up, the window belongs to that dialog, takes the mouse and the keys as the dialog does,
    // and goes when the dialog closes.
    void ShowDirectiveHelp(const QString& name);
    void btnCloseClick();

    QTextBrowser* redHelp;
    QPushButton* btnClose;

protected:
    // Escape hides the window.
    void keyPressEvent(QKeyEvent* event) override;
    // Watches the modal dialog the window was shown from.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the window the active modal dialog's own (none: nobody's).
    void FollowModalWindow();

    QPointer<QWidget> m_modalOwner;
};

// The parent of the rich-text and browser controls that texts create while they render; shown
// only during the builds that need it.
class TfrmWPTools final : public CompanionWindow {
public:
    TfrmWPTools();
};

// The named RENDER ranges of the last validation, kept by the main window's deck: a click takes
// a range into the build range, a double click validates again and builds it.
class TfrmRenderings final : public CompanionWindow {
public:
    // Registers with main, whose validation fills the list, until destroyed.
    explicit TfrmRenderings(TfrmMain& main);
    ~TfrmRenderings() override;

    void Clear();
    // The row of the appended name.
    int32_t AddRendering(const QString& name);
    // Ignored for a row out of range.
    void SelectRendering(int32_t index);

    // The selected range of the current deck: its first and last card into the range fields
    // (0 for one that is not an integer) and its range text as the deck's render range. Nothing
    // without a selected row or a deck.
    void lboRenderingsClick();
    // Validates again; when the row selected before is still in the refilled list, selects and
    // applies it as a click does, builds, and shows the start card. Builds nothing otherwise.
    void lboRenderingsDblClick();

    QListWidget* lboRenderings;

private:
    TfrmMain& m_main;
};

// The image files a validation stood placeholders in for, sorted, with the deck they belong to.
class TfrmPlaceholders final : public CompanionWindow {
public:
    TfrmPlaceholders();
    ~TfrmPlaceholders() override;

    void SetDeck(TDeck* deck) { m_deck = deck; }
    TDeck* Deck() const { return m_deck; }
    void Clear();
    // The list names files of the deck's script as it was validated: a new script in that deck,
    // or the deck's close, empties the list, hides it and lets go of the deck. Nothing for any
    // other deck.
    void DeckScriptGone(const TDeck& deck);
    // The list stands over its own deck only: hidden while another deck is the current one, and
    // shown again when its deck comes back if it was shown when that deck was left.
    void CurrentDeckChanged(const TDeck* current);
    // The row the name landed on in the sorted list.
    int32_t AddPlaceholder(const QString& fileName);

    // Each acts on the selected row and does nothing without one or without a deck. The picture
    // chosen in the open dialog (offered for .bmp, .jpg, .jpeg, .gif, .png, .tif and .tiff only,
    // filtered to that kind) is copied to the missing name; the copy done, the name leaves the
    // deck's missing images and the list. The same follows a double click.
    void SelectImage();
    // The deck forgets the placeholder, which is replaced by a plain white picture and leaves the
    // list.
    void CreateEmptyImage();
    // Empty pictures for every row, the last first.
    void CreateAllEmptyImages();

    QListWidget* lboPlaceholders;

private:
    // Removes the selected row and the deck's record of it.
    void ForgetSelected();

    TDeck* m_deck = nullptr;
    bool m_hiddenOverOtherDeck = false;
};

// A one-line progress window, always on top and centred on the screen, made where it is needed.
class TfrmMessage final : public CompanionWindow {
public:
    TfrmMessage();

    // Each lets pending events run (user input excepted) so that the window shows the change at
    // once, even while its caller keeps the event loop busy.
    void SetTitle(const QString& text);
    // Centred shows the text centred; otherwise it is left-aligned after one blank.
    void SetMessage(const QString& text, bool centred);

    QLabel* labMessage;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window shown, always on top and centred, while a long step keeps the program busy.
class TfrmWait final : public CompanionWindow {
public:
    TfrmWait();

    void SetMessage(const QString& text);

    QLabel* labWait;

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the wait window with the caption and the message while alive and hides it again; shows
// nothing when there is no wait window.
class WaitWindowShown {
public:
    WaitWindowShown(TfrmWait* wait, const QString& title, const QString& message);
    ~WaitWindowShown();
    WaitWindowShown(const WaitWindowShown&) = delete;
    WaitWindowShown& operator=(const WaitWindowShown&) = delete;

private:
    TfrmWait* m_wait;
};
