/*
 * Turns an HTML mustache template, together with datasets, variables and functions, into a paged
 * QTextDocument, and paints it onto printers or a PDF file. PrepareReport builds one data tree
 * holding: the variables, at the root and in their categories; the master's current row; every
 * detail row with column sums; pad rows; and print dates. Numeric fields carry display text
 * formatted by the number masks, plus an exact copy under RawPrefix that functions read. The
 * template then has its shared parts expanded and is rendered through a case-insensitive context.
 * The page set-up comes from kucun- meta tags in the result, and the document is laid out at 96
 * dpi. Print and ExportPdf need a prepared document; they lay it out again for the device's page
 * and draw each page with an optional footer.
 */
#include "reportengine.h"

#include "foundation/helpers.h"
#include "foundation/money.h"
#include "reporttemplates.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <mustache.hpp>

#include <cmath>
#include <map>
#include <vector>

namespace mstch = kainjow::mustache;
using Data = mstch::data;

namespace {

// Names compare without regard to case: every key is stored with its ASCII
// letters in lower case and every looked-up name is lowered the same way
// (Chinese names are unaffected).
std::string key(const QString &name)
{
    // The name is trimmed, then only the bytes A to Z of its UTF-8 form are lowered. "SumRow " and
    // "sumrow" therefore share the key "sumrow", while multi-byte characters pass through
    // untouched.
    QByteArray b = name.trimmed().toUtf8();
    for (char &c : b)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return b.toStdString();
}

std::string lowered(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

// The exact value of a numeric field is kept beside its display text under
// the same name with this prefix; functions given one field read it.
const std::string RawPrefix = "\x1f";

Data text(const QString &s)
{
    return Data(s.toStdString());
}

// Context of the renderer with case-insensitive lookups.
class NoCaseContext : public mstch::basic_context<std::string> {
public:
    // The root is the outermost item. Sections push inner items to the front, so lookups try the
    // innermost scope first.
    explicit NoCaseContext(const Data *root) { push(root); }
    void push(const Data *data) override { m_items.insert(m_items.begin(), data); }
    void pop() override { m_items.erase(m_items.begin()); }

    const Data *get(const std::string &rawName) const override
    {
        if (rawName == ".")
            return m_items.front();
        // A dotted name such as "主表.UnitPhone" is lowered and split into parts, and each scope is
        // walked part by part. The first scope where every part resolves wins; otherwise the next
        // outer scope is tried.
        const std::string name = lowered(rawName);
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t dot = name.find('.', start);
            parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        for (const Data *item : m_items) {
            const Data *var = item;
            for (const auto &p : parts) {
                var = var->get(p);
                if (!var)
                    break;
            }
            if (var)
                return var;
        }
        return nullptr;
    }

    // Templates are self-contained: partials are not offered.
    const Data *get_partial(const std::string &) const override { return nullptr; }

private:
    std::vector<const Data *> m_items;
};

enum class NumberClass { Price, Count, Money, Plain };

// The checks run in order. A name with a price word is Price even if it also names an amount, and
// "库存金额" is Money because the money check comes before the count check. Names that match nothing
// are Plain and get no mask.
NumberClass numberClass(const QString &name)
{
    const QString n = name.toLower();
    if (n.contains(QStringLiteral("价")) || n.contains(QLatin1String("price")))
        return NumberClass::Price;
    if (n.contains(QStringLiteral("额")) || n.contains(QStringLiteral("款")) || n.contains(QStringLiteral("帐"))
        || n.contains(QStringLiteral("账")) || n.contains(QLatin1String("money")))
        return NumberClass::Money;
    if (n.contains(QStringLiteral("数量")) || n.contains(QStringLiteral("库存")) || n.contains(QStringLiteral("损溢"))
        || n.contains(QLatin1String("qty")) || n.contains(QLatin1String("count")))
        return NumberClass::Count;
    return NumberClass::Plain;
}

// Numeric columns whose sum means something (not prices, numbers, codes).
bool summable(const ReportDataset::Column &c)
{
    // Only numeric columns qualify. A name is still excluded if it contains one of these
    // substrings, is exactly id, sh or jk, ends in id, or contains price. So "单价" and "GoodsID"
    // get no total, while "金额" does.
    if (c.kind != ReportDataset::Kind::Decimal && c.kind != ReportDataset::Kind::Integer)
        return false;
    static const char16_t *const excluded[] = {u"价", u"序号", u"行号", u"折扣", u"率", u"编码", u"条码", u"号"};
    for (const auto *e : excluded)
        if (c.name.contains(QString::fromUtf16(e)))
            return false;
    const QString n = c.name.toLower();
    if (n == QLatin1String("id") || n.endsWith(QLatin1String("id")) || n == QLatin1String("sh")
        || n.contains(QLatin1String("price")) || n == QLatin1String("jk"))
        return false;
    return true;
}

QString dateText(const QVariant &v)
{
    // A QDate prints as yyyy-MM-dd. A date-time at exactly midnight prints as a date only; any
    // other date-time prints with seconds.
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool isNumberText(const QVariant &v)
{
    bool ok = false;
    // Only whether Money can read the value matters; the converted value is dropped.
    Money::fromVariant(v, &ok);
    return ok;
}

struct Masks {
    QString price, count, money;
    QString of(NumberClass c) const
    {
        switch (c) {
        case NumberClass::Price: return price;
        case NumberClass::Count: return count;
        case NumberClass::Money: return money;
        case NumberClass::Plain: break;
        }
        return QString();
    }
};

QString numberText(Money m, NumberClass cls, const Masks &masks)
{
    const QString mask = masks.of(cls);
    // An empty mask, and always the Plain class, fall back to Money's plain text.
    return mask.isEmpty() ? m.toPlainString() : m.format(mask);
}

// Display text of a value of a column.
QString cellText(const QVariant &v, const ReportDataset::Column &c, const Masks &masks)
{
    // Invalid and null values print nothing for every kind, and setField then stores them as
    // false.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (c.kind) {
    case ReportDataset::Kind::Integer:
        // Integer columns show Money's plain text, and Decimal columns use the mask of their
        // name's class. Values Money cannot read print as their string.
        return isNumberText(v) ? Money::fromVariant(v).toPlainString() : v.toString();
    case ReportDataset::Kind::Decimal:
        if (!isNumberText(v))
            return v.toString();
        return numberText(Money::fromVariant(v), numberClass(c.name), masks);
    case ReportDataset::Kind::Boolean:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case ReportDataset::Kind::DateTime:
        return dateText(v);
    case ReportDataset::Kind::Text:
        break;
    }
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return dateText(v);
    return v.toString();
}

bool isNumeric(const ReportDataset::Column &c)
{
    return c.kind == ReportDataset::Kind::Decimal || c.kind == ReportDataset::Kind::Integer;
}

void setField(Data &obj, const ReportDataset::Column &c, const QVariant &v, const Masks &masks)
{
    const std::string k = key(c.name);
    // Flags become real mustache booleans, so {{#IsSH}} sections follow them. A null flag is
    // false.
    if (c.kind == ReportDataset::Kind::Boolean) {
        obj.set(k, Data(!v.isNull() && v.toBool() ? Data::type::bool_true : Data::type::bool_false));
        return;
    }
    // Empty values are false, so that {{#主表.UnitPhone}}...{{/主表.UnitPhone}}
    // prints its section only for a value.
    const QString t = cellText(v, c, masks);
    obj.set(k, t.isEmpty() ? Data(Data::type::bool_false) : text(t));
    // Numeric fields that Money can read also store their exact plain value under RawPrefix plus
    // the key. Function arguments read this value instead of the masked text.
    if (isNumeric(c) && isNumberText(v))
        obj.set(RawPrefix + k, text(Money::fromVariant(v).toPlainString()));
}

Data rowObject(const ReportDataset &ds, int row, const Masks &masks)
{
    // Each row object holds its fields by key, plus "单元格" and "行号". "单元格" lists every column with
    // its name, display text and right-alignment flag, so a template can loop over all columns
    // without naming them. "行号" is the 1-based row number.
    Data obj(Data::type::object);
    Data cells(Data::type::list);
    const QVariantList &values = ds.rows()[row];
    for (int c = 0; c < ds.columnCount(); ++c) {
        const auto &col = ds.columns()[c];
        setField(obj, col, values[c], masks);
        Data cell(Data::type::object);
        cell.set("列名", text(col.name));
        cell.set("值", text(cellText(values[c], col, masks)));
        cell.set("右对齐", Data(isNumeric(col) ? Data::type::bool_true : Data::type::bool_false));
        cells.push_back(cell);
    }
    obj.set("单元格", cells);
    obj.set("行号", text(QString::number(row + 1)));
    return obj;
}

QString variableText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Unlike cell text, variables get no masks. Doubles print as Money's plain text, booleans as 是
    // or 否, and Int values through toString.
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return dateText(v);
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromVariant(v).toPlainString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return v.toString();
    }
}

