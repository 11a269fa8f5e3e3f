#pragma once
// Bill list with the left query panel "查询导航" (year and month lists,
// search field and text with exact search, approval-state buttons) and the
// lines grid DBGridEh1 under the bill headers. The criteria are kept in a
// TSearchObj; every change of them reloads the list at once.
#include "foundation/scopedoverride.h"
#include "tfrmbasedatamanager.h"

#include "documents/billsearch.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDropDownBox;

class TfrmBaseDataLeftManager : public TfrmBaseDataManager {
    Q_OBJECT
public:
    TfrmBaseDataLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseDataLeftManager() override;

    // --- operations of the kind ----------------------------------------------------------
    // Fills the search field box (AddFieldChoice for each field).
    virtual void FillComboBoxField() {}
    // Reloads the bill headers for the criteria.
    virtual void SearchRecord(const QString &ABeginDate, const QString &AEndDate, const QString &AFieldName,
                              const QString &AFieldValue, bool ALike, TBillState ABs)
    {
        Q_UNUSED(ABeginDate); Q_UNUSED(AEndDate); Q_UNUSED(AFieldName); Q_UNUSED(AFieldValue); Q_UNUSED(ALike);
        Q_UNUSED(ABs);
    }
    // Loads the lines of the current bill (empties the lines grid when there
    // is none).
    virtual void LoadLines() {}

    // --- what the panel's controls do ------------------------------------------------------
    // A year entry ("今年", "去年", "前年", "上一年", "下一年").
    void ChooseYear(const QString &entry);
    // A month entry ("1月份" … "12月份", "全年", "上半年", "下半年").
    void ChooseMonth(const QString &entry);
    // "查询(&S)".
    void Search();
    // The three state buttons.
    void ChooseState(TBillState state);
    // Reruns SearchRecord with the current criteria (errors shown).
    void RunSearch();

    const TSearchObj &searchObj() const { return FSearch; }
    // The date lists count from this day (default today).
    static QDate today();
    // While it lives, the date lists count from the given day (tests).
    class TodayScope : ScopedOverride<QDate> {
    public:
        explicit TodayScope(const QDate &day);
    };

    // --- controls ------------------------------------------------------------------------------
    QWidget *pnlLeft;
    QListWidget *lbYear;
    QListWidget *lbMonth;
    TDropDownBox *cbbField;
    QLineEdit *edtValue;
    QCheckBox *cbxLike;
    QPushButton *btnSearch;
    QPushButton *btnShBill, *btnNoShBill, *btnAllBill;
    TDBGridEh *DBGridEh1;
    TGridDataSet *linesDataSet() const { return m_lines; }

protected:
    // Criteria of the opening: the current month, no field, all states, with
    // "今年" and the month's entry selected in the lists.
    void resetCriteria(bool selectEntries);
    void AddFieldChoice(const QString &column, const QString &title);

    TSearchObj FSearch;

private:
    void refillFields();
    TGridDataSet *m_lines;
};
