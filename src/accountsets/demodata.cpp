/*
 * Fills the current account set with a repeatable demonstration: company details, lookup lists,
 * three warehouses, a two-level class tree with 216 products, twenty partners and eight employees,
 * then about six months of receipts, issues, transfers and stocktakes ending on the given day. A
 * Builder draws every random choice from fixed-seed generators, so the same day yields the same
 * data. It plans all bills in memory and tracks stock over time, so that approved bills are
 * planned never to take a warehouse row below zero. It writes everything in one transaction, with
 * every bill unaudited. After the commit, the caller's callback receives the codes of the bills
 * meant to be approved, in business order.
 */
#include "demodata.h"

#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Small deterministic generator (splitmix64), so that the data do not depend
// on the standard library's distributions.
class Rng {
public:
    // The seed is the generator's whole state, so two generators built with the same seed produce
    // the same sequence; this is what makes the demonstration repeatable.
    explicit Rng(uint64_t seed) : m_state(seed) {}
    // Advances the state by a fixed step and scrambles the result. Every draw elsewhere consumes
    // exactly one call here, so adding or removing any draw shifts all later values and changes
    // the generated data.
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
    // True with probability percent/100.
    bool chance(int percent) { return range(1, 100) <= percent; }
    // Draws an index with range(0, size - 1), so the vector must not be empty; the result is a
    // reference into the vector.
    template<typename T>
    const T &pick(const std::vector<T> &v) { return v[size_t(range(0, int(v.size()) - 1))]; }

private:
    uint64_t m_state;
};

// One article of a subclass; it becomes three products, one per brand of the subclass, each priced
// by brandPrice from priceCents.
struct Item {
    const char *name;
    const char *spec;
    const char *unit;
    int priceCents; // purchase price of the first brand
};

// Three brands and four items, so each subclass yields twelve products, and the catalogue six top
// classes times three subclasses times twelve, that is 216.
struct SubClass {
    const char *name;
    std::array<const char *, 3> brands;
    std::array<Item, 4> items;
};

struct TopClass {
    const char *name;
    std::array<SubClass, 3> subs;
};

// clang-format off
const TopClass kCatalogue[] = {
    {"电脑配件", {{
        {"键盘鼠标", {"罗技", "雷柏", "双飞燕"}, {{
            {"无线鼠标", "2.4G无线", "个", 4500}, {"有线鼠标", "USB有线", "个", 2500},
            {"机械键盘", "104键青轴", "个", 21900}, {"键鼠套装", "无线套装", "套", 9900}}}},
        {"存储设备", {"金士顿", "闪迪", "东芝"}, {{
            {"U盘", "32GB USB3.0", "个", 2900}, {"U盘", "64GB USB3.0", "个", 4500},
            {"移动硬盘", "1TB", "个", 31900}, {"存储卡", "64GB TF卡", "张", 3900}}}},
        {"线材配件", {"绿联", "山泽", "秋叶原"}, {{
            {"HDMI高清线", "1.5米", "根", 1800}, {"超五类网线", "3米", "根", 800},
            {"USB延长线", "2米", "根", 1200}, {"Type-C数据线", "1米", "根", 1500}}}},
    }}},
    {"办公用品", {{
        {"纸张本册", {"得力", "晨光", "齐心"}, {{
            {"复印纸", "A4 70g 500张", "包", 1900}, {"复印纸", "A4 80g 500张", "包", 2400},
            {"软抄本", "A5 40页", "本", 250}, {"皮面笔记本", "B5 100页", "本", 1200}}}},
        {"书写工具", {"晨光", "得力", "真彩"}, {{
            {"中性笔", "0.5mm 黑色", "支", 120}, {"圆珠笔", "0.7mm 蓝色", "支", 80},
            {"记号笔", "双头 黑色", "支", 250}, {"荧光笔", "6色套装", "盒", 950}}}},
        {"文件管理", {"得力", "齐心", "晨光"}, {{
            {"文件夹", "A4 双夹", "个", 650}, {"档案盒", "55mm 蓝色", "个", 580},
            {"资料册", "A4 60页", "本", 1100}, {"长尾夹", "41mm 12只", "盒", 600}}}},
    }}},
    {"日用百货", {{
        {"清洁用品", {"蓝月亮", "立白", "威露士"}, {{
            {"洗衣液", "3kg", "瓶", 3200}, {"洗洁精", "1.5kg", "瓶", 1250},
            {"消毒液", "1L", "瓶", 1800}, {"洗手液", "500ml", "瓶", 1350}}}},
        {"个人护理", {"高露洁", "佳洁士", "舒肤佳"}, {{
            {"牙膏", "140g", "支", 980}, {"牙刷", "软毛", "支", 650},
            {"香皂", "115g", "块", 420}, {"沐浴露", "720ml", "瓶", 2900}}}},
        {"厨房用品", {"苏泊尔", "爱仕达", "拜格"}, {{
            {"不粘炒锅", "32cm", "口", 13900}, {"汤锅", "24cm", "口", 11900},
            {"切片刀", "不锈钢", "把", 5900}, {"砧板", "竹制 40cm", "块", 3500}}}},
    }}},
    {"食品饮料", {{
        {"饮料", {"农夫山泉", "康师傅", "娃哈哈"}, {{
            {"饮用水", "550ml*24瓶", "箱", 2400}, {"绿茶", "500ml*15瓶", "箱", 3800},
            {"冰红茶", "500ml*15瓶", "箱", 3800}, {"桶装水", "4.5L", "桶", 750}}}},
        {"休闲零食", {"三只松鼠", "良品铺子", "百草味"}, {{
            {"每日坚果", "750g 30袋", "盒", 8900}, {"夏威夷果", "210g", "袋", 2200},
            {"猪肉脯", "100g", "袋", 1600}, {"芒果干", "116g", "袋", 1100}}}},
        {"粮油调味", {"金龙鱼", "福临门", "鲁花"}, {{
            {"大米", "5kg", "袋", 3200}, {"调和油", "5L", "桶", 6200},
            {"花生油", "5L", "桶", 11800}, {"面粉", "5kg", "袋", 2600}}}},
    }}},
    {"五金工具", {{
        {"手动工具", {"世达", "史丹利", "得力"}, {{
            {"螺丝刀套装", "32件套", "套", 4500}, {"钢丝钳", "8寸", "把", 2800},
            {"活动扳手", "10寸", "把", 3200}, {"卷尺", "5米", "个", 1200}}}},
        {"电动工具", {"博世", "牧田", "东成"}, {{
            {"充电式电钻", "12V", "台", 32900}, {"冲击钻", "710W", "台", 29900},
            {"角磨机", "100mm", "台", 18900}, {"电动螺丝刀", "3.6V", "台", 15900}}}},
        {"五金配件", {"固特", "雅洁", "汇泰龙"}, {{
            {"不锈钢合页", "4寸", "片", 650}, {"执手门锁", "房门用", "套", 8900},
            {"膨胀螺丝", "M8 50只", "盒", 1800}, {"柜门拉手", "128mm", "个", 800}}}},
    }}},
    {"家用电器", {{
        {"生活电器", {"美的", "格力", "艾美特"}, {{
            {"落地扇", "五叶", "台", 13900}, {"电暖器", "2000W", "台", 21900},
            {"加湿器", "4L", "台", 12900}, {"手持吸尘器", "无线", "台", 29900}}}},
        {"厨房电器", {"美的", "九阳", "苏泊尔"}, {{
            {"电饭煲", "4L", "台", 22900}, {"电热水壶", "1.7L", "台", 7900},
            {"豆浆机", "1.2L", "台", 29900}, {"电磁炉", "2100W", "台", 19900}}}},
        {"照明灯具", {"欧普", "雷士", "飞利浦"}, {{
            {"LED灯泡", "9W E27", "只", 950}, {"LED台灯", "护眼", "台", 12900},
            {"LED吸顶灯", "24W", "个", 13900}, {"应急灯", "双头", "台", 6900}}}},
    }}},
};
// clang-format on

