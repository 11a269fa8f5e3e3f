/*
 * Builds the kucunctl help text, the two manual pages in roff, a readme command list, a bash
 * completion script and a list of missing documentation. All of these come from the registered
 * command and report tables plus the option and example tables kept here. A command's options are
 * gathered from the --names in its usage line followed by its option list, and splitUsage divides
 * a usage line into synopsis and description. Text bound for a man page is escaped by roff, and
 * each finished page passes through breakable so that groff can wrap runs of Chinese text.
 */
#include "clidoc.h"
#include "cli.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

// What each option means, for every command and report that takes it.
struct OptionDoc {
    const char *name;
    const char *value; // what follows the option, empty for a flag
    const char *text;
};

// Option documentation keyed by the name without dashes. An entry with an empty value string is a
// flag, and CliBashCompletion uses exactly those entries to know which options take no argument.
const OptionDoc kOptions[] = {
    {"home", "DIR",
     "数据文件夹（SysSet.ini、data/、Backup/、Reports/、GridDB/）。缺省为环境变量 KUCUN_HOME，"
     "再缺省为用户数据文件夹 ~/.local/share/kucun"},
    {"db", "NAME", "账套名称，缺省为“默认账套”"},
    {"user", "CODE", "操作员编码，缺省为 admin（审核、去审和导入记在此操作员名下）"},
    {"warehouse", "ID", "仓库编号（整数）"},
    {"pdf", "FILE", "输出的 PDF 文件"},
    {"template", "NAME", "打印模板名称（缺省为该单据类型的默认模板）"},
    {"help", "", "显示命令一览后退出"},
    {"from", "YYYY-MM-DD", "起始日期"},
    {"to", "YYYY-MM-DD", "截止日期"},
    {"kind", "issue|receipt", "出库（issue）或入库（receipt）"},
    {"partner", "CODE", "往来单位编码"},
    {"handler", "NAME", "经手人"},
    {"code", "CODE", "货品编码"},
    {"name", "TEXT", "货品名称（包含即可）"},
    {"spec", "TEXT", "规格（包含即可）"},
    {"category", "ID", "货品类别编号"},
    {"type", "TEXT", "出入库类型"},
    {"state", "STATE", "单据状态：approved（已审核）、draft（未审核）或 all；导入时为记录的状态"},
    {"sheet", "NAME", "工作表名称（缺省为第一个工作表）"},
    {"map", "目标=列名", "指定目标字段取自哪一列，可重复"},
    {"class", "ID", "导入货品的类别编号"},
    {"sex", "TEXT", "导入职员的性别"},
    {"dry-run", "", "只检查并报告，不写入账套"},
    {"rebuild-totals", "", "按已审核单据重新计算库存变动合计后再检查"},
};

// Options every command takes.
const char *const kGlobalOptions[] = {"home", "db", "user", "help"};

// One example for each command and report.
const QMap<QString, QString> &examples()
{
    // Keyed by command name. A command without an entry gets an empty example block in the man
    // page and is reported by CliMissingDocs.
    static const QMap<QString, QString> m = {
        {QStringLiteral("init"), QStringLiteral("kucunctl init")},
        {QStringLiteral("sql"), QStringLiteral("kucunctl --db qzSale sql \"SELECT SpCode, SpName FROM SpInfo\"")},
        {QStringLiteral("pinyin"), QStringLiteral("kucunctl pinyin 张三")},
        {QStringLiteral("capital"), QStringLiteral("kucunctl capital 1234.56")},
        {QStringLiteral("check"), QStringLiteral("kucunctl --db qzSale check")},
        {QStringLiteral("import"), QStringLiteral("kucunctl import products 货品.xlsx --class 1 --dry-run")},
        {QStringLiteral("backup"), QStringLiteral("kucunctl --db qzSale backup /media/usb/qzSale.bak")},
        {QStringLiteral("restore"), QStringLiteral("kucunctl --db qzSale restore /media/usb/qzSale.bak")},
        {QStringLiteral("compact"), QStringLiteral("kucunctl --db qzSale compact")},
        {QStringLiteral("approve"), QStringLiteral("kucunctl --user admin approve RK20240101001")},
        {QStringLiteral("unapprove"), QStringLiteral("kucunctl --user admin unapprove RK20240101001")},
        {QStringLiteral("stock"), QStringLiteral("kucunctl stock --warehouse 1")},
        {QStringLiteral("print"), QStringLiteral("kucunctl print CK20240101001 --pdf 出库单.pdf")},
        {QStringLiteral("report"), QStringLiteral("kucunctl report daily --from 2024-01-01 --to 2024-01-31")},
    };
    return m;
}

