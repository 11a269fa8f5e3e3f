/*
 * The movement detail report: the constructor adds an approved-only state choice and hides the
 * view button, RefreshRecord runs the detail statement with the panel's filter and chosen state,
 * and PrintRecord prints the grid over the period.
 */
#include "tfrminoutdetail.h"

#include "foundation/tdm.h"
#include "reports/reportqueries.h"

#include <QToolButton>

TfrmInOutDetail::TfrmInOutDetail(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmInOutBase(dm, host, QStringLiteral("货品"), QStringLiteral("仓库过滤"), parent)
{
    setObjectName(QStringLiteral("TfrmInOutDetail"));
    setWindowTitle(QStringLiteral("货品出入库明细表"));
    addStateChoice(BillStateFilter::Approved);
    setToolVisible(btnView, false);
    btnView->setEnabled(false);
}

void TfrmInOutDetail::RefreshRecord()
{
    const BillStateFilter s = stateFilter();
    // Approved and Draft map across; any other choice queries every state.
    const InOutState state = s == BillStateFilter::Approved ? InOutState::Approved
                             : s == BillStateFilter::Draft  ? InOutState::Draft
                                                            : InOutState::All;
    const StockQuery st = InOutDetailStatement(dm().dialect(), Filter(), state);
    // Only 库存变动 gets the quantity mask; every other column stays plain.
    OpenQuery(st.sql, st.params, ColumnsOf(InOutDetailTitles(), {QStringLiteral("库存变动")}, {}),
              QStringLiteral("库存变动"), QStringLiteral("生成货品出入库明细报表错误,请重试："));
}

void TfrmInOutDetail::PrintRecord()
{
    PrintGrid(btInOutReport, beginDate(), endDate());
}
