// Posting benchmark: approves and unapproves a 50-line receipt against a
// stock table of 100 000 rows, and compares the time per bill with the same
// reads and writes issued as plain prepared SQL in one transaction (the
// floor, billbench.h). SQLite always; PostgreSQL when KUCUN_PG_PORT is set.
//
//   bench_posting [runs]
#include "billbench.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return billbench::runOneKind(BillReceipt, argc > 1 ? std::max(6, atoi(argv[1])) : 100);
}
