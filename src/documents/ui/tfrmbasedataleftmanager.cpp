/*
 * Builds a bill list whose left panel holds year and month lists, a field search and three
 * approval-state buttons, plus a lines grid under the headers grid. Every panel control writes
 * into the shared criteria FSearch and then calls RunSearch, which hands those criteria to the
 * virtual SearchRecord a bill kind overrides. Changing the current header row reloads the lines
 * through the virtual LoadLines. The constructor only fills FSearch and selects list entries; it
 * runs no query.
 */
#include "tfrmbasedataleftmanager.h"
#include "tdropdownbox.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Default-constructed, so it stays invalid until a TodayScope sets it.
QDate g_today;
}

TfrmBaseDataLeftManager::TodayScope::TodayScope(const QDate &day) : ScopedOverride(g_today, day)
{
}

QDate TfrmBaseDataLeftManager::today()
{
    // An invalid override means no TodayScope is active, so the real system date is used.
    return g_today.isValid() ? g_today : QDate::currentDate();
}

TfrmBaseDataLeftManager::TfrmBaseDataLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseDataManager(dm, host, parent), m_lines(new TGridDataSet(this))
{
    // Left query panel.
    pnlLeft = new QFrame(body());
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setMinimumWidth(170);
    pnlLeft->setMaximumWidth(260);
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(6, 0, 6, 6);
    left->setSpacing(6);
    auto *caption = new QLabel(QStringLiteral("查询导航"), pnlLeft);
    caption->setObjectName(QStringLiteral("lblNav"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setMinimumHeight(26);
    caption->setStyleSheet(QStringLiteral("QLabel { background: rgb(218,236,249); font-weight: bold; border-bottom: 1px solid rgb(180,200,220); }"));
    left->addWidget(caption);

    auto *yearBox = new QGroupBox(QStringLiteral("年度"), pnlLeft);
    auto *yl = new QVBoxLayout(yearBox);
    yl->setContentsMargins(4, 4, 4, 4);
    lbYear = new QListWidget(yearBox);
    lbYear->setObjectName(QStringLiteral("lbYear"));
    lbYear->addItems(YearEntries());
    // Sizes the year list to show every entry without scrolling: with 20 px rows and 5 entries it
    // is fixed at 106 px.
    lbYear->setFixedHeight(lbYear->sizeHintForRow(0) * lbYear->count() + 6);
    yl->addWidget(lbYear);
    left->addWidget(yearBox);

    auto *monthBox = new QGroupBox(QStringLiteral("月份"), pnlLeft);
    auto *ml = new QVBoxLayout(monthBox);
    ml->setContentsMargins(4, 4, 4, 4);
    lbMonth = new QListWidget(monthBox);
    lbMonth->setObjectName(QStringLiteral("lbMonth"));
    lbMonth->addItems(MonthEntries());
    ml->addWidget(lbMonth);
    // Stretch 1 gives the month list the panel's spare height; the other boxes keep their natural
    // size.
    left->addWidget(monthBox, 1);

    auto *searchBox = new QGroupBox(QStringLiteral("单据查询"), pnlLeft);
    auto *sl = new QVBoxLayout(searchBox);
    sl->setContentsMargins(4, 4, 4, 4);
    sl->setSpacing(4);
    sl->addWidget(new QLabel(QStringLiteral("查询字段"), searchBox));
    cbbField = new TDropDownBox(searchBox);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    sl->addWidget(cbbField);
    sl->addWidget(new QLabel(QStringLiteral("查询内容"), searchBox));
    edtValue = new QLineEdit(searchBox);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    sl->addWidget(edtValue);
    auto *row = new QHBoxLayout;
    // When ticked, FLike becomes false in Search, so ticking asks for an exact match.
    cbxLike = new QCheckBox(QStringLiteral("确精查询"), searchBox);
    cbxLike->setObjectName(QStringLiteral("cbxLike"));
    btnSearch = new QPushButton(QStringLiteral("查询(&S)"), searchBox);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    row->addWidget(cbxLike);
    row->addStretch(1);
    row->addWidget(btnSearch);
    sl->addLayout(row);
    left->addWidget(searchBox);

    auto *stateBox = new QGroupBox(QStringLiteral("审核状态"), pnlLeft);
    auto *stl = new QVBoxLayout(stateBox);
    stl->setContentsMargins(4, 4, 4, 4);
    stl->setSpacing(4);
    // Exclusive, so checking one state button unchecks the other two.
    auto *states = new QButtonGroup(this);
    states->setExclusive(true);
    // Captures locals by reference, which is sound only because it is called within this
    // constructor.
    auto stateButton = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, stateBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        states->addButton(b);
        stl->addWidget(b);
    };
    stateButton(btnShBill, "btnShBill", QStringLiteral("查看已审核单据"));
    stateButton(btnNoShBill, "btnNoShBill", QStringLiteral("查看未审核单据"));
    stateButton(btnAllBill, "btnAllBill", QStringLiteral("查看全部单据"));
    // The panel opens with the all-bills button checked.
    btnAllBill->setChecked(true);
    left->addWidget(stateBox);

    // Index 0 puts the panel left of the grids; stretch 0 keeps it within its 170–260 px range
    // while the grids take any resize.
    body()->insertWidget(0, pnlLeft);
    body()->setStretchFactor(0, 0);
    body()->setStretchFactor(1, 1);

    // Lines of the current bill under the headers.
    DBGridEh1 = new TDBGridEh(gridArea());
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(m_lines);
    DBGridEh1->setTitleSort(false);
    applyGridFont(DBGridEh1);
    gridArea()->addWidget(DBGridEh1);
    // The headers grid (index 0) and the lines grid (index 1) share extra height 3:2.
    gridArea()->setStretchFactor(0, 3);
    gridArea()->setStretchFactor(1, 2);

    connect(lbYear, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { ChooseYear(it->text()); });
    connect(lbMonth, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { ChooseMonth(it->text()); });
    // The field choices are rebuilt each time the drop-down is about to open, so FillComboBoxField
    // can reflect the kind's current fields.
    connect(cbbField, &TDropDownBox::aboutToShowPopup, this, &TfrmBaseDataLeftManager::refillFields);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmBaseDataLeftManager::Search);
    connect(edtValue, &QLineEdit::returnPressed, this, &TfrmBaseDataLeftManager::Search);
    TfrmBaseKeepEnter(edtValue);
    connect(btnShBill, &QPushButton::clicked, this, [this] { ChooseState(bsComfir); });
    connect(btnNoShBill, &QPushButton::clicked, this, [this] { ChooseState(bsCancel); });
    connect(btnAllBill, &QPushButton::clicked, this, [this] { ChooseState(bsAll); });
    // The DbError is caught here because an exception must not leave a Qt slot.
    connect(this, &TfrmBaseDataManager::currentBillChanged, this, [this] {
        try {
            LoadLines();
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
        }
    });

    resetCriteria(true);
}

