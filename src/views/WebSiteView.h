// CWebSiteView: the narrow pane at the left of the splitter. It shows a short page of
// the program's own, from memory: no network request is ever made from it. The
// maker's pages are opened in the user's browser by the maker-page commands only.
#pragma once

#include <QTextBrowser>

class CWebSiteView : public QTextBrowser {
    Q_OBJECT
public:
    explicit CWebSiteView(QWidget* parent = nullptr);

    // Shows the page.
    void OnInitialUpdate();

    // The page, as HTML.
    static QString PageHtml();

    // Nothing beyond the page itself is ever loaded.
    QVariant loadResource(int type, const QUrl& name) override;
};

// CRightView: a scroll view class kept for the template's sake; nothing creates one.
#include <QAbstractScrollArea>

class CRightView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CRightView(QWidget* parent = nullptr);
    void OnInitialUpdate();

protected:
    void paintEvent(QPaintEvent*) override {}
};
