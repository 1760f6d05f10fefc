#include "u_frmInfo.h"

#include "u_frmWoow.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Two cards fanned out: the program's mark, drawn so that it needs no image file.
QPixmap LogoPixmap()
{
    QPixmap logo(64, 64);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    const QRectF card(-14, -20, 28, 40);
    const struct {
        double Angle;
        QColor Fill;
    } cards[] = { { -15, QColor(70, 110, 180) }, { 12, QColor(220, 150, 40) } };
    for (const auto& c : cards) {
        painter.save();
        painter.translate(32, 34);
        painter.rotate(c.Angle);
        painter.setBrush(c.Fill);
        painter.drawRoundedRect(card, 4, 4);
        painter.restore();
    }
    return logo;
}

} // namespace

TfrmInfo::TfrmInfo(const AboutFacts& facts, QWidget* parent)
    : QDialog(parent)
    , OpenUrl(&QDesktopServices::openUrl)
    , m_facts(facts)
{
    setObjectName(QStringLiteral("frmInfo"));
    MakeFixedDialog(*this, QStringLiteral("Info"));
    setFixedSize(295, 142);
    // The desktop shows it see-through only where a compositor blends windows.
    setWindowOpacity(212.0 / 255.0);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(LogoPixmap());
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->installEventFilter(this);
    labInfo = new QLabel(QStringLiteral("Quarvex\nVersion " QUARVEX_VERSION), this);
    labSite = AddLink(facts.Site);
    labMail = AddLink(facts.Mail);
    labCardCount
        = new QLabel(QStringLiteral("Cards: ") + QLocale().toString(qlonglong(facts.CardCount)), this);
    labRun = new QLabel(QStringLiteral("Current: ") + QString::number(facts.RunLocal)
            + QStringLiteral(" / All time: ") + QString::number(facts.RunGlobal),
        this);
    labOS = new QLabel(QStringLiteral("Linux"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(0);
    grid->addWidget(imgLogo, 0, 0, 5, 1, Qt::AlignTop);
    int32_t row = 0;
    for (QLabel* label : { labInfo, labSite, labMail, labCardCount, labRun })
        grid->addWidget(label, row++, 1);
    grid->addWidget(labOS, row, 0);
    grid->addWidget(btnClose, row, 1, Qt::AlignRight);
}

QLabel* TfrmInfo::AddLink(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label->setPalette(palette);
    if (!text.isEmpty())
        label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    if (watched == imgLogo) {
        TfrmWoow animation(this);
        RunDialog(animation);
        return true;
    }
    if (watched == labSite && !m_facts.Site.isEmpty()) {
        OpenUrl(QUrl::fromUserInput(m_facts.Site));
        return true;
    }
    if (watched == labMail && !m_facts.Mail.isEmpty()) {
        OpenUrl(QUrl(QStringLiteral("mailto:") + m_facts.Mail));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
