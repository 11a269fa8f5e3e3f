/*
 * Builds the left query panel of the report screens: a tab whose grid holds the date range, the
 * count button and the filter rows that subclasses add through the add helpers, each taking the
 * next grid row in call order. Filters added by role are recorded in m_shared. PanelCriteria reads
 * them into a ReportCriteria, and ApplyPanelCriteria writes one back into the boxes and check
 * boxes. Warehouse combos are refilled from the database when added and on every show, keeping the
 * current choice where it still exists.
 */
#include "tfrmbasequeryleftmanager.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/listtoolbar.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/lookuplists.h"
#include "masterdata/partners.h"
#include "masterdata/productclasses.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/tfrmeditspclass.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmBaseQueryLeftManager::TfrmBaseQueryLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseQueryManager(dm, host, parent)
{
    // The panel's width is held between 200 and 300 so that resizing goes to the splitter's other
    // pane.
    pgLeft = new QTabWidget(body());
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    pgLeft->setMinimumWidth(200);
    pgLeft->setMaximumWidth(300);
    tsQuery = new QWidget(pgLeft);
    tsQuery->setObjectName(QStringLiteral("tsQuery"));
    pgLeft->addTab(tsQuery, QStringLiteral("查询信息"));

    auto *v = new QVBoxLayout(tsQuery);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(6);
    // Column 2 holds the filter boxes and is the only column that stretches. Columns 0 and 1 hold
    // the check box and the label, and a label with no check box spans both.
    m_grid->setColumnStretch(2, 1);
    v->addLayout(m_grid);
    v->addStretch(1);

    auto dateEdit = [this](const char *name) {
        auto *e = new QDateEdit(tsQuery);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        return e;
    };
    lblDate1 = new QLabel(QStringLiteral("开始日期 "), tsQuery);
    dDate1 = dateEdit("dDate1");
    lblDate2 = new QLabel(QStringLiteral("结束日期 "), tsQuery);
    dDate2 = dateEdit("dDate2");
    // m_row is the next free grid row. Every add call places its row there and then advances it,
    // so the subclasses' filters appear below the count button in the order they are added.
    m_grid->addWidget(lblDate1, m_row, 0, 1, 2);
    m_grid->addWidget(dDate1, m_row++, 2);
    m_grid->addWidget(lblDate2, m_row, 0, 1, 2);
    m_grid->addWidget(dDate2, m_row++, 2);
    btnCount = new QPushButton(QStringLiteral("生成报表"), tsQuery);
    btnCount->setObjectName(QStringLiteral("btnCount"));
    m_grid->addWidget(btnCount, m_row++, 0, 1, 3);
    connect(btnCount, &QPushButton::clicked, this, &TfrmBaseQueryLeftManager::Count);

    // Index 0 puts the panel before the splitter's existing pane, and the stretch factors keep the
    // panel's width fixed while pane 1 takes the resize.
    body()->insertWidget(0, pgLeft);
    body()->setStretchFactor(0, 0);
    body()->setStretchFactor(1, 1);
}

TfrmBaseQueryLeftManager::~TfrmBaseQueryLeftManager() = default;

QDate TfrmBaseQueryLeftManager::beginDate() const
{
    return dDate1->date();
}

QDate TfrmBaseQueryLeftManager::endDate() const
{
    return dDate2->date();
}

void TfrmBaseQueryLeftManager::setPeriod(const QDate &begin, const QDate &end)
{
    dDate1->setDate(begin);
    dDate2->setDate(end);
}

void TfrmBaseQueryLeftManager::Count()
{
    Refresh();
}

QString TfrmBaseQueryLeftManager::CheckedText(const QCheckBox *check, const QLineEdit *box)
{
    // An unchecked or missing check box yields an empty text, which the criteria treat as no
    // condition. For example, a checked box holding " abc " gives "abc".
    return check && check->isChecked() ? box->text().trimmed() : QString();
}

QString TfrmBaseQueryLeftManager::CheckedText(const QCheckBox *check, const QComboBox *box)
{
    return check && check->isChecked() ? box->currentText().trimmed() : QString();
}

BillStateFilter TfrmBaseQueryLeftManager::stateFilter() const
{
    // rbSh and rbNoSh stay null until addStateChoice runs; without a state choice, or with none of
    // its buttons checked, the filter is All.
    if (rbSh && rbSh->isChecked())
        return BillStateFilter::Approved;
    if (rbNoSh && rbNoSh->isChecked())
        return BillStateFilter::Draft;
    return BillStateFilter::All;
}

void TfrmBaseQueryLeftManager::setStateFilter(BillStateFilter state)
{
    // A screen without a state choice ignores the state.
    if (!m_states)
        return;
    QRadioButton *b = state == BillStateFilter::Approved ? rbSh : state == BillStateFilter::Draft ? rbNoSh : rbAll;
    b->setChecked(true);
}

