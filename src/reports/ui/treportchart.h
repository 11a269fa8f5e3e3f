#pragma once
// The chart beside the grid of a statistic: a time series of a figure per
// day, month or year, or bars of the largest groups. Its context menu saves
// it as a PNG file and hides it.
#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QChartView;
class QLabel;
class QMenu;

// Round ticks of a value axis: from lo to hi (both multiples of step, lo at
// most 0 and hi at least 0, covering the values) in steps of 1, 2 or 5 times
// a power of ten, about five of them; decimals is what a label needs.
struct TValueTicks {
    double lo = 0;
    double hi = 1;
    double step = 1;
    int count = 2;
    int decimals = 0;
};
TValueTicks RoundValueTicks(double minValue, double maxValue);

class TReportChart : public QWidget {
    Q_OBJECT
public:
    explicit TReportChart(QWidget *parent = nullptr);

    enum class TimeUnit { Day, Month, Year };
    // One point for every day, month or year of the period from..to, its
    // value the sum under its label ("yyyy-MM-dd", "yyyy-MM", "yyyy"), zero
    // where there is none. Ticks stand on whole units (for long periods on
    // Mondays, first days of months, or every few months or years); value
    // ticks are round. Without any sum the chart stays empty and says so.
    void setTimeSeries(const QString &title, TimeUnit unit, const QDate &from, const QDate &to,
                       const QMap<QString, double> &sums);
    // Horizontal bars, largest first (the caller passes at most the groups
    // it wants shown); no groups: an empty chart that says so.
    void setBars(const QString &title, const QStringList &labels, const QList<double> &values);
    void clear(const QString &title);

    // What the chart shows now (for tests and the PNG).
    QStringList labels() const { return m_labels; }
    QList<double> values() const { return m_values; }
    // The notice over an empty chart; empty while it shows data.
    QString message() const;
    static QString emptyMessage() { return QStringLiteral("所选期间没有单据"); }

    // Writes the chart as a PNG file; false when it cannot be written.
    bool savePng(const QString &file);
    // "保存为图片...": asks for a file name and saves.
    void SaveAsImage();

    QChartView *chartView() const { return m_view; }
    QMenu *popupMenu() const { return m_menu; }

signals:
    // "隐藏图表" chosen from the context menu.
    void hideRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMessage(const QString &text);

    QChartView *m_view;
    QLabel *m_message;
    QMenu *m_menu;
    QStringList m_labels;
    QList<double> m_values;
};
