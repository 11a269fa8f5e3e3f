#pragma once
// The manual inside the program: a table of contents and the chapter pages,
// read from the help folder beside the program. Needs neither a browser nor
// the network. One window for the whole run; opening a chapter brings it
// forward. A click on a picture shows it at full size in a window of its
// own; links to web addresses go to the desktop's browser.
#include <QDialog>
#include <QUrl>

class QTextBrowser;
class QTreeWidget;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page of the address (a local file, optionally with an anchor).
    void showUrl(const QUrl &url);
    QUrl currentUrl() const;
    QTextBrowser *browser() const { return m_browser; }

    // The window of this run, created on first use.
    static HelpWindow *open(QWidget *parent, const QUrl &url);

    // What a click on a link does: a picture opens at full size (the
    // window is returned), a web address goes to the browser, a page of the
    // manual is shown here.
    QDialog *followLink(const QUrl &url);

private:
    void fillContents(const QUrl &url);
    QTreeWidget *m_contents = nullptr;
    QTextBrowser *m_browser = nullptr;
};