TButtonEdit *TfrmBaseQueryLeftManager::addPickFilter(const char *checkName, const QString &label, const char *boxName,
                                                     const std::function<QString()> &pick, QCheckBox **check)
{
    auto *chk = new QCheckBox(tsQuery);
    chk->setObjectName(QString::fromLatin1(checkName));
    auto *lbl = new QLabel(label, tsQuery);
    auto *box = new TButtonEdit(tsQuery);
    box->setObjectName(QString::fromLatin1(boxName));
    // The box is read-only and disabled until its check box is ticked, so its text changes only
    // through the picker.
    box->setReadOnly(true);
    box->setEnabled(false);
    connect(chk, &QCheckBox::toggled, box, &QWidget::setEnabled);
    connect(box, &TButtonEdit::buttonClicked, this, [box, pick] {
        QString chosen;
        // The picker runs through RunShowingDbError, which is meant to show any database error
        // instead of letting it leave the button handler.
        RunShowingDbError([&] { chosen = pick(); });
        // A blank result, as from a cancelled picker, keeps the box's previous text.
        if (!chosen.trimmed().isEmpty())
            box->setText(chosen.trimmed());
    });
    m_grid->addWidget(chk, m_row, 0);
    m_grid->addWidget(lbl, m_row, 1);
    m_grid->addWidget(box, m_row++, 2);
    if (check)
        *check = chk;
    return box;
}

QComboBox *TfrmBaseQueryLeftManager::addComboFilter(const char *checkName, const QString &label, const char *boxName,
                                                    const QStringList &items, QCheckBox **check)
{
    auto *chk = new QCheckBox(tsQuery);
    chk->setObjectName(QString::fromLatin1(checkName));
    auto *lbl = new QLabel(label, tsQuery);
    auto *box = new QComboBox(tsQuery);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setEditable(false);
    // The items are set once here; warehouse combos start empty and are filled by
    // fillWarehouseFilters.
    box->addItems(items);
    box->setEnabled(false);
    connect(chk, &QCheckBox::toggled, box, &QWidget::setEnabled);
    m_grid->addWidget(chk, m_row, 0);
    m_grid->addWidget(lbl, m_row, 1);
    m_grid->addWidget(box, m_row++, 2);
    if (check)
        *check = chk;
    return box;
}

// The choice has no check box and stays enabled. It is not recorded in m_shared, so PanelCriteria
// never reads it and the subclass must read it itself.
QComboBox *TfrmBaseQueryLeftManager::addChoice(const QString &label, const char *boxName, const QStringList &items)
{
    auto *lbl = new QLabel(label, tsQuery);
    auto *box = new QComboBox(tsQuery);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setEditable(false);
    box->addItems(items);
    m_grid->addWidget(lbl, m_row, 0, 1, 2);
    m_grid->addWidget(box, m_row++, 2);
    return box;
}

void TfrmBaseQueryLeftManager::addStateChoice(BillStateFilter initial, bool noneChosen)
{
    auto *group = new QGroupBox(QStringLiteral("状态选项"), tsQuery);
    group->setObjectName(QStringLiteral("gbState"));
    auto *l = new QVBoxLayout(group);
    l->setContentsMargins(6, 4, 6, 4);
    m_states = new QButtonGroup(this);
    // With noneChosen the group starts non-exclusive, so no button has to be checked; the first
    // click makes the group exclusive again.
    m_states->setExclusive(!noneChosen);
    auto radio = [&](QRadioButton *&b, const char *name, const QString &text) {
        b = new QRadioButton(text, group);
        b->setObjectName(QString::fromLatin1(name));
        m_states->addButton(b);
        l->addWidget(b);
        // Every click on a state button refreshes the report at once.
        connect(b, &QRadioButton::clicked, this, [this] {
            m_states->setExclusive(true);
            Refresh();
        });
    };
    radio(rbSh, "rbSh", QStringLiteral("统计已审核单据"));
    radio(rbNoSh, "rbNoSh", QStringLiteral("统计未审核单据"));
    radio(rbAll, "rbAll", QStringLiteral("统计全部单据"));
    // The initial state is applied only when a choice should be shown.
    if (!noneChosen)
        setStateFilter(initial);
    m_grid->addWidget(group, m_row++, 0, 1, 3);
}

void TfrmBaseQueryLeftManager::addPanelWidget(QWidget *w)
{
    // The widget is reparented to the query tab and spans all three columns of its row.
    w->setParent(tsQuery);
    m_grid->addWidget(w, m_row++, 0, 1, 3);
}

void TfrmBaseQueryLeftManager::setDateLabels(const QString &begin, const QString &end)
{
    lblDate1->setText(begin);
    lblDate2->setText(end);
}

