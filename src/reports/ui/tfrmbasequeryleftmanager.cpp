#include "tfrmbasequeryleftmanager.h"

#include "foundation/prompter.h"
#include "foundation/ui/listtoolbar.h"
#include "foundation/ui/tbuttonedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmBaseQueryLeftManager::TfrmBaseQueryLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseQueryManager(dm, host, parent)
{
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
    m_grid->addWidget(lblDate1, m_row, 0, 1, 2);
    m_grid->addWidget(dDate1, m_row++, 2);
    m_grid->addWidget(lblDate2, m_row, 0, 1, 2);
    m_grid->addWidget(dDate2, m_row++, 2);
    btnCount = new QPushButton(QStringLiteral("生成报表"), tsQuery);
    btnCount->setObjectName(QStringLiteral("btnCount"));
    m_grid->addWidget(btnCount, m_row++, 0, 1, 3);
    connect(btnCount, &QPushButton::clicked, this, &TfrmBaseQueryLeftManager::Count);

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
    return check && check->isChecked() ? box->text().trimmed() : QString();
}

QString TfrmBaseQueryLeftManager::CheckedText(const QCheckBox *check, const QComboBox *box)
{
    return check && check->isChecked() ? box->currentText().trimmed() : QString();
}

BillStateFilter TfrmBaseQueryLeftManager::stateFilter() const
{
    if (rbSh && rbSh->isChecked())
        return BillStateFilter::Approved;
    if (rbNoSh && rbNoSh->isChecked())
        return BillStateFilter::Draft;
    return BillStateFilter::All;
}

void TfrmBaseQueryLeftManager::setStateFilter(BillStateFilter state)
{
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
    box->setReadOnly(true);
    box->setEnabled(false);
    connect(chk, &QCheckBox::toggled, box, &QWidget::setEnabled);
    connect(box, &TButtonEdit::buttonClicked, this, [box, pick] {
        QString chosen;
        RunShowingDbError([&] { chosen = pick(); });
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
    m_states->setExclusive(!noneChosen);
    auto radio = [&](QRadioButton *&b, const char *name, const QString &text) {
        b = new QRadioButton(text, group);
        b->setObjectName(QString::fromLatin1(name));
        m_states->addButton(b);
        l->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this] {
            m_states->setExclusive(true);
            Refresh();
        });
    };
    radio(rbSh, "rbSh", QStringLiteral("统计已审核单据"));
    radio(rbNoSh, "rbNoSh", QStringLiteral("统计未审核单据"));
    radio(rbAll, "rbAll", QStringLiteral("统计全部单据"));
    if (!noneChosen)
        setStateFilter(initial);
    m_grid->addWidget(group, m_row++, 0, 1, 3);
}

void TfrmBaseQueryLeftManager::addPanelWidget(QWidget *w)
{
    w->setParent(tsQuery);
    m_grid->addWidget(w, m_row++, 0, 1, 3);
}

void TfrmBaseQueryLeftManager::setDateLabels(const QString &begin, const QString &end)
{
    lblDate1->setText(begin);
    lblDate2->setText(end);
}