// A 96 dpi surface for laying out: page sizes, CSS pixels and font sizes
// then mean the same on every screen, printer and PDF.
QPaintDevice *layoutDevice()
{
    static QImage image = [] {
        QImage img(4, 4, QImage::Format_ARGB32);
        // 3780 dots per metre × 0.0254 metres per inch gives about 96 dots per inch.
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &image;
}

constexpr double LayoutDpi = 96.0;

QString metaValue(const QString &html, const QString &name, bool *found)
{
    // Matches <meta name="kucun-NAME" content="..."> with either quote style, with the name before
    // the content. The first tag whose NAME equals the asked name, without regard to case, wins,
    // and found reports whether any did.
    static const QRegularExpression re(
        QStringLiteral("<meta\\s+name\\s*=\\s*[\"']kucun-([a-z-]+)[\"']\\s+content\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
            *found = true;
            // Group 3 holds a double-quoted value and group 4 a single-quoted one; only one of
            // them takes part in any match.
            return m.capturedStart(3) >= 0 ? m.captured(3) : m.captured(4);
        }
    }
    *found = false;
    return QString();
}

// Replaces every {{> name}} by the text of the shared part "name", looked
// up as name.html in the folders in order; parts may use parts. The text is
// put in before the template is parsed, so a part sees the same names as the
// place it stands in. A missing part, a name that is not a plain file name
// and parts that use each other in a circle are errors.
bool expandPartials(const QString &source, const QStringList &folders, QString *out, QString *error,
                    QStringList *chain)
{
    // Matches {{> name}} with optional spaces; a name cannot contain braces.
    static const QRegularExpression tag(QStringLiteral("\\{\\{>\\s*([^{}]+?)\\s*\\}\\}"));
    QString result;
    qsizetype pos = 0;
    for (auto it = tag.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(source).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString name = m.captured(1);
        if (!IsValidTemplateName(name)) {
            *error = QStringLiteral("模版格式错误：模版片段名称无效：") + name;
            return false;
        }
        // chain holds the parts being expanded, outermost first, and a name already in it means a
        // loop. If a uses b and b uses a, the error reads "a → b → a". A part used twice side by
        // side is accepted, since it leaves chain after its expansion.
        if (chain->contains(name)) {
            *error = QStringLiteral("模版格式错误：模版片段互相引用：") + chain->join(QStringLiteral(" → "))
                     + QStringLiteral(" → ") + name;
            return false;
        }
        QString text;
        bool found = false;
        // The first folder holding name.html wins, so the parts folder beside the template comes
        // before the built-in one.
        for (const QString &folder : folders) {
            QFile f(QDir(folder).filePath(name + ReportTemplateSuffix));
            if (f.open(QIODevice::ReadOnly)) {
                text = QString::fromUtf8(f.readAll());
                found = true;
                break;
            }
        }
        if (!found) {
            *error = QStringLiteral("模版格式错误：找不到模版片段“%1”。").arg(name);
            return false;
        }
        // One trailing line break, \n or \r\n, is dropped, so a part placed inside a line does not
        // break that line.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        chain->append(name);
        QString expanded;
        if (!expandPartials(text, folders, &expanded, error, chain))
            return false;
        chain->removeLast();
        result += expanded;
    }
    result += QStringView(source).mid(pos);
    *out = result;
    return true;
}

} // namespace

