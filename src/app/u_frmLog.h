// A deck's log window: what the last validation and build traced (COUNTER and IF values per
// card, LABELRANGE expansions, COLORS, HTMLKEY keys), the files the script used and the seed
// numbers, and a zip of the script with those files.
#pragma once

#include "u_DeckViewWindow.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmLog final : public DeckViewWindow {
public:
    // Hidden at creation; seeds gives the main window's seed list when the pages are refreshed.
    TfrmLog(TDeck& deck, std::function<QStringList()> seeds, QWidget* parent = nullptr);
    ~TfrmLog() override;

    // The texts of the pages, shown at the next refresh. Lines of the counter and IF texts begin
    // with their card number and ")".
    void SetCounterValues(const QString& text) { m_texts[CounterPage] = text; }
    void SetIfValues(const QString& text) { m_texts[IfPage] = text; }
    void SetLabelRangeValues(const QString& text) { m_texts[LabelRangePage] = text; }
    void SetColorValues(const QString& text) { m_texts[ColorsPage] = text; }
    void SetHtmlKeyValues(const QString& text) { m_texts[HtmlKeyPage] = text; }
    void SetFileList(const QString& text) { m_texts[FilesPage] = text; }
    // All six texts from the deck's records, then the pages refreshed.
    void TakeDeckTraces();
    // The stored texts into the pages: with "Show only current card" the counter and IF pages
    // keep the lines of the card the store shows; the seed page gets the seed list.
    void RefreshPages();
    // The lines of text whose part before the first ")" is the number card.
    static QString LinesOfCard(const QString& text, int32_t card);
    // Zips the script with every file it used, beside the script, named as it with ".zip".
    void Zip();

    QTabWidget* pcoLog;
    QPlainTextEdit* memValueCnt;
    QPlainTextEdit* memValueIF;
    QPlainTextEdit* memValueLR;
    QPlainTextEdit* memValueCol;
    QPlainTextEdit* memValueKey;
    QPlainTextEdit* memValueFil;
    QPlainTextEdit* memSeeds;
    QCheckBox* chkCurrent;
    QPushButton* btnZip;

protected:
    void Refresh() override { RefreshPages(); }

private:
    enum Page { CounterPage, IfPage, LabelRangePage, ColorsPage, HtmlKeyPage, FilesPage, PageCount };

    std::function<QStringList()> m_seeds;
    std::array<QString, PageCount> m_texts;
};
