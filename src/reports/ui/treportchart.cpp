#include "treportchart.h"

#include "foundation/prompter.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

TValueTicks RoundValueTicks(double minValue, double maxValue)
{
    TValueTicks t;
    double lo = std::min(0.0, minValue);
    double hi = std::max(0.0, maxValue);
    if (!(hi > lo))
        hi = lo + 1;
    // About five steps of 1, 2 or 5 times a power of ten.
    const double raw = (hi - lo) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    t.step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    // A hair of slack so that a value a rounding error past a tick does not
    // add a whole step.
    t.lo = std::floor(lo / t.step + 1e-9) * t.step;
    t.hi = std::ceil(hi / t.step - 1e-9) * t.step;
    if (!(t.hi > t.lo))
        t.hi = t.lo + t.step;
    t.count = int(std::lround((t.hi - t.lo) / t.step)) + 1;
    t.decimals = t.step >= 1 ? 0 : int(std::ceil(-std::log10(t.step) - 1e-9));
    return t;
}

namespace {
// Most labels an axis shows.
constexpr int MaxTicks = 12;

QValueAxis *valueAxis(double lo, double hi)
{
    const TValueTicks t = RoundValueTicks(lo, hi);
    auto *axis = new QValueAxis;
    axis->setRange(t.lo, t.hi);
    axis->setTickCount(t.count);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(t.decimals) + QStringLiteral("f"));
    return axis;
}

// The periods of a time series: every day, month or year from..to, its label
// as the report's grid writes it, and whether a tick stands on it.
struct Unit {
    QDate start;
    QString key;
};

QList<Unit> unitsOf(TReportChart::TimeUnit unit, const QDate &from, const QDate &to)
{
    QList<Unit> list;
    if (!from.isValid() || !to.isValid() || to < from)
        return list;
    switch (unit) {
    case TReportChart::TimeUnit::Day:
        for (QDate d = from; d <= to; d = d.addDays(1))
            list.append({d, d.toString(QStringLiteral("yyyy-MM-dd"))});
        break;
    case TReportChart::TimeUnit::Month:
        for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1))
            list.append({d, d.toString(QStringLiteral("yyyy-MM"))});
        break;
    case TReportChart::TimeUnit::Year:
        for (int y = from.year(); y <= to.year(); ++y)
            list.append({QDate(y, 1, 1), QString::number(y)});
        break;
    }
    return list;
}

// The smallest step of the list that leaves at most MaxTicks ticks.
int stepFor(int units, std::initializer_list<int> steps)
{
    int last = 1;
    for (int s : steps) {
        last = s;
        if ((units + s - 1) / s <= MaxTicks)
            return s;
    }
    return last;
}

// Which units carry a tick: every one while they are few; else Mondays of a
// daily series up to twelve weeks, then first days of months (every k-th
// month, counted from January); every k-th month or year counted from the
// year's start.
bool isTick(TReportChart::TimeUnit unit, const QList<Unit> &units, int i)
{
    const int n = int(units.size());
    if (n <= MaxTicks)
        return true;
    const QDate d = units[i].start;
    switch (unit) {
    case TReportChart::TimeUnit::Day: {
        if (n <= MaxTicks * 7)
            return d.dayOfWeek() == Qt::Monday;
        if (d.day() != 1)
            return false;
        const int months = n / 28 + 1;
        return (d.month() - 1) % stepFor(months, {1, 2, 3, 6, 12}) == 0;
    }
    case TReportChart::TimeUnit::Month:
        if (n <= MaxTicks * 12) {
            const int k = stepFor(n, {2, 3, 6, 12});
            return (d.month() - 1) % k == 0;
        }
        return d.month() == 1 && d.year() % stepFor(n / 12 + 1, {1, 2, 5, 10, 20, 50, 100}) == 0;
    case TReportChart::TimeUnit::Year: return d.year() % stepFor(n, {2, 5, 10, 20, 50, 100}) == 0;
    }
    return false;
}

// Short labels, so that they fit a narrow chart (the axis is titled with
// the unit): within one year the day "MM-dd" and the month's number; across
// years the year on a line above.
QString tickLabel(TReportChart::TimeUnit unit, const QDate &d, bool oneYear)
{
    const QString year = oneYear ? QString() : QString::number(d.year()) + QStringLiteral("<br>");
    switch (unit) {
    case TReportChart::TimeUnit::Day: return year + d.toString(QStringLiteral("MM-dd"));
    case TReportChart::TimeUnit::Month: return year + QString::number(d.month());
    case TReportChart::TimeUnit::Year: return QString::number(d.year());
    }
    return QString();
}
} // namespace