// A linear search by exact name that returns null for an undocumented option, which manOption then
// prints with an empty description.
const OptionDoc *optionDoc(const QString &name)
{
    for (const OptionDoc &o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// "print BILLCODE --pdf FILE  把一张单据打印到 PDF 文件" → synopsis and
// description: the description follows the last run of two or more spaces,
// or the last space where there is none.
struct Usage {
    QString synopsis;
    QString description;
};

// The last run of two or more whitespace characters wins; with none, the last single space is
// used. Trace: "check  检查账套" splits at the double space into synopsis "check" and description
// "检查账套". "compact 压缩" splits at its only space, and a usage of a single word becomes the synopsis
// with an empty description.
Usage splitUsage(const char *usage)
{
    const QString u = QString::fromUtf8(usage).trimmed();
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    int at = -1, len = 0;
    for (auto it = gap.globalMatch(u); it.hasNext();) {
        const auto m = it.next();
        at = int(m.capturedStart());
        len = int(m.capturedLength());
    }
    if (at < 0) {
        at = int(u.lastIndexOf(QLatin1Char(' ')));
        len = 1;
    }
    // No space at all: the whole line is the synopsis.
    if (at < 0)
        return {u, QString()};
    return {u.left(at).trimmed(), u.mid(at + len).trimmed()};
}

// The options a command or report takes, as their names; `all` when it
// checks its own (report).
QStringList optionNames(const char *options)
{
    const QString o = QString::fromUtf8(options);
    // "*" marks a command that checks its own options, so the option string contributes no names.
    if (o == QLatin1String("*"))
        return {};
    // Repeated spaces are skipped, so "from  to" gives from and to.
    return o.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Options named in a usage line (--warehouse, --pdf, --template) that the
// command reads from the fixed fields of the command line.
QStringList usageOptions(const char *usage)
{
    QStringList names;
    // Matches -- followed by a lowercase letter and then letters or dashes. "print BILLCODE --pdf
    // FILE --template NAME" gives pdf and template, each once.
    static const QRegularExpression opt(QStringLiteral("--([a-z][a-z-]*)"));
    for (auto it = opt.globalMatch(QString::fromUtf8(usage)); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (!names.contains(n))
            names << n;
    }
    return names;
}

// Every option a command or report takes: those its usage line names, then
// the others of its option list.
QStringList takenOptions(const char *usage, const char *options)
{
    // Usage-line options come first, so man pages and completion list them in the order the usage
    // shows.
    QStringList names = usageOptions(usage);
    for (const QString &n : optionNames(options))
        if (!names.contains(n))
            names << n;
    return names;
}

QStringList commandOptions(const CliCommandInfo &c)
{
    return takenOptions(c.usage, c.options);
}

QStringList reportOptions(const CliReportInfo &r)
{
    return takenOptions(r.usage, r.options);
}

bool isWide(QChar c)
{
    // Characters in these two code point ranges are the ones breakable treats as wide.
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
}

// Text for man(7): backslashes, dashes and a leading dot or quote escaped.
QString roff(const QString &text)
{
    QString s;
    s.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash becomes \e and each dash becomes \-, so groff prints a minus rather than a
        // hyphen. Text starting with a dot or an apostrophe would be read as a request, and a
        // leading \& prevents that.
        if (c == QLatin1Char('\\'))
            s += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            s += QStringLiteral("\\-");
        else
            s += c;
    }
    if (s.startsWith(QLatin1Char('.')) || s.startsWith(QLatin1Char('\'')))
        s.prepend(QStringLiteral("\\&"));
    return s;
}

// A break point after each Chinese character of the text lines: groff finds
// none in a run of them and would overrun a narrow terminal.
QString breakable(const QString &page)
{
    QStringList lines = page.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // Request lines are left untouched, so no break point ever lands among a request's
        // arguments.
        if (line.startsWith(QLatin1Char('.')))
            continue;
        QString b;
        b.reserve(line.size() * 2);
        for (qsizetype i = 0; i < line.size(); ++i) {
            b += line.at(i);
            // No break point follows the last character of a line: 库存 becomes 库\:存.
            if (isWide(line.at(i)) && i + 1 < line.size())
                b += QStringLiteral("\\:");
        }
        line = b;
    }
    return lines.join(QLatin1Char('\n'));
}

QString manOption(const QString &name)
{
    const OptionDoc *d = optionDoc(name);
    // Each option is a tagged paragraph: a bold --name, then an italic value when the entry has
    // one, then the description on the next line.
    QString s = QStringLiteral(".TP\n\\fB\\-\\-") + roff(name) + QStringLiteral("\\fR");
    if (d && *d->value)
        s += QStringLiteral(" \\fI") + roff(QString::fromUtf8(d->value)) + QStringLiteral("\\fR");
    s += QLatin1Char('\n');
    s += roff(d ? QString::fromUtf8(d->text) : QString()) + QLatin1Char('\n');
    return s;
}

QString manHeader(const QString &name, const QString &what)
{
    // %1 is the upper-cased name for .TH, %2 the KUCUN_VERSION macro, and %3 and %4 the name and
    // summary of the 名称 section. The .ad l and .nh requests turn off justification and
    // hyphenation.
    return QStringLiteral(".\\\" 由 kucun-docgen 依照 kucunctl 的命令表生成，请勿手工修改。\n"
                          ".TH %1 1 \"\" \"kucun %2\" \"库存管理\"\n"
                          ".\\\" Chinese text has no spaces to stretch: left-aligned, no hyphens.\n"
                          ".ad l\n.nh\n"
                          ".SH 名称\n%3 \\- %4\n")
        .arg(name.toUpper(), QStringLiteral(KUCUN_VERSION), name, what);
}

// Pairs of exit status and meaning for the 退出状态 section.
const char *const kExitStatus[][2] = {
    {"0", "成功；check 时数据一致（只有提示，没有差异）"},
    {"1", "执行失败：数据库错误、单据不能审核、check 发现差异等，原因写在标准错误上"},
    {"2", "用法错误：未知命令或选项、缺少参数、参数无效"},
};

} // namespace

