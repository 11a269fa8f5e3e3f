// What one workstation tells the others of its commits, on both engines:
// the tables a statement writes, the notice's text, what a second
// connection hears (and what it must not: rolled-back work, its own
// notices, anything while the setting is off), a program alone sending
// nothing, and a listener that lost its server connection listening again.
#include "foundation/changepeers.h"
#include "foundation/datachanges.h"
#include "foundation/sqlconnection.h"
#include "testdb.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QtTest>

namespace {

// The changes a listener heard, gathered.
struct Heard {
    explicit Heard(ChangeListener *l) : spy(l, &ChangeListener::changed) {}
    QSignalSpy spy;
    DataChange at(int i) const { return spy.at(i).at(0).value<DataChange>(); }
    // Waits up to ms for at least n changes.
    bool waitFor(int n, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (spy.count() < n && t.elapsed() < ms)
            spy.wait(100);
        return spy.count() >= n;
    }
    // Gives a notice that should not come time to arrive.
    void settle() { QTest::qWait(600); }
};

} // namespace

class TstDataChanges : public QObject {
    Q_OBJECT
private slots:
    void writtenTables_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("insert") << "INSERT INTO SXCH (BillCode) VALUES (:c)"
                                << "sxch";
        QTest::newRow("update, leading space") << "\n   update StockInfo SET SpQty=1"
                                               << "stockinfo";
        QTest::newRow("delete") << "DELETE FROM SXCH_2 WHERE BillCode=:c"
                                << "sxch_2";
        QTest::newRow("insert or replace") << "INSERT OR REPLACE INTO ZlKg (Kg) VALUES ('a')"
                                           << "zlkg";
        QTest::newRow("replace") << "REPLACE INTO ZlDW (DW) VALUES ('a')"
                                 << "zldw";
        QTest::newRow("quoted, schema") << "UPDATE public.\"StockInfo\" SET x=1"
                                        << "stockinfo";
        QTest::newRow("select") << "SELECT * FROM SXCH"
                                << "";
        QTest::newRow("delete without from") << "DELETE SXCH"
                                             << "";
        QTest::newRow("begin") << "BEGIN IMMEDIATE"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void writtenTables()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(WrittenTable(sql), table);
    }

    void noticeText()
    {
        DataChange c;
        c.addTable(QStringLiteral("SXCH"));
        c.addTable(QStringLiteral("stockinfo"));
        c.addTable(QStringLiteral("sxch"));
        c.bills << QStringLiteral("RK.20261213-00001");
        c.products << QStringLiteral("S01") << QStringLiteral("螺丝刀01");
        c.warehouses << 1 << 2;
        c.sender = QStringLiteral("abc");
        QCOMPARE(c.tables, (QStringList{QStringLiteral("stockinfo"), QStringLiteral("sxch")}));
        const DataChange back = DataChange::decode(c.encode());
        QCOMPARE(back.tables, c.tables);
        QCOMPARE(back.bills, c.bills);
        QCOMPARE(back.products, c.products);
        QCOMPARE(back.warehouses, c.warehouses);
        QCOMPARE(back.sender, c.sender);
        QVERIFY(!back.partial);
        QVERIFY(back.touches({QStringLiteral("SXCH")}));
        QVERIFY(!back.touches({QStringLiteral("kcpd")}));
        QVERIFY(back.mayConcernBill(QStringLiteral("SXCH"), QStringLiteral("RK.20261213-00001")));
        QVERIFY(!back.mayConcernBill(QStringLiteral("SXCH"), QStringLiteral("RK.20261213-00002")));

        // A bill of many products: the notice stays within the server's
        // limit, says that details are missing, and then concerns every bill.
        for (int i = 0; i < 2000; ++i)
            c.products << QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
        const QByteArray big = c.encode();
        QVERIFY(big.size() <= MaxNoticeBytes);
        const DataChange cut = DataChange::decode(big);
        QVERIFY(cut.partial);
        QVERIFY(cut.products.isEmpty());
        QCOMPARE(cut.bills, c.bills);
        QVERIFY(cut.mayConcernBill(QStringLiteral("sxch"), QStringLiteral("RK.20261213-00001")));

        QVERIFY(DataChange::decode("not json").isEmpty());
        QVERIFY(DataChange::decode("[1,2]").isEmpty());
    }

    void anotherWorkstationHears_data() { testdb::addEngines(); }
    void anotherWorkstationHears()
    {
        TestAccountSet ts(testdb::currentNetwork());
        TESTDB_REQUIRE(ts);
        ChangeListener *mine = ts.dm().changes();
        QVERIFY(mine);
        QVERIFY(mine->isListening());
        Heard heard(mine);
        std::unique_ptr<Tdm> other = ts.openAnother();
        Heard otherHeard(other->changes());

        // A transaction: heard once, after the commit, with the tables and
        // the bill it named; the writer does not hear itself.
        {
            DbTransaction t(other->conn());
            other->exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (7, '七号库')"));
            other->exec(QStringLiteral("UPDATE ZlCKInfo SET CKName = '七号仓库' WHERE ID = 7"));
            DataChange d;
            d.bills << QStringLiteral("RK.20261213-00009");
            d.warehouses << 7;
            other->conn().noteChange(d);
            QTest::qWait(300);
            QCOMPARE(heard.spy.count(), 0);
            t.commit();
        }
        QVERIFY(heard.waitFor(1));
        QCOMPARE(heard.at(0).tables, QStringList{QStringLiteral("zlckinfo")});
        QCOMPARE(heard.at(0).bills, QStringList{QStringLiteral("RK.20261213-00009")});
        QCOMPARE(heard.at(0).warehouses, QList<int>{7});

        // A statement outside a transaction is its own notice.
        other->exec(QStringLiteral("DELETE FROM ZlCKInfo WHERE ID = 7"));
        QVERIFY(heard.waitFor(2));
        QCOMPARE(heard.at(1).tables, QStringList{QStringLiteral("zlckinfo")});
        QVERIFY(heard.at(1).bills.isEmpty());

        // Rolled back: nothing.
        {
            DbTransaction t(other->conn());
            other->exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (8, '八号库')"));
        }
        // Read only: nothing.
        other->rows(QStringLiteral("SELECT * FROM ZlCKInfo"));
        heard.settle();
        QCOMPARE(heard.spy.count(), 2);
        QCOMPARE(otherHeard.spy.count(), 0);

        // The writer's setting off: nothing is sent.
        other->vars().ChangeTip = false;
        other->exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (9, '九号库')"));
        heard.settle();
        QCOMPARE(heard.spy.count(), 2);

        // And back on: heard in the other direction too.
        other->vars().ChangeTip = true;
        ts.dm().exec(QStringLiteral("DELETE FROM ZlCKInfo WHERE ID = 9"));
        QVERIFY(otherHeard.waitFor(1));
        QCOMPARE(heard.spy.count(), 2);
    }

    // Nobody else listens: a commit sends nothing. Another program starting
    // to listen is heard of at once, and from then on commits are sent.
    void aloneNothingIsSent_data() { testdb::addEngines(); }
    void aloneNothingIsSent()
    {
        TestAccountSet ts(testdb::currentNetwork());
        TESTDB_REQUIRE(ts);
        ChangeListener *mine = ts.dm().changes();
        QVERIFY(mine && mine->isListening());
        SqlConnection &conn = ts.dm().conn();
        const QString file = Tdm::accountSetFile(ts.dm().vars().AppPath, ts.dm().vars().CurDBName);
        // The only socket in the folder now is this program's own.
        const QString folder = LocalPeerFolder(file);
        const QStringList sockets = QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        QCOMPARE(sockets.size(), testdb::currentNetwork() ? 0 : 1);
        const QString own = sockets.isEmpty() ? QString() : folder + QLatin1Char('/') + sockets.first();
        auto othersListen = [&] {
            return testdb::currentNetwork() ? ServerPeersListen(conn) : LocalPeersListen(file, own);
        };

        // On a server, what is sent is heard by a bare subscriber that is not
        // a program of ours (so it does not count as a listener).
        QList<DataChange> sent;
        SqlConnection bare(true, QStringLiteral("bare"));
        if (testdb::currentNetwork()) {
            Tdm::openDatabase(bare, ts.dm().vars(), ts.dm().vars().CurDBName);
            QSqlDriver *driver = bare.database().driver();
            QVERIFY(driver->subscribeToNotification(ChangeChannel()));
            connect(driver, &QSqlDriver::notification, this,
                    [&sent](const QString &, QSqlDriver::NotificationSource, const QVariant &payload) {
                        sent << DataChange::decode(payload.toString().toUtf8());
                    });
        }
        auto tableNotices = [&sent] {
            return std::count_if(sent.begin(), sent.end(), [](const DataChange &c) { return !c.isEmpty(); });
        };

        QVERIFY(!othersListen());
        {
            DbTransaction t(conn);
            ts.dm().exec(QStringLiteral("UPDATE ZlCKInfo SET CKName = CKName WHERE ID = 1"));
            t.commit();
        }
        ts.dm().exec(QStringLiteral("UPDATE ZlCKInfo SET CKName = CKName WHERE ID = 1"));
        QTest::qWait(300);
        QCOMPARE(tableNotices(), 0);

        // A second program starts listening: known before the answer of the
        // last look at the peers has run out.
        std::unique_ptr<Tdm> other = ts.openAnother();
        Heard heard(other->changes());
        QTRY_VERIFY_WITH_TIMEOUT(othersListen(), PeerCheckMs / 2);
        ts.dm().exec(QStringLiteral("UPDATE ZlCKInfo SET CKName = CKName WHERE ID = 1"));
        QVERIFY(heard.waitFor(1));
        if (testdb::currentNetwork())
            QTRY_COMPARE(tableNotices(), 1);

        // It stops: the folder shows it at once; the server after the next look.
        other.reset();
        if (!testdb::currentNetwork())
            QVERIFY(!othersListen());
        else
            QTRY_VERIFY_WITH_TIMEOUT(!othersListen(), 3 * PeerCheckMs);
    }

    // The server drops the listening connection: the listener opens it again,
    // says it may have missed changes, and hears the next ones.
    void listensAgainAfterTheServerDroppedIt()
    {
        TestAccountSet ts(true);
        TESTDB_REQUIRE(ts);
        ChangeListener *mine = ts.dm().changes();
        QVERIFY(mine && mine->isListening());
        mine->setHealthInterval(100);
        Heard heard(mine);
        QSignalSpy resumed(mine, &ChangeListener::resumed);
        std::unique_ptr<Tdm> other = ts.openAnother();
        other->scalar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                     "datname = current_database() AND application_name = 'kucun-listen'"));
        QTRY_VERIFY_WITH_TIMEOUT(resumed.count() >= 1, 10000);
        other->exec(QStringLiteral("UPDATE ZlCKInfo SET CKName = CKName WHERE ID = 1"));
        QVERIFY(heard.waitFor(1));
        QCOMPARE(heard.at(0).tables, QStringList{QStringLiteral("zlckinfo")});
    }
};

QTEST_GUILESS_MAIN(TstDataChanges)
#include "tst_datachanges.moc"
