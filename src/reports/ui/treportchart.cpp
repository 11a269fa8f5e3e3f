#include "treportchart.h"

#include "foundation/prompter.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QMenu>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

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

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("保存为图片..."), this, &TReportChart::SaveAsImage);
    m_menu->addAction(QStringLiteral("隐藏图表"), this, &TReportChart::hideRequested);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_view->mapToGlobal(p)); });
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
}

void TReportChart::setTimeSeries(const QString &title, const QStringList &labels, const QList<double> &values,
                                 bool daily)
{
    clear(title);
    m_labels = labels;
    m_values = values;
    QChart *chart = m_view->chart();
    auto *line = new QLineSeries;
    auto *dots = new QScatterSeries;
    dots->setMarkerSize(7);
    double lo = 0, hi = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const double x =
            daily ? double(QDate::fromString(labels[i], QStringLiteral("yyyy-MM-dd")).startOfDay().toMSecsSinceEpoch())
                  : double(i);
        line->append(x, values.value(i));
        dots->append(x, values.value(i));
        lo = qMin(lo, values.value(i));
        hi = qMax(hi, values.value(i));
    }
    chart->addSeries(line);
    chart->addSeries(dots);
    QAbstractAxis *xAxis = nullptr;
    if (daily) {
        auto *ax = new QDateTimeAxis;
        ax->setFormat(QStringLiteral("MM-dd"));
        ax->setTickCount(qBound(2, int(labels.size()), 7));
        if (labels.size() == 1) {
            const QDateTime d = QDate::fromString(labels[0], QStringLiteral("yyyy-MM-dd")).startOfDay();
            ax->setRange(d.addDays(-1), d.addDays(1));
        }
        xAxis = ax;
    } else {
        // A category axis places the i-th category at x = i.
        auto *cats = new QBarCategoryAxis;
        cats->append(labels.isEmpty() ? QStringList{QString()} : labels);
        xAxis = cats;
    }
    chart->addAxis(xAxis, Qt::AlignBottom);
    auto *yAxis = new QValueAxis;
    yAxis->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
}

void TReportChart::setBars(const QString &title, const QStringList &labels, const QList<double> &values)
{
    clear(title);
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
    yAxis->append(cats.isEmpty() ? QStringList{QString()} : cats);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(yAxis);
    auto *xAxis = new QValueAxis;
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = qMin(lo, v);
        hi = qMax(hi, v);
    }
    xAxis->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    series->attachAxis(xAxis);
}

bool TReportChart::savePng(const QString &file)
{
    QString name = file;
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    return m_view->grab().save(name, "PNG");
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
