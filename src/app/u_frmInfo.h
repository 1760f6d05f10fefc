// The about box: the program's name and version, its web site and mail address, the cards built
// ever, the builds of this run and of all runs, and the system it runs on. Its logo opens the
// drawing animation.
#pragma once

#include <QDialog>
#include <QUrl>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

// What the about box reports.
struct AboutFacts {
    int32_t CardCount = 0; // cards built ever (setting card_count)
    int32_t RunLocal = 0; // builds in this run
    int32_t RunGlobal = 0; // builds in all runs
    // The web site and the mail address; an empty one shows nothing and opens nothing.
    QString Site;
    QString Mail;
};

class TfrmInfo final : public QDialog {
public:
    explicit TfrmInfo(const AboutFacts& facts, QWidget* parent = nullptr);

    // Opens the site and "mailto:" links; the desktop's handler unless replaced.
    std::function<bool(const QUrl&)> OpenUrl;

    QLabel* imgLogo = nullptr;
    QLabel* labInfo = nullptr;
    QLabel* labSite = nullptr;
    QLabel* labMail = nullptr;
    QLabel* labCardCount = nullptr;
    QLabel* labRun = nullptr;
    QLabel* labOS = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    // A click on the logo, the site or the mail address.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLink(const QString& text);

    AboutFacts m_facts;
};
