/*
 * Builds the period summary screen on the shared in-out report base. The constructor hides the
 * view and print tools, adds a tip label to the query panel and installs a delegate that colours
 * cells by column. RefreshRecord builds the statement from the current filter, opens it with the
 * quantity and money titles as formatted columns, and restores the saved grid layout only when the
 * open succeeds.
 */
#include "tfrminoutsum.h"
#include "tcellcolourdelegate.h"

#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"
#include "reports/reportqueries.h"

#include <QLabel>
#include <QToolButton>

TfrmInOutSum::TfrmInOutSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmInOutBase(dm, host, QStringLiteral("商品"), QStringLiteral("所属仓库"), parent)
{
    setObjectName(QStringLiteral("TfrmInOutSum"));
    setWindowTitle(QStringLiteral("商品进出存汇总表"));
    lblTip = new QLabel(QStringLiteral("提示：未审核单据不在汇总范围内"), tsQuery);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    addPanelWidget(lblTip);
    setToolVisible(btnView, false);
    setToolVisible(btnPrint, false);
    btnView->setEnabled(false);
    btnPrint->setEnabled(false);
    m_colours = new TCellColourDelegate(
        {}, [this](int, int column) { return cellBackground(column); }, DBGrid);
    DBGrid->setItemDelegate(m_colours);
}

QColor TfrmInOutSum::cellBackground(int column) const
{
    // The colour is chosen by the column's title, so the green and yellow title lists decide it.
    // Any other title gets an invalid QColor.
    const QString title = dataSet()->columnTitle(column);
    if (InOutSumGreenTitles().contains(title))
        return QColor(223, 255, 223);
    if (InOutSumYellowTitles().contains(title))
        return QColor(255, 255, 215);
    return QColor();
}

void TfrmInOutSum::RefreshRecord()
{
    const StockQuery st = InOutSumStatement(dm().dialect(), Filter());
    const QStringList qty = InOutSumQtyTitles();
    const QStringList money = InOutSumMoneyTitles();
    bool opened = false;
    {
        // The scope lasts only while the query opens. The layout is restored after the scope ends,
        // and only if the open succeeded.
        const StockQueryScope scope(dm(), st);
        opened =
            OpenQuery(st.sql, st.params, ColumnsOf(InOutSumTitles(), qty, money), (qty + money).join(QLatin1Char(',')),
                      QStringLiteral("生成商品进出存汇总表出错,请重试："), true);
    }
    if (opened)
        RestoreGridLayout();
}
