#pragma once
// A report of the report centre on the query screen with period panel: it
// knows its statement (ReportId), builds it from the panel's criteria,
// prints the rows it shows with its report kind, and takes criteria handed
// over from another report (drill-down).
#include "tfrmbasequeryleftmanager.h"

class TfrmReportBase : public TfrmBaseQueryLeftManager {
    Q_OBJECT
public:
    TfrmReportBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent = nullptr);

    ReportId reportId() const { return m_id; }
    // The criteria of the panel as they stand. The base reads the period,
    // the state and the shared filters (PanelCriteria).
    virtual ReportCriteria Criteria() const;
    // Sets the panel from criteria (period, filters, state); the caller
    // rebuilds. The base sets the period, the state and the shared filters.
    virtual void ApplyCriteria(const ReportCriteria &c);

    void RefreshRecord() override;
    void PrintRecord() override;

signals:
    // A build finished (ok: the result set is open).
    void built(bool ok);

protected:
    QString moduleName() const override { return m_menu; }
    void setModuleName(const QString &menu) { m_menu = menu; }
    // The report kind of the printout.
    virtual TBillType printKind() const = 0;
    // In/out type printed with the period ("统计出库报表" …); empty for none.
    virtual QString printInOutType() const { return QString(); }
    // Database errors shown as warnings (stocktake and transfer details).
    bool m_warnOnError = false;

private:
    ReportId m_id;
    QString m_menu;
};