// --- page set-up ---------------------------------------------------------------

QPageLayout ReportPageSetup::pageLayout() const
{
    return QPageLayout(pageSize, orientation, marginsMm, QPageLayout::Millimeter);
}

ReportPageSetup ReportPageSetup::fromTemplate(const QString &html)
{
    ReportPageSetup s;
    bool found = false;
    const QString page = metaValue(html, QStringLiteral("page"), &found).trimmed();
    if (found && !page.isEmpty()) {
        // A custom size gives width and height in millimetres, separated by x, × or *, with an
        // optional mm. For example, "80x140mm" gives an 80 by 140 mm page. A size outside 20 to
        // 2000 mm in either direction keeps the default.
        static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*[x×*]\\s*(\\d+(?:\\.\\d+)?)\\s*(mm)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto m = custom.match(page);
        if (m.hasMatch()) {
            const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
            if (w >= 20 && h >= 20 && w <= 2000 && h <= 2000)
                s.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, page, QPageSize::ExactMatch);
        } else {
            // Only these named sizes are known; any other name keeps the default page size.
            const QString p = page.toUpper();
            if (p == QLatin1String("A4")) s.pageSize = QPageSize(QPageSize::A4);
            else if (p == QLatin1String("A5")) s.pageSize = QPageSize(QPageSize::A5);
            else if (p == QLatin1String("A3")) s.pageSize = QPageSize(QPageSize::A3);
            else if (p == QLatin1String("B5")) s.pageSize = QPageSize(QPageSize::B5);
            else if (p == QLatin1String("LETTER")) s.pageSize = QPageSize(QPageSize::Letter);
        }
    }
    const QString orient = metaValue(html, QStringLiteral("orientation"), &found).trimmed().toLower();
    if (found)
        s.orientation = orient == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QString margins = metaValue(html, QStringLiteral("margins"), &found).simplified();
    if (found && !margins.isEmpty()) {
        QList<double> v;
        // Each space-separated value may end in mm. Values that do not parse, or that lie outside
        // 0 to 100, are skipped before the count is taken.
        for (const QString &part : margins.split(QLatin1Char(' '))) {
            bool ok = false;
            const double d = QString(part).remove(QLatin1String("mm")).toDouble(&ok);
            if (ok && d >= 0 && d <= 100)
                v << d;
        }
        // The counts follow CSS order: one value for all sides, two for top/bottom then
        // left/right, and four for top, right, bottom, left. QMarginsF takes left, top, right,
        // bottom. Any other count, such as three, keeps the default margins.
        if (v.size() == 1)
            s.marginsMm = QMarginsF(v[0], v[0], v[0], v[0]);
        else if (v.size() == 2)
            s.marginsMm = QMarginsF(v[1], v[0], v[1], v[0]);
        else if (v.size() == 4)
            s.marginsMm = QMarginsF(v[3], v[0], v[1], v[2]);
    }
    const QString footer = metaValue(html, QStringLiteral("footer"), &found);
    // A present but empty footer tag sets an empty footer, which reserves no height.
    if (found)
        s.footer = footer.trimmed();
    const QString font = metaValue(html, QStringLiteral("font"), &found).trimmed();
    if (found && !font.isEmpty())
        s.fontFamily = font;
    const QString size = metaValue(html, QStringLiteral("font-size"), &found).trimmed();
    if (found) {
        bool ok = false;
        const double pt = QString(size).remove(QLatin1String("pt")).toDouble(&ok);
        // A size outside 4 to 72 pt, or text that is not a number once pt is removed, keeps the
        // default.
        if (ok && pt >= 4 && pt <= 72)
            s.fontPointSize = pt;
    }
    return s;
}

