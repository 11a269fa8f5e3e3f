#include "helpwindow.h"

#include "shell/helpchapters.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("操作手册"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("tvContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("tbPage"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setOpenLinks(true);

    auto *btnBack = new QPushButton(QStringLiteral("后退"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    auto *btnHome = new QPushButton(QStringLiteral("目录"), this);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    auto *btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnBack, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(btnHome, &QPushButton::clicked, this, [this] {
        if (m_contents->topLevelItemCount() > 0)
            showUrl(m_contents->topLevelItem(0)->data(0, Qt::UserRole).toUrl());
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    btnBack->setEnabled(false);

    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showUrl(item->data(0, Qt::UserRole).toUrl()); });

    auto *split = new QSplitter(this);
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 760});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnHome);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addLayout(buttons);
    resize(1000, 700);
}

void HelpWindow::fillContents(const QUrl &url)
{
    if (m_contents->topLevelItemCount() > 0)
        return;
    const QString index = QFileInfo(url.toLocalFile()).absoluteDir().absoluteFilePath(QStringLiteral("index.html"));
    for (const HelpChapter &c : HelpChapters()) {
        auto *item = new QTreeWidgetItem(m_contents, QStringList{c.title});
        item->setData(0, Qt::UserRole, HelpChapterUrl(index, c.id));
    }
}

void HelpWindow::showUrl(const QUrl &url)
{
    fillContents(url);
    m_browser->setSearchPaths({QFileInfo(url.toLocalFile()).absolutePath()});
    m_browser->setSource(url);
}

QUrl HelpWindow::currentUrl() const
{
    return m_browser->source();
}

HelpWindow *HelpWindow::open(QWidget *parent, const QUrl &url)
{
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    window->showUrl(url);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
