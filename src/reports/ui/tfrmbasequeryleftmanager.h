#pragma once
// Query screen with the left panel "查询信息": the period ("开始日期 "
// dDate1, "结束日期 " dDate2), the button "生成报表" (btnCount, runs
// RefreshRecord) and below them the report's own filters, added with the
// helpers here: a check box that enables its box, choice boxes without
// typing and the state choice "状态选项".
#include "tfrmbasequerymanager.h"

#include <functional>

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
    // Any other widget under the filters.
    void addPanelWidget(QWidget *w);
    // Relabels the two dates ("起日 ", "止日 ").
    void setDateLabels(const QString &begin, const QString &end);
    QGridLayout *filterGrid() const { return m_grid; }

private:
    QGridLayout *m_grid;
    int m_row = 0;
    QButtonGroup *m_states = nullptr;
};
