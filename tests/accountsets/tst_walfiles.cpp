// Local account sets in write-ahead-log mode: backups, restore and
// compaction must see (and never replay wrongly) what sits in the -wal file;
// a full disk stops a posting or a backup cleanly; the ledger check window
// of the system menu.
#include <QtTest>

#include "guidriver.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/accountsetregistry.h"
#include "foundation/accountsetstore.h"
#include "accountsets/ui/accountsetcommands.h"
#include "accountsets/ui/ledgercheckcommand.h"
#include "documents/billline.h"
#include "documents/ledgercheck.h"
#include "documents/posting.h"
#include "foundation/sqlitefile.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tdbgrideh.h"
#include "foundation/ui/tfrmrowsview.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStorageInfo>
#include <sys/mount.h>

namespace {

int units(Tdm &dm, const QString &like = QStringLiteral("%"))
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlDW WHERE DWName LIKE :l"), {{QStringLiteral(":l"), like}})
        .toInt();
}

void addUnits(Tdm &dm, const QString &prefix, int n)
{
    DbTransaction t(dm);
    for (int i = 0; i < n; ++i)
        dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES (:n)"),
                {{QStringLiteral(":n"), prefix + QString::number(i)}});
    t.commit();
}

// Units whose names start with prefix in a database file, read on a private
// connection (-1 when it cannot be read).
int unitsInFile(const QString &file, const QString &prefix)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ZlDW WHERE DWName LIKE '%1%'").arg(prefix)) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return n;
}

