/*
 * Shows the left pane's instructions from a fixed HTML string held in memory and refuses every
 * resource load; also gives a scroll view scroll ranges sized against a 100-pixel extent.
 */
#include "views/WebSiteView.h"

#include <QScrollBar>

CWebSiteView::CWebSiteView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("CWebSiteView"));
    // With link opening off, clicking a link does not navigate the pane away from the page.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void CWebSiteView::OnInitialUpdate() { setHtml(PageHtml()); }

QString CWebSiteView::PageHtml() {
    return QStringLiteral(
        "<html><body>"
        "<h3>Sorvane</h3>"
        "<p>髪の色を変えた姿を確かめるプログラムです。</p>"
        "<ol>"
        "<li>「写真を開く」で顔写真を開きます。</li>"
        "<li>写真の上をダブルクリックして、髪をポイントで囲みます。</li>"
        "<li>「髪色を設定」で色を選びます。</li>"
        "<li>「髪色シミュレーションを実行」を押します。</li>"
        "</ol>"
        "<p>中央に写真の上の結果、右に白地の上の結果が表示されます。</p>"
        "</body></html>");
}

// An empty QVariant means images or stylesheets the page names are never fetched.
QVariant CWebSiteView::loadResource(int, const QUrl&) { return QVariant(); }

CRightView::CRightView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("CRightView"));
}

void CRightView::OnInitialUpdate() {
    // A 60-pixel viewport gives 0 to 40; at 150 pixels, max keeps the range at 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, 100 - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, 100 - viewport()->height()));
}
