#pragma once
// The account-set chooser "账套文件管理": lists the registry and lets the
// user enter one account set; in local mode also create one, delete one and
// change an account-set password.
#include "accountsets/accountsetregistry.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class QSqlQueryModel;
class QTableView;

class TfrmSelectDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDB(const RuntimeVars &vars, QWidget *parent = nullptr);
    ~TfrmSelectDB() override;

    // Shows the chooser modally. True when the user entered an account set;
    // vars.CurDBName is then its name. serverDialog is shown in network mode
    // when the registry cannot be reached (so the settings can be fixed).
    static bool Execute(RuntimeVars &vars, QWidget *parent = nullptr,
                        const std::function<void(QWidget *)> &serverDialog = {});

    // Opens the registry and loads the list; false (after the messages) when
    // the registry cannot be opened.
    bool OpenRegistry(const std::function<void(QWidget *)> &serverDialog = {});
    void LoadMultiDB();

    bool CanLogin = false;
    QString CurDBName;

    void EnterAccountSet();  // 登陆当前账套
    void AddAccountSet();    // 建立新的账套
    void DeleteAccountSet(); // 删除选中账套
    void ChangePassword();   // 修改账套密码

    QTableView *list() const { return m_list; }

protected:
    void done(int r) override;

private:
    // Name of the row the list stands on, trimmed; *hasRows tells whether the
    // list has any row.
    QString currentName(bool *hasRows) const;
    void closeRegistry();

    RuntimeVars m_vars;
    AccountSetRegistry m_registry;
    QSqlQueryModel *m_model;
    QTableView *m_list;
    QPushButton *m_btnLogin, *m_btnNew, *m_btnDelete, *m_btnPassword, *m_btnExit;
};
