#pragma once
// The set-up that screen tests share: a fresh account set on the engine of
// the current test row and the scripted prompter in place for as long as
// the fixture lives. A test file derives its own fixture from it (its seed
// data, the page it drives) and starts a test with
//     PageFixture f;
//     TESTDB_REQUIRE(f.ts);
// A test without rows runs on the local engine.
#include "scriptedprompter.h"
#include "testdb.h"

struct ScreenFixture {
    ScreenFixture() : ScreenFixture(testdb::currentNetwork()) {}
    explicit ScreenFixture(bool network) : ts(network) {}
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    TestAccountSet ts;
    ScriptedPrompter pr;
    Tdm &dm() { return ts.dm(); }
};
