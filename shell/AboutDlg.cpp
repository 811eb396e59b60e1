#include "AboutDlg.h"

#include "DialogUnits.h"
#include "HyperLink.h"
#include "Resources.h"
#include "resource.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QString::fromUtf8(res::kAboutTitle));
    // 235 by 89 dialog units, converted with the dialog's own font.
    setFixedSize(bresk::DluToPixels(font(), 235, 89));

    auto* icon = new QLabel(this);
    icon->setPixmap(res::AppIcon().pixmap(32, 32));
    bresk::PlaceInDlu(icon, 11, 14, 20, 20);
    auto* product = new QLabel(QString::fromUtf8(res::kAboutProduct), this);
    product->setObjectName(QStringLiteral("Product"));
    bresk::PlaceInDlu(product, 40, 10, 130, 10);
    auto* notice = new QLabel(QString::fromUtf8(res::kAboutNotice), this);
    notice->setObjectName(QStringLiteral("Notice"));
    notice->setWordWrap(true);
    bresk::PlaceInDlu(notice, 40, 24, 188, 18);
    m_OkButton = new QPushButton(QStringLiteral("确定"), this);
    m_OkButton->setDefault(true);
    bresk::PlaceInDlu(m_OkButton, 178, 7, 50, 14);
    connect(m_OkButton, &QPushButton::clicked, this, &QDialog::accept);

    m_WebLink = new CHyperLink(this);
    m_WebLink->setObjectName(QStringLiteral("WebLink%1").arg(IDC_WEB_LINK));
    m_WebLink->setText(QString::fromUtf8(res::kAboutWebLabel) + QString::fromUtf8(res::kWebAddress));
    bresk::PlaceInDlu(m_WebLink, 40, 50, 188, 10);
    m_MailLink = new CHyperLink(this);
    m_MailLink->setObjectName(QStringLiteral("MailLink%1").arg(IDC_MAIL_LINK));
    m_MailLink->setText(QString::fromUtf8(res::kAboutMailLabel) + QString::fromUtf8(res::kMailAddress));
    bresk::PlaceInDlu(m_MailLink, 40, 66, 188, 10);

    DoDataExchange();
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange() {
    m_MailLink->PreSubclassWindow();
    m_WebLink->PreSubclassWindow();
}

bool CAboutDlg::OnInitDialog() {
    // The link shows the label and address, but its URL is the address with a mailto: prefix.
    m_MailLink->SetURL(QStringLiteral("mailto:") + QString::fromUtf8(res::kMailAddress));
    m_WebLink->SetURL(QString::fromUtf8(res::kWebAddress));
    m_MailLink->ModifyLinkStyle(0, kLinkDownClick, true);
    m_WebLink->ModifyLinkStyle(0, kLinkDownClick, true);
    // OK takes the focus as well as being the default button.
    m_OkButton->setFocus();
    return true;
}
