#pragma once
// Shared by the bill editor and bill list tests: master data of a small
// shop, a driver that answers the editors' pickers, and reading stored rows.
// Typing into grid cells and choosing list entries are the shared drivers.
#include "documents/ui/tbillgrid.h"
#include "documents/ui/tfrmsxchbillbase.h"
#include "foundation/dialect.h"
#include "foundation/griddataset.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/tfrmgroup.h"
#include "masterdata/ui/tfrmselectcustom.h"
#include "masterdata/ui/tfrmselectemp.h"
#include "masterdata/ui/tfrmselectsp.h"

#include "guidriver.h"
#include "billdriver.h"
#include "pickerdriver.h"
#include "screenfixture.h"

#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace billtest {

inline const QString Main = QStringLiteral("1)主仓库");

// Warehouses 1 主仓库 and 2 副仓库; products S00001–S00004 (S00003 and
// S00004 share the barcode 6903; S00005 is inactive); partner K00001;
// employee 张三.
inline void seed(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    struct P {
        const char *code, *name, *kg, *dw, *sn, *price, *out, *state;
    };
    const P products[] = {
        {"S00001", "螺丝刀", "小号", "把", "6901", "6", "9", "启用"},
        {"S00002", "扳手", "10mm", "把", "6902", "10", "15", "启用"},
        {"S00003", "钳子", "尖嘴", "把", "6903", "4", "7", "启用"},
        {"S00004", "钳子套装", "三件", "套", "6903", "12", "20", "启用"},
        {"S00005", "旧锤子", "", "把", "6905", "3", "5", "停用"},
    };
    for (const P &p : products) {
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPrice, SpOutPrice, SpState, "
                               "SpNote, IMCode, SpClass) VALUES (:c, :n, :k, :d, :s, :p, :o, :st, :note, :im, 0)"),
                {{QStringLiteral(":c"), QString::fromUtf8(p.code)},
                 {QStringLiteral(":n"), QString::fromUtf8(p.name)},
                 {QStringLiteral(":k"), QString::fromUtf8(p.kg)},
                 {QStringLiteral(":d"), QString::fromUtf8(p.dw)},
                 {QStringLiteral(":s"), QString::fromUtf8(p.sn)},
                 {QStringLiteral(":p"), d.moneyValue(Money::fromString(QString::fromUtf8(p.price)))},
                 {QStringLiteral(":o"), d.moneyValue(Money::fromString(QString::fromUtf8(p.out)))},
                 {QStringLiteral(":st"), QString::fromUtf8(p.state)},
                 {QStringLiteral(":note"), QStringLiteral("备注") + QString::fromUtf8(p.code).right(1)},
                 {QStringLiteral(":im"), QString()}});
    }
    dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusAddr, CusPhone, CusState) "
                           "VALUES ('K00001', '华联商厦', '王经理', '北京路1号', '12345', '启用')"));
    dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState) VALUES ('E00001', '张三', '在职')"));
}

inline void putStock(Tdm &dm, int stockId, const QString &code, const QString &count, const QString &cost)
{
    dm.exec(QStringLiteral(
                "INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (:i, :c, 'x', :n, :m)"),
            {{QStringLiteral(":i"), stockId},
             {QStringLiteral(":c"), code},
             {QStringLiteral(":n"), dm.dialect().moneyValue(Money::fromString(count))},
             {QStringLiteral(":m"), dm.dialect().moneyValue(Money::fromString(cost))}});
}

// "count@cost" of a stock row, "none" when there is none.
inline QString stock(Tdm &dm, int stockId, const QString &code)
{
    const auto r = dm.rows(QStringLiteral("SELECT SpCount, SpMoney FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                           {{QStringLiteral(":i"), stockId}, {QStringLiteral(":c"), code}});
    if (r.isEmpty())
        return QStringLiteral("none");
    return Money::fromVariant(r.first().value(QStringLiteral("spcount"))).toPlainString() + QLatin1Char('@')
           + Money::fromVariant(r.first().value(QStringLiteral("spmoney"))).toPlainString();
}

// Lines of a stored bill: "SH code qty price amount" joined by ";".
inline QString storedLines(Tdm &dm, const QString &billCode)
{
    QStringList out;
    for (const auto &l : dm.rows(QStringLiteral("SELECT * FROM SXCH_2 WHERE BillCode=:c ORDER BY SH"),
                                 {{QStringLiteral(":c"), billCode}}))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(l.value(QStringLiteral("sh")).toInt())
                   .arg(l.value(QStringLiteral("spcode")).toString(),
                        Money::fromVariant(l.value(QStringLiteral("spqty"))).toPlainString(),
                        Money::fromVariant(l.value(QStringLiteral("spprice"))).toPlainString(),
                        Money::fromVariant(l.value(QStringLiteral("spmoney"))).toPlainString());
    return out.join(QLatin1Char(';'));
}

inline QVariantMap header(Tdm &dm, const QString &billCode)
{
    const auto r = dm.rows(QStringLiteral("SELECT * FROM SXCH WHERE BillCode=:c"), {{QStringLiteral(":c"), billCode}});
    return r.isEmpty() ? QVariantMap() : r.first();
}

using Driver = BillDriver<TfrmSxchBillBase>;

// Chooses a warehouse the way the user does: the list drops down (and is
// refilled), then an entry is taken.
inline void chooseWarehouse(TfrmSxchBillBase *ed, const QString &text)
{
    chooseItem(ed->cbbStock, text);
}

// Fills employee, partner, type and warehouse through their pickers.
inline void fillHeader(TfrmSxchBillBase *ed, Driver &drv, const QString &type)
{
    drv.answers << QStringLiteral("张三") << QStringLiteral("K00001") << type;
    ed->edtEmp->clickButton();
    ed->edtCustomName->clickButton();
    ed->cbbType->clickButton();
    chooseWarehouse(ed, Main);
}

// The seeded shop of a test on the engine of its row, with the scripted
// prompter and the editors' driver.
struct BillShop : ScreenFixture {
    BillShop()
    {
        if (ts.ok())
            seed(dm());
    }
    Driver drv;
};

} // namespace billtest
