#pragma once
// The report engine: a template (HTML with mustache tags), two datasets
// ("主表" the master, of which the current row is printed, and "从表" the
// detail, every row), report variables in categories and user functions
// are rendered into a QTextDocument and laid out in pages; the pages are
// painted on a printer or written to a PDF file.
//
// What a template sees (names compare without regard to case):
//   {{CompanyName}}, {{SumRow}}, ...       every report variable
//   {{#公司信息}}...{{/公司信息}}           a category as a section
//   {{主表.BillCode}}                      a column of the master row
//   {{#从表}}{{商品名称}} {{行号}}{{/从表}}  detail rows (行号 counts from 1)
//   {{#从表}}{{#单元格}}{{值}}{{/单元格}}{{/从表}}   cells of any dataset
//   {{#从表列}}{{列名}} {{合计}}{{/从表列}}  detail columns with their sums
//                                           (首列, 右对齐, 有合计 as flags);
//                                           {{从表列数}} their number
//   {{从表合计.金额}}                      sum of a numeric detail column
//   {{#空行}}{{序号}}{{/空行}}              numbered empty rows from
//                                           RecordCount + 1 to SumRow - 1
//   {{#SmallToBig}}{{主表.BillMoney}}{{/SmallToBig}}  a user function
//   {{打印日期}}, {{打印时间}}
//   {{> 报表签字}}                          a shared part (partial): the file
//                                           partials/报表签字.html beside the
//                                           template, else the built-in copy
// Every value is escaped as HTML; numbers are shown with the program's
// display masks, and a function given one field reads its exact value. An
// empty value is false in a section, so {{#x}}...{{/x}} prints only for a
// value.
//
// Page set-up comes from meta tags of the template:
//   <meta name="kucun-page" content="A4 | A5 | B5 | Letter | 241x140mm">
//   <meta name="kucun-orientation" content="portrait | landscape">
//   <meta name="kucun-margins" content="10"> or "top right bottom left" (mm)
//   <meta name="kucun-footer" content="第 {page} 页 / 共 {pages} 页"> ("" for none)
//   <meta name="kucun-font" content="WenQuanYi Zen Hei">, kucun-font-size (pt)
#include "reportdataset.h"
#include "reportvariables.h"

#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextDocument;
class QPagedPaintDevice;

// A user function: gets the text of its argument (the exact value when the
// argument is one numeric field); returns the text to print, or sets
// *error.
using ReportFunction = std::function<QString(const QString &argument, QString *error)>;

// Dataset names of the engine.
inline const QString MasterDatasetName = QStringLiteral("主表");
inline const QString DetailDatasetName = QStringLiteral("从表");

struct ReportPageSetup {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(12, 10, 12, 10); // left, top, right, bottom
    QString footer = QStringLiteral("第 {page} 页 / 共 {pages} 页");
    QString fontFamily = QStringLiteral("WenQuanYi Zen Hei");
    double fontPointSize = 9;

    QPageLayout pageLayout() const;
    // Reads the kucun-* meta tags of a template; unknown values keep the defaults.
    static ReportPageSetup fromTemplate(const QString &html);
};

class TReportEngine {
public:
    TReportEngine();
    ~TReportEngine();
    TReportEngine(const TReportEngine &) = delete;
    TReportEngine &operator=(const TReportEngine &) = delete;

    // --- template -----------------------------------------------------------
    bool LoadFromFile(const QString &fileName);
    void LoadFromText(const QString &source);
    // Folders searched, in order, for the file of a shared part {{> name}}.
    // Loading a file sets them to the template's own "partials" folder
    // followed by the built-in parts; LoadFromText keeps them.
    void SetPartialFolders(const QStringList &folders) { m_partialFolders = folders; }
    const QStringList &partialFolders() const { return m_partialFolders; }
    const QString &source() const { return m_source; }
    const QString &fileName() const { return m_fileName; }

    // --- data ---------------------------------------------------------------
    ReportVariables &Variables() { return m_vars; }
    const ReportVariables &Variables() const { return m_vars; }
    void SetDataset(const QString &name, const ReportDataset &ds);
    const ReportDataset *dataset(const QString &name) const;
    // Registers a function under a name (called without regard to case).
    void AddFunction(const QString &name, ReportFunction fn);
    // Registers SmallToBig: the amount in Chinese capital numerals.
    void AddSmallToBig();
    bool hasFunction(const QString &name) const;
    // Display masks of prices, quantities and amounts ("0.00").
    void SetNumberMasks(const QString &price, const QString &count, const QString &money);

    // --- output -------------------------------------------------------------
    // Renders the template and lays out the pages for the template's page
    // set-up; false with error() when the template or a function fails.
    bool PrepareReport();
    const QString &html() const { return m_html; }
    QTextDocument *document() const { return m_doc.get(); }
    const ReportPageSetup &pageSetup() const { return m_page; }
    // Pages of the prepared report for its own page set-up.
    int pageCount() const;
    // Gives a printer or PDF writer the template's paper, orientation and margins.
    void ApplyPageSetup(QPagedPaintDevice *device) const;
    // Paints the prepared report on the device, laid out for the device's
    // current page layout; fromPage/toPage (1-based, 0 = all) limit the pages.
    bool Print(QPagedPaintDevice *device, int fromPage = 0, int toPage = 0);
    // Writes the prepared report to a PDF file with the template's page set-up.
    bool ExportPdf(const QString &fileName);

    const QString &error() const { return m_error; }

private:
    void layoutFor(const QPageLayout &layout);
    double footerHeight() const;

    QString m_source;
    QString m_fileName;
    QStringList m_partialFolders;
    ReportVariables m_vars;
    QMap<QString, ReportDataset> m_datasets;
    QMap<QString, ReportFunction> m_functions; // key lower-case
    QString m_priceMask = QStringLiteral("0.00");
    QString m_countMask = QStringLiteral("0.00");
    QString m_moneyMask = QStringLiteral("0.00");

    QString m_html;
    std::unique_ptr<QTextDocument> m_doc;
    ReportPageSetup m_page;
    QString m_error;
};