TfrmBaseDataLeftManager::~TfrmBaseDataLeftManager() = default;

void TfrmBaseDataLeftManager::resetCriteria(bool selectEntries)
{
    // Criteria are replaced wholesale; with selectEntries false the list selections are left as
    // the user set them.
    FSearch = DefaultSearch(today());
    if (!selectEntries)
        return;
    const auto years = lbYear->findItems(QStringLiteral("今年"), Qt::MatchExactly);
    if (!years.isEmpty())
        lbYear->setCurrentItem(years.first());
    // In March, for example, this looks for the entry "3月份".
    const auto months = lbMonth->findItems(QStringLiteral("%1月份").arg(today().month()), Qt::MatchExactly);
    if (!months.isEmpty())
        lbMonth->setCurrentItem(months.first());
}

void TfrmBaseDataLeftManager::AddFieldChoice(const QString &column, const QString &title)
{
    cbbField->addItem(title, column);
}

void TfrmBaseDataLeftManager::refillFields()
{
    const QString current = cbbField->currentText();
    // Signals stay blocked while the box is cleared and refilled, so listeners do not see the
    // passing empty and re-added selections; the earlier blocking state is restored, not simply
    // cleared.
    const bool blocked = cbbField->blockSignals(true);
    cbbField->clear();
    FillComboBoxField();
    // Selection is restored by visible title; if that title is no longer offered, findText yields
    // -1 and the box is left without a selection.
    cbbField->setCurrentIndex(cbbField->findText(current));
    cbbField->blockSignals(blocked);
}

void TfrmBaseDataLeftManager::RunSearch()
{
    try {
        // A DbError from the kind's query is shown rather than propagated, so every panel control
        // can call this directly.
        SearchRecord(FSearch.FBeginDate, FSearch.FEndDate, FSearch.FFieldName, FSearch.FFieldValue, FSearch.FLike,
                     FSearch.FBs);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmBaseDataLeftManager::ChooseYear(const QString &entry)
{
    // The list is reloaded only when ApplyYearEntry returns true.
    if (ApplyYearEntry(FSearch, entry, today()))
        RunSearch();
}

void TfrmBaseDataLeftManager::ChooseMonth(const QString &entry)
{
    if (ApplyMonthEntry(FSearch, entry))
        RunSearch();
}

void TfrmBaseDataLeftManager::Search()
{
    // Without a field, the user gets a tip and the drop-down is opened for them instead of a query
    // running.
    if (cbbField->currentText().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择查询字段。"), CaptionTip);
        cbbField->showPopup();
        return;
    }
    // Uses the item data (the column given to AddFieldChoice), not the visible title.
    FSearch.FFieldName = cbbField->currentData().toString();
    FSearch.FFieldValue = edtValue->text().trimmed();
    FSearch.FLike = !cbxLike->isChecked();
    RunSearch();
}

void TfrmBaseDataLeftManager::ChooseState(TBillState state)
{
    FSearch.FBs = state;
    // Keeps the buttons in step when this is called from code rather than by a click.
    QPushButton *b = state == bsComfir ? btnShBill : state == bsCancel ? btnNoShBill : btnAllBill;
    if (!b->isChecked())
        b->setChecked(true);
    RunSearch();
}
