// kucunctl print: one bill to a PDF file, through the templates the
// printing screens use, for batch printing and archiving.
#include "cli.h"
#include "documents/billprint.h"

#include <QFileInfo>
#include <QGuiApplication>

static int cmdPrint(const CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args.first().trimmed().isEmpty() || ctx.pdf.isEmpty()) {
        err() << "用法: kucunctl print BILLCODE --pdf FILE [--template NAME]\n";
        return 2;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        err() << "打印需要图形界面环境。\n";
        return 1;
    }
    auto dm = CliOpen(ctx);
    const QString code = ctx.args.first().trimmed();
    const BillPdfResult r = PrintStoredBillToPdf(*dm, code, ctx.pdf, ctx.templ);
    if (!r.ok) {
        err() << r.error << "\n";
        return 1;
    }
    out() << "BillCode\tTemplate\tPages\tFile\n";
    out() << code << "\t" << r.templateName << "\t" << r.pages << "\t" << QFileInfo(ctx.pdf).absoluteFilePath() << "\n";
    return 0;
}

KUCUN_CLI_COMMAND(print, "print", cmdPrint, "print BILLCODE --pdf FILE [--template NAME]  把一张单据打印到 PDF 文件");
