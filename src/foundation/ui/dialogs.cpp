#include "dialogs.h"

namespace {
DialogHandler g_handler;
}

int ExecDialog(QDialog *dialog)
{
    if (!g_handler)
        return dialog->exec();
    // Take a copy: the handler may open a nested dialog with its own scope.
    DialogHandler h = g_handler;
    dialog->show();
    const int r = h(dialog);
    if (dialog->isVisible())
        dialog->done(r);
    return dialog->result() == r ? r : dialog->result();
}

DialogScope::DialogScope(DialogHandler handler) : m_prev(g_handler)
{
    g_handler = std::move(handler);
}

DialogScope::~DialogScope()
{
    g_handler = std::move(m_prev);
}
