/*
 * Loads the posting journal of one stock row and shows it in a modal, read-only rows view under a
 * summary line naming the warehouse, the product code and the number of records.
 */
#include "stockjournalview.h"

#include "documents/stockjournal.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tfrmrowsview.h"

void ShowStockJournal(Tdm &dm, int stockId, const QString &spCode, const QString &warehouseName, QWidget *parent)
{
    QList<StockJournalRow> rows;
    // Only DbError is caught here: it is shown as an error and no view opens.
    try {
        rows = LoadStockJournal(dm, stockId, spCode);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("读取成本变动记录失败：") + e.message(), CaptionError);
        return;
    }
    const RuntimeVars &v = dm.vars();
    QString summary = QStringLiteral("仓库：%1    商品编码：%2    共 %3 条记录")
                          .arg(warehouseName.trimmed(), spCode.trimmed())
                          .arg(rows.size());
    if (rows.isEmpty())
        summary += QStringLiteral("（该库存记录没有经过单据过帐的变动）");
    // Titles: 变动时间 单据编号 单据类型 行号 操作 数量变动 变动前数量 变动前成本 变动后数量 变动后成本 操作员
    const QStringList masks{QString(),  QString(),  QString(),  QString(),  QString(), v.CountSet,
                            v.CountSet, v.MoneySet, v.CountSet, v.MoneySet, QString()};
    TfrmRowsView view(QStringLiteral("成本变动记录"), summary, StockJournalTitles(), StockJournalDisplayRows(rows),
                      masks, parent);
    view.setObjectName(QStringLiteral("frmStockJournal"));
    ExecDialog(&view);
}