QString CliHelpText()
{
    // One usage line per registered command, in registration order.
    QString s = QStringLiteral("用法: kucunctl [--home DIR] [--db NAME] COMMAND [ARGS...]\n");
    for (const auto &c : CliCommands())
        s += QStringLiteral("  ") + QString::fromUtf8(c.usage) + QLatin1Char('\n');
    return s;
}

QString KucunctlManPage()
{
    QString s = manHeader(QStringLiteral("kucunctl"), QStringLiteral("库存管理的命令行工具"));
    s += QStringLiteral(".SH 总览\n.B kucunctl\n[\\fB\\-\\-home\\fR \\fIDIR\\fR] [\\fB\\-\\-db\\fR \\fINAME\\fR] "
                        "[\\fB\\-\\-user\\fR \\fICODE\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR...]\n");
    s += QStringLiteral(
        ".SH 描述\n"
        "kucunctl 是库存管理（kucun）给管理员和脚本用的命令行工具，与桌面程序使用同一套账套和同一套逻辑。\n"
        "输出是以制表符分隔的文本，第一行是列名；错误写在标准错误上，并以非零状态退出。\n"
        "单机版账套是 SQLite 文件，网络版账套在 PostgreSQL 服务器上，由数据文件夹中 SysSet.ini 的 "
        "DBType 决定（326 单机版，929 网络版，服务器在 Servercfg 节）。\n");
    s += QStringLiteral(".SH 选项\n以下选项可用于每个命令，可写成 \\fB\\-\\-name value\\fR 或 "
                        "\\fB\\-\\-name=value\\fR；\\fB\\-\\-\\fR 之后的参数不再当作选项。\n");
    // The global options are documented once here rather than under each command.
    for (const char *g : kGlobalOptions)
        s += manOption(QString::fromLatin1(g));
    s += QStringLiteral(".SH 命令\n");
    for (const auto &c : CliCommands()) {
        const Usage u = splitUsage(c.usage);
        s += QStringLiteral(".SS %1\n").arg(roff(u.synopsis));
        s += roff(u.description) + QLatin1Char('\n');
        for (const QString &o : commandOptions(c))
            s += manOption(o);
        // The report command also lists every registered report, then the union of their options,
        // each option once however many reports take it.
        if (QByteArrayView(c.name) == "report") {
            s += QStringLiteral(".PP\n报表：\n.RS\n");
            for (const auto &r : CliReports()) {
                const Usage ru = splitUsage(r.usage);
                s += QStringLiteral(".TP\n.B %1\n%2\n.br\n%3\n")
                         .arg(roff(QString::fromUtf8(r.name)), roff(ru.description), roff(ru.synopsis));
            }
            s += QStringLiteral(".RE\n.PP\n报表的选项：\n");
            QStringList all;
            for (const auto &r : CliReports())
                for (const QString &o : reportOptions(r))
                    if (!all.contains(o))
                        all << o;
            for (const QString &o : all)
                s += manOption(o);
        }
        // A command with no example entry still gets the example block, left empty.
        s += QStringLiteral(".PP\n例：\n.RS\n.nf\n%1\n.fi\n.RE\n")
                 .arg(roff(examples().value(QString::fromUtf8(c.name))));
    }
    s += QStringLiteral(".SH 退出状态\n");
    for (const auto &e : kExitStatus)
        s += QStringLiteral(".TP\n.B %1\n%2\n").arg(QString::fromLatin1(e[0]), roff(QString::fromUtf8(e[1])));
    s += QStringLiteral(".SH 环境\n.TP\n.B KUCUN_HOME\n没有 \\fB\\-\\-home\\fR 时使用的数据文件夹。\n");
    s += QStringLiteral(".SH 文件\n.TP\n.I ~/.local/share/kucun/\n缺省的数据文件夹：SysSet.ini、data/（单机版账套）、"
                        "Backup/、Reports/（用户修改过的打印模板）、GridDB/（表格布局）。\n"
                        ".TP\n.I /usr/share/kucun/\n随程序安装的帮助、打印模板和数据库结构（只读）。\n");
    s += QStringLiteral(".SH 示例\n.nf\n"
                        "kucunctl init\n"
                        "kucunctl \\-\\-db qzSale report summary \\-\\-from 2024\\-01\\-01 \\-\\-to 2024\\-12\\-31 "
                        "> 汇总.tsv\n"
                        "kucunctl \\-\\-db qzSale check || echo 数据不一致\n"
                        ".fi\n");
    s += QStringLiteral(".SH 参见\n.BR kucun (1)\n");
    // Break points are added to the assembled page as a whole, skipping its request lines.
    return breakable(s);
}

