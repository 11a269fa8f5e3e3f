#pragma once
// Master-data list with a search bar: field choice cbbField (refilled by
// FillComboBoxField each time it drops down), value box edtKey, check box
// cbxLike "精确查询" and btnSearch "查找(&S)".
#include "tfrmbasebaseinfomanager.h"

#include <QComboBox>
#include <QList>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// One choice of the search bar's field list.
struct TFieldObj {
    QString FEnName; // column used in the condition
    QString FChName; // caption shown
};

// The field choice: no typing; drops down refilled by the screen.
class TFieldComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void aboutToShowPopup();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TfrmBaseBaseInfoLeftManager : public TfrmBaseBaseInfoManager {
    Q_OBJECT
public:
    TfrmBaseBaseInfoLeftManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseBaseInfoLeftManager() override;

    // Appends the screen's TFieldObj choices to cbbField (empty in the base;
    // concrete screens call AddFieldChoice for each).
    virtual void FillComboBoxField() {}
    // Builds the condition (blank value: all rows; a field captioned with
    // "日期": the one day, after checking the date; exact: "="; else LIKE
    // '%value%') and calls RefreshRecord with it.
    virtual void SearchRecord(const QString &fieldName, const QString &value, bool exact);

    // btnSearch: field chosen? then SearchRecord(FEnName, trimmed value, cbxLike).
    void Search();

    TFieldComboBox *cbbField;
    QLineEdit *edtKey;
    QCheckBox *cbxLike;
    QPushButton *btnSearch;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void AddFieldChoice(const QString &enName, const QString &chName);
    // Row of the search bar, for extra buttons of a concrete list.
    QHBoxLayout *searchBar() const { return m_searchBar; }

private:
    void refillFields();
    QList<TFieldObj> m_fieldObjs;
    QHBoxLayout *m_searchBar;
};
