#pragma once
// Workstations racing on bills: each worker thread opens its own data
// module and, as many times as asked, takes a bill at random and approves it
// from the list, approves it from the editor or unapproves it from the list.
// For the posting tests of every kind. Header only: the tests that use it
// link the posting.
#include "documents/posting.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QMutex>
#include <QStringList>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

struct RaceBill {
    QString code;
    BillKind kind;
};

struct RaceResult {
    std::vector<int> net; // per bill: successful approvals minus successful unapprovals
    int successes = 0;
    QStringList failures; // texts of outcomes that were neither done nor a refusal
};

inline RaceResult RunPostingRace(TestAccountSet &ts, const QList<RaceBill> &bills, int workers, int opsPerWorker,
                                 unsigned seed)
{
    std::vector<std::vector<int>> approvals(workers, std::vector<int>(bills.size())),
        unapprovals(workers, std::vector<int>(bills.size()));
    std::atomic<int> ready{0};
    RaceResult result;
    QMutex failureMutex;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            std::unique_ptr<Tdm> own = ts.openAnother();
            Posting posting(*own);
            posting.maxAttempts = 20;
            std::mt19937 rnd(seed + unsigned(w));
            ++ready;
            while (ready.load() < workers)
                std::this_thread::yield();
            for (int i = 0; i < opsPerWorker; ++i) {
                const RaceBill &b = bills[int(rnd() % bills.size())];
                const int index = int(&b - bills.data());
                const int how = int(rnd() % 3);
                Outcome o;
                if (how == 0)
                    o = posting.ConfirRecord(b.kind, b.code);
                else if (how == 1)
                    o = posting.ApproveBill(b.code, false, b.kind);
                else
                    o = posting.CancelRecord(b.kind, b.code);
                if (o.ok()) {
                    (how == 2 ? unapprovals : approvals)[w][index]++;
                } else if (o.kind != Outcome::Kind::Warning) {
                    QMutexLocker lock(&failureMutex);
                    result.failures << o.text();
                }
            }
        });
    }
    for (auto &t : threads)
        t.join();
    result.net.assign(bills.size(), 0);
    for (int b = 0; b < bills.size(); ++b)
        for (int w = 0; w < workers; ++w) {
            result.net[b] += approvals[w][b] - unapprovals[w][b];
            result.successes += approvals[w][b] + unapprovals[w][b];
        }
    return result;
}
