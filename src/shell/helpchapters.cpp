/*
 * Maps help chapter ids to a page of the help folder, an optional anchor in it and a title, and
 * turns an id into a local file URL beside a given index file.
 */
#include "helpchapters.h"

#include <QDir>
#include <QFileInfo>

const QList<HelpChapter> &HelpChapters()
{
    // Built once on first call; titles of sections inside a chapter start with a full-width space,
    // and several ids share one page and differ only by anchor.
    static const QList<HelpChapter> chapters{
        {QStringLiteral("index"), QStringLiteral("index.html"), QString(), QStringLiteral("目录")},
        {QStringLiteral("start"), QStringLiteral("index.html"), QStringLiteral("start"),
         QStringLiteral("第一章 快速入门")},
        {QStringLiteral("accountsets"), QStringLiteral("accountsets.html"), QString(),
         QStringLiteral("第二章 账套、操作员与权限")},
        {QStringLiteral("masterdata"), QStringLiteral("masterdata.html"), QString(), QStringLiteral("第三章 基础资料")},
        {QStringLiteral("import"), QStringLiteral("masterdata.html"), QStringLiteral("import"),
         QStringLiteral("　从电子表格导入")},
        {QStringLiteral("bills"), QStringLiteral("bills.html"), QString(), QStringLiteral("第四章 单据")},
        {QStringLiteral("stocktake"), QStringLiteral("bills.html"), QStringLiteral("stocktake"),
         QStringLiteral("　库存盘点单")},
        {QStringLiteral("transfer"), QStringLiteral("bills.html"), QStringLiteral("transfer"),
         QStringLiteral("　库存调拨单")},
        {QStringLiteral("stock"), QStringLiteral("stock.html"), QString(), QStringLiteral("第五章 库存查询")},
        {QStringLiteral("reports"), QStringLiteral("reports.html"), QString(), QStringLiteral("第六章 报表中心")},
        {QStringLiteral("printing"), QStringLiteral("printing.html"), QString(),
         QStringLiteral("第七章 打印与报表模板")},
        {QStringLiteral("settings"), QStringLiteral("settings.html"), QString(),
         QStringLiteral("第八章 系统设置与服务器连接")},
        {QStringLiteral("admin"), QStringLiteral("admin.html"), QString(), QStringLiteral("第九章 管理员手册")},
    };
    return chapters;
}

QUrl HelpChapterUrl(const QString &indexFile, const QString &chapterId)
{
    const QFileInfo index(indexFile);
    for (const HelpChapter &c : HelpChapters()) {
        if (c.id != chapterId)
            continue;
        QUrl url = QUrl::fromLocalFile(index.absoluteDir().absoluteFilePath(c.file));
        if (!c.anchor.isEmpty())
            url.setFragment(c.anchor);
        return url;
    }
    // An unknown id yields the index file itself.
    return QUrl::fromLocalFile(index.absoluteFilePath());
}