// --- engine ------------------------------------------------------------------------

TReportEngine::TReportEngine()
    : m_partialFolders{BuiltinPartialFolder()}
{
}
TReportEngine::~TReportEngine() = default;

bool TReportEngine::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    m_source = QString::fromUtf8(f.readAll());
    m_fileName = fileName;
    // Parts are looked up first in the partial folder beside the template, then in the built-in
    // one. When both paths are equal, only one is kept.
    m_partialFolders = {QFileInfo(fileName).dir().filePath(PartialFolderName), BuiltinPartialFolder()};
    if (m_partialFolders.first() == m_partialFolders.last())
        m_partialFolders.removeLast();
    m_error.clear();
    return true;
}

// Only the text changes; the part folders stay those of the last loaded file, or the constructor's
// built-in one.
void TReportEngine::LoadFromText(const QString &source)
{
    m_source = source;
    m_error.clear();
}

void TReportEngine::SetDataset(const QString &name, const ReportDataset &ds)
{
    m_datasets.insert(name, ds);
}

const ReportDataset *TReportEngine::dataset(const QString &name) const
{
    auto it = m_datasets.constFind(name);
    return it == m_datasets.constEnd() ? nullptr : &it.value();
}

void TReportEngine::AddFunction(const QString &name, ReportFunction fn)
{
    // The function is stored under its lowered key, so templates may write its name in any case.
    m_functions.insert(QString::fromStdString(key(name)), std::move(fn));
}