struct Partner {
    const char *name;
    const char *man;
    const char *addr;
    const char *phone;
    const char *fax;
    // Empty for the small shops among the customers; partners() then also leaves their account and
    // tax numbers empty, since it tests the first character.
    const char *bank;
};

// The first ten deliver goods, the others take them.
const Partner kPartners[] = {
    {"广州恒达电子科技有限公司", "陈志强", "广州市天河区岗顶电脑城A座508", "020-87654321", "020-87654322", "中国工商银行广州岗顶支行"},
    {"深圳市联创数码有限公司", "李晓东", "深圳市福田区华强北路1002号", "0755-83216543", "0755-83216544", "招商银行深圳华强北支行"},
    {"东莞市宏图文具有限公司", "张丽", "东莞市南城区宏图路66号", "0769-22881234", "", "中国农业银行东莞南城支行"},
    {"广州市白云区联华日用品批发部", "周建华", "广州市白云区三元里大道88号", "020-86321456", "", "中国建设银行广州三元里支行"},
    {"中山市美佳电器有限公司", "梁伟明", "中山市小榄镇工业园12号", "0760-22556789", "0760-22556790", "中国银行中山小榄支行"},
    {"广州粮丰粮油贸易有限公司", "黄永康", "广州市荔湾区芳村大道中200号", "020-81502233", "", "广州农村商业银行芳村支行"},
    {"江门市鸿运食品有限公司", "吴美玲", "江门市蓬江区建设路35号", "0750-3356677", "", "中国工商银行江门分行"},
    {"惠州市光明照明电器有限公司", "罗振华", "惠州市惠城区演达大道9号", "0752-2345678", "0752-2345679", "中国建设银行惠州分行"},
    {"佛山市南海顺发五金制品厂", "何国平", "佛山市南海区大沥镇工业大道18号", "0757-85512345", "", "佛山农村商业银行大沥支行"},
    {"珠海市金鼎工具有限公司", "郑海涛", "珠海市香洲区南屏科技园3栋", "0756-8612345", "0756-8612346", "交通银行珠海分行"},
    {"广州市天河区万家福超市", "刘芳", "广州市天河区棠下村荷光路12号", "020-85561234", "", ""},
    {"广州市越秀区新世纪办公用品店", "林小燕", "广州市越秀区文德路56号", "020-83334567", "", ""},
    {"广州开发区科创信息技术有限公司", "王磊", "广州市黄埔区科学大道182号", "020-32290011", "020-32290012", "招商银行广州科学城支行"},
    {"番禺区洛浦好邻居便利店", "冯国强", "广州市番禺区洛浦街丽江路8号", "13902234567", "", ""},
    {"广州市海珠区顺心五金店", "蔡德明", "广州市海珠区工业大道中301号", "13711567890", "", ""},
    {"广州星辰物业管理有限公司", "谢婷", "广州市天河区珠江新城花城大道7号", "020-38456789", "020-38456780", "中国银行广州珠江新城支行"},
    {"广州市花都区惠民百货商行", "邓志勇", "广州市花都区新华路99号", "020-86812345", "", ""},
    {"佛山市禅城区优品生活馆", "许晓琳", "佛山市禅城区祖庙路21号", "0757-83301234", "", ""},
    {"广州育才实验学校", "孙丽华", "广州市越秀区东风东路829号", "020-87621234", "", "中国工商银行广州东风支行"},
    {"广州市黄埔区家家乐餐饮有限公司", "马建军", "广州市黄埔区大沙地东路5号", "020-82201234", "", ""},
};
// Partners below this index are suppliers: receipts other than customer returns draw from 0 to
// kSuppliers - 1, while issues and returns draw from kSuppliers to the end.
constexpr int kSuppliers = 10;

struct Employee {
    const char *name;
    const char *sex;
    const char *phone;
    const char *addr;
    const char *note;
    // Stored as the 离职 state. No handler list or keeper table in this file holds index 7, so this
    // employee handles no bill.
    bool left;
};

const Employee kEmployees[] = {
    {"张伟", "男性", "13800001001", "广州市天河区龙口西路", "采购主管", false},
    {"李娜", "女性", "13800001002", "广州市天河区石牌东路", "销售经理", false},
    {"王芳", "女性", "13800001003", "广州市越秀区农林下路", "销售员", false},
    {"刘洋", "男性", "13800001004", "广州市白云区太和镇", "主仓库仓管员", false},
    {"陈静", "女性", "13800001005", "广州市海珠区江南大道", "财务兼开单员", false},
    {"杨磊", "男性", "13800001006", "广州市白云区人和镇", "二号仓库仓管员", false},
    {"赵敏", "女性", "13800001007", "广州市天河区天河北路", "门市店长", false},
    {"黄勇", "男性", "13800001008", "广州市番禺区市桥街", "原采购员", true},
};

struct Warehouse {
    const char *name;
    const char *man;
    const char *linkMan;
    const char *phone;
    const char *addr;
    const char *note;
};

// Order matters: index 0 is treated as the main warehouse, 1 as the second and 2 as the shop's by
// the receipt weights, issue weights, transfer routes and keeper tables, and m_warehouseIds
// follows this order.
const Warehouse kWarehouses[] = {
    {"主仓库", "刘洋", "刘洋", "020-87001001", "广州市白云区太和镇物流园B区3号", "大宗货品存放"},
    {"二号仓库", "杨磊", "杨磊", "020-87001002", "广州市白云区人和镇工业路16号", "家电及五金"},
    {"门市仓库", "赵敏", "赵敏", "020-87001003", "广州市天河区天河路门市部后仓", "门市零售备货"},
};

// A product as planned in memory; its index in m_products is how lines, stock keys and events
// refer to it.
struct Product {
    QString code, name, brand, spec, unit, barcode;
    // Database MainID of the subclass, as returned by addClass.
    int classId = 0;
    // price is the purchase price used on receipts and transfers, outPrice the selling price used
    // on issues.
    Money price, outPrice;
    bool active = true;
};

// product indexes m_products; amount is qty times price, worked out when the line is planned and
// summed into the header totals by storeBills.
struct Line {
    int product;
    Money qty, price, amount;
};

// One receipt or issue as planned; makeBills sets its date, code and approve flag, planReceipt or
// planIssue its kind, parties and lines.
struct Bill {
    QString code;
    int type = 0; // 2 receipt, 1 issue
    QDate date;
    QDateTime input;
    int warehouse = 0; // index into kWarehouses
    // Index into kPartners and m_partnerCodes, which share their order.
    int partner = 0;
    // Index into kEmployees.
    int handler = 0;
    QString inOutType;
    QString note;
    std::vector<Line> lines;
    // Only approved bills move the running stock in makeBills, become stock events and reach the
    // approval callback; the rest are stored as drafts.
    bool approve = true;
};

// A stocktake (KCPD) or transfer (CKDB) bill of the demonstration.
struct StockLine {
    int product = 0;
    Money qty;              // transfer: quantity moved; stocktake: counted minus on record
    Money price, amount;    // transfer only
    Money system, counted;  // stocktake only
    QString note;
};

// One transfer or stocktake as planned; which of its fields are used depends on stocktake.
struct StockBill {
    QString code;
    bool stocktake = true;
    QDate date;
    QDateTime input;
    int warehouse = 0; // stocktake: the counted warehouse; transfer: the source (indexes into kWarehouses)
    int target = 0;    // transfer: the target
    int handler = 0;
    QString note, remark;
    std::vector<StockLine> lines;
    // Same role as Bill::approve: a draft neither adds stock events nor is passed to the callback.
    bool approve = true;
};

// Place of a posting in time: the day, then receipts and issues before the
// day's transfers before its stocktakes, then the order within the kind.
struct EventKey {
    QDate date;
    // 0 for receipts and issues, 1 for transfers, 2 for stocktakes.
    int rank = 0;
    // Index of the bill in m_bills or m_stockBills, so bills of equal date and rank keep their
    // planning order.
    int seq = 0;
    // Lexicographic order: a transfer dated the 5th with seq 9 sorts before a receipt dated the
    // 6th with seq 0, and on one day a receipt with seq 40 still precedes a transfer with seq 1.
    bool operator<(const EventKey &o) const
    {
        if (date != o.date)
            return date < o.date;
        if (rank != o.rank)
            return rank < o.rank;
        return seq < o.seq;
    }
};

