#pragma once
// Common part of the two stock-movement reports ("货品出入库明细表" and
// "商品进出存汇总表"): the period of the current month and the product and
// warehouse filters of the left panel.
#include "reports/ui/tfrmbasequeryleftmanager.h"
#include "stock/inoutreports.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmInOutBase : public TfrmBaseQueryLeftManager {
    Q_OBJECT
public:
    // productWord names the goods in the labels of the product filters:
    // "货品" on the detail ("货品编码", …), "商品" on the summary.
    TfrmInOutBase(Tdm &dm, ScreenHost *host, const QString &productWord, const QString &warehouseLabel,
                  QWidget *parent = nullptr);

    // The period and the ticked, non-empty filters.
    InOutFilter Filter() const;

    QCheckBox *chkSpCode = nullptr;
    TButtonEdit *cbbSpCode = nullptr;
    QCheckBox *chkSpName = nullptr;
    TButtonEdit *cbbSpName = nullptr;
    QCheckBox *chkSpKg = nullptr;
    TButtonEdit *cbbSpKg = nullptr;
    QCheckBox *chkCK = nullptr;
    QComboBox *cbbCK = nullptr;

protected:
    // Report columns of titles: quantity and money columns get their masks.
    static QList<ReportColumn> ColumnsOf(const QStringList &titles, const QStringList &qty, const QStringList &money);
};