void TReportEngine::AddSmallToBig()
{
    AddFunction(QStringLiteral("SmallToBig"), [](const QString &arg, QString *error) -> QString {
        // Separators, both yen signs and spaces are stripped, so "¥1,234.50" is read as 1234.5.
        // Empty text converts as zero.
        QString s = arg.trimmed();
        s.remove(QLatin1Char(','));
        s.remove(QChar(0x00A5)); // ¥
        s.remove(QChar(0xFFE5)); // ￥
        s.remove(QLatin1Char(' '));
        if (s.isEmpty())
            return ::SmallToBig(0);
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            *error = QStringLiteral("SmallToBig 的参数不是金额：") + arg.trimmed();
            return QString();
        }
        // Amounts of a trillion or more, in absolute value, are refused with an error rather than
        // converted.
        if (std::fabs(v) >= 1e12) {
            *error = QStringLiteral("SmallToBig 的金额必须小于 1,000,000,000,000：") + arg.trimmed();
            return QString();
        }
        return ::SmallToBig(v);
    });
}

bool TReportEngine::hasFunction(const QString &name) const
{
    return m_functions.contains(QString::fromStdString(key(name)));
}

void TReportEngine::SetNumberMasks(const QString &price, const QString &count, const QString &money)
{
    m_priceMask = price;
    m_countMask = count;
    m_moneyMask = money;
}