TReportChart::TReportChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtReport"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->chart()->legend()->hide();
    m_view->setMinimumWidth(260);
    l->addWidget(m_view);

    // The notice over an empty chart; clicks go through to the chart.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblChartMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_message->setStyleSheet(QStringLiteral("color: #606060;"));
    m_message->hide();

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("保存为图片..."), this, &TReportChart::SaveAsImage);
    m_menu->addAction(QStringLiteral("隐藏图表"), this, &TReportChart::hideRequested);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_view->mapToGlobal(p)); });
}

void TReportChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_message->setGeometry(rect());
}

QString TReportChart::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void TReportChart::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setGeometry(rect());
    m_message->setVisible(!text.isEmpty());
    m_message->raise();
}

void TReportChart::clear(const QString &title)
{
    // A fresh chart for every build: old axes and their labels go with the
    // old scene items at once.
    QChart *old = m_view->chart();
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setTitle(title);
    m_view->setChart(chart);
    delete old;
    m_labels.clear();
    m_values.clear();
    showMessage(QString());
}

void TReportChart::setTimeSeries(const QString &title, TimeUnit unit, const QDate &from, const QDate &to,
                                 const QMap<QString, double> &sums)
{
    clear(title);
    const QList<Unit> units = unitsOf(unit, from, to);
    if (sums.isEmpty() || units.isEmpty()) {
        showMessage(emptyMessage());
        return;
    }
    QChart *chart = m_view->chart();
    auto *line = new QLineSeries;
    auto *dots = new QScatterSeries;
    dots->setMarkerSize(7);
    double lo = 0, hi = 0;
    // x is the unit's place in the period, so ticks stand on whole units.
    for (int i = 0; i < units.size(); ++i) {
        const double v = sums.value(units[i].key, 0.0);
        m_labels << units[i].key;
        m_values << v;
        line->append(i, v);
        if (v != 0)
            dots->append(i, v);
        lo = qMin(lo, v);
        hi = qMax(hi, v);
    }
    chart->addSeries(line);
    chart->addSeries(dots);

    auto *xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setStartValue(-0.5);
    const bool oneYear = from.year() == to.year();
    int ticks = 0;
    for (int i = 0; i < units.size(); ++i) {
        if (isTick(unit, units, i)) {
            xAxis->append(tickLabel(unit, units[i].start, oneYear), i);
            ++ticks;
        }
    }
    xAxis->setRange(-0.5, double(units.size()) - 0.5);
    xAxis->setTitleText(unit == TimeUnit::Day     ? QStringLiteral("日期")
                        : unit == TimeUnit::Month ? QStringLiteral("月份")
                                                  : QStringLiteral("年份"));
    if (ticks > MaxTicks / 2)
        xAxis->setLabelsAngle(-45);
    chart->addAxis(xAxis, Qt::AlignBottom);
    QValueAxis *yAxis = valueAxis(lo, hi);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
}

void TReportChart::setBars(const QString &title, const QStringList &labels, const QList<double> &values)
{
    clear(title);
    if (labels.isEmpty()) {
        showMessage(emptyMessage());
        return;
    }
    m_labels = labels;
    m_values = values;
    QChart *chart = m_view->chart();
    auto *set = new QBarSet(title);
    QStringList cats;
    // Largest at the top: a horizontal bar series draws its first category
    // at the bottom.
    for (int i = int(labels.size()) - 1; i >= 0; --i) {
        *set << values.value(i);
        cats << labels[i];
    }
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto *yAxis = new QBarCategoryAxis;
    yAxis->append(cats);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(yAxis);
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = qMin(lo, v);
        hi = qMax(hi, v);
    }
    QValueAxis *xAxis = valueAxis(lo, hi);
    chart->addAxis(xAxis, Qt::AlignBottom);
    series->attachAxis(xAxis);
}

bool TReportChart::savePng(const QString &file)
{
    QString name = file;
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    // The whole widget, so that an empty chart keeps its notice.
    return grab().save(name, "PNG");
}

void TReportChart::SaveAsImage()
{
    const QString file =
        Prompter::current().saveFileName(QStringLiteral("保存图表"), QString(), QStringLiteral("PNG 图片 (*.png)"));
    if (file.trimmed().isEmpty())
        return;
    if (!savePng(file.trimmed()))
        ShowError(QStringLiteral("保存图表失败，请确认文件夹是否可写。"), CaptionError);
}