QString KucunManPage()
{
    // The desktop page is mostly fixed text; only its header and the --home entry come from the
    // shared helpers.
    QString s = manHeader(QStringLiteral("kucun"), QStringLiteral("库存管理（桌面程序）"));
    s += QStringLiteral(".SH 总览\n.B kucun\n[\\fB\\-\\-home\\fR \\fIDIR\\fR]\n");
    s += QStringLiteral(
        ".SH 描述\n"
        "kucun 是给小型企业用的库存管理桌面程序：货品、往来单位、职员和仓库资料；入库、出库、盘点和调拨单据，"
        "审核后按移动加权平均成本记入各仓库的库存；库存查询、报表、按模板打印、导出和导入电子表格。\n"
        "程序可以在一台电脑上使用内嵌的 SQLite 文件（单机版，缺省），也可以让多台电脑共用一个 PostgreSQL "
        "服务器（网络版）。\n"
        "第一次启动时程序在数据文件夹中建立 SysSet.ini、账套管理库和“默认账套”，然后显示登录窗口；"
        "操作员 admin 的初始密码为空。\n");
    s += QStringLiteral(".SH 选项\n");
    s += manOption(QStringLiteral("home"));
    s += QStringLiteral(".SH 退出状态\n.TP\n.B 0\n正常退出。\n.TP\n.B 1\n不能连接账套。\n");
    s += QStringLiteral(".SH 环境\n.TP\n.B KUCUN_HOME\n没有 \\fB\\-\\-home\\fR 时使用的数据文件夹。\n");
    s += QStringLiteral(".SH 文件\n.TP\n.I ~/.local/share/kucun/\n缺省的数据文件夹。\n"
                        ".TP\n.I /usr/share/kucun/help/\n帮助（菜单“帮助”）。\n");
    s += QStringLiteral(".SH 示例\n.nf\nkucun\nkucun \\-\\-home /srv/shop\n.fi\n");
    s += QStringLiteral(".SH 参见\n.BR kucunctl (1)\n");
    return breakable(s);
}