// A small filesystem of its own (tmpfs), for running out of space. Needs
// the right to mount; empty path when there is none.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        if (!m_dir.isValid())
            return;
        const QByteArray opts = "size=" + QByteArray::number(kilobytes) + "k";
        if (::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, opts.constData()) == 0)
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    QString path() const { return m_mounted ? m_dir.path() : QString(); }
    // Fills the disk up to `room` bytes.
    void fill(qint64 room)
    {
        QFile f(m_dir.path() + QStringLiteral("/filler"));
        f.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (true) {
            const QStorageInfo s(m_dir.path());
            if (s.bytesAvailable() <= room || f.write(block) != block.size())
                break;
            f.flush();
        }
    }
    void freeAll() { QFile::remove(m_dir.path() + QStringLiteral("/filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

class TestWalFiles : public QObject {
    Q_OBJECT
private slots:
    void localSetsRunInWalMode();
    void backupSeesTheLog();
    void newSetSeesTheLog();
    void restoreFoldsTheOldLog();
    void restoreAndCompactionWaitForOtherPrograms();
    void fullDisk();
    void checkWindow();
};

void TestWalFiles::localSetsRunInWalMode()
{
    TestAccountSet ts(false);
    QCOMPARE(ts.dm().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(ts.dm().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    // A second program reads while the first holds a write transaction.
    auto other = ts.openAnother();
    DbTransaction t(ts.dm());
    ts.dm().exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('写入中')"));
    QCOMPARE(units(*other, QStringLiteral("写入中")), 0);
    t.commit();
    QCOMPARE(units(*other, QStringLiteral("写入中")), 1);
}

// Committed rows that are still only in the -wal file are in the backup;
// the account-set file alone does not hold them (which a byte copy would
// have missed).
void TestWalFiles::backupSeesTheLog()
{
    TestAccountSet ts(false);
    auto other = ts.openAnother(); // keeps the log from being folded in at close
    ts.dm().exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    other->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    addUnits(ts.dm(), QStringLiteral("日志中"), 50);
    const QString file = CurrentAccountSetFile(ts.vars());
    QTemporaryDir out;
    QVERIFY(QFile::copy(file, out.path() + QStringLiteral("/bytes.db")));
    QCOMPARE(unitsInFile(out.path() + QStringLiteral("/bytes.db"), QStringLiteral("日志中")), 0);

    const QString target = out.path() + QStringLiteral("/backup.db");
    QString error;
    QVERIFY2(BackupAccountSet(ts.dm(), target, &error), qPrintable(error));
    QCOMPARE(unitsInFile(target, QStringLiteral("日志中")), 50);
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("-wal")));
    // Never over an existing file.
    QVERIFY(!BackupAccountSet(ts.dm(), target, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(ts.dm().ADOCon().isOpen());
}

// A new account set is a copy of the demonstration set as committed, also
// while another program has it open and its newest rows are only in the
// -wal file.
void TestWalFiles::newSetSeesTheLog()
{
    TestAccountSet ts(false, DemoAccountSetName);
    auto other = ts.openAnother(); // keeps the log from being folded in at close
    ts.dm().exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    other->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    addUnits(ts.dm(), QStringLiteral("日志中"), 50);
    ts.dm().exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusState) VALUES ('K09999', '日志中的单位', "
                                "'启用')"));
    // The file alone does not hold them yet.
    QTemporaryDir bytes;
    QVERIFY(QFile::copy(CurrentAccountSetFile(ts.vars()), bytes.path() + QStringLiteral("/bytes.db")));
    QCOMPARE(unitsInFile(bytes.path() + QStringLiteral("/bytes.db"), QStringLiteral("日志中")), 0);

    EnsureRegistry(ts.vars());
    AccountSetRegistry registry(ts.vars());
    registry.open();
    const Outcome created = CreateAccountSet(registry, QStringLiteral("新账套"), QString(), QString());
    QVERIFY2(created.ok(), qPrintable(created.text()));
    const QString file = Tdm::accountSetFile(ts.vars().AppPath, QStringLiteral("新账套"));
    QCOMPARE(unitsInFile(file, QStringLiteral("日志中")), 50);
    RuntimeVars nv = ts.vars();
    nv.CurDBName = QStringLiteral("新账套");
    Tdm copy(nv);
    copy.ConnToAccess();
    QCOMPARE(copy.scalar(QStringLiteral("SELECT CusName FROM ZlCustom WHERE CusCode='K09999'")).toString(),
             QStringLiteral("日志中的单位"));
    QCOMPARE(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A -wal file left by a program that died belongs to the old file: restore
// folds it into the old file before the backup takes its place, so it is
// never replayed onto the restored data.
void TestWalFiles::restoreFoldsTheOldLog()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const QString file = CurrentAccountSetFile(ts.vars());
    QTemporaryDir out;
    const QString backup = out.path() + QStringLiteral("/backup.db");
    addUnits(dm, QStringLiteral("备份前"), 3);
    QVERIFY(BackupAccountSet(dm, backup));

    // Make a log that a killed program would leave: rows written after the
    // backup, kept in the -wal while a second connection holds it.
    QByteArray leftover;
    {
        auto other = ts.openAnother();
        dm.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        other->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        addUnits(dm, QStringLiteral("备份后"), 400);
        QFile wal(file + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::ReadOnly));
        leftover = wal.readAll();
        QVERIFY(leftover.size() > 4096);
        dm.close();
    }
    QFile wal(file + QStringLiteral("-wal"));
    QVERIFY(wal.open(QIODevice::WriteOnly));
    wal.write(leftover);
    wal.close();

    QString error;
    QVERIFY2(RestoreAccountSet(dm, backup, &error), qPrintable(error));
    QCOMPARE(units(dm, QStringLiteral("备份后%")), 0);
    QCOMPARE(units(dm, QStringLiteral("备份前%")), 3);
    QCOMPARE(dm.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(RunLedgerCheck(dm).faults(), 0);
    QVERIFY(QDir(ts.home() + QStringLiteral("data")).entryList({QStringLiteral("*.restore*")}).isEmpty());
}

// While another program has the account set open its log cannot be folded
// back: restore and compaction refuse and change nothing; once it is
// closed they succeed and keep what was in the log.
void TestWalFiles::restoreAndCompactionWaitForOtherPrograms()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    QTemporaryDir out;
    const QString backup = out.path() + QStringLiteral("/backup.db");
    QVERIFY(BackupAccountSet(dm, backup));
    const QString file = CurrentAccountSetFile(ts.vars());
    {
        auto other = ts.openAnother();
        other->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        dm.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        addUnits(dm, QStringLiteral("最新"), 20);

        QString error;
        QVERIFY(!RestoreAccountSet(dm, backup, &error));
        QVERIFY(error.isEmpty()); // refused before any copy: the "in use" message
        QCOMPARE(units(dm, QStringLiteral("最新%")), 20);
        const Outcome r = CompressDB(dm, file);
        QVERIFY(!r.ok());
        QCOMPARE(r.text(), QStringLiteral("系统维护失败，可能数据文件已经被占用，请稍后再试。"));
        QCOMPARE(units(dm, QStringLiteral("最新%")), 20);
        QCOMPARE(units(*other, QStringLiteral("最新%")), 20);
    }
    QVERIFY(CompressDB(dm, file).ok());
    QCOMPARE(units(dm, QStringLiteral("最新%")), 20);
    QVERIFY(RestoreAccountSet(dm, backup));
    QCOMPARE(units(dm, QStringLiteral("最新%")), 0);
}

// On a filesystem that fills up, a posting and a backup fail with a clear
// message and leave nothing half done; with room again both succeed.
void TestWalFiles::fullDisk()
{
    SmallDisk disk(4096);
    if (disk.path().isEmpty())
        QSKIP("cannot mount a small filesystem here");
    RuntimeVars vars = testdb::prepareHome(disk.path() + QStringLiteral("/home"), false);
    vars.CurDBName = QStringLiteral("小盘账套");
    vars.CurUserName = QStringLiteral("超级管理员");
    {
        TestAccountSet seedFrom(false);
        QVERIFY(QFile::copy(CurrentAccountSetFile(seedFrom.vars()), CurrentAccountSetFile(vars)));
    }
    ScriptedPrompter prompter;
    Tdm dm(vars);
    dm.DataModuleCreate();
    dm.vars().CurUserName = QStringLiteral("超级管理员");
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral(
        "INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES ('RK1', 2, '2026-03-02', 1, 0)"));
    for (int l = 1; l <= 50; ++l)
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                               "VALUES ('RK1', :h, :c, :n, 2, 3, 6)"),
                {{QStringLiteral(":h"), l},
                 {QStringLiteral(":c"), QStringLiteral("P%1").arg(l)},
                 {QStringLiteral(":n"), QString(300, QChar(0x8d27))}});
    dm.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    disk.fill(2048);
    Posting p(dm);
    Outcome o = p.ConfirRecord(BillReceipt, QStringLiteral("RK1"));
    QVERIFY(!o.ok());
    QVERIFY2(o.text().contains(QStringLiteral("磁盘空间已满")), qPrintable(o.text()));
    QVERIFY(!dm.scalar(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode='RK1'")).toBool());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo")).toInt(), 0);

    // A backup onto the full disk: refused with the reason, nothing left.
    const QString target = disk.path() + QStringLiteral("/backup.db");
    QString error;
    QVERIFY(!BackupAccountSet(dm, target, &error));
    QVERIFY2(error.contains(QStringLiteral("磁盘空间已满")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(dm.ADOCon().isOpen());

    disk.freeAll();
    o = p.ConfirRecord(BillReceipt, QStringLiteral("RK1"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo")).toInt(), 50);
    // Its lines name products the master data do not hold: warnings only.
    const LedgerCheckResult r = RunLedgerCheck(dm);
    QCOMPARE(r.faults() + r.notes(), 0);
    QVERIFY(BackupAccountSet(dm, target, &error));
    dm.close();
}

// The system menu's "数据一致性检查": a tip when the data agree; otherwise
// the differences in a read-only list that can be exported.
void TestWalFiles::checkWindow()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    FakeHost host(dm);
    RunLedgerCheckCommand(host);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("数据一致，未发现差异。")});

    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES ('S1', '货', '启用', 0)"));
    dm.exec(QStringLiteral(
        "INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES ('RK1', 2, '2026-03-02', 1, 0)"));
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                           "VALUES ('RK1', 1, 'S1', '货', 2, 3, 6)"));
    QVERIFY(Posting(dm).ConfirRecord(BillReceipt, QStringLiteral("RK1")).ok());
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpMoney=4"));

    QTemporaryDir out;
    QStringList seen;
    prompter.clear();
    prompter.fileNames << out.path() + QStringLiteral("/差异");
    DialogScope scope([&](QDialog *d) {
        auto *v = qobject_cast<TfrmRowsView *>(d);
        if (!v)
            return int(QDialog::Rejected);
        seen << v->windowTitle() << v->lblSummary->text();
        for (int c = 0; c < v->DBGridMain->dataSet()->columnCount(); ++c)
            seen << v->DBGridMain->dataSet()->displayText(0, c);
        v->grab().save(out.path() + QStringLiteral("/check.png"));
        QTest::mouseClick(v->btnExport, Qt::LeftButton);
        QTest::mouseClick(v->btnClose, Qt::LeftButton);
        return v->result();
    });
    RunLedgerCheckCommand(host);
    QCOMPARE(seen, QStringList({QStringLiteral("数据一致性检查"), QStringLiteral("发现 1 处数据差异。"),
                                QStringLiteral("1)主仓库"), QStringLiteral("S1"),
                                QStringLiteral("成本均价与成本变动记录不符"), QStringLiteral("3.0000"),
                                QStringLiteral("4.0000")}));
    QVERIFY(QFileInfo::exists(out.path() + QStringLiteral("/差异.xlsx")));
    QCOMPARE(prompter.last(), QStringLiteral("文件已经成功导出，是否现在打开该文件？"));
    if (!qEnvironmentVariable("KUCUN_SHOTS").isEmpty())
        QFile::copy(out.path() + QStringLiteral("/check.png"),
                    qEnvironmentVariable("KUCUN_SHOTS") + QStringLiteral("/check.png"));

    // Stale movement totals: listed, then a recount is offered. No keeps
    // them as they are; Yes recounts them and checks again.
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpMoney=3"));
    dm.exec(QStringLiteral("UPDATE StockMoveTotals SET InQty=InQty+1"));
    DialogScope closeList([&](QDialog *d) {
        auto *v = qobject_cast<TfrmRowsView *>(d);
        if (!v)
            return int(QDialog::Rejected);
        seen << v->lblSummary->text() << v->DBGridMain->dataSet()->displayText(0, 2).left(7);
        QTest::mouseClick(v->btnClose, Qt::LeftButton);
        return v->result();
    });
    const QString question =
        QStringLiteral("库存变动月度合计与已审核单据不符。合计由已审核单据得出，重新计算不会改动单据和库存。"
                       "\n是否立即按已审核单据重新计算库存变动合计？");
    seen.clear();
    prompter.clear();
    prompter.answers << false;
    RunLedgerCheckCommand(host);
    QCOMPARE(prompter.texts(), QStringList{question});
    QCOMPARE(seen, (QStringList{QStringLiteral("发现 2 处数据差异。"), QStringLiteral("库存变动合计（")}));
    seen.clear();
    prompter.clear();
    prompter.answers << true;
    RunLedgerCheckCommand(host);
    QCOMPARE(prompter.texts(), (QStringList{question, QStringLiteral("库存变动合计已按已审核单据重新计算。"),
                                            QStringLiteral("数据一致，未发现差异。")}));
    QCOMPARE(seen.size(), 2);
}

QTEST_MAIN(TestWalFiles)
#include "tst_walfiles.moc"
