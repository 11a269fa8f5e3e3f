#pragma once
// Fixture for data tests on both engines. A test function adds the engine
// column with addEngines() in its _data function and builds a TestAccountSet
// from QFETCH(bool, network). The local engine uses a fresh copy of a seeded
// file; the network engine a fresh database on the throw-away server of
// scripts/run-tests.sh (copied from a seeded template database).
#include "foundation/tdm.h"
#include <QTemporaryDir>
#include <memory>

namespace testdb {
// Adds the bool column "network" with the rows "sqlite" and "postgres".
void addEngines();
// The "network" value of the current test row (the column addEngines()
// adds); false in a test without rows.
bool currentNetwork();
// Whether the network-mode server is configured (KUCUN_PG_PORT set).
bool serverAvailable();
// Writes SysSet.ini of a test home for the engine (server settings from the
// environment). Returns the runtime values of that home.
RuntimeVars prepareHome(const QString &home, bool network);
// Warehouses with IDs 1-4 and products with the given codes, for tests that
// store bills through the stores (a save refuses a warehouse or product the
// master data do not hold).
void addBillMasters(Tdm &dm, const QStringList &productCodes);
} // namespace testdb

class TestAccountSet {
public:
    // Creates a home folder, SysSet.ini and an account set (seeded like a
    // new one) and opens a data module on it. With network and no server
    // configured the test is skipped by QSKIP in the caller: check ok().
    explicit TestAccountSet(bool network, const QString &dbName = QString());
    ~TestAccountSet();

    bool ok() const { return m_ok; }
    Tdm &dm() { return *m_dm; }
    RuntimeVars vars() const { return m_vars; }
    QString home() const { return m_vars.AppPath; }
    const QString &name() const { return m_name; }
    // A second data module on the same account set (another workstation).
    std::unique_ptr<Tdm> openAnother() const;

private:
    QTemporaryDir m_dir;
    RuntimeVars m_vars;
    QString m_name;
    std::unique_ptr<Tdm> m_dm;
    bool m_ok = false;
};

#define TESTDB_REQUIRE(ts)                                                                                             \
    do {                                                                                                               \
        if (!(ts).ok())                                                                                                \
            QSKIP("PostgreSQL server not configured (KUCUN_PG_PORT)");                                                 \
    } while (0)