QString CliReadmeCommandList()
{
    QString s;
    for (const auto &c : CliCommands()) {
        const Usage u = splitUsage(c.usage);
        // Markdown bullets give each command's synopsis in code and its description. Under report,
        // a nested bullet is added for each registered report.
        s += QStringLiteral("- `%1`: %2\n").arg(u.synopsis, u.description);
        if (QByteArrayView(c.name) == "report") {
            for (const auto &r : CliReports()) {
                const Usage ru = splitUsage(r.usage);
                s += QStringLiteral("  - `%1`: %2\n").arg(ru.synopsis, ru.description);
            }
        }
    }
    return s;
}

QString CliBashCompletion()
{
    // flags holds every documented option with an empty value. The script uses it to know which
    // options do not consume the next word.
    QStringList commands, reports, flags;
    for (const auto &c : CliCommands())
        commands << QString::fromUtf8(c.name);
    for (const auto &r : CliReports())
        reports << QString::fromUtf8(r.name);
    for (const OptionDoc &o : kOptions)
        if (!*o.value)
            flags << QStringLiteral("--") + QString::fromLatin1(o.name);
    auto dashed = [](const QStringList &names) {
        QStringList d;
        for (const QString &n : names)
            d << QStringLiteral("--") + n;
        return d.join(QLatin1Char(' '));
    };
    QStringList globals;
    for (const char *g : kGlobalOptions)
        globals << QString::fromLatin1(g);

    // %1 and %2 are the template's only placeholders, so the script's own $ and quote syntax
    // passes through unchanged. The generated function completes values for --home, --pdf, --kind
    // and --state. After any other option that takes a value it gives up. Otherwise it finds the
    // command and report name by skipping options and their values.
    QString s =
        QStringLiteral("# bash completion for kucunctl -*- shell-script -*-\n"
                       "# Made by kucun-docgen from kucunctl's command table.\n\n"
                       "_kucunctl()\n{\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    local flags=\"%1\"\n"
                       "    case $prev in\n"
                       "        --home) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
                       "        --pdf) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
                       "        --kind) COMPREPLY=($(compgen -W \"issue receipt\" -- \"$cur\")); return ;;\n"
                       "        --state) COMPREPLY=($(compgen -W \"approved draft all\" -- \"$cur\")); return ;;\n"
                       "    esac\n"
                       "    if [[ $prev == --* && \" $flags \" != *\" $prev \"* && $prev != *=* ]]; then\n"
                       "        return\n"
                       "    fi\n"
                       "    # The command and, for report, the report's name: the first words that\n"
                       "    # are neither options nor their values.\n"
                       "    local i w cmd= sub=\n"
                       "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                       "        w=${COMP_WORDS[i]}\n"
                       "        if [[ $w == --* ]]; then\n"
                       "            [[ $w == *=* || \" $flags \" == *\" $w \"* ]] || ((i++))\n"
                       "            continue\n"
                       "        fi\n"
                       "        if [[ -z $cmd ]]; then cmd=$w; elif [[ -z $sub ]]; then sub=$w; fi\n"
                       "    done\n"
                       "    local opts=\"%2\"\n"
                       "    case $cmd in\n")
            .arg(flags.join(QLatin1Char(' ')), dashed(globals));
    // With no command yet, the command names and the global options are offered.
    s += QStringLiteral("        '') COMPREPLY=($(compgen -W \"%1 $opts\" -- \"$cur\")); return ;;\n")
             .arg(commands.join(QLatin1Char(' ')));
    for (const auto &c : CliCommands()) {
        const QString name = QString::fromUtf8(c.name);
        if (name == QLatin1String("report")) {
            // For report, the report names are offered until one is given; after that the chosen
            // report adds its own options.
            s += QStringLiteral("        report)\n"
                                "            if [[ -z $sub ]]; then\n"
                                "                COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")); return\n"
                                "            fi\n"
                                "            case $sub in\n")
                     .arg(reports.join(QLatin1Char(' ')));
            for (const auto &r : CliReports())
                s += QStringLiteral("                %1) opts+=\" %2\" ;;\n")
                         .arg(QString::fromUtf8(r.name), dashed(reportOptions(r)));
            s += QStringLiteral("            esac ;;\n");
            continue;
        }
        const QStringList opts = commandOptions(c);
        // A usage containing " FILE" makes words that are not options complete as file names, as
        // for print's --pdf FILE.
        const bool takesFile = QString::fromUtf8(c.usage).contains(QLatin1String(" FILE"));
        s += QStringLiteral("        %1)%2%3 ;;\n")
                 .arg(name, opts.isEmpty() ? QString() : QStringLiteral(" opts+=\" %1\";").arg(dashed(opts)),
                      takesFile ? QStringLiteral(" [[ $cur != -* ]] && COMPREPLY=($(compgen -f -- \"$cur\"))")
                                : QString());
    }
    // After the case, a word starting with a dash completes from the collected options. For import
    // with no kind yet, the three import kinds are offered.
    s += QStringLiteral("    esac\n"
                        "    if [[ $cur == -* ]]; then\n"
                        "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
                        "    elif [[ $cmd == import && -z $sub ]]; then\n"
                        "        COMPREPLY=($(compgen -W \"products partners employees\" -- \"$cur\"))\n"
                        "    fi\n"
                        "}\n"
                        "complete -o default -F _kucunctl kucunctl\n");
    return s;
}

QStringList CliMissingDocs()
{
    QStringList missing;
    // Each undocumented option is reported once, however many commands or reports name it.
    auto checkOption = [&](const QString &o) {
        const QString what = QStringLiteral("option --") + o;
        if (!optionDoc(o) && !missing.contains(what))
            missing << what;
    };
    for (const char *g : kGlobalOptions)
        checkOption(QString::fromLatin1(g));
    for (const auto &c : CliCommands()) {
        // Only commands need an example; reports are checked for their options alone.
        if (examples().value(QString::fromUtf8(c.name)).isEmpty())
            missing << QStringLiteral("example of ") + QString::fromUtf8(c.name);
        for (const QString &o : commandOptions(c))
            checkOption(o);
    }
    for (const auto &r : CliReports())
        for (const QString &o : reportOptions(r))
            checkOption(o);
    return missing;
}
