#include "cli.h"

std::function<void(const QString &)> DemoApprover(Tdm &dm)
{
    Q_UNUSED(dm);
    return [](const QString &) {};
}