// One change of one stock row by an approved bill line.
struct StockEvent {
    EventKey key;
    int warehouse = 0;
    int product = 0;
    // Positive for receipts and incoming transfers, negative for issues and outgoing transfers,
    // and the counted difference for a stocktake line.
    Money delta;
};

// Converts the narrow UTF-8 literals of the static tables to QString.
QString u(const char *s) { return QString::fromUtf8(s); }

// EAN-13 check digit of twelve digits.
QChar ean13Check(const QString &twelve)
{
    // Digits at even positions weigh 1, at odd positions 3. Worked for the first product's twelve
    // digits 691073100107: 6+1+7+1+0+0 = 15, plus 3×(9+0+3+0+1+7) = 60, gives 75.
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int digit = twelve.at(i).digitValue();
        sum += (i % 2 == 0) ? digit : digit * 3;
    }
    // The digit that brings the sum to a multiple of ten: 75 gives (10 - 5) % 10 = 5, while a sum
    // already ending in 0 gives 0 rather than 10.
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// Turns whole cents into Money's raw units, Scale / 100 raw units per cent.
Money cents(int64_t c) { return Money::fromRaw(c * (Money::Scale / 100)); }

// Purchase price of a brand variant, rounded to ten cents.
int64_t brandPrice(int baseCents, int brand)
{
    // Brand 0 pays the base price, brand 1 eight per cent less, brand 2 eight per cent more.
    static const int factor[3] = {100, 92, 108};
    int64_t c = int64_t(baseCents) * factor[brand] / 100;
    // Rounds half up to ten cents: a base of 980 with brand 1 gives 980×92/100 = 901, then
    // (901+5)/10×10 = 900; with brand 2, 1058 becomes 1060.
    c = (c + 5) / 10 * 10;
    // Keeps at least ten cents, so no product gets a zero purchase price.
    return std::max<int64_t>(c, 10);
}

// Selling price: a markup of 25 to 45 per cent, rounded to fifty cents for
// prices above ten yuan and to ten cents below.
int64_t salePrice(int64_t purchaseCents, int variant)
{
    // The markup steps through 125, 130, 135, 140 and 145 per cent as variant runs through its
    // remainders modulo 5.
    int64_t c = purchaseCents * (125 + 5 * (variant % 5)) / 100;
    const int step = c >= 1000 ? 50 : 10;
    // Rounds up to the step: a purchase of 900 cents with variant 3 gives 900×140/100 = 1260,
    // which is at least 1000, so the step is 50 and (1260+49)/50×50 = 1300; 80 cents with variant
    // 0 gives exactly 100.
    return (c + step - 1) / step * step;
}

// Typical quantity of one receipt line, by unit price.
int receiptQty(Rng &rng, const Money &price)
{
    // Below five yuan: 50 to 300 in tens; below thirty: 20 to 100 in fives; below a hundred: 5 to
    // 30; dearer goods: 2 to 12.
    if (price < Money::fromInt(5))
        return rng.range(5, 30) * 10;
    if (price < Money::fromInt(30))
        return rng.range(4, 20) * 5;
    if (price < Money::fromInt(100))
        return rng.range(5, 30);
    return rng.range(2, 12);
}

class Builder {
public:
    // Bills and products draw from m_rng with its fixed seed; stock bills use a generator of their
    // own in makeStockBills.
    Builder(Tdm &dm, const QDate &today) : m_dm(dm), m_today(today), m_rng(20240601ull) {}

    void run(const std::function<void(const QString &)> &approve)
    {
        // The period starts the day after the same date six months back and ends today; the day
        // spans computed later count both ends.
        m_start = m_today.addMonths(-6).addDays(1);
        // Written as OperMan on every row; a blank user name falls back to a fixed administrator
        // label.
        m_oper = m_dm.vars().CurUserName.trimmed();
        if (m_oper.isEmpty())
            m_oper = QStringLiteral("超级管理员");
        {
            // All inserts share one transaction, committed only after the last one; approvals run
            // after it, so each one finds every bill and product already stored.
            DbTransaction tx(m_dm);
            company();
            lookups();
            // Order matters: storeBills reads m_warehouseIds, m_products and m_partnerCodes filled
            // by the earlier steps, and makeStockBills builds on the stock events of the bills
            // makeBills planned.
            warehouses();
            categoriesAndProducts();
            partners();
            employees();
            makeBills();
            makeStockBills();
            storeBills();
            storeStockBills();
            tx.commit();
        }
        // Without a callback, every bill stays a draft in the database, approve flags included.
        if (!approve)
            return;
        // Every approval in the order of its business date, so that each
        // stocktake's quantity on record is what the stock table holds when
        // it is approved.
        std::vector<std::pair<EventKey, QString>> order;
        // Receipts and issues get rank 0 and their index in m_bills, the same keys makeStockBills
        // gave their stock events.
        for (size_t i = 0; i < m_bills.size(); ++i) {
            if (m_bills[i].approve)
                order.push_back({EventKey{m_bills[i].date, 0, int(i)}, m_bills[i].code});
        }
        // Transfers get rank 1 and stocktakes rank 2, each with its index in m_stockBills, the
        // same key used when it was planned.
        for (size_t i = 0; i < m_stockBills.size(); ++i) {
            const StockBill &b = m_stockBills[i];
            if (b.approve)
                order.push_back({EventKey{b.date, b.stocktake ? 2 : 1, int(i)}, b.code});
        }
        // The keys are distinct, so the order is set completely by date, then rank, then index.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &o : order)
            approve(o.second);
    }

private:
    // The dialect turns money, dates, moments and booleans into the values the current database
    // engine stores.
    const SqlDialect &d() const { return m_dm.dialect(); }
    QVariant money(const Money &m) const { return d().moneyValue(m); }
    QVariant moment(const QDateTime &dt) const { return d().dateTimeValue(dt); }
    // Master data are stamped from 09:00 twenty days before the period, one minute per unit of the
    // argument: warehouses take minutes 0 to 2, products from 10, partners from 301, employees
    // from 401.
    QDateTime setupTime(int minutes) const
    {
        return QDateTime(m_start.addDays(-20), QTime(9, 0)).addSecs(qint64(minutes) * 60);
    }

    void company()
    {
        const SqlParams p = {
            {QStringLiteral(":n"), QStringLiteral("禾序商贸有限公司")},
            {QStringLiteral(":a"), QStringLiteral("广州市天河区天河路385号太古汇二期1208室")},
            {QStringLiteral(":m"), QStringLiteral("王建国")},
            {QStringLiteral(":p"), QStringLiteral("020-38881234")},
            {QStringLiteral(":f"), QStringLiteral("020-38881235")},
            {QStringLiteral(":e"), QStringLiteral("sales@hexu-trade.example.com")},
            {QStringLiteral(":y"), QStringLiteral("510620")},
            {QStringLiteral(":u"), QStringLiteral("www.hexu-trade.example.com")},
            {QStringLiteral(":t"), QStringLiteral("电脑配件、办公用品、日用百货、食品饮料、五金工具及家用电器批发零售")},
        };
        // Updates whatever company rows exist; only when none changed is a row inserted with the
        // same parameters.
        const int changed = m_dm.execCount(
            QStringLiteral("UPDATE ZlCompany SET CompanyName=:n, CompanyAddr=:a, CompanyMan=:m, CompanyPhone=:p, "
                           "CompanyFax=:f, CompanyEmail=:e, CompanyYB=:y, CompanyUrl=:u, CompanyNote=:t"),
            p);
        if (changed == 0)
            m_dm.exec(QStringLiteral("INSERT INTO ZlCompany (CompanyName, CompanyAddr, CompanyMan, CompanyPhone, "
                                     "CompanyFax, CompanyEmail, CompanyYB, CompanyUrl, CompanyNote) "
                                     "VALUES (:n, :a, :m, :p, :f, :e, :y, :u, :t)"),
                      p);
    }

