/*
 * The help window pairs a chapter list with a text browser, and a chapter click, the 目录 button and
 * open() all go through showUrl, which fills the list once and points the browser at the page. The
 * browser does not follow links itself: followLink sends each one to the desktop's handler, back
 * through showUrl, or to a PictureWindow of its own. open() keeps one window for the run in a
 * static QPointer and brings it forward on every call.
 */
#include "helpwindow.h"

#include "shell/helpchapters.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("操作手册"));
    // Closing only hides the window, so open() finds the same window, with its back history, on
    // the next call.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("tvContents"));
    m_contents->setHeaderHidden(true);
    // The chapters are a flat list, so no expand markers are drawn.
    m_contents->setRootIsDecorated(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("tbPage"));
    // Links are followed here: pictures open at full size.
    m_browser->setOpenLinks(false);
    // With link opening off, a click only emits anchorClicked, and followLink decides what
    // happens.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { followLink(url); });

    auto *btnBack = new QPushButton(QStringLiteral("后退"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    auto *btnHome = new QPushButton(QStringLiteral("目录"), this);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    auto *btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnBack, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(btnHome, &QPushButton::clicked, this, [this] {
        // Before the first showUrl the list is still empty, so the button does nothing.
        if (m_contents->topLevelItemCount() > 0)
            showUrl(m_contents->topLevelItem(0)->data(0, Qt::UserRole).toUrl());
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Back is enabled only while the browser has a page to return to; it starts disabled because
    // nothing has been shown yet.
    connect(m_browser, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    btnBack->setEnabled(false);

    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showUrl(item->data(0, Qt::UserRole).toUrl()); });

    auto *split = new QSplitter(this);
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    // Only the page grows when the window is resized; the starting sizes add up to the window's
    // width of 1180.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 980});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnHome);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addLayout(buttons);
    resize(1180, 760);
}

namespace {
// A picture of the manual at its own size, scrolled when the screen is
// smaller.
class PictureWindow : public QDialog {
public:
    PictureWindow(const QString &file, const QString &title, QWidget *parent)
        : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    {
        setObjectName(QStringLiteral("frmPicture"));
        setWindowTitle(title);
        // Each picture opened is a separate window that is freed when it closes.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("lblPicture"));
        picture->setPixmap(QPixmap(file));
        auto *scroll = new QScrollArea(this);
        scroll->setWidget(picture);
        scroll->setAlignment(Qt::AlignCenter);
        auto *close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("btnClose"));
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(close);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(scroll, 1);
        lay->addLayout(buttons);
        // The extra 40 by 70 leaves room for the scroll frame and the button row; each side is
        // capped on its own, so a 1600x1200 picture on a screen with 1920x1040 available asks for
        // 1640x1270 and gets 1640x1040.
        QSize want = picture->sizeHint() + QSize(40, 70);
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            want = want.boundedTo(screen->availableGeometry().size());
        resize(want);
    }
};
} // namespace

// The caption of a picture: the alt text of the picture the page links to
// it, else the file's name.
static QString pictureCaption(const QUrl &page, const QUrl &link)
{
    // The page is read again on every click; if it cannot be opened, the file name is the caption.
    QFile f(page.toLocalFile());
    if (f.open(QIODevice::ReadOnly)) {
        const QString html = QString::fromUtf8(f.readAll());
        // The link as the page writes it ends in the picture's file name
        // (the viewer may hand it over resolved).
        const QRegularExpression re(
            QStringLiteral("<a\\s[^>]*href=\"(?:[^\"]*/)?%1\"[^>]*>\\s*<img[^>]*\\salt=\"([^\"]*)\"")
                .arg(QRegularExpression::escape(QFileInfo(link.path()).fileName())));
        // Only the first link to that file name counts, and only when the img directly follows the
        // opening a tag; for a link to pics/stock.png, href="img/stock.png" also matches, since
        // only the file name is compared.
        const QRegularExpressionMatch m = re.match(html);
        if (m.hasMatch() && !m.captured(1).trimmed().isEmpty())
            return m.captured(1).trimmed();
    }
    return QFileInfo(link.path()).fileName();
}

QDialog *HelpWindow::followLink(const QUrl &url)
{
    // Relative links are resolved against the page being shown.
    const QUrl target = m_browser->source().resolved(url);
    // Addresses that are not local files go to the desktop's handler, and no window is returned.
    if (!target.isLocalFile()) {
        QDesktopServices::openUrl(target);
        return nullptr;
    }
    const QString file = target.toLocalFile();
    // A file that QImageReader cannot recognise as an image is shown as a manual page.
    if (QImageReader::imageFormat(file).isEmpty()) {
        showUrl(target);
        return nullptr;
    }
    // The picture window is a child of the help window and deletes itself when closed.
    auto *window = new PictureWindow(file, pictureCaption(m_browser->source(), url), this);
    window->show();
    return window;
}

void HelpWindow::fillContents(const QUrl &url)
{
    // The list is filled only once: the first page shown decides which folder's index.html the
    // chapter addresses point into.
    if (m_contents->topLevelItemCount() > 0)
        return;
    const QString index = QFileInfo(url.toLocalFile()).absoluteDir().absoluteFilePath(QStringLiteral("index.html"));
    for (const HelpChapter &c : HelpChapters()) {
        auto *item = new QTreeWidgetItem(m_contents, QStringList{c.title});
        // Each item keeps its chapter's address under Qt::UserRole, which the click handler and
        // the 目录 button read back.
        item->setData(0, Qt::UserRole, HelpChapterUrl(index, c.id));
    }
}

void HelpWindow::showUrl(const QUrl &url)
{
    fillContents(url);
    // The search path is the page's own folder, so images and links written relative to the page
    // are found; it is set before the page loads.
    m_browser->setSearchPaths({QFileInfo(url.toLocalFile()).absolutePath()});
    m_browser->setSource(url);
}

QUrl HelpWindow::currentUrl() const
{
    return m_browser->source();
}

HelpWindow *HelpWindow::open(QWidget *parent, const QUrl &url)
{
    // The pointer becomes null if the window is destroyed, for example together with its parent,
    // and the next call then creates a new one; parent matters only at creation.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    window->showUrl(url);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
