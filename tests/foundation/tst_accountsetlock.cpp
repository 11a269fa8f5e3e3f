// The advisory lock of an account-set file: shared while a program has the
// set open, exclusive for restore, compaction and deletion.
#include "foundation/accountsetlock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Mode = AccountSetLock::Mode;

class TestAccountSetLock : public QObject {
    Q_OBJECT
private slots:
    void modesExcludeEachOther_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("granted");
        const int s = int(Mode::Shared), x = int(Mode::Exclusive);
        QTest::newRow("shared beside shared") << s << s << true;
        QTest::newRow("exclusive beside shared") << s << x << false;
        QTest::newRow("shared beside exclusive") << x << s << false;
        QTest::newRow("exclusive beside exclusive") << x << x << false;
    }
    void modesExcludeEachOther()
    {
        QFETCH(int, held);
        QFETCH(int, wanted);
        QFETCH(bool, granted);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("账套.db"));
        AccountSetLock first(file);
        QVERIFY(first.tryLock(Mode(held)));
        AccountSetLock second(file);
        QCOMPARE(second.tryLock(Mode(wanted)), granted);
        QCOMPARE(second.isLocked(), granted);
        QVERIFY(AccountSetLock::isInUse(file));
        // Once the first holder lets go, anything can be had.
        first.unlock();
        QVERIFY(second.tryLock(Mode::Exclusive));
    }

    void refusedUpgradeKeepsTheSharedLock()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.db"));
        AccountSetLock mine(file), other(file);
        QVERIFY(mine.tryLockShared());
        QVERIFY(other.tryLockShared());
        QVERIFY(!mine.tryLockExclusive());
        QCOMPARE(mine.mode(), Mode::Shared);
        // Still shared: nobody can take the set exclusively behind its back.
        other.unlock();
        AccountSetLock third(file);
        QVERIFY(!third.tryLockExclusive());
        // Alone now, the upgrade works and the downgrade gives the set back.
        QVERIFY(mine.tryLockExclusive());
        QVERIFY(!third.tryLockShared());
        QVERIFY(mine.tryLockShared());
        QVERIFY(third.tryLockShared());
    }

    void exclusiveAccessConvertsAndRestores()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.db"));
        AccountSetLock held(file);
        QVERIFY(held.tryLockShared());
        {
            ExclusiveAccountSetAccess step(file, &held);
            QVERIFY(step.granted());
            QCOMPARE(held.mode(), Mode::Exclusive);
            QVERIFY(AccountSetLock::isInUse(file));
        }
        QCOMPARE(held.mode(), Mode::Shared);
        // Without a lock of its own, the step takes and releases one.
        AccountSetLock other(file);
        QVERIFY(other.tryLockShared());
        {
            ExclusiveAccountSetAccess refused(file, nullptr);
            QVERIFY(!refused.granted());
        }
        held.unlock();
        other.unlock();
        {
            ExclusiveAccountSetAccess step(file, nullptr);
            QVERIFY(step.granted());
        }
        QVERIFY(!AccountSetLock::isInUse(file));
    }

    void releasedWithTheObjectAndNoStaleLock()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.db"));
        QVERIFY(!AccountSetLock::isInUse(file));
        {
            AccountSetLock moved;
            {
                AccountSetLock l(file);
                QVERIFY(l.tryLockExclusive());
                moved = std::move(l);
            }
            QVERIFY(AccountSetLock::isInUse(file));
        }
        QVERIFY(QFile::exists(AccountSetLock::lockFileFor(file)));
        QVERIFY(!AccountSetLock::isInUse(file));
        // A folder that cannot hold the lock file: no lock, no crash.
        AccountSetLock nowhere(dir.filePath(QStringLiteral("no/such/folder/a.db")));
        QVERIFY(!nowhere.tryLockShared());
        QVERIFY(!nowhere.isLocked());
    }
};

QTEST_GUILESS_MAIN(TestAccountSetLock)
#include "tst_accountsetlock.moc"
