#pragma once
// Every modal dialog of the program is run through ExecDialog, so that a test
// can install a handler that drives the dialog without a blocking exec().
#include <QDialog>
#include <functional>

using DialogHandler = std::function<int(QDialog *)>;

// Runs the dialog: exec() normally; with a handler installed the dialog is
// shown (not modal) and the handler's return value is the result.
int ExecDialog(QDialog *dialog);

// Installs a handler for the life of a scope (nested scopes restore the outer one).
class DialogScope {
public:
    explicit DialogScope(DialogHandler handler);
    ~DialogScope();
    DialogScope(const DialogScope &) = delete;
    DialogScope &operator=(const DialogScope &) = delete;

private:
    DialogHandler m_prev;
};
