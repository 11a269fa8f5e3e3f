// How soon one workstation sees another's commit, and what telling costs.
// On each engine: the time from the commit of a statement on a second
// connection to the strip "数据已被其他工作站更改，点击刷新" shown on a page
// of the first (goal: below 0.5 s on one machine); and 1000 small commits
// with the notices on and off while nobody else listens.
#include "foundation/datachanges.h"
#include "foundation/tdm.h"
#include "foundation/ui/changewatch.h"
#include "testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double commitsSeconds(Tdm &dm, int n)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        dm.exec(QStringLiteral("UPDATE ZlCompany SET CompanyName = CompanyName"));
    return double(t.nsecsElapsed()) / 1e9;
}

void run(bool network)
{
    const char *engine = network ? "postgres" : "sqlite";
    TestAccountSet ts(network);
    if (!ts.ok()) {
        std::printf("%s: skipped (no server configured)\n", engine);
        return;
    }
    Tdm &mine = ts.dm();
    if (!mine.changes()) {
        std::printf("%s: cannot listen\n", engine);
        return;
    }
    std::unique_ptr<Tdm> other = ts.openAnother();

    const int rounds = 30;
    std::vector<double> ms;
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    Q_UNUSED(layout);
    for (int i = 0; i < rounds; ++i) {
        // A fresh page each round: the first change acts at once.
        auto *watch = new TChangeWatch(mine, &page, {QStringLiteral("zlcompany")}, {});
        QElapsedTimer t;
        t.start();
        other->exec(QStringLiteral("UPDATE ZlCompany SET CompanyName = CompanyName"));
        while (watch->strip()->isHidden() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        delete watch->strip();
        delete watch;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: commit to strip on the other workstation: median %.1f ms, worst %.1f ms (goal < 500 ms, %d "
                "rounds)\n",
                engine, ms[ms.size() / 2], ms.back(), rounds);

    // Nobody else listens: the notices' cost on small commits.
    other.reset();
    const int n = 1000;
    commitsSeconds(mine, 100);
    // Off and on take turns; the best of three rounds of each is kept, so
    // that a busy moment of the machine does not count for one side only.
    double off = 1e9;
    double on = 1e9;
    for (int round = 0; round < 3; ++round) {
        mine.vars().ChangeTip = false;
        off = std::min(off, commitsSeconds(mine, n));
        mine.vars().ChangeTip = true;
        on = std::min(on, commitsSeconds(mine, n));
    }
    std::printf("%s: %d commits alone: notices off %.3f s, on %.3f s (ratio %.2f)\n", engine, n, off, on,
                on / std::max(off, 1e-9));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    run(false);
    run(true);
    return 0;
}
