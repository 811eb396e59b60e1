#include "AboutDlg.h"

#include "DialogUnits.h"
#include "HyperLink.h"
#include "Resources.h"
#include "resource.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Places a child by a rectangle in dialog units.
void Place(QWidget* w, int x, int y, int cx, int cy) {
    const QFont& f = w->parentWidget()->font();
    const QSize pos = bresk::DluToPixels(f, x, y);
    const QSize size = bresk::DluToPixels(f, cx, cy);
    w->setGeometry(pos.width(), pos.height(), size.width(), size.height());
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QString::fromUtf8(res::kAboutTitle));
    setFixedSize(bresk::DluToPixels(font(), 235, 89));

    auto* icon = new QLabel(this);
    icon->setPixmap(res::AppIcon().pixmap(32, 32));
    Place(icon, 11, 14, 20, 20);
    auto* product = new QLabel(QString::fromUtf8(res::kAboutProduct), this);
    product->setObjectName(QStringLiteral("Product"));
    Place(product, 40, 10, 130, 10);
    auto* notice = new QLabel(QString::fromUtf8(res::kAboutNotice), this);
    notice->setObjectName(QStringLiteral("Notice"));
    notice->setWordWrap(true);
    Place(notice, 40, 24, 188, 18);
    m_OkButton = new QPushButton(QStringLiteral("确定"), this);
    m_OkButton->setDefault(true);
    Place(m_OkButton, 178, 7, 50, 14);
    connect(m_OkButton, &QPushButton::clicked, this, &QDialog::accept);

    m_WebLink = new CHyperLink(this);
    m_WebLink->setObjectName(QStringLiteral("WebLink%1").arg(IDC_WEB_LINK));
    m_WebLink->setText(QString::fromUtf8(res::kAboutWebLabel) + QString::fromUtf8(res::kWebAddress));
    Place(m_WebLink, 40, 50, 188, 10);
    m_MailLink = new CHyperLink(this);
    m_MailLink->setObjectName(QStringLiteral("MailLink%1").arg(IDC_MAIL_LINK));
    m_MailLink->setText(QString::fromUtf8(res::kAboutMailLabel) + QString::fromUtf8(res::kMailAddress));
    Place(m_MailLink, 40, 66, 188, 10);

    DoDataExchange();
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange() {
    m_MailLink->PreSubclassWindow();
    m_WebLink->PreSubclassWindow();
}

bool CAboutDlg::OnInitDialog() {
    m_MailLink->SetURL(QStringLiteral("mailto:") + QString::fromUtf8(res::kMailAddress));
    m_WebLink->SetURL(QString::fromUtf8(res::kWebAddress));
    m_MailLink->ModifyLinkStyle(0, kLinkDownClick, true);
    m_WebLink->ModifyLinkStyle(0, kLinkDownClick, true);
    m_OkButton->setFocus();
    return true;
}
