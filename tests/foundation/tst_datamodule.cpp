// The data module on both engines: connecting and its failure messages,
// codes, lookups, transactions, names in any case, exact money values, and
// the server-address lookup against a small HTTP server on loopback.
#include "foundation/addresslookup.h"
#include "foundation/accountsetlock.h"
#include "foundation/gbk.h"
#include "foundation/griddataset.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// One-shot HTTP server: answers every request with a fixed body and keeps
// the last request it saw.
class TinyHttpServer : public QObject {
public:
    // Sent back as the body of every response. Set it before a client connects, because the
    // handler reads it only once a whole request has arrived.
    QByteArray reply;
    // Raw bytes of the request, added to across readyRead calls because a request can arrive in
    // pieces. It is never cleared, so each test uses a new server for its single request.
    QByteArray lastRequest;
    QTcpServer server;

    TinyHttpServer()
    {
        // Port 0 lets the system choose a free port, and host() reads it back. The result of
        // listen is not checked.
        server.listen(QHostAddress::LocalHost, 0);
        // A new handler is made for each accepted connection.
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            // The socket is the context object, so the handler is dropped when the socket is
            // destroyed. The handler returns early until the headers and the whole body are in
            // lastRequest.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                lastRequest += s->readAll();
                // The blank line that ends the headers. Without it the headers are still arriving.
                const int headEnd = lastRequest.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                int length = 0;
                // Each header line still ends in '\r' after the split on '\n', and trimmed()
                // removes it. mid(15) skips exactly the 15 characters of "content-length:". With
                // no such header the length stays 0, as for a request without a body.
                for (const QByteArray &line : lastRequest.left(headEnd).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                }
                // For example, headers ending at offset 100 with a Content-Length of 20 need 100 +
                // 4 + 20 = 124 bytes before the reply goes out.
                if (lastRequest.size() < headEnd + 4 + length)
                    return;
                // The Content-Length comes from the reply's byte size, so multi-byte UTF-8 bodies
                // such as the Chinese error words are framed correctly.
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: "
                         "close\r\nContent-Length: "
                         + QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
                // Per Qt, the socket writes what is still pending before it closes, so the reply
                // is not cut off.
                s->disconnectFromHost();
            });
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
};
} // namespace