    // Adds the names the demonstration uses to a lookup list, skipping those
    // it already holds.
    void addLookup(const QString &table, const QString &column, const QStringList &names)
    {
        QSet<QString> have;
        // table and column are spliced into the statement text, so they must be plain identifiers;
        // every caller here passes literals.
        QSqlQuery q = m_dm.exec(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        while (q.next())
            have.insert(q.value(0).toString().trimmed());
        // Ends the read before the inserts below are run.
        q.finish();
        for (const QString &n : names) {
            if (have.contains(n))
                continue;
            // Added so that a name repeated in names is inserted once; existing values are
            // compared after trimming, the new names as given.
            have.insert(n);
            m_dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:n)").arg(table, column), {{QStringLiteral(":n"), n}});
        }
    }

    // Collects brands, specs and units from the whole catalogue; several brands recur in more than
    // one subclass, hence the deduplication before addLookup.
    void lookups()
    {
        QStringList brands, specs, units;
        for (const TopClass &t : kCatalogue) {
            for (const SubClass &s : t.subs) {
                for (const char *b : s.brands)
                    brands << u(b);
                for (const Item &it : s.items) {
                    specs << u(it.spec);
                    units << u(it.unit);
                }
            }
        }
        brands.removeDuplicates();
        specs.removeDuplicates();
        units.removeDuplicates();
        addLookup(QStringLiteral("ZlSpPinPai"), QStringLiteral("SpPinPai"), brands);
        addLookup(QStringLiteral("ZlKg"), QStringLiteral("SpKg"), specs);
        addLookup(QStringLiteral("ZlDW"), QStringLiteral("DWName"), units);
        addLookup(QStringLiteral("ZlInOutType"), QStringLiteral("InOutType"),
                  {QStringLiteral("采购入库"), QStringLiteral("退货入库"), QStringLiteral("其它入库"),
                   QStringLiteral("销售出库"), QStringLiteral("领料出库"), QStringLiteral("报损出库")});
    }

