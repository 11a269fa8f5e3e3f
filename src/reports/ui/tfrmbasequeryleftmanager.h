#pragma once
// Query screen with the left panel "查询信息": the period ("开始日期 "
// dDate1, "结束日期 " dDate2), the button "生成报表" (btnCount, runs
// RefreshRecord) and below them the report's own filters, added with the
// helpers here: a check box that enables its box, choice boxes without
// typing and the state choice "状态选项". The filters most reports share
// (partner, handler, product, category, warehouse, in/out type) have adders
// of their own; PanelCriteria reads them, with the period and the state,
// into the report criteria, and ApplyPanelCriteria sets them back.
#include "tfrmbasequerymanager.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TButtonEdit;

class TfrmBaseQueryLeftManager : public TfrmBaseQueryManager {
    Q_OBJECT
public:
    TfrmBaseQueryLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseQueryLeftManager() override;

    QDate beginDate() const;
    QDate endDate() const;
    void setPeriod(const QDate &begin, const QDate &end);
    // "生成报表".
    void Count();

    // The text of a filter box when its check box is ticked (trimmed),
    // otherwise empty: an unticked box, or a ticked empty one, adds nothing.
    static QString CheckedText(const QCheckBox *check, const QLineEdit *box);
    static QString CheckedText(const QCheckBox *check, const QComboBox *box);

    // What a shared filter box stands for in the criteria.
    enum class FilterRole { Partner, Handler, ProductCode, ProductName, ProductSpec, Category, Warehouse, InOutType };
    // A ticked box whose text starts with no number (a category or
    // warehouse) gives this id.
    static constexpr int UnusableFilterId = -2;

    // The period, the state choice and every shared filter, read off the
    // panel: an unticked or empty box adds nothing; the partner box gives the
    // code before ")", the category and warehouse boxes the number before it.
    ReportCriteria PanelCriteria() const;
    // Sets the period, the state choice and the shared filters from
    // criteria, ticking the boxes that get a value and clearing the others.
    void ApplyPanelCriteria(const ReportCriteria &c);

    // The state choice, when the screen has one.
    BillStateFilter stateFilter() const;
    void setStateFilter(BillStateFilter state);

    // --- controls -----------------------------------------------------------------------------------
    QTabWidget *pgLeft;
    QWidget *tsQuery;
    QLabel *lblDate1, *lblDate2;
    QDateEdit *dDate1, *dDate2;
    QPushButton *btnCount;
    // The state choice (null until addStateChoice).
    QRadioButton *rbSh = nullptr, *rbNoSh = nullptr, *rbAll = nullptr;

protected:
    // A row "label [box]" with a check box in front that enables the box.
    // The box takes no typing; its side button runs pick, whose non-empty
    // answer becomes the box's text.
    TButtonEdit *addPickFilter(const char *checkName, const QString &label, const char *boxName,
                               const std::function<QString()> &pick, QCheckBox **check);
    // The same with a choice box without typing.
    QComboBox *addComboFilter(const char *checkName, const QString &label, const char *boxName,
                              const QStringList &items, QCheckBox **check);
    // A labelled choice box without typing, without check box.
    QComboBox *addChoice(const QString &label, const char *boxName, const QStringList &items);
    // "状态选项" with "统计已审核单据", "统计未审核单据", "统计全部单据";
    // clicking one rebuilds the report. initial All with noneChosen leaves
    // every button unchecked (every state counts until one is chosen).
    void addStateChoice(BillStateFilter initial, bool noneChosen = false);
    // The shared filters. Partner: chkUnit/cbbUnit with the partner picker;
    // handler: chkMan/cbbMan with the employee picker; product code, name
    // and specification: the product picker, the box taking the chosen
    // product's field; category: chkClass/cbbClass "商品类别" with the
    // category dialog; in/out type: chkType with the lookup list of types;
    // warehouse:
    // chkCK/cbbCK listing every warehouse, listed again each time the
    // screen is shown (keeping the choice).
    TButtonEdit *addPartnerFilter(const QString &label, QCheckBox **check);
    TButtonEdit *addHandlerFilter(const QString &label, QCheckBox **check);
    TButtonEdit *addProductFilter(FilterRole role, const char *checkName, const QString &label, const char *boxName,
                                  QCheckBox **check);
    TButtonEdit *addCategoryFilter(QCheckBox **check);
    TButtonEdit *addInOutTypeFilter(const QString &label, const char *boxName, QCheckBox **check);
    QComboBox *addWarehouseFilter(const QString &label, QCheckBox **check);
    // Lists the warehouses again in every warehouse filter.
    void fillWarehouseFilters();
    void FormShow() override;
    // Any other widget under the filters.
    void addPanelWidget(QWidget *w);
    // Relabels the two dates ("起日 ", "止日 ").
    void setDateLabels(const QString &begin, const QString &end);
    QGridLayout *filterGrid() const { return m_grid; }

private:
    struct SharedFilter {
        FilterRole role;
        QCheckBox *check;
        QWidget *box;
    };
    void addShared(FilterRole role, QCheckBox *check, QWidget *box);

    QGridLayout *m_grid;
    std::vector<SharedFilter> m_shared;
    int m_row = 0;
    QButtonGroup *m_states = nullptr;
};