namespace {
// The number before ")" of a category or warehouse box.
int idBefore(const QString &text)
{
    const std::optional<int> id = ParseIdName(text).id();
    // A missing or negative number gives UnusableFilterId.
    return id && *id >= 0 ? *id : TfrmBaseQueryLeftManager::UnusableFilterId;
}

// The partner box as the partner picker fills it: code, ")" and name (the
// code alone with ")" when the partner is gone).
QString partnerText(Tdm &dm, const QString &code)
{
    // If the partner cannot be loaded, the name stays empty and the text is the code followed by
    // ")".
    QString name;
    try {
        if (const auto partner = LoadPartner(dm, code))
            name = partner->CusName.trimmed();
    } catch (const DbError &) {
        // The filter still works on the code.
    }
    return code + QStringLiteral(")") + name;
}

QString boxText(const QCheckBox *check, const QWidget *box)
{
    // Pick boxes are read as line edits, and any other box as a combo box.
    if (auto *edit = qobject_cast<const QLineEdit *>(box))
        return TfrmBaseQueryLeftManager::CheckedText(check, edit);
    return TfrmBaseQueryLeftManager::CheckedText(check, qobject_cast<const QComboBox *>(box));
}
} // namespace

void TfrmBaseQueryLeftManager::addShared(FilterRole role, QCheckBox *check, QWidget *box)
{
    // m_shared keeps the order of the add calls. PanelCriteria walks it in that order, so a later
    // filter of the same role overwrites an earlier one.
    m_shared.push_back({role, check, box});
}

TButtonEdit *TfrmBaseQueryLeftManager::addPartnerFilter(const QString &label, QCheckBox **check)
{
    QCheckBox *chk = nullptr;
    TButtonEdit *box = addPickFilter(
        "chkUnit", label, "cbbUnit", [this] { return PickPartner(this->dm(), this); }, &chk);
    addShared(FilterRole::Partner, chk, box);
    if (check)
        *check = chk;
    return box;
}

TButtonEdit *TfrmBaseQueryLeftManager::addHandlerFilter(const QString &label, QCheckBox **check)
{
    QCheckBox *chk = nullptr;
    TButtonEdit *box = addPickFilter(
        "chkMan", label, "cbbMan", [this] { return PickEmployee(this->dm(), this); }, &chk);
    addShared(FilterRole::Handler, chk, box);
    if (check)
        *check = chk;
    return box;
}

TButtonEdit *TfrmBaseQueryLeftManager::addProductFilter(FilterRole role, const char *checkName, const QString &label,
                                                        const char *boxName, QCheckBox **check)
{
    // The product picker without a warehouse; the box takes the chosen
    // product's code, name or specification.
    const QString field = role == FilterRole::ProductName   ? QStringLiteral("SpName")
                          : role == FilterRole::ProductSpec ? QStringLiteral("SpKg")
                                                            : QString();
    QCheckBox *chk = nullptr;
    TButtonEdit *box = addPickFilter(
        checkName, label, boxName,
        [this, field] {
            // Only the first chosen product is used.
            const QStringList codes = PickProducts(this->dm(), this);
            if (codes.isEmpty())
                return QString();
            return field.isEmpty() ? codes.first() : this->dm().GetSpField(codes.first(), field);
        },
        &chk);
    addShared(role, chk, box);
    if (check)
        *check = chk;
    return box;
}

TButtonEdit *TfrmBaseQueryLeftManager::addCategoryFilter(QCheckBox **check)
{
    QCheckBox *chk = nullptr;
    TButtonEdit *box = addPickFilter(
        "chkClass", QStringLiteral("商品类别"), "cbbClass",
        [this] {
            TfrmEditSpClass dlg(this->dm(), this);
            return dlg.Execute();
        },
        &chk);
    addShared(FilterRole::Category, chk, box);
    if (check)
        *check = chk;
    return box;
}

TButtonEdit *TfrmBaseQueryLeftManager::addInOutTypeFilter(const QString &label, const char *boxName, QCheckBox **check)
{
    QCheckBox *chk = nullptr;
    TButtonEdit *box = addPickFilter(
        "chkType", label, boxName, [this] { return PickLookupName(this->dm(), this, LookupInOutTypes); }, &chk);
    addShared(FilterRole::InOutType, chk, box);
    if (check)
        *check = chk;
    return box;
}

QComboBox *TfrmBaseQueryLeftManager::addWarehouseFilter(const QString &label, QCheckBox **check)
{
    QCheckBox *chk = nullptr;
    QComboBox *box = addComboFilter("chkCK", label, "cbbCK", {}, &chk);
    addShared(FilterRole::Warehouse, chk, box);
    if (check)
        *check = chk;
    // The refill covers every warehouse combo already recorded, not just the new one.
    fillWarehouseFilters();
    return box;
}

