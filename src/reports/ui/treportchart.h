#pragma once
// The chart beside the grid of a statistic: a time series of a figure per
// day, month or year, or bars of the largest groups. Its context menu saves
// it as a PNG file and hides it.
#include <QList>
#include <QStringList>
#include <QWidget>

class QChartView;
class QMenu;

class TReportChart : public QWidget {
    Q_OBJECT
public:
    explicit TReportChart(QWidget *parent = nullptr);

    // One point per period (labels in time order); daily labels are dates.
    void setTimeSeries(const QString &title, const QStringList &labels, const QList<double> &values, bool daily);
    // Horizontal bars, largest first (the caller passes at most the groups
    // it wants shown).
    void setBars(const QString &title, const QStringList &labels, const QList<double> &values);
    void clear(const QString &title);

    // What the chart shows now (for tests and the PNG).
    QStringList labels() const { return m_labels; }
    QList<double> values() const { return m_values; }

    // Writes the chart as a PNG file; false when it cannot be written.
    bool savePng(const QString &file);
    // "保存为图片...": asks for a file name and saves.
    void SaveAsImage();

    QChartView *chartView() const { return m_view; }
    QMenu *popupMenu() const { return m_menu; }

signals:
    // "隐藏图表" chosen from the context menu.
    void hideRequested();

private:
    QChartView *m_view;
    QMenu *m_menu;
    QStringList m_labels;
    QList<double> m_values;
};