// Each test that has a _data twin runs once for each engine added by testdb::addEngines, and reads
// the choice from the bool column "network". TESTDB_REQUIRE handles a set that could not be
// prepared.
class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void codes_data() { testdb::addEngines(); }
    // Automatic codes are the prefix plus five digits, one above the highest code that already has
    // that prefix. Codes such as 'X99999' and '900' that lack the prefix do not count.
    void codes()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // On an empty table the first code is the prefix followed by 00001.
        QCOMPARE(dm.GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")),
                 QStringLiteral("S00001"));
        // A blank table name gives an empty code, not an error.
        QCOMPARE(dm.GetAutoCode(QStringLiteral(" "), QStringLiteral("SpCode"), QStringLiteral("S")), QString());
        dm.exec(QStringLiteral(
            "INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('S00041', 'a'), ('X99999', 'b'), ('900', 'c')"));
        QCOMPARE(dm.GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")),
                 QStringLiteral("S00042"));
        // A hand-typed code with the prefix but no digits fails the conversion.
        dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName) VALUES ('KABCDE', 'x')"));
        // 'KABCDE' starts with the prefix, but its remaining characters are not a number, so the
        // call throws DbError and does not skip the row.
        QVERIFY_THROWS_EXCEPTION(
            DbError, dm.GetAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K")));

        // Bill codes include today's date as yyyyMMdd, so the expected values are built from the
        // current date.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // With no bill for today, the first number is 00001, written as prefix + date + '-' + five
        // digits.
        QCOMPARE(dm.GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), QStringLiteral("RK.")),
                 QStringLiteral("RK.%1-00001").arg(today));
        // The date goes through the dialect so each engine stores it in its own form. The code
        // ends in 00007 for today.
        dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate) VALUES (:c, 2, :d)"),
                {{QStringLiteral(":c"), QStringLiteral("RK.%1-00007").arg(today)},
                 {QStringLiteral(":d"), dm.dialect().dateValue(QDate::currentDate())}});
        // The next number is one above the highest for the same prefix and day: 00007 gives 00008.
        QCOMPARE(dm.GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), QStringLiteral("RK.")),
                 QStringLiteral("RK.%1-00008").arg(today));
        // Receipts and issues count separately in the same table.
        QCOMPARE(dm.GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), QStringLiteral("CK.")),
                 QStringLiteral("CK.%1-00001").arg(today));
    }

    void lookups_data() { testdb::addEngines(); }
    void lookups()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // The trailing space in the stored name is there so the lookup below can show that it is
        // removed.
        dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName) VALUES ('主仓库 ')"));
        const int id = dm.scalar(QStringLiteral("SELECT ID FROM ZLCkInfo WHERE CKName LIKE '主仓库%'")).toInt();
        // The result has the form "id)name", with the name's trailing space trimmed.
        QCOMPARE(dm.GetCKInfo(id), QStringLiteral("%1)主仓库").arg(id));
        // An unknown warehouse id gives an empty string.
        QCOMPARE(dm.GetCKInfo(id + 100), QString());
        QCOMPARE(dm.GetDefaultCK(), QString());

        // The doubled quote is SQL escaping, so the stored name is O'Brien 笔.
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg) VALUES ('S1', 'O''Brien 笔', '10支')"));
        // The value is matched as data: a quote inside it finds the real row, and text that looks
        // like an OR clause matches nothing.
        QVERIFY(dm.HaveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpName"), QStringLiteral("O'Brien 笔")));
        QVERIFY(!dm.HaveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpName"), QStringLiteral("x' OR '1'='1")));
        // Only plain table and column names reach the statement.
        QVERIFY_THROWS_EXCEPTION(
            DbError, dm.HaveValue(QStringLiteral("ZlSpInfo WHERE 1=1 --"), QStringLiteral("SpName"), QString()));
        // A column name that is not a plain identifier throws DbError before any statement runs,
        // just as the table name above does.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 dm.HaveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("1;DROP"), QString()));
        // The product code is trimmed before the lookup. A code with no product gives an empty
        // field.
        QCOMPARE(dm.GetSpField(QStringLiteral(" S1 "), QStringLiteral("SpKg")), QStringLiteral("10支"));
        QCOMPARE(dm.GetSpField(QStringLiteral("S2"), QStringLiteral("SpKg")), QString());

        // No stock row: not short, no cost.
        QVERIFY(!dm.CheckStock(QStringLiteral("S1"), id, Money::fromInt(5)));
        // With no stock row, the cost is a default-constructed Money.
        QCOMPARE(dm.GetCosPrice(QStringLiteral("S1"), id), Money());
        // The stock count is -2 and the money is 6.2501. Both go through the dialect so each
        // engine stores an exact decimal.
        dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney) VALUES (:i, 'S1', :c, :m)"),
                {{QStringLiteral(":i"), id},
                 {QStringLiteral(":c"), dm.dialect().moneyValue(Money::fromString(QStringLiteral("-2")))},
                 {QStringLiteral(":m"), dm.dialect().moneyValue(Money::fromString(QStringLiteral("6.2501")))}});
        // With -2 in stock, asking for 5 is reported as short. Asking for -3 is not.
        QVERIFY(dm.CheckStock(QStringLiteral("S1"), id, Money::fromInt(5)));
        QVERIFY(!dm.CheckStock(QStringLiteral("S1"), id, Money::fromInt(-3)));
        // The cost read back is the stored 6.2501, with all four decimals kept.
        QCOMPARE(dm.GetCosPrice(QStringLiteral("S1"), id).toString(), QStringLiteral("6.2501"));
    }

    void namesInAnyCase_data() { testdb::addEngines(); }
    void namesInAnyCase()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // Table and column names are written in mixed case on purpose. Both engines must accept
        // them as the same objects.
        dm.exec(QStringLiteral(
            "INSERT INTO sxch (billcode, BILLTYPE, BillQty, billmoney) VALUES ('RK.1', 2, 3.5, 12345678.1234)"));
        // The SELECT uses other spellings of the same names, and the row values are then looked up
        // by lower-case keys.
        const auto rows = dm.rows(QStringLiteral("SELECT BillQty, BILLMONEY FROM SXCH WHERE BillCode='RK.1'"));
        QCOMPARE(rows.size(), 1);
        // Money is shown with four decimals, so 3.5 reads back as "3.5000". The eight-digit amount
        // after it keeps all four decimals.
        QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("billqty"))).toString(), QStringLiteral("3.5000"));
        QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("billmoney"))).toString(),
                 QStringLiteral("12345678.1234"));
        // Upper-case table names also resolve on both engines, and both tables are still empty
        // here.
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM STOCKINFO")).toInt(), 0);
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZLCkInfo")).toInt(), 0);
    }

    void moneyRoundTrip_data() { testdb::addEngines(); }
    void moneyRoundTrip()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // The values are the smallest step and its negative, a value with no exact binary form
        // (0.1), the widest value with eleven integer digits and four decimals, one with trailing
        // zeros, and a mixed one.
        const QStringList values = {QStringLiteral("0.0001"), QStringLiteral("-0.0001"),
                                    QStringLiteral("0.1"),    QStringLiteral("99999999999.9999"),
                                    QStringLiteral("6.2500"), QStringLiteral("1234.5678")};
        // The line number SH goes up with each insert, so ORDER BY SH returns the rows in the same
        // order as values.
        int sh = 1;
        // The parent bill that the detail rows belong to.
        dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.M', 2)"));
        for (const QString &v : values) {
            // Each price is written through the dialect's money form, so no double rounding
            // happens on the way in.
            dm.exec(
                QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpPrice) VALUES ('RK.M', :sh, 'S', :p)"),
                {{QStringLiteral(":sh"), sh++}, {QStringLiteral(":p"), dm.dialect().moneyValue(Money::fromString(v))}});
        }
        // The rows are read back ordered by SH so that row i pairs with values[i].
        const auto rows = dm.rows(QStringLiteral("SELECT SpPrice FROM SXCH_2 WHERE BillCode='RK.M' ORDER BY SH"));
        QCOMPARE(rows.size(), values.size());
        // The comparison is between Money values, not strings, so formatting differences between
        // engines do not matter.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(Money::fromVariant(rows[i].value(QStringLiteral("spprice"))), Money::fromString(values[i]));

        // A grid reads numbers as doubles: what it shows and sums is still
        // the stored value to the last decimal.
        TGridDataSet grid;
        // The grid is opened on the same rows, in the same order, as the direct read above.
        grid.open(dm, QStringLiteral("SELECT SpPrice FROM SXCH_2 WHERE BillCode='RK.M' ORDER BY SH"));
        QCOMPARE(grid.recordCount(), values.size());
        // The expected total is summed exactly in Money. columnSum(0) must match it to the last
        // decimal, because SpPrice is the only column, index 0.
        Money sum;
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(Money::fromString(grid.text(i, QStringLiteral("SpPrice"))), Money::fromString(values[i]));
            sum += Money::fromString(values[i]);
        }
        QCOMPARE(grid.columnSum(0), sum);
    }

    // The grid keeps one copy of a text that repeats; changing one row
    // leaves the rows that showed the same text alone.
    void gridRepeatedTexts_data() { testdb::addEngines(); }
    // Codes alternate between S1 for odd SH and S0 for even SH. Names are all the same text except
    // in the sixth row, which stores NULL.
    void gridRepeatedTexts()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.T', 2)"));
        // Six rows, SH 1 to 6. The repeated name is the text that the grid keeps once.
        for (int sh = 1; sh <= 6; ++sh) {
            dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName) VALUES ('RK.T', :sh, :c, :n)"),
                    {{QStringLiteral(":sh"), sh},
                     {QStringLiteral(":c"), QStringLiteral("S%1").arg(sh % 2)},
                     {QStringLiteral(":n"),
                      sh == 6 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("螺丝"))}});
        }
        TGridDataSet grid;
        grid.open(dm, QStringLiteral("SELECT SH, SpCode, SpName FROM SXCH_2 WHERE BillCode='RK.T' ORDER BY SH"));
        // Only row 0 changes, in both its shared name and its code. Rows 1 to 5 must still show
        // their own stored values.
        grid.setRecord(
            0, {{QStringLiteral("SpName"), QStringLiteral("螺母")}, {QStringLiteral("SpCode"), QStringLiteral("X")}});
        // Row 0 has the new name. Rows 1 to 4 keep the shared text, and row 5 is NULL, shown as an
        // empty string.
        const QStringList names = {QStringLiteral("螺母"), QStringLiteral("螺丝"), QStringLiteral("螺丝"),
                                   QStringLiteral("螺丝"), QStringLiteral("螺丝"), QString()};
        // Rows 1 to 5 follow SH % 2 for SH 2 to 6: S0, S1, S0, S1, S0.
        const QStringList codes = {QStringLiteral("X"),  QStringLiteral("S0"), QStringLiteral("S1"),
                                   QStringLiteral("S0"), QStringLiteral("S1"), QStringLiteral("S0")};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(grid.text(i, QStringLiteral("SpName")), names[i]);
            QCOMPARE(grid.text(i, QStringLiteral("SpCode")), codes[i]);
        }
        // The NULL row is a null value, not just an empty string, even though the shared text sits
        // next to it.
        QVERIFY(grid.value(5, QStringLiteral("SpName")).isNull());
    }

    // A list of more rows and more text than one block of the grid's
    // storage holds: every text reads back as stored (null stays null,
    // empty stays empty), sorts, and a changed row holds a text longer
    // than a block.
    void gridTextsAcrossBlocks_data() { testdb::addEngines(); }
    void gridTextsAcrossBlocks()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // 9000 rows, each with a note of about 208 characters, so the text spans many blocks.
        const int n = 9000;
        const QStringList names = {QStringLiteral("六角螺丝"), QStringLiteral("平垫片"), QStringLiteral("Cable tie")};
        QStringList expectName, expectNote;
        {
            // A single transaction around all the inserts keeps the setup fast on both engines.
            DbTransaction tr(dm);
            // The statement is prepared once and re-bound for each row.
            SqlStatement ins(dm.conn(), QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpNote, SpPrice) "
                                                       "VALUES (:c, :n, :t, :p)"));
            for (int i = 0; i < n; ++i) {
                // Names repeat (and are kept once), notes differ and fill
                // many blocks; every 7th is null and every 11th empty.
                QString name = i % 7 == 0 ? QString() : i % 11 == 0 ? QStringLiteral("") : names[i % 3];
                // A multiple of 7 is tested first, so i = 77 gives NULL and not empty. Otherwise a
                // note is "备注" plus 9000 - i padded to five digits, for example 08999 when i = 1.
                // The numbers fall as i rises.
                QString note = i % 7 == 0    ? QString()
                               : i % 11 == 0 ? QStringLiteral("")
                                             : QStringLiteral("备注%1-").arg(n - i, 5, 10, QLatin1Char('0'))
                                                   + QString(200, QChar(u'字'));
                // Codes P00000 to P08999 sort in insertion order, so grid row i is inserted row i.
                // Every fifth price is NULL, and the others are i / 4.0.
                ins.bind(QStringLiteral(":c"), QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')))
                    .bind(QStringLiteral(":n"),
                          name.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name))
                    .bind(QStringLiteral(":t"),
                          note.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(note))
                    .bind(QStringLiteral(":p"),
                          i % 5 == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(i / 4.0))
                    .run();
                // The expected texts keep NULL as a null QString, so null and empty can be told
                // apart below.
                expectName << name;
                expectNote << note;
            }
            tr.commit();
        }
        TGridDataSet grid;
        grid.open(dm, QStringLiteral("SELECT SpCode, SpName, SpNote, SpPrice FROM ZlSpInfo ORDER BY SpCode"));
        QCOMPARE(grid.recordCount(), n);
        // A single QFAIL with the row number replaces 9000 QCOMPAREs, which keeps a failure report
        // short.
        for (int i = 0; i < n; ++i) {
            const QVariant name = grid.value(i, QStringLiteral("SpName"));
            const QVariant note = grid.value(i, QStringLiteral("SpNote"));
            // Null-ness is checked apart from the text, because NULL and '' both give an empty
            // string from toString().
            if (name.isNull() != expectName[i].isNull() || name.toString() != expectName[i]
                || note.isNull() != expectNote[i].isNull() || note.toString() != expectNote[i])
                QFAIL(qPrintable(QStringLiteral("row %1 reads back wrong").arg(i)));
            // NULL prices must stay null and not read back as zero.
            QCOMPARE(grid.value(i, QStringLiteral("SpPrice")).isNull(), i % 5 == 0);
        }
        // Sorted by the note: null and empty notes first (in their order),
        // then by text.
        grid.sort(grid.columnOfField(QStringLiteral("SpNote")));
        // After sorting by note, the first row is one of the NULL notes.
        QVERIFY(grid.value(0, QStringLiteral("SpNote")).isNull());
        QStringList sorted;
        for (int i = 0; i < n; ++i)
            sorted << grid.text(i, QStringLiteral("SpNote"));
        // QString sorts null and empty as equal, so they come first. The remaining notes start
        // with the same two characters and then fall by number, so the sorted order is the reverse
        // of insertion.
        QStringList expected = expectNote;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
        // A note of 70000 characters, which the file's comment says is longer than one block.
        const QString longNote(70000, QChar(u'长'));
        // Only the last row changes. Its neighbour must keep the text it showed after the sort.
        grid.setRecord(n - 1, {{QStringLiteral("SpNote"), longNote}});
        QCOMPARE(grid.text(n - 1, QStringLiteral("SpNote")), longNote);
        QCOMPARE(grid.text(n - 2, QStringLiteral("SpNote")), sorted[n - 2]);
    }

    void transactions_data() { testdb::addEngines(); }
    void transactions()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        {
            // A DbTransaction that goes out of scope without commit() rolls back. The block below
            // shows this.
            DbTransaction t(dm);
            dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('罐')"));
            // Transactions never nest.
            QVERIFY_THROWS_EXCEPTION(DbError, DbTransaction{dm});
        } // rolled back
        // After the rollback, no transaction is open any more.
        QVERIFY(!dm.inTransaction());
        QVERIFY(!dm.HaveValue(QStringLiteral("ZlDW"), QStringLiteral("DWName"), QStringLiteral("罐")));
        {
            DbTransaction t(dm);
            dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('罐')"));
            t.commit();
        }
        QVERIFY(dm.HaveValue(QStringLiteral("ZlDW"), QStringLiteral("DWName"), QStringLiteral("罐")));
        // A failing statement inside leaves nothing behind.
        try {
            // The transaction is declared inside the try block, so when the exception is thrown it
            // is destroyed, and the first insert rolls back.
            DbTransaction t(dm);
            dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('坛')"));
            // This statement fails and throws DbError, so commit() is never reached.
            dm.exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            t.commit();
            // Reached only if the bad statement did not throw.
            QFAIL("statement should fail");
        } catch (const DbError &) {
        }
        // The insert made before the failure is gone.
        QVERIFY(!dm.HaveValue(QStringLiteral("ZlDW"), QStringLiteral("DWName"), QStringLiteral("坛")));
    }

    void initVarLoadsCompanyAndSettings_data() { testdb::addEngines(); }
    void initVarLoadsCompanyAndSettings()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // Leading and trailing spaces and a doubled quote, so that InitVar can be seen to trim
        // them and the stored apostrophe to survive.
        dm.exec(QStringLiteral("UPDATE ZlCompany SET CompanyName=' 张''记商行 ', CompanyPhone='0571-1'"));
        // The key is written in mixed case. The settings file is read without regard to case,
        // since SaveAndSh comes out set.
        IniFile::writeValue(dm.vars().SysSetPath(), QStringLiteral("sysset"), QStringLiteral("savEANDsh"),
                            QStringLiteral("1"));
        // InitVar reloads the company row and the settings into vars().
        dm.InitVar();
        QCOMPARE(dm.vars().CompanyName, QStringLiteral("张'记商行"));
        QCOMPARE(dm.vars().CompanyPhone, QStringLiteral("0571-1"));
        QVERIFY(dm.vars().SaveAndSh);
        // Nothing in this test writes CountSet, so the value checked is its default, "0.".
        QCOMPARE(dm.vars().CountSet, QStringLiteral("0."));
        // The database type follows the engine that the account set was opened on.
        QCOMPARE(dm.vars().DBType, network ? DBTypeNetwork : DBTypeLocal);
    }

    void localConnectionFailures()
    {
        QTemporaryDir dir;
        RuntimeVars v = testdb::prepareHome(dir.path(), false);
        // A name with no account-set file behind it.
        v.CurDBName = QStringLiteral("无此账套");
        Tdm dm(v);
        try {
            dm.DataModuleCreate();
            QFAIL("missing file must fail");
        } catch (const DbError &e) {
            // The message opens with a fixed sentence, followed by more text, and ends with a full
            // stop.
            QVERIFY(e.message().startsWith(QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系 ")));
            QVERIFY(e.message().endsWith(QStringLiteral("。")));
        }
        // A failed open must not leave an empty database file behind.
        QVERIFY(!QFile::exists(Tdm::accountSetFile(v.AppPath, v.CurDBName)));

        // A file that is not a database.
        QFile f(Tdm::accountSetFile(v.AppPath, QStringLiteral("坏文件")));
        // 4096 bytes of 'x' are not a SQLite database, so opening it fails in the driver and not
        // at a missing file.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        v.CurDBName = QStringLiteral("坏文件");
        Tdm bad(v);
        try {
            bad.DataModuleCreate();
            QFAIL("damaged file must fail");
        } catch (const DbError &e) {
            QVERIFY(
                e.message().startsWith(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n")));
            // More than the 40-odd characters of the heading, so the message includes some detail
            // of the failure.
            QVERIFY(e.message().size() > 40);
        }
    }

    // An empty file and another program's SQLite database open as SQLite but
    // hold no account set: the connection message, not a missing table.
    void foreignFilesGiveTheConnectionMessage_data()
    {
        // The setup column holds SQL to run on the file. When it is empty, the file stays at zero
        // bytes.
        QTest::addColumn<QByteArray>("setup");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("other database") << QByteArray("CREATE TABLE notes (id integer, body text)");
    }
    void foreignFilesGiveTheConnectionMessage()
    {
        QFETCH(QByteArray, setup);
        QTemporaryDir dir;
        RuntimeVars v = testdb::prepareHome(dir.path(), false);
        v.CurDBName = QStringLiteral("别的文件");
        const QString file = Tdm::accountSetFile(v.AppPath, v.CurDBName);
        {
            // Creating the file empty first means the file exists in both rows.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Only the "other database" row runs SQL, through its own connection name so that it
        // cannot collide with the data module's connection.
        if (!setup.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QString::fromUtf8(setup)));
            db.close();
            // The handle is dropped before removeDatabase, because Qt warns about, and keeps, a
            // connection that is still referenced.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }
        // The size is taken before the open attempt, so the check at the end shows the attempt did
        // not write to the file.
        const qint64 size = QFileInfo(file).size();
        Tdm dm(v);
        try {
            dm.DataModuleCreate();
            QFAIL("a file without an account set must not open");
        } catch (const DbError &e) {
            // The exact message is the connection heading followed by the file's name, with .db,
            // and the statement that it is not an account-set file.
            QCOMPARE(e.message(), QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n"
                                                 "文件“别的文件.db”不是本软件的账套文件。"));
        }
        // After the failure no connection is left open.
        QVERIFY(!dm.ADOCon().isOpen());
        QCOMPARE(QFileInfo(file).size(), size);
    }

    // While a restore or compaction holds the set, no program opens it.
    void setHeldForMaintenanceCannotBeOpened()
    {
        // A local set, because the lock is on the local account-set file.
        TestAccountSet ts(false);
        const QString file = Tdm::accountSetFile(ts.home(), ts.name());
        Tdm &dm = ts.dm();
        // The data module closes before maintenance takes the set, just as a restore or compaction
        // would need.
        dm.close();
        // The exclusive access is given the lock that HeldAccountSetLock reports for dm, so the
        // program's own hold is not counted as another user.
        ExclusiveAccountSetAccess maintenance(file, HeldAccountSetLock(dm));
        QVERIFY(maintenance.granted());
        try {
            // Opening a second program on the set must throw while maintenance holds it.
            ts.openAnother();
            QFAIL("a set held for maintenance must not open");
        } catch (const DbError &e) {
            QVERIFY(
                e.message().startsWith(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n")));
            // The message says that the set is being restored or compacted by another program.
            QVERIFY(e.message().contains(QStringLiteral("正在被其他程序恢复或整理")));
        }
    }

    // Port 1 on loopback normally has no listener, so the connection to the server fails at once.
    void serverConnectionFailure()
    {
        QTemporaryDir dir;
        RuntimeVars v = testdb::prepareHome(dir.path(), true);
        IniFile ini(v.SysSetPath());
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("ServerPort"), QStringLiteral("1"));
        ini.save();
        v.CurDBName = QStringLiteral("x");
        Tdm dm(v);
        QStringList progress;
        // Collects each progress text, so the test can show what the user was shown before the
        // failure.
        dm.progress = [&](const QString &t) { progress << t; };
        try {
            dm.DataModuleCreate();
            QFAIL("must fail");
        } catch (const DbError &e) {
            QVERIFY(e.message().startsWith(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\r\n")));
        }
        // Exactly one progress message appears before the server connection fails.
        QCOMPARE(progress, QStringList{QStringLiteral("正在准备登陆指定账套...")});
    }

    // The section and key are lower case here, and the port is missing.
    void serverPortDefault()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("SysSet.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[servercfg]\nserverip=10.0.0.1\n");
        f.close();
        const ServerConfig c = LoadServerConfig(IniFile(f.fileName()));
        // When the port is absent it defaults to 9296.
        QCOMPARE(c.ServerPort, QStringLiteral("9296"));
        QCOMPARE(c.ServerIP, QStringLiteral("10.0.0.1"));
        // A file that sets no database type is read as local.
        QCOMPARE(ReadDBType(IniFile(f.fileName())), DBTypeLocal);
    }

    // Only a bare dotted quad is accepted, with four parts, a non-zero first part and no part
    // above 255. A trailing line break makes it invalid. Known error words map to their own
    // messages even with spaces or a line break around them. Any failure leaves the placeholder
    // address "无效IP地址".
    void addressLookup_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << QByteArray("192.168.1.20") << QStringLiteral("192.168.1.20") << QString();
        QTest::newRow("address+newline") << QByteArray("192.168.1.20\r\n") << QStringLiteral("无效IP地址")
                                         << QStringLiteral("返回服务器信息错误");
        QTest::newRow("first part 0") << QByteArray("0.1.2.3") << QStringLiteral("无效IP地址")
                                      << QStringLiteral("返回服务器信息错误");
        QTest::newRow("part above 255") << QByteArray("1.2.3.256") << QStringLiteral("无效IP地址")
                                        << QStringLiteral("返回服务器信息错误");
        QTest::newRow("three parts") << QByteArray("1.2.3") << QStringLiteral("无效IP地址")
                                     << QStringLiteral("返回服务器信息错误");
        QTest::newRow("no user") << QByteArray("用户名不存在\r\n") << QStringLiteral("无效IP地址")
                                 << QStringLiteral("您的禾序IP精灵用户名或密码不正确");
        QTest::newRow("disabled") << QByteArray("用户已停用") << QStringLiteral("无效IP地址")
                                  << QStringLiteral("您的禾序IP精灵帐户已停用");
        QTest::newRow("expired") << QByteArray(" 帐户失效 ") << QStringLiteral("无效IP地址")
                                 << QStringLiteral("您的禾序IP精灵帐户已失效或余额不足");
    }
    void addressLookup()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, address);
        QFETCH(QString, message);
        TinyHttpServer http;
        http.reply = reply;
        ServerConfig cfg;
        // LinkFlag 2 is the setting under which the dynamic address lookup is exercised.
        cfg.LinkFlag = 2;
        // host:port of the loopback server, with no scheme.
        cfg.WEBURL = http.host();
        // The user name has spaces and an '&', so the query must percent-encode it.
        cfg.WanUser = QStringLiteral(" 张三&x ");
        // The password is stored Base64-encoded. The form body below must carry it decoded, with
        // its '=' and '&' encoded.
        cfg.WanPsw = Base64Encode(QStringLiteral("密码=1&2"));
        // The lookup is given a limit of 10000.
        const AddressLookupResult r = LookupServerAddress(cfg, 10000);
        QCOMPARE(r.address, address);
        QCOMPARE(r.errorMessage, message);
        // POST to the service path with the user in the query and the
        // decoded password as the one form field.
        QVERIFY2(http.lastRequest.startsWith("POST /IpMan/getip.asp?strUserName="), http.lastRequest.constData());
        QVERIFY(http.lastRequest.contains("application/x-www-form-urlencoded"));
        // The body starts after the blank line that ends the headers.
        const QByteArray body = http.lastRequest.mid(http.lastRequest.indexOf("\r\n\r\n") + 4);
        // mid(11) skips the 11 characters of "strUserPsw=". The rest decodes to the whole
        // password, so its '=' and '&' did not split the form.
        QCOMPARE(QUrl::fromPercentEncoding(body.mid(11)), QStringLiteral("密码=1&2"));
        QVERIFY(body.startsWith("strUserPsw="));
        // The request line carries the user name in its query string.
        const QByteArray firstLine = http.lastRequest.left(http.lastRequest.indexOf("\r\n"));
        // Once percent-decoded, the user name appears with its '&'.
        QVERIFY(QUrl::fromPercentEncoding(firstLine).contains(QStringLiteral("张三&x")));
    }

    void dynamicAddressFailureReportsBoth()
    {
        TinyHttpServer http;
        // The server answers with the "disabled account" words from the table above.
        http.reply = "用户已停用";
        QTemporaryDir dir;
        RuntimeVars v = testdb::prepareHome(dir.path(), true);
        IniFile ini(v.SysSetPath());
        // LinkFlag 2 and the server address are written to the settings file, so DataModuleCreate
        // carries out the lookup itself.
        ini.writeInteger(QStringLiteral("Servercfg"), QStringLiteral("LinkFlag"), 2);
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("WEBURL"), http.host());
        ini.save();
        v.CurDBName = QStringLiteral("x");
        Tdm dm(v);
        try {
            dm.DataModuleCreate();
            QFAIL("must fail");
        } catch (const DbError &e) {
            // The error keeps the lookup's own message in lookupMessage, apart from the connection
            // message in message().
            QCOMPARE(e.lookupMessage, QStringLiteral("您的禾序IP精灵帐户已停用"));
            QVERIFY(e.message().startsWith(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\r\n")));
        }
    }
};

// QTEST_GUILESS_MAIN gives an event loop without a GUI. The loopback server's signals and the
// lookup's reply need it.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