void TfrmBaseQueryLeftManager::fillWarehouseFilters()
{
    // Skips the database query when the screen has no warehouse filter.
    if (std::none_of(m_shared.cbegin(), m_shared.cend(),
                     [](const SharedFilter &f) { return f.role == FilterRole::Warehouse; }))
        return;
    QStringList warehouses;
    try {
        warehouses = WarehouseChoices(dm());
    } catch (const DbError &) {
        // The lists stay empty; the report's build tells of the database's trouble.
    }
    for (const SharedFilter &f : m_shared) {
        if (f.role != FilterRole::Warehouse)
            continue;
        // The cast holds because addWarehouseFilter records the Warehouse role only with a
        // QComboBox.
        auto *box = static_cast<QComboBox *>(f.box);
        const QString current = box->currentText();
        box->clear();
        box->addItems(warehouses);
        // The previous choice is kept by its text; if that warehouse has gone, the combo falls
        // back to its first item.
        const int i = box->findText(current);
        if (i >= 0)
            box->setCurrentIndex(i);
    }
}

void TfrmBaseQueryLeftManager::FormShow()
{
    // The lists are refilled before the base show, so warehouses added since the last show appear.
    fillWarehouseFilters();
    TfrmBaseQueryManager::FormShow();
}

ReportCriteria TfrmBaseQueryLeftManager::PanelCriteria() const
{
    ReportCriteria c;
    c.from = beginDate();
    c.to = endDate();
    c.state = stateFilter();
    for (const SharedFilter &f : m_shared) {
        const QString text = boxText(f.check, f.box);
        switch (f.role) {
        case FilterRole::Partner:
            // The partner's code is the key before ")"; for example, "C01)Acme" gives "C01". An
            // empty text leaves unitGiven false and adds no partner condition.
            if (!text.isEmpty()) {
                c.unitCode = ParseIdName(text).key;
                c.unitGiven = true;
            }
            break;
        case FilterRole::Handler: c.man = text; break;
        case FilterRole::ProductCode: c.spCode = text; break;
        case FilterRole::ProductName: c.spName = text; break;
        case FilterRole::ProductSpec: c.spKg = text; break;
        case FilterRole::InOutType: c.inOutType = text; break;
        case FilterRole::Category:
            // An empty category or warehouse text leaves the id at -1, which adds no condition.
            if (!text.isEmpty())
                c.classId = idBefore(text);
            break;
        case FilterRole::Warehouse:
            if (!text.isEmpty())
                c.warehouseId = idBefore(text);
            break;
        }
    }
    return c;
}

void TfrmBaseQueryLeftManager::ApplyPanelCriteria(const ReportCriteria &c)
{
    setPeriod(c.from, c.to);
    setStateFilter(c.state);
    for (const SharedFilter &f : m_shared) {
        if (f.role == FilterRole::Warehouse) {
            auto *box = static_cast<QComboBox *>(f.box);
            // The warehouse check box is ticked only for an id of 0 or more. The loop selects the
            // item with a matching id, the last one if several match; with no match, the current
            // selection stays.
            f.check->setChecked(c.warehouseId >= 0);
            for (int i = 0; c.warehouseId >= 0 && i < box->count(); ++i) {
                if (idBefore(box->itemText(i)) == c.warehouseId)
                    box->setCurrentIndex(i);
            }
            continue;
        }
        QString text;
        switch (f.role) {
        case FilterRole::Partner:
            // unitGiven is not consulted here: an empty code leaves the box empty and unchecked.
            if (!c.unitCode.isEmpty())
                text = partnerText(dm(), c.unitCode);
            break;
        case FilterRole::Handler: text = c.man; break;
        case FilterRole::ProductCode: text = c.spCode; break;
        case FilterRole::ProductName: text = c.spName; break;
        case FilterRole::ProductSpec: text = c.spKg; break;
        case FilterRole::InOutType: text = c.inOutType; break;
        case FilterRole::Category:
            if (c.classId >= 0) {
                // If the category's text cannot be read or is empty, the fallback "id)" lets
                // idBefore read the same id back; for example, classId 7 gives "7)".
                try {
                    text = ProductClassText(dm(), c.classId);
                } catch (const DbError &) {
                }
                if (text.isEmpty())
                    text = QString::number(c.classId) + QStringLiteral(")");
            }
            break;
        case FilterRole::Warehouse: break;
        }
        // The check box is ticked exactly when the text is non-empty, so PanelCriteria later reads
        // back the values applied here.
        f.check->setChecked(!text.isEmpty());
        // This relies on every shared box other than a warehouse combo being a line edit, as the
        // boxes made by addPickFilter are.
        static_cast<QLineEdit *>(f.box)->setText(text);
    }
}
