// Transfer posting benchmark: approves and unapproves a 50-line warehouse
// transfer against a stock table of 100 000 rows (half of its goods have a
// row in the target already), and compares the time per bill with the same
// reads and writes issued as plain prepared SQL in one transaction (the
// floor, billbench.h: target and source row of each line). SQLite always;
// PostgreSQL when KUCUN_PG_PORT is set.
//
//   bench_transfer [runs]
#include "billbench.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return billbench::runOneKind(BillTransfer, argc > 1 ? std::max(6, atoi(argv[1])) : 60);
}
