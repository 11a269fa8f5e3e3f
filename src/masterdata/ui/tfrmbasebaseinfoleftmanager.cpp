/*
 * Builds the search bar that list pages with a field search place under their toolbar, and turns
 * its input into a list query. Each time the field choice drops down, it is refilled from
 * FillComboBoxField and keeps the previous choice by caption. Search checks that a field is
 * chosen; SearchRecord then builds a condition with SearchCondition and hands it to RefreshRecord.
 * Enter in the field choice moves to the value box, and Enter in the value box runs the search.
 */
#include "tfrmbasebaseinfoleftmanager.h"

#include "masterdata/searchcondition.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TFieldComboBox::showPopup()
{
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void TFieldComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        // These keys are ignored so they propagate to the parent widgets instead of being taken by
        // the combo box's own key handling.
        event->ignore();
        return;
    case Qt::Key_Down:
    case Qt::Key_F4:
        // Down opens the list only with Alt. A plain Down falls through to the accept below, so
        // arrow keys cannot change the choice.
        if (event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier)) {
            showPopup();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Nothing can be typed into the field choice.
    event->accept();
}

TfrmBaseBaseInfoLeftManager::TfrmBaseBaseInfoLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseBaseInfoManager(dm, host, parent)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlSearch"));
    m_searchBar = new QHBoxLayout(bar);
    m_searchBar->setContentsMargins(8, 4, 8, 4);
    m_searchBar->setSpacing(6);
    m_searchBar->addWidget(new QLabel(QStringLiteral("查询字段 "), bar));
    cbbField = new TFieldComboBox(bar);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    cbbField->setMinimumWidth(120);
    m_searchBar->addWidget(cbbField);
    m_searchBar->addSpacing(8);
    m_searchBar->addWidget(new QLabel(QStringLiteral("查询内容"), bar));
    edtKey = new QLineEdit(bar);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setMinimumWidth(180);
    TfrmBaseKeepEnter(edtKey);
    m_searchBar->addWidget(edtKey);
    cbxLike = new QCheckBox(QStringLiteral("精确查询"), bar);
    cbxLike->setObjectName(QStringLiteral("cbxLike"));
    m_searchBar->addWidget(cbxLike);
    btnSearch = new QPushButton(QStringLiteral("查找(&S)"), bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_searchBar->addWidget(btnSearch);
    m_searchBar->addStretch();
    // Directly under the toolbar.
    mainLayout()->insertWidget(1, bar);

    connect(cbbField, &TFieldComboBox::aboutToShowPopup, this, &TfrmBaseBaseInfoLeftManager::refillFields);
    TfrmBaseKeepEnter(cbbField);
    // Qt calls the most recently installed filter first, so this one sees the combo box's keys
    // before any filter installed earlier.
    cbbField->installEventFilter(this);
    connect(edtKey, &QLineEdit::returnPressed, this, &TfrmBaseBaseInfoLeftManager::Search);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmBaseBaseInfoLeftManager::Search);
}

TfrmBaseBaseInfoLeftManager::~TfrmBaseBaseInfoLeftManager() = default;

bool TfrmBaseBaseInfoLeftManager::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the field choice moves on to the value box.
    if (watched == cbbField && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            edtKey->setFocus();
            // Returning true consumes the key, so the combo box never receives it.
            return true;
        }
    }
    return TfrmBaseBaseInfoManager::eventFilter(watched, event);
}

void TfrmBaseBaseInfoLeftManager::refillFields()
{
    // The refill clears the list, so the old choice is matched back by caption. If
    // FillComboBoxField no longer offers it, findText gives -1 and no field is selected, which
    // Search then rejects.
    const QString current = cbbField->currentText();
    cbbField->clear();
    // AddFieldChoice appends to m_fieldObjs and to the combo box together, so both are cleared
    // together to keep their indexes aligned.
    m_fieldObjs.clear();
    FillComboBoxField();
    const int i = cbbField->findText(current);
    cbbField->setCurrentIndex(i);
}

void TfrmBaseBaseInfoLeftManager::AddFieldChoice(const QString &enName, const QString &chName)
{
    m_fieldObjs.append(TFieldObj{enName, chName});
    // The column name is stored as item data, and Search reads it back with currentData; the
    // operator sees only the caption.
    cbbField->addItem(chName, enName);
}

void TfrmBaseBaseInfoLeftManager::Search()
{
    if (cbbField->currentText().trimmed().isEmpty() || cbbField->currentIndex() < 0) {
        ShowTip(QStringLiteral("请选择查询字段。"), CaptionTip);
        cbbField->showPopup();
        return;
    }
    const QString field = cbbField->currentData().toString();
    try {
        SearchRecord(field, edtKey->text().trimmed(), cbxLike->isChecked());
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmBaseBaseInfoLeftManager::SearchRecord(const QString &fieldName, const QString &value, bool exact)
{
    bool badDate = false;
    // The caption is passed too, so a date field can be recognised by its caption. If the value is
    // not a valid date, badDate is set, no query runs and the list keeps its rows.
    const SqlCondition cond = SearchCondition(dm().dialect(), fieldName, cbbField->currentText(), value, exact, &badDate);
    if (badDate) {
        ShowWarning(QStringLiteral("日期非法，请重新输入。格式如：2011-01-01"), CaptionWarning);
        return;
    }
    RefreshRecord(cond);
}