bool TReportEngine::PrepareReport()
{
    m_error.clear();
    m_html.clear();
    m_doc.reset();
    // Laying out the document needs a QGuiApplication, so a console-only instance is refused
    // before any work.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_error = QStringLiteral("打印需要图形界面环境（QGuiApplication）。");
        return false;
    }

    const Masks masks{m_priceMask, m_countMask, m_moneyMask};
    Data root(Data::type::object);

    // Variables, each on its own and inside its category.
    std::map<QString, Data> categories;
    for (const QString &c : m_vars.categories())
        categories.emplace(c, Data(Data::type::object));
    for (const auto &v : m_vars.variables()) {
        const QString t = variableText(v.value);
        // An empty text becomes false, so a section on a blank variable prints nothing. Each
        // variable is set at the root and again in its category object, so both {{CompanyName}}
        // and {{公司信息.CompanyName}} resolve.
        const Data d = t.isEmpty() ? Data(Data::type::bool_false) : text(t);
        root.set(key(v.name), d);
        // Double, Int and LongLong variables also get a raw copy for functions. Because it is
        // built from the same variableText, it equals the display text.
        if (v.value.typeId() == QMetaType::Double || v.value.typeId() == QMetaType::Int
            || v.value.typeId() == QMetaType::LongLong)
            root.set(RawPrefix + key(v.name), text(t));
        categories[v.category].set(key(v.name), d);
    }
    for (const auto &[name, values] : categories)
        root.set(key(name), values);

    // The master's current row.
    const ReportDataset *master = dataset(MasterDatasetName);
    // When there is no master, or its current row lies outside its rows, the master is an empty
    // object and its fields are absent.
    if (master && master->current() >= 0 && master->current() < master->rowCount())
        root.set(key(MasterDatasetName), rowObject(*master, master->current(), masks));
    else
        root.set(key(MasterDatasetName), Data(Data::type::object));

    // Every detail row, the columns and their sums.
    const ReportDataset *detail = dataset(DetailDatasetName);
    Data rows(Data::type::list);
    Data columns(Data::type::list);
    Data sums(Data::type::object);
    int detailCount = 0;
    if (detail) {
        detailCount = detail->rowCount();
        for (int r = 0; r < detail->rowCount(); ++r)
            rows.push_back(rowObject(*detail, r, masks));
        for (int c = 0; c < detail->columnCount(); ++c) {
            const auto &col = detail->columns()[c];
            Data cd(Data::type::object);
            cd.set("列名", text(col.name));
            cd.set("首列", Data(c == 0 ? Data::type::bool_true : Data::type::bool_false));
            cd.set("右对齐", Data(isNumeric(col) ? Data::type::bool_true : Data::type::bool_false));
            QString sumText;
            // Sums run over every detail row through Money. Integer columns print the plain total
            // and Decimal columns use the mask of their class. The exact total is also stored
            // under RawPrefix for functions. Columns that are not summable get an empty 合计 text.
            if (summable(col)) {
                Money sum;
                for (const auto &row : detail->rows())
                    sum += Money::fromVariant(row[c]);
                sumText = col.kind == ReportDataset::Kind::Integer ? sum.toPlainString()
                                                                   : numberText(sum, numberClass(col.name), masks);
                sums.set(key(col.name), text(sumText));
                sums.set(RawPrefix + key(col.name), text(sum.toPlainString()));
            }
            cd.set("合计", text(sumText));
            cd.set("有合计", Data(summable(col) ? Data::type::bool_true : Data::type::bool_false));
            columns.push_back(cd);
        }
    }
    root.set(key(DetailDatasetName), rows);
    root.set("从表列", columns);
    // The value is at least 1, even with no detail dataset or no columns.
    root.set("从表列数", text(QString::number(detail ? qMax(1, detail->columnCount()) : 1)));
    root.set("从表合计", sums);

    // Numbered empty rows that pad a bill's line area.
    const int recordCount = m_vars.value(QStringLiteral("RecordCount"), detailCount).toInt();
    const int sumRow = m_vars.value(QStringLiteral("SumRow"), 0).toInt();
    Data pad(Data::type::list);
    for (int n = recordCount + 1; n <= sumRow - 1 && n - recordCount <= 1000; ++n) {
        Data row(Data::type::object);
        row.set("序号", text(QString::number(n)));
        pad.push_back(row);
    }
    root.set("空行", pad);

    const QDateTime now = QDateTime::currentDateTime();
    root.set("打印日期", text(now.toString(QStringLiteral("yyyy-MM-dd"))));
    root.set("打印时间", text(now.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));

    // User functions: {{#Name}}argument{{/Name}}. An argument that is one
    // field reads the field's exact value.
    QString functionError;
    // Matches an argument that is one plain variable tag. Sections, comments, partials, unescaped
    // tags and delimiter changes do not match.
    static const QRegularExpression singleTag(QStringLiteral("^\\{\\{\\s*([^{}!#^/>&=\\s][^{}]*?)\\s*\\}\\}$"));
    for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it) {
        const ReportFunction fn = it.value();
        mstch::lambda2 lambda = [fn, &functionError](const std::string &arg, const mstch::renderer &render) {
            const QString a = QString::fromStdString(arg).trimmed();
            QString value;
            const auto m = singleTag.match(a);
            if (m.hasMatch()) {
                // The prefix goes after the last dot. {{从表合计.金额}} is looked up as 从表合计, a dot,
                // RawPrefix, then 金额, which is the sum's exact value.
                std::string name = key(m.captured(1));
                const size_t dot = name.rfind('.');
                name.insert(dot == std::string::npos ? 0 : dot + 1, RawPrefix);
                value = QString::fromStdString(render("{{" + name + "}}"));
            }
            // When the argument is more than one tag, or its field has no raw copy (such as a text
            // field), the argument is rendered normally and that text is passed on.
            if (value.isEmpty())
                value = QString::fromStdString(render(arg));
            // The rendered text is escaped HTML; numbers never contain entities.
            QString err;
            const QString result = fn(value, &err);
            // Only the first function error is kept. Rendering carries on, and PrepareReport fails
            // afterwards with that error.
            if (!err.isEmpty() && functionError.isEmpty())
                functionError = err;
            return mstch::html_escape(result.toStdString());
        };
        // AddFunction has already lowered the keys, which matches the lowered lookups of
        // NoCaseContext.
        root.set(it.key().toStdString(), Data(mstch::lambda_t(lambda)));
    }

    QString source;
    QStringList chain;
    // Parts are spliced in as text before parsing, and any part error is written straight into
    // m_error.
    if (!expandPartials(m_source, m_partialFolders, &source, &m_error, &chain))
        return false;
    mstch::mustache tmpl(source.toStdString());
    if (!tmpl.is_valid()) {
        m_error = QStringLiteral("模版格式错误：") + QString::fromStdString(tmpl.error_message());
        return false;
    }
    NoCaseContext ctx(&root);
    const std::string out = tmpl.render(ctx);
    if (!tmpl.is_valid()) {
        m_error = QStringLiteral("模版格式错误：") + QString::fromStdString(tmpl.error_message());
        return false;
    }
    if (!functionError.isEmpty()) {
        m_error = functionError;
        return false;
    }
    m_html = QString::fromStdString(out);
    // The page set-up is read from the rendered HTML, so meta content may itself come from
    // template values.
    m_page = ReportPageSetup::fromTemplate(m_html);

    m_doc = std::make_unique<QTextDocument>();
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    QFont font(m_page.fontFamily);
    // The template's font comes first, followed by two fallback families for Chinese text.
    font.setFamilies({m_page.fontFamily, QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")});
    font.setPointSizeF(m_page.fontPointSize);
    m_doc->setDefaultFont(font);
    // The page layout supplies the margins, so the document adds none of its own.
    m_doc->setDocumentMargin(0);
    m_doc->setHtml(m_html);
    // The document is laid out for the template's page now, so pageCount is right before any
    // device is chosen; Print lays it out again for its device.
    layoutFor(m_page.pageLayout());
    return true;
}

double TReportEngine::footerHeight() const
{
    if (m_page.footer.isEmpty())
        return 0;
    // The footer reserves two lines of text in 96 dpi pixels. A 10 pt font reserves 10 × 96 / 72 ×
    // 2 ≈ 26.7 px; with no footer, nothing is reserved.
    return m_page.fontPointSize * LayoutDpi / 72.0 * 2.0;
}

void TReportEngine::layoutFor(const QPageLayout &layout)
{
    if (!m_doc)
        return;
    // The printable rect is in points, and 96/72 converts it to layout pixels. An A4 page of about
    // 595 × 842 pt with no margins becomes about 794 × 1123 px. The footer band is then
    // subtracted, and the height never drops below 50 px.
    const QRectF r = layout.paintRect(QPageLayout::Point);
    const double k = LayoutDpi / 72.0;
    m_doc->setPageSize(QSizeF(r.width() * k, qMax(50.0, r.height() * k - footerHeight())));
}

int TReportEngine::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

void TReportEngine::ApplyPageSetup(QPagedPaintDevice *device) const
{
    device->setPageLayout(m_page.pageLayout());
}

bool TReportEngine::Print(QPagedPaintDevice *device, int fromPage, int toPage)
{
    if (!m_doc) {
        m_error = QStringLiteral("报表尚未准备。");
        return false;
    }
    // The device's page may differ from the template's, so page breaks are computed again for it.
    layoutFor(device->pageLayout());
    const int pages = m_doc->pageCount();
    int first = fromPage > 0 ? fromPage : 1;
    int last = toPage > 0 ? qMin(toPage, pages) : pages;
    // 0 for either bound means the first or last page. A start beyond the end collapses to one
    // page: from 5 to 0 on a 3-page document prints page 3 only.
    if (first > last)
        first = last = qMin(first, pages);

    QPainter p;
    if (!p.begin(device)) {
        m_error = QStringLiteral("无法开始打印输出。");
        return false;
    }
    // The document is laid out at 96 dpi, so painting scales by device dpi divided by 96; at 600
    // dpi the scale is 6.25.
    const double scale = double(device->logicalDpiX()) / LayoutDpi;
    p.scale(scale, double(device->logicalDpiY()) / LayoutDpi);
    const QSizeF page = m_doc->pageSize();
    const double footerH = footerHeight();
    // The painter is scaled from 96 dpi to the device: size the footer's
    // font in 96 dpi pixels.
    QFont footerFont(m_page.fontFamily);
    footerFont.setFamilies({m_page.fontFamily, QStringLiteral("WenQuanYi Zen Hei")});
    footerFont.setPixelSize(qMax(6, qRound((m_page.fontPointSize - 1) * LayoutDpi / 72.0)));

    for (int i = first; i <= last; ++i) {
        if (i > first && !device->newPage()) {
            m_error = QStringLiteral("无法开始新的一页。");
            p.end();
            return false;
        }
        p.save();
        // Moves page i's slice of the one tall document to the top. With page height h, page 3
        // draws the region from 2h to 3h.
        p.translate(0, -(i - 1) * page.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Table borders of the row that ends a page reach a hair over the
        // page break; the next page starts below them.
        const double top = i > 1 ? 1.0 : 0.0;
        ctx.clip = QRectF(0, (i - 1) * page.height() + top, page.width(), page.height() - top);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        p.setClipRect(ctx.clip);
        m_doc->documentLayout()->draw(&p, ctx);
        p.restore();
        if (footerH > 0) {
            p.save();
            p.setFont(footerFont);
            p.setPen(Qt::black);
            QString t = m_page.footer;
            t.replace(QLatin1String("{page}"), QString::number(i));
            t.replace(QLatin1String("{pages}"), QString::number(pages));
            // The footer is drawn right-aligned in the band below the document page, whose height
            // layoutFor held back, with {page} and {pages} replaced.
            p.drawText(QRectF(0, page.height(), page.width(), footerH), Qt::AlignRight | Qt::AlignVCenter, t);
            p.restore();
        }
    }
    p.end();
    return true;
}

bool TReportEngine::ExportPdf(const QString &fileName)
{
    if (!m_doc) {
        m_error = QStringLiteral("报表尚未准备。");
        return false;
    }
    QPdfWriter writer(fileName);
    // At 600 dpi, Print scales the 96 dpi layout up to the writer. The title comes from the title
    // of the rendered HTML.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("库存管理"));
    writer.setTitle(m_doc->metaInformation(QTextDocument::DocumentTitle));
    // The writer gets the template's page before Print, so Print's second layout matches the one
    // PrepareReport made.
    ApplyPageSetup(&writer);
    if (!Print(&writer)) {
        // When the painter cannot begin on the writer, the failure is reported as a file that
        // cannot be written, naming the file.
        if (m_error == QStringLiteral("无法开始打印输出。"))
            m_error = QStringLiteral("无法写入文件：") + fileName;
        return false;
    }
    return true;
}
