// Bill editors and lists on both engines: a database failure right after a
// partner was chosen (the partner's address and phone are read then) is
// shown and the editor stays; the list search and the code typed into a
// line find the same rows on both engines, whatever the case, with %, _
// and \ taken as typed.
#include "billfixture.h"

#include "documents/billsearch.h"
#include "documents/billstore.h"
#include "documents/ui/tfrmshthbill.h"

#include <QTest>

using namespace billtest;

class TestLookupsAndSearches : public QObject {
    Q_OBJECT
private slots:
    void failureAfterChoosingAPartner_data() { testdb::addEngines(); }
    void failureAfterChoosingAPartner()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        Driver &drv = f.drv;
        QString shown, address;
        bool alive = false;
        drv.script = [&](TfrmSxchBillBase *ed) {
            drv.answers << QStringLiteral("K00001");
            ed->edtCustomName->clickButton();
            dm.exec(QStringLiteral("ALTER TABLE GoneForNow RENAME TO ZlCustom")).finish();
            shown = ed->edtCustomName->text();
            address = ed->FCusAddr;
            alive = ed->isVisible();
        };
        DialogScope scope([&](QDialog *d) {
            const int r = drv(d);
            // The partner is chosen; now the database stops answering.
            if (qobject_cast<TfrmSelectCustom *>(d))
                dm.exec(QStringLiteral("ALTER TABLE ZlCustom RENAME TO GoneForNow")).finish();
            return r;
        });
        {
            TfrmSHTHBill ed(dm);
            ed.AddRecord();
        }
        QVERIFY(alive);
        QCOMPARE(shown, QStringLiteral("K00001)华联商厦"));
        QVERIFY(address.isEmpty());
        QCOMPARE(pr.messages.size(), 1);
        QCOMPARE(pr.lastCaption(), QStringLiteral("错误提示"));
        QVERIFY(!pr.last().isEmpty());
    }

    void listSearchAndTypedCode_data() { testdb::addEngines(); }
    void listSearchAndTypedCode()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        seed(dm);
        const QDate today = QDate::currentDate();
        int n = 0;
        for (const QString &unit : {QStringLiteral("a_b商行"), QStringLiteral("AXB商行"), QStringLiteral("A_B公司"),
                                    QStringLiteral("九5%折")}) {
            dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, SXMan, UnitCode, TheUnit, IsSH) "
                                   "VALUES (:c, 1, :d, 1, '张三', 'K00001', :u, :b)"),
                    {{QStringLiteral(":c"), QStringLiteral("CK.T-%1").arg(++n)},
                     {QStringLiteral(":d"), dm.dialect().dateValue(today)},
                     {QStringLiteral(":u"), unit},
                     {QStringLiteral(":b"), dm.dialect().boolValue(false)}})
                .finish();
        }
        const auto units = [&](const QString &value) {
            TSearchObj s = DefaultSearch(today);
            s.FBeginDate = today.toString(QStringLiteral("yyyy-MM-dd"));
            s.FEndDate = s.FBeginDate;
            s.FFieldName = QStringLiteral("TheUnit");
            s.FFieldValue = value;
            s.FLike = true;
            QStringList out;
            for (const auto &r : dm.rows(BillListSql(dm.dialect(), 1, s)))
                out << r.value(QStringLiteral("theunit")).toString();
            out.sort();
            return out;
        };
        QCOMPARE(units(QStringLiteral("a_B")), (QStringList{QStringLiteral("A_B公司"), QStringLiteral("a_b商行")}));
        QCOMPARE(units(QStringLiteral("5%")), QStringList{QStringLiteral("九5%折")});
        QCOMPARE(units(QStringLiteral("商行")), (QStringList{QStringLiteral("AXB商行"), QStringLiteral("a_b商行")}));

        // A code typed into a line in lower case finds its product.
        const BillQuery q = ProductGridSearchQuery(dm.dialect(), QStringLiteral("s00002"));
        QStringList codes;
        for (const auto &r : dm.rows(q.sql, q.params))
            codes << r.value(QStringLiteral("spcode")).toString();
        QCOMPARE(codes, QStringList{QStringLiteral("S00002")});
    }
};

QTEST_MAIN(TestLookupsAndSearches)
#include "tst_lookupsandsearches.moc"