    void warehouses()
    {
        int n = 0;
        for (const Warehouse &w : kWarehouses) {
            const QDateTime t = setupTime(n++);
            m_dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName, CKMan, CKLinkMan, CKPhone, CKAddr, CKNote, IfDefault, "
                                     "OperMan, InputDate, LastDate) VALUES (:n, :m, :l, :p, :a, :t, :d, :o, :i, :i)"),
                      {{QStringLiteral(":n"), u(w.name)},
                       {QStringLiteral(":m"), u(w.man)},
                       {QStringLiteral(":l"), u(w.linkMan)},
                       {QStringLiteral(":p"), u(w.phone)},
                       {QStringLiteral(":a"), u(w.addr)},
                       {QStringLiteral(":t"), u(w.note)},
                       {QStringLiteral(":d"), d().boolValue(false)},
                       {QStringLiteral(":o"), m_oper},
                       {QStringLiteral(":i"), moment(t)}});
            // The ID is read back by name, so m_warehouseIds[i] is the database ID of
            // kWarehouses[i]; bills store these IDs, not the indexes.
            m_warehouseIds.push_back(
                m_dm.scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:n"), {{QStringLiteral(":n"), u(w.name)}})
                    .toInt());
        }
    }

    // Inserts one class and returns its MainID; top classes use parent 0.
    int addClass(const QString &name, int parent)
    {
        m_dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (:p, :n)"),
                  {{QStringLiteral(":p"), parent}, {QStringLiteral(":n"), name}});
        // MAX picks the row just inserted when an earlier class has the same parent and name.
        return m_dm
            .scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass WHERE ParentID=:p AND ClsName=:n"),
                    {{QStringLiteral(":p"), parent}, {QStringLiteral(":n"), name}})
            .toInt();
    }

    void categoriesAndProducts()
    {
        // seq numbers the products 1 to 216 across the whole catalogue; it drives the code, the
        // markup, the barcode and which products are inactive.
        int seq = 0;
        int brandNo = 0;
        // Each distinct brand gets a number on its first appearance, so a brand recurring in
        // another subclass keeps the same five digits: the first brand gets 10000 + 731 = 10731,
        // the second 11462.
        QHash<QString, int> brandPrefix; // brand -> five-digit maker number
        for (const TopClass &t : kCatalogue) {
            const int top = addClass(u(t.name), 0);
            for (const SubClass &s : t.subs) {
                const int sub = addClass(u(s.name), top);
                for (int b = 0; b < 3; ++b) {
                    const QString brand = u(s.brands[b]);
                    if (!brandPrefix.contains(brand))
                        brandPrefix.insert(brand, 10000 + 731 * ++brandNo);
                    for (int i = 0; i < 4; ++i) {
                        const Item &it = s.items[i];
                        Product p;
                        ++seq;
                        // Codes run S00001 to S00216 in catalogue order.
                        p.code = QStringLiteral("S%1").arg(seq, 5, 10, QLatin1Char('0'));
                        p.brand = brand;
                        // The stored name is the brand followed by the item name, and the IMCode
                        // written below is computed from it.
                        p.name = brand + u(it.name);
                        p.spec = u(it.spec);
                        p.unit = u(it.unit);
                        p.classId = sub;
                        const int64_t pc = brandPrice(it.priceCents, b);
                        p.price = cents(pc);
                        // The sale price uses seq as its markup variant, so neighbouring products
                        // differ in markup.
                        p.outPrice = cents(salePrice(pc, seq));
                        // Twelve digits: 69, the brand's five digits, then seq×7+100 in five
                        // digits; seq 1 with the first brand gives 691073100107.
                        const QString twelve = QStringLiteral("69%1%2")
                                                   .arg(brandPrefix.value(brand) % 100000, 5, 10, QLatin1Char('0'))
                                                   .arg(seq * 7 + 100, 5, 10, QLatin1Char('0'));
                        p.barcode = twelve + ean13Check(twelve);
                        // Every 41st product (seq 41, 82, 123, 164, 205) is inactive: stored as 停用
                        // with a discontinued note, and put on no bill, since receipts pick only
                        // active products and every other bill only products already stocked.
                        p.active = (seq % 41 != 0);
                        m_products.push_back(p);
                    }
                }
            }
        }
        // Products are inserted only after the whole class tree exists, each with a zero stock
        // count.
        int n = 0;
        for (const Product &p : m_products) {
            const QDateTime t = setupTime(10 + n++);
            m_dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpPinPai, SpKg, SpSn, SpClass, SpDw, SpPrice, "
                                     "SpOutPrice, SpNote, SpCount, SpState, IMCode, OperMan, InputDate, LastModDate) "
                                     "VALUES (:c, :n, :b, :k, :s, :cls, :dw, :p, :op, :note, :cnt, :st, :im, :o, :i, :i)"),
                      {{QStringLiteral(":c"), p.code},
                       {QStringLiteral(":n"), p.name},
                       {QStringLiteral(":b"), p.brand},
                       {QStringLiteral(":k"), p.spec},
                       {QStringLiteral(":s"), p.barcode},
                       {QStringLiteral(":cls"), p.classId},
                       {QStringLiteral(":dw"), p.unit},
                       {QStringLiteral(":p"), money(p.price)},
                       {QStringLiteral(":op"), money(p.outPrice)},
                       {QStringLiteral(":note"), p.active ? QString() : QStringLiteral("厂家停产")},
                       {QStringLiteral(":cnt"), money(Money())},
                       {QStringLiteral(":st"), p.active ? QStringLiteral("启用") : QStringLiteral("停用")},
                       {QStringLiteral(":im"), GetPYCode(p.name)},
                       {QStringLiteral(":o"), m_oper},
                       {QStringLiteral(":i"), moment(t)}});
        }
    }

    void partners()
    {
        int n = 0;
        for (const Partner &c : kPartners) {
            ++n;
            // Codes K00001 to K00020 in kPartners order, kept in m_partnerCodes for the bill
            // headers.
            const QString code = QStringLiteral("K%1").arg(n, 5, 10, QLatin1Char('0'));
            const QString name = u(c.name);
            const QDateTime t = setupTime(300 + n);
            m_dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusAddr, CusPhone, CusEmail, CusUrl, "
                                     "CusFax, CusNote, CusBank, CusAccNo, CusTaxNo, CusType, CusState, YsMoney, YfMoney, "
                                     "IMCode, OperMan, InputDate, LastModDate) VALUES (:c, :n, :m, :a, :p, :e, '', :f, "
                                     ":note, :bank, :acc, :tax, :type, :st, :zero, :zero, :im, :o, :i, :i)"),
                      {{QStringLiteral(":c"), code},
                       {QStringLiteral(":n"), name},
                       {QStringLiteral(":m"), u(c.man)},
                       {QStringLiteral(":a"), u(c.addr)},
                       {QStringLiteral(":p"), u(c.phone)},
                       {QStringLiteral(":e"), QStringLiteral("k%1@example.com").arg(n, 3, 10, QLatin1Char('0'))},
                       {QStringLiteral(":f"), u(c.fax)},
                       {QStringLiteral(":note"), n <= kSuppliers ? QStringLiteral("供应商") : QStringLiteral("客户")},
                       {QStringLiteral(":bank"), u(c.bank)},
                       {QStringLiteral(":acc"), *c.bank ? QStringLiteral("62220236%1").arg(n * 7919 + 100000, 11, 10, QLatin1Char('0')) : QString()},
                       {QStringLiteral(":tax"), *c.bank ? QStringLiteral("91440%1").arg(n * 104729 + 1000000, 13, 10, QLatin1Char('0')) : QString()},
                       {QStringLiteral(":type"), QStringLiteral("我的客户")},
                       {QStringLiteral(":st"), QStringLiteral("启用")},
                       {QStringLiteral(":zero"), money(Money())},
                       {QStringLiteral(":im"), GetPYCode(name)},
                       {QStringLiteral(":o"), m_oper},
                       {QStringLiteral(":i"), moment(t)}});
            m_partnerCodes << code;
        }
    }

    void employees()
    {
        int n = 0;
        for (const Employee &e : kEmployees) {
            ++n;
            const QString name = u(e.name);
            const QDateTime t = setupTime(400 + n);
            // Employees get codes E00001 to E00008 and hire dates three years before the period
            // start plus 37 days per position.
            m_dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpSex, EmpPhone, EmpAddr, EmpInDate, EmpNote, "
                                     "EmpState, IfDefault, IMCode, OperMan, InputDate, LastModDate) VALUES (:c, :n, :s, :p, "
                                     ":a, :in, :note, :st, :def, :im, :o, :i, :i)"),
                      {{QStringLiteral(":c"), QStringLiteral("E%1").arg(n, 5, 10, QLatin1Char('0'))},
                       {QStringLiteral(":n"), name},
                       {QStringLiteral(":s"), u(e.sex)},
                       {QStringLiteral(":p"), u(e.phone)},
                       {QStringLiteral(":a"), u(e.addr)},
                       {QStringLiteral(":in"), d().dateValue(m_start.addYears(-3).addDays(37 * n))},
                       {QStringLiteral(":note"), u(e.note)},
                       {QStringLiteral(":st"), e.left ? QStringLiteral("离职") : QStringLiteral("在职")},
                       {QStringLiteral(":def"), d().boolValue(false)},
                       {QStringLiteral(":im"), GetPYCode(name)},
                       {QStringLiteral(":o"), m_oper},
                       {QStringLiteral(":i"), moment(t)}});
        }
    }

    // Plans the bills in date order and keeps a running stock of the bills
    // that will be approved, so that issues never take more than is there.
    void makeBills()
    {
        // A hundred receipts and issues over span days; span counts both the start and today.
        const int billCount = 100;
        const int span = int(m_start.daysTo(m_today)) + 1;
        std::vector<int> dayOffsets;
        for (int i = 0; i < billCount; ++i)
            dayOffsets.push_back(m_rng.range(0, span - 1));
        std::sort(dayOffsets.begin(), dayOffsets.end());
        // The stock is bought in during the first days.
        for (int i = 0; i < 12; ++i)
            dayOffsets[size_t(i)] = std::min(dayOffsets[size_t(i)], i * 2);
        // The first twelve offsets were pulled to at most 0, 2, ..., 22 days, so that opening
        // stock arrives early.
        std::sort(dayOffsets.begin(), dayOffsets.end());

        // Indexes of active products, the only ones a receipt may buy.
        std::vector<int> active;
        for (int i = 0; i < int(m_products.size()); ++i)
            if (m_products[size_t(i)].active)
                active.push_back(i);
        // Indexes into kEmployees: receipts are handled by 0 or 4, sales by 1, 2 or 6, other
        // issues by 3, 5 or 6.
        std::vector<int> handlersIn = {0, 4}, handlersOut = {1, 2, 6}, handlersStore = {3, 5, 6};

        // Counters per prefix and day for the bill numbers.
        QMap<QString, int> counters;
        for (int i = 0; i < billCount; ++i) {
            Bill b;
            b.date = m_start.addDays(dayOffsets[size_t(i)]);
            b.input = QDateTime(b.date, QTime(8, 30)).addSecs(qint64(m_rng.range(0, 540)) * 60 + m_rng.range(0, 59));
            // The first twelve bills are approved receipts; later bills are approved nine times in
            // ten.
            b.approve = i < 12 || !m_rng.chance(10);
            // A bill becomes an issue only with 62 per cent odds and only once some row holds
            // stock; the order of the tests also decides which draws are consumed.
            const bool receipt = i < 12 || m_rng.chance(38) || !anyStock();
            if (receipt)
                planReceipt(b, active, handlersIn);
            else
                planIssue(b, handlersOut, handlersStore);
            // An issue that found no warehouse or no usable product becomes a receipt instead;
            // planReceipt resets the type and the lines.
            if (b.lines.empty())
                planReceipt(b, active, handlersIn);
            const QString head = (b.type == 2 ? QStringLiteral("RK.") : QStringLiteral("CK."))
                                 + b.date.toString(QStringLiteral("yyyyMMdd"));
            // Numbering restarts at 00001 for each prefix and day: the second receipt of a day
            // gets RK.<yyyyMMdd>-00002, whatever the count of that day's CK. bills.
            const int no = ++counters[head];
            b.code = head + QStringLiteral("-") + QStringLiteral("%1").arg(no, 5, 10, QLatin1Char('0'));
            // Only approved lines move the running stock, so a draft issue reserves no goods and a
            // later issue may plan the same units.
            if (b.approve) {
                for (const Line &l : b.lines) {
                    Money &s = m_stock[key(b.warehouse, l.product)];
                    s = b.type == 2 ? s + l.qty : s - l.qty;
                }
            }
            m_bills.push_back(std::move(b));
        }
    }

    // Packs warehouse and product into one map key: warehouse 1 and product 37 give 100037;
    // planIssue unpacks it with / and % by 100000, which holds while product indexes stay below
    // 100000.
    static qint64 key(int warehouse, int product) { return qint64(warehouse) * 100000 + product; }

    // Rows can drop to zero after issues; only a positive row counts as stock.
    bool anyStock() const
    {
        for (auto it = m_stock.cbegin(); it != m_stock.cend(); ++it)
            if (it.value() > Money())
                return true;
        return false;
    }

    void planReceipt(Bill &b, const std::vector<int> &active, const std::vector<int> &handlers)
    {
        b.type = 2;
        b.lines.clear();
        // Receipts go to the main warehouse 60 per cent of the time, the second 25, the shop 15.
        const int w = m_rng.range(1, 100);
        b.warehouse = w <= 60 ? 0 : (w <= 85 ? 1 : 2);
        b.handler = m_rng.pick(handlers);
        // Six per cent are returns from a customer, with a tenth of the usual quantity (at least
        // one); the rest come from suppliers, 8 per cent of them as other receipts.
        const bool customerReturn = m_rng.chance(6);
        if (customerReturn) {
            b.partner = m_rng.range(kSuppliers, int(std::size(kPartners)) - 1);
            b.inOutType = QStringLiteral("退货入库");
            b.note = QStringLiteral("客户退货");
        } else {
            b.partner = m_rng.range(0, kSuppliers - 1);
            const bool other = m_rng.chance(8);
            b.inOutType = other ? QStringLiteral("其它入库") : QStringLiteral("采购入库");
            b.note = other ? QStringLiteral("样品入库") : QStringLiteral("采购补货");
        }
        // One to eight distinct products per receipt.
        const int count = m_rng.range(1, 8);
        QSet<int> used;
        // Draws until count distinct products are found, redrawing repeats; the lines keep the
        // order drawn.
        while (int(b.lines.size()) < count) {
            const int p = m_rng.pick(active);
            if (used.contains(p))
                continue;
            used.insert(p);
            Line l;
            l.product = p;
            l.price = m_products[size_t(p)].price;
            int q = receiptQty(m_rng, l.price);
            if (customerReturn)
                q = std::max(1, q / 10);
            l.qty = Money::fromInt(q);
            l.amount = l.qty * l.price;
            b.lines.push_back(l);
        }
    }

    // Chooses the warehouse and products from m_stock, the running stock of the approved bills
    // planned so far.
    void planIssue(Bill &b, const std::vector<int> &salesHandlers, const std::vector<int> &storeHandlers)
    {
        b.type = 1;
        b.lines.clear();
        // The warehouse: one that has goods, the main one more often.
        std::vector<int> stocked[3];
        // Splits the positive rows by warehouse; the map's key order puts each list in product
        // order, so the same plan draws the same products.
        for (auto it = m_stock.cbegin(); it != m_stock.cend(); ++it) {
            if (it.value() > Money())
                stocked[it.key() / 100000].push_back(int(it.key() % 100000));
        }
        std::vector<int> choices;
        // Weights 5, 3 and 2 for the main, second and shop warehouses, among those holding stock:
        // with only the second and the shop stocked, choices is {1, 1, 1, 2, 2}.
        for (int w = 0; w < 3; ++w) {
            if (!stocked[w].empty())
                for (int k = 0; k < (w == 0 ? 5 : (w == 1 ? 3 : 2)); ++k)
                    choices.push_back(w);
        }
        // No stock anywhere leaves the bill without lines, and makeBills then turns it into a
        // receipt.
        if (choices.empty())
            return;
        b.warehouse = m_rng.pick(choices);
        const std::vector<int> &candidates = stocked[b.warehouse];
        // 86 per cent sales, 9 per cent internal use, 5 per cent write-offs.
        const int kind = m_rng.range(1, 100);
        if (kind <= 86) {
            b.inOutType = QStringLiteral("销售出库");
            b.note = b.warehouse == 2 ? QStringLiteral("门市销售") : QStringLiteral("客户订货");
            b.handler = m_rng.pick(salesHandlers);
        } else if (kind <= 95) {
            b.inOutType = QStringLiteral("领料出库");
            b.note = QStringLiteral("办公领用");
            b.handler = m_rng.pick(storeHandlers);
        } else {
            b.inOutType = QStringLiteral("报损出库");
            b.note = QStringLiteral("破损报废");
            b.handler = m_rng.pick(storeHandlers);
        }
        b.partner = m_rng.range(kSuppliers, int(std::size(kPartners)) - 1);
        // Never asks for more lines than the warehouse has stocked products.
        const int count = std::min(m_rng.range(1, 8), int(candidates.size()));
        QSet<int> used;
        // Repeats and rows under one whole unit are skipped; the 200 attempts bound the loop, so a
        // bill may end with fewer lines than count.
        for (int attempt = 0; int(b.lines.size()) < count && attempt < 200; ++attempt) {
            const int p = m_rng.pick(candidates);
            if (used.contains(p))
                continue;
            used.insert(p);
            const Money have = m_stock.value(key(b.warehouse, p));
            // Only whole units are issued; a fractional remainder stays in the row.
            const int64_t whole = have.raw() / Money::Scale;
            if (whole < 1)
                continue;
            // Takes 10 to 45 per cent of the whole units, at least one: with 37 units and a draw
            // of 20, 37×20/100 = 7. It never exceeds the units the row holds, so the running stock
            // stays at zero or above.
            int64_t q = std::max<int64_t>(1, whole * m_rng.range(10, 45) / 100);
            // Write-offs take at most three units.
            if (b.inOutType == QStringLiteral("报损出库"))
                q = std::min<int64_t>(q, 3);
            Line l;
            l.product = p;
            l.price = m_products[size_t(p)].outPrice;
            l.qty = Money::fromInt(q);
            l.amount = l.qty * l.price;
            b.lines.push_back(l);
        }
    }

    void storeBills()
    {
        for (const Bill &b : m_bills) {
            const Partner &c = kPartners[b.partner];
            Money total, qty;
            for (const Line &l : b.lines) {
                total += l.amount;
                qty += l.qty;
            }
            // Header totals sum the lines' amounts and quantities. Every header is stored
            // unaudited with an empty auditor; approval is left to the callback in run.
            m_dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, SXMan, UnitCode, TheUnit, "
                                     "UnitAddr, UnitPhone, UnitMan, SxNote, BillMoney, BillQty, IsSH, SHMan, OperMan, "
                                     "InputDate, LastDate) VALUES (:c, :t, :d, :io, :ck, :man, :uc, :un, :ua, :up, :um, "
                                     ":note, :money, :qty, :sh, '', :o, :i, :i)"),
                      {{QStringLiteral(":c"), b.code},
                       {QStringLiteral(":t"), b.type},
                       {QStringLiteral(":d"), d().dateValue(b.date)},
                       {QStringLiteral(":io"), b.inOutType},
                       {QStringLiteral(":ck"), m_warehouseIds[size_t(b.warehouse)]},
                       {QStringLiteral(":man"), u(kEmployees[b.handler].name)},
                       {QStringLiteral(":uc"), m_partnerCodes.at(b.partner)},
                       {QStringLiteral(":un"), u(c.name)},
                       {QStringLiteral(":ua"), u(c.addr)},
                       {QStringLiteral(":up"), u(c.phone)},
                       {QStringLiteral(":um"), u(c.man)},
                       {QStringLiteral(":note"), b.note},
                       {QStringLiteral(":money"), money(total)},
                       {QStringLiteral(":qty"), money(qty)},
                       {QStringLiteral(":sh"), d().boolValue(false)},
                       {QStringLiteral(":o"), m_oper},
                       {QStringLiteral(":i"), moment(b.input)}});
            // Line numbers SH start at 1 within each bill, in the order the lines were planned.
            int sh = 0;
            for (const Line &l : b.lines) {
                const Product &p = m_products[size_t(l.product)];
                m_dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, "
                                         "SpMoney, SpNote) VALUES (:c, :sh, :sp, :n, :k, :dw, :q, :p, :m, '')"),
                          {{QStringLiteral(":c"), b.code},
                           {QStringLiteral(":sh"), ++sh},
                           {QStringLiteral(":sp"), p.code},
                           {QStringLiteral(":n"), p.name},
                           {QStringLiteral(":k"), p.spec},
                           {QStringLiteral(":dw"), p.unit},
                           {QStringLiteral(":q"), money(l.qty)},
                           {QStringLiteral(":p"), money(l.price)},
                           {QStringLiteral(":m"), money(l.amount)}});
            }
        }
    }

    // Stock rows over time, from the approved receipts and issues and then
    // from each approved stocktake and transfer as it is planned. Each plan
    // keeps every row at zero or above at every point in time.
    void addEvent(const EventKey &key, int warehouse, int product, const Money &delta)
    {
        // upper_bound places the event after any with an equal key, so the events of one bill keep
        // their insertion order and m_events stays sorted.
        StockEvent e{key, warehouse, product, delta};
        auto at = std::upper_bound(m_events.begin(), m_events.end(), e,
                                   [](const StockEvent &a, const StockEvent &b) { return a.key < b.key; });
        m_events.insert(at, e);
    }

    // Quantity of a row just before key.
    Money stockBefore(int warehouse, int product, const EventKey &key) const
    {
        // Sums the row's deltas strictly before key; the break relies on m_events being sorted.
        Money v;
        for (const StockEvent &e : m_events) {
            if (!(e.key < key))
                break;
            if (e.warehouse == warehouse && e.product == product)
                v += e.delta;
        }
        return v;
    }

    // The least quantity of a row from key on: what may leave it at key
    // without taking it below zero later.
    Money leastFrom(int warehouse, int product, const EventKey &key) const
    {
        // v is the running quantity of the row; least is set to v at the first event not before
        // key, then lowered by each later value of the row.
        Money v, least;
        bool started = false;
        for (const StockEvent &e : m_events) {
            if (!started && !(e.key < key)) {
                started = true;
                least = v;
            }
            if (e.warehouse != warehouse || e.product != product)
                continue;
            v += e.delta;
            if (started)
                least = std::min(least, v);
        }
        // Example: 10 before key and later deltas of -3, +5 and -8 give 7, 12 and 4, so 4 may
        // leave at key. With no event at or after key, the row's final quantity is returned.
        return started ? least : v;
    }

    // Products with stock in a warehouse just before key, in product order.
    std::vector<int> stockedAt(int warehouse, const EventKey &key) const
    {
        // Keyed by product, so the result comes out in ascending product order.
        QMap<int, Money> have;
        for (const StockEvent &e : m_events) {
            if (!(e.key < key))
                break;
            if (e.warehouse == warehouse)
                have[e.product] += e.delta;
        }
        std::vector<int> out;
        for (auto it = have.cbegin(); it != have.cend(); ++it)
            if (it.value() > Money())
                out.push_back(it.key());
        return out;
    }

    QString nextCode(const QString &prefix, const QDate &date)
    {
        const QString head = prefix + date.toString(QStringLiteral("yyyyMMdd"));
        // These counters are separate from those in makeBills and run by prefix and day, so DB.
        // and PD. numbers each start at 00001 per day.
        const int no = ++m_stockCounters[head];
        return head + QStringLiteral("-") + QStringLiteral("%1").arg(no, 5, 10, QLatin1Char('0'));
    }

    // A dozen transfers between the warehouses and a stocktake of every
    // warehouse at each of the last three month ends; the latest transfer
    // and a spot check of the shop's warehouse today stay drafts. A
    // generator of their own leaves the receipts and issues as they were.
    void makeStockBills()
    {
        Rng rng(20240905ull);
        // Approved receipts and issues become events first, keyed by rank 0 and their bill index,
        // as run will approve them.
        for (size_t i = 0; i < m_bills.size(); ++i) {
            const Bill &b = m_bills[i];
            if (!b.approve)
                continue;
            for (const Line &l : b.lines)
                addEvent(EventKey{b.date, 0, int(i)}, b.warehouse, l.product, b.type == 2 ? l.qty : -l.qty);
        }

        // Transfers, from the third week on.
        const int transfers = 12;
        const int first = 15;
        // Transfers fall from day 15 of the period up to today; max(0, span) keeps the range valid
        // should the period be shorter than that.
        const int span = int(m_start.daysTo(m_today)) - first;
        std::vector<int> days;
        for (int i = 0; i < transfers; ++i)
            days.push_back(first + rng.range(0, std::max(0, span)));
        // Sorted so that transfers are planned, numbered and keyed in date order.
        std::sort(days.begin(), days.end());
        for (int i = 0; i < transfers; ++i) {
            StockBill b;
            b.stocktake = false;
            b.date = m_start.addDays(days[size_t(i)]);
            b.input = QDateTime(b.date, QTime(14, 0)).addSecs(qint64(rng.range(0, 180)) * 60 + rng.range(0, 59));
            // The twelfth planned transfer stays a draft; if it gets no lines it is dropped, and
            // then every stored transfer is approved.
            b.approve = i < transfers - 1;
            // Mostly the main warehouse stocking the shop.
            const int w = rng.range(1, 100);
            // Routes: main to shop 60 per cent, main to second 15, second to shop 15, shop back to
            // main 10.
            if (w <= 60) {
                b.warehouse = 0;
                b.target = 2;
            } else if (w <= 75) {
                b.warehouse = 0;
                b.target = 1;
            } else if (w <= 90) {
                b.warehouse = 1;
                b.target = 2;
            } else {
                b.warehouse = 2;
                b.target = 0;
            }
            // Keeper of each warehouse by kEmployees index; the source's keeper handles the
            // transfer.
            static const int keeper[3] = {3, 5, 6};
            b.handler = keeper[b.warehouse];
            if (b.target == 2)
                b.note = QStringLiteral("门市补货");
            else if (b.warehouse == 2)
                b.note = QStringLiteral("门市滞销货品退回%1").arg(u(kWarehouses[b.target].name));
            else
                b.note = QStringLiteral("%1调往%2").arg(u(kWarehouses[b.warehouse].name), u(kWarehouses[b.target].name));
            // seq is the index the bill will take in m_stockBills if it is kept, which is the key
            // run uses for its approval.
            const EventKey key{b.date, 1, int(m_stockBills.size())};
            const std::vector<int> candidates = stockedAt(b.warehouse, key);
            if (candidates.empty())
                continue;
            const int count = std::min(rng.range(1, 5), int(candidates.size()));
            QSet<int> used;
            // At most 50 attempts; repeats and rows with fewer than four free units are passed
            // over.
            for (int attempt = 0; int(b.lines.size()) < count && attempt < 50; ++attempt) {
                const int p = rng.pick(candidates);
                if (used.contains(p))
                    continue;
                used.insert(p);
                // Free units are the least the source row holds from this key on, so taking no
                // more than that leaves every later issue and transfer covered.
                const int64_t free = leastFrom(b.warehouse, p, key).raw() / Money::Scale;
                if (free < 4)
                    continue;
                StockLine l;
                l.product = p;
                // Moves 20 to 50 per cent of the free units, at least one: 10 free with a draw of
                // 35 moves 3.
                l.qty = Money::fromInt(std::max<int64_t>(1, free * rng.range(20, 50) / 100));
                l.price = m_products[size_t(p)].price;
                l.amount = l.qty * l.price;
                b.lines.push_back(l);
            }
            if (b.lines.empty())
                continue;
            // Lines are stored in product order.
            std::sort(b.lines.begin(), b.lines.end(),
                      [](const StockLine &a, const StockLine &c) { return a.product < c.product; });
            // The code is taken only for a kept bill, so dropped transfers leave no gaps in the
            // numbering.
            b.code = nextCode(QStringLiteral("DB."), b.date);
            // An approved transfer adds the quantity to the target row and removes it from the
            // source at the same key, so later plans see both.
            if (b.approve) {
                for (const StockLine &l : b.lines) {
                    addEvent(key, b.target, l.product, l.qty);
                    addEvent(key, b.warehouse, l.product, -l.qty);
                }
            }
            m_stockBills.push_back(std::move(b));
        }

        // Month-end stocktakes: about ten counted products per warehouse, a
        // few of them one or two off.
        for (int m = 3; m >= 1; --m) {
            // m runs 3, 2, 1, so the month ends are planned in date order.
            const QDate monthStart = m_today.addMonths(-m);
            // The last day of that month; with m = 1 it is the end of the month before today's.
            const QDate end(monthStart.year(), monthStart.month(), monthStart.daysInMonth());
            // Month ends earlier than day 15 of the period, or not before today, get no stocktake.
            if (end < m_start.addDays(first) || end >= m_today)
                continue;
            // Each warehouse gets its own approved stocktake with the same remark.
            for (int w = 0; w < int(std::size(kWarehouses)); ++w)
                planStocktake(rng, end, w, true,
                              QStringLiteral("%1年%2月月末盘点").arg(end.year()).arg(end.month(), 2, 10, QLatin1Char('0')));
        }
        // A draft spot check of the shop's warehouse dated today, planned last.
        planStocktake(rng, m_today, 2, false, QStringLiteral("门市仓库抽盘"));
    }

    // Builds and appends one stocktake of warehouse at date, unless the warehouse holds nothing
    // just before it.
    void planStocktake(Rng &rng, const QDate &date, int warehouse, bool approve, const QString &remark)
    {
        StockBill b;
        b.stocktake = true;
        b.date = date;
        // Warehouses are stamped 20 minutes apart from 17:30, plus random seconds.
        b.input = QDateTime(date, QTime(17, 30)).addSecs(qint64(warehouse) * 1200 + rng.range(0, 59));
        b.warehouse = warehouse;
        static const int keeper[3] = {3, 5, 6};
        b.handler = keeper[warehouse];
        b.remark = remark;
        // Rank 2 orders it after the day's receipts, issues and transfers; seq is its future index
        // in m_stockBills.
        const EventKey key{b.date, 2, int(m_stockBills.size())};
        // Only products with stock just before the count are candidates; with none, no bill is
        // made and no code is used.
        std::vector<int> candidates = stockedAt(warehouse, key);
        if (candidates.empty())
            return;
        // A random choice of up to ten, counted in product order.
        for (size_t i = candidates.size(); i > 1; --i)
            std::swap(candidates[i - 1], candidates[size_t(rng.range(0, int(i) - 1))]);
        candidates.resize(std::min<size_t>(candidates.size(), 10));
        // The first ten of the shuffled list are kept, then sorted back into product order.
        std::sort(candidates.begin(), candidates.end());
        int off = 0;
        // Aims for one to three differing lines; each line gets a 35 per cent chance until that
        // many are reached.
        const int wantOff = rng.range(1, 3);
        for (const int p : candidates) {
            StockLine l;
            l.product = p;
            l.system = stockBefore(warehouse, p, key);
            if (off < wantOff && rng.chance(35)) {
                // Losses are drawn three times as often as gains: -2, -1, -1 or +1 unit.
                static const int deltas[] = {-2, -1, -1, 1};
                const int dq = deltas[rng.range(0, 3)];
                // A gain is always allowed; a loss only when the least quantity of the row from
                // this key on is at least the loss, so no later bill takes it below zero. A
                // refused difference still consumes its draws.
                if (dq > 0 || leastFrom(warehouse, p, key) >= Money::fromInt(-dq)) {
                    l.qty = Money::fromInt(dq);
                    l.note = dq < 0 ? QStringLiteral("盘亏，原因待查") : QStringLiteral("盘盈，前次漏登");
                    ++off;
                }
            }
            // qty stays zero on matching lines, so counted equals the recorded quantity, which is
            // stockBefore's sum at this key.
            l.counted = l.system + l.qty;
            b.lines.push_back(l);
        }
        // The note states either agreement or the number of differing lines.
        b.note = off == 0 ? QStringLiteral("账实相符") : QStringLiteral("%1项货品有差异").arg(off);
        b.approve = approve;
        b.code = nextCode(QStringLiteral("PD."), b.date);
        // Only the differences of an approved count change stock; matching lines add no event.
        if (b.approve) {
            for (const StockLine &l : b.lines)
                if (l.qty != Money())
                    addEvent(key, warehouse, l.product, l.qty);
        }
        m_stockBills.push_back(std::move(b));
    }

    void storeStockBills()
    {
        for (const StockBill &b : m_stockBills) {
            const QString handler = u(kEmployees[b.handler].name);
            // Stocktake headers carry no totals; transfer headers add the sums of amount and
            // quantity and both warehouse names besides their IDs.
            if (b.stocktake) {
                m_dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, PDRemark, PDNote, IsSH, SHMan, "
                                         "OperMan, InputDate, LastDate) VALUES (:c, :d, :ck, :man, :remark, :note, :sh, '', "
                                         ":o, :i, :i)"),
                          {{QStringLiteral(":c"), b.code},
                           {QStringLiteral(":d"), d().dateValue(b.date)},
                           {QStringLiteral(":ck"), m_warehouseIds[size_t(b.warehouse)]},
                           {QStringLiteral(":man"), handler},
                           {QStringLiteral(":remark"), b.remark},
                           {QStringLiteral(":note"), b.note},
                           {QStringLiteral(":sh"), d().boolValue(false)},
                           {QStringLiteral(":o"), m_oper},
                           {QStringLiteral(":i"), moment(b.input)}});
            } else {
                Money total, qty;
                for (const StockLine &l : b.lines) {
                    total += l.amount;
                    qty += l.qty;
                }
                m_dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, DBNote, "
                                         "BillMoney, BillQty, IsSH, SHMan, OperMan, InputDate, LastDate) VALUES (:c, :d, "
                                         ":out, :in, :outName, :inName, :man, :note, :money, :qty, :sh, '', :o, :i, :i)"),
                          {{QStringLiteral(":c"), b.code},
                           {QStringLiteral(":d"), d().dateValue(b.date)},
                           {QStringLiteral(":out"), m_warehouseIds[size_t(b.warehouse)]},
                           {QStringLiteral(":in"), m_warehouseIds[size_t(b.target)]},
                           {QStringLiteral(":outName"), u(kWarehouses[b.warehouse].name)},
                           {QStringLiteral(":inName"), u(kWarehouses[b.target].name)},
                           {QStringLiteral(":man"), handler},
                           {QStringLiteral(":note"), b.note},
                           {QStringLiteral(":money"), money(total)},
                           {QStringLiteral(":qty"), money(qty)},
                           {QStringLiteral(":sh"), d().boolValue(false)},
                           {QStringLiteral(":o"), m_oper},
                           {QStringLiteral(":i"), moment(b.input)}});
            }
            // Lines are numbered from 1 per bill, as for receipts and issues.
            int sh = 0;
            for (const StockLine &l : b.lines) {
                const Product &p = m_products[size_t(l.product)];
                // Parameters common to both line tables; for a stocktake :q is the difference, for
                // a transfer the quantity moved.
                SqlParams params = {{QStringLiteral(":c"), b.code},
                                    {QStringLiteral(":sh"), ++sh},
                                    {QStringLiteral(":sp"), p.code},
                                    {QStringLiteral(":n"), p.name},
                                    {QStringLiteral(":k"), p.spec},
                                    {QStringLiteral(":dw"), p.unit},
                                    {QStringLiteral(":q"), money(l.qty)},
                                    {QStringLiteral(":note"), l.note}};
                // Stocktake lines add the counted and the recorded quantities; transfer lines add
                // the price and the amount.
                if (b.stocktake) {
                    params << qMakePair(QStringLiteral(":pd"), money(l.counted))
                           << qMakePair(QStringLiteral(":sys"), money(l.system));
                    m_dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, "
                                             "SpQty, SpNote) VALUES (:c, :sh, :sp, :n, :k, :dw, :pd, :sys, :q, :note)"),
                              params);
                } else {
                    params << qMakePair(QStringLiteral(":p"), money(l.price))
                           << qMakePair(QStringLiteral(":m"), money(l.amount));
                    m_dm.exec(QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, "
                                             "SpMoney, SpNote) VALUES (:c, :sh, :sp, :n, :k, :dw, :q, :p, :m, :note)"),
                              params);
                }
            }
        }
    }

    Tdm &m_dm;
    // m_start is set in run: the first day of the planned period.
    QDate m_today, m_start;
    Rng m_rng;
    QString m_oper;
    // Database IDs of the warehouses in kWarehouses order.
    std::vector<int> m_warehouseIds;
    // Filled in catalogue order; the index is the product number used by lines, stock keys and
    // events.
    std::vector<Product> m_products;
    // Codes in kPartners order.
    QStringList m_partnerCodes;
    // In date order, as makeBills plans them; the index is the seq of their events.
    std::vector<Bill> m_bills;
    QMap<qint64, Money> m_stock; // ordered: iteration order feeds the generator
    // Transfers in date order, followed by stocktakes in the order planned.
    std::vector<StockBill> m_stockBills;
    std::vector<StockEvent> m_events; // in time order
    // Numbering for DB. and PD. codes by prefix and day.
    QMap<QString, int> m_stockCounters;
};

} // namespace

// Builds the demonstration into dm's account set, ending on today; approve, when set, is called
// once per bill meant to be approved, in business order, after the data are committed.
void BuildDemoData(Tdm &dm, const QDate &today, const std::function<void(const QString &billCode)> &approve)
{
    Builder(dm, today).run(approve);
}
