#pragma once
// The home launcher page "软件首页": four tab pages of large tiles, each
// standing for one main-menu item. It refuses to close, so it always stays
// the first page.
#include <QAbstractButton>
#include <QWidget>

class QTabWidget;

// A launcher tile: a drawn picture and the caption below it; the caption
// turns bold and red while the pointer is on the tile.
class TileButton : public QAbstractButton {
    Q_OBJECT
public:
    TileButton(const QString &caption, const QString &menuName, const QString &glyph, const QColor &color,
               QWidget *parent = nullptr);
    QString menuName() const { return m_menuName; }
    bool hovered() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_menuName;
    QString m_glyph;
    QColor m_color;
    bool m_hover = false;
};

class TfrmHomePage : public QWidget {
    Q_OBJECT
public:
    // greeting: the line shown above the tiles (company, operator).
    explicit TfrmHomePage(const QString &greeting, QWidget *parent = nullptr);

    QTabWidget *tilePages() const { return m_tabs; }
    // The tile of a menu item, or nullptr.
    TileButton *tile(const QString &menuName) const;
    QList<TileButton *> tiles() const;

signals:
    void tileClicked(const QString &menuName);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTabWidget *m_tabs;
};
