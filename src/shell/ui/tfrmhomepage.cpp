/*
 * The home launcher page. tilePageSpecs lists the tab pages, each with a base colour and its
 * tiles' captions, menu names and glyphs. The constructor turns each page into a TilePage of
 * TileButtons tinted by shade, and turns each tile's click into tileClicked with that tile's menu
 * name. TilePage recomputes its column count from its width, and HomeBanner paints the gradient
 * header with the greeting above the tabs. The 库存管理 page is made current at start, and closeEvent
 * ignores every close request.
 */
#include "tfrmhomepage.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// UTF-8 literals, converted with QString::fromUtf8 when the tiles are built.
struct TileSpec {
    const char *caption;
    const char *menu;
    const char *glyph;
};
struct TilePageSpec {
    const char *caption;
    QColor color;
    QList<TileSpec> tiles;
};

// Page order here is tab order; each page's colour is the base for its tiles' shades.
QList<TilePageSpec> tilePageSpecs()
{
    return {
        {"基础档案",
         QColor(0x2f, 0x80, 0xc8),
         {{"提/供货方", "mmCustom", "供"},
          {"职员档案", "mmEmp", "员"},
          {"仓库划分", "mmZlCkInfo", "仓"},
          {"货品资料", "mmSpInfo", "货"},
          {"计量单位", "mmDW", "量"},
          {"规格型号", "mmSpKG", "规"},
          {"货品分类", "mmCls", "类"}}},
        {"库存管理",
         QColor(0x2e, 0x9e, 0x6b),
         {{"出库单据管理", "mmSXCH", "出"},
          {"入库单据管理", "mmSXTH", "入"},
          {"库存调拨单", "mmKCDB", "调"},
          {"库存盘点单", "mmKCPD", "盘"},
          {"货品进出存汇总", "N20", "汇"},
          {"查看库存数量", "mmviewstock", "存"},
          {"出入库明细报表", "mmInOut", "明"}}},
        {"报表分析",
         QColor(0xd9, 0x7b, 0x22),
         {{"盘点明细报表", "mmKCPDDetail", "盘"},
          {"调拨明细报表", "mmCKDBDetail", "调"},
          {"每日统计报表", "mmDaySaleReport", "日"},
          {"每月统计报表", "mmMonthSaleReport", "月"},
          {"出库明细报表", "mmSXCHDetail", "出"},
          {"入库明细报表", "mmSXTHDetail", "入"},
          {"年终统计报表", "mmYearSaleReport", "年"},
          {"按提供方统计", "mmkhsum", "供"},
          {"按经手人统计", "mmempsum", "人"},
          {"按商品统计表", "mmspsum", "品"}}},
        {"系统设置",
         QColor(0x7a, 0x58, 0xc1),
         {{"修改密码", "mmModPas", "密"},
          {"系统参数", "mmSysSet", "参"},
          {"备份数据", "mmBackup", "备"},
          {"恢复旧数据", "mmRest", "恢"},
          {"优化数据", "mmReBuildData", "优"},
          {"操作员管理", "mmOperMan", "员"}}},
    };
}

// 微软雅黑 when the system has it, else the application font.
QFont launcherFont(const QFont &base)
{
    // The Chinese family name is tried first, then the English one.
    const QStringList families = QFontDatabase::families();
    for (const QString &name : {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")}) {
        if (families.contains(name)) {
            QFont f = base;
            f.setFamily(name);
            return f;
        }
    }
    return base;
}

// Slightly different shades of one colour for the tiles of a page.
QColor shade(const QColor &c, int i)
{
    // Factors below 100 make lighter() return a darker colour. The cycle repeats every 7 tiles:
    // tile index 2 gets 90 (darker), and index 7 gets 100 again, the same as index 0.
    static const int factors[] = {100, 115, 90, 108, 95, 120, 85};
    return c.lighter(factors[i % 7]);
}

constexpr int kMargin = 28;
constexpr int kHSpacing = 22;
constexpr int kVSpacing = 20;

// One tab page of tiles: as many tiles per row as the width allows.
class TilePage : public QWidget {
public:
    // The stretches in the row and in the outer box keep the grid packed to the top left instead
    // of spreading the tiles out.
    explicit TilePage(QWidget *parent = nullptr) : QWidget(parent)
    {
        m_grid = new QGridLayout;
        m_grid->setContentsMargins(kMargin, 26, kMargin, 26);
        m_grid->setHorizontalSpacing(kHSpacing);
        m_grid->setVerticalSpacing(kVSpacing);
        auto *row = new QHBoxLayout;
        row->addLayout(m_grid);
        row->addStretch();
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(row);
        outer->addStretch();
    }
    void addTile(TileButton *tile)
    {
        m_tiles << tile;
        relayout(width());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        relayout(width());
    }

private:
    void relayout(int width)
    {
        if (m_tiles.isEmpty())
            return;
        // Every tile has the same fixed size, so the first tile's width stands for all of them.
        const int tileWidth = m_tiles.first()->sizeHint().width();
        // Adding one spacing accounts for n tiles needing only n-1 gaps. With width 1000:
        // (1000-56+22)/(136+22) = 966/158 = 6 columns. With width 300 the result is 1, which is
        // raised to the minimum of 3.
        const int columns = qBound(3, (width - 2 * kMargin + kHSpacing) / (tileWidth + kHSpacing), 8);
        if (columns == m_columns)
            return;
        m_columns = columns;
        // Tiles are removed and re-added in row-major order: tile i goes to row i/columns, column
        // i%columns, so 7 tiles in 3 columns put the last one at row 2, column 0.
        for (TileButton *t : m_tiles)
            m_grid->removeWidget(t);
        for (int i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }

    QGridLayout *m_grid;
    QList<TileButton *> m_tiles;
    int m_columns = 0;
};
} // namespace

// --- TileButton ---------------------------------------------------------------

TileButton::TileButton(const QString &caption, const QString &menuName, const QString &glyph, const QColor &color,
                       QWidget *parent)
    : QAbstractButton(parent), m_menuName(menuName), m_glyph(glyph), m_color(color)
{
    setObjectName(QStringLiteral("tile_") + menuName);
    setText(caption);
    setAccessibleName(caption);
    setToolTip(caption);
    setCursor(Qt::PointingHandCursor);
    // Hover must be on for the enter and leave events that drive m_hover.
    setAttribute(Qt::WA_Hover);
    // Tab focus only, so a mouse click does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    // Fixed at 136×120, which TilePage relies on for its column count.
    setFixedSize(sizeHint());
}

QSize TileButton::sizeHint() const
{
    return QSize(136, 120);
}

void TileButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    // A repaint is needed because the border, fill and caption all depend on m_hover.
    update();
    QAbstractButton::enterEvent(event);
}

void TileButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TileButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3-pixel inset leaves room for the thicker border drawn while hovered.
    const QRectF card = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(m_hover ? QColor(0x8c, 0xb8, 0xe8) : QColor(0xd8, 0xe0, 0xea), m_hover ? 1.6 : 1.0));
    // A pressed tile takes the pressed fill even while it is hovered.
    p.setBrush(isDown() ? QColor(0xee, 0xf4, 0xfb) : (m_hover ? QColor(0xfa, 0xfc, 0xff) : Qt::white));
    p.drawRoundedRect(card, 8, 8);

    // picture: a rounded square in the page colour with the tile's sign
    const QRectF icon(card.center().x() - 27, card.top() + 14, 54, 54);
    QLinearGradient g(icon.topLeft(), icon.bottomLeft());
    g.setColorAt(0, m_color.lighter(118));
    g.setColorAt(1, m_color.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(icon, 12, 12);
    QFont gf = font();
    gf.setPixelSize(28);
    gf.setBold(true);
    p.setFont(gf);
    p.setPen(Qt::white);
    p.drawText(icon, Qt::AlignCenter, m_glyph);

    // caption: bold and red while pointed at
    QFont cf = font();
    cf.setBold(m_hover);
    p.setFont(cf);
    p.setPen(m_hover ? QColor(Qt::red) : QColor(Qt::black));
    // With those numbers the caption box runs from y 79 to 115 and is 122 px wide, so long
    // captions such as 货品进出存汇总 wrap inside it.
    const QRectF textRect(card.left() + 4, icon.bottom() + 8, card.width() - 8, card.bottom() - icon.bottom() - 10);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    // The focus outline is a dotted rounded rectangle inset a further 3 px inside the card.
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x5a, 0x9a, 0xe0), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 6, 6);
    }
}

// --- TfrmHomePage -----------------------------------------------------------

namespace {
class HomeBanner : public QWidget {
public:
    // A fixed height keeps the banner from growing with the page; the tabs take the rest.
    HomeBanner(const QString &greeting, QWidget *parent) : QWidget(parent), m_greeting(greeting) { setFixedHeight(92); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x1d, 0x5c, 0xa6));
        g.setColorAt(1, QColor(0x52, 0x9c, 0xdc));
        p.fillRect(rect(), g);
        // a faint pattern of boxes on the right
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        // Six translucent boxes step 64 px leftward from 90 px off the right edge, alternating
        // between y 14 and y 32.
        for (int i = 0; i < 6; ++i)
            p.drawRoundedRect(QRectF(width() - 90 - i * 64, 14 + (i % 2) * 18, 48, 48), 8, 8);
        QFont f = font();
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(32, 10, width() - 64, 44), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("欢迎使用禾序库存管理软件"));
        QFont s = font();
        s.setPixelSize(14);
        p.setFont(s);
        p.setPen(QColor(0xe4, 0xef, 0xfb));
        p.drawText(QRect(34, 54, width() - 64, 26), Qt::AlignLeft | Qt::AlignVCenter, m_greeting);
    }

private:
    QString m_greeting;
};
} // namespace

TfrmHomePage::TfrmHomePage(const QString &greeting, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHomePage"));
    setWindowTitle(QStringLiteral("软件首页"));

    const QFont tileFont = launcherFont(font());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcTiles"));
    m_tabs->setFont(tileFont);
    m_tabs->setDocumentMode(false);
    // Both rules are scoped to the object name pcTiles, so only this tab widget is styled.
    m_tabs->setStyleSheet(
        QStringLiteral("QTabWidget#pcTiles::pane { border: 1px solid #cfd9e4; background: #f4f7fb; top: -1px; }"
                       "QTabWidget#pcTiles > QTabBar::tab { padding: 7px 22px; min-width: 72px; }"));

    int activeIndex = 0;
    for (const TilePageSpec &spec : tilePageSpecs()) {
        auto *page = new TilePage;
        page->setObjectName(QStringLiteral("ts") + QString::fromUtf8(spec.caption));
        // The counter restarts on each page, so every page's shading starts from the same factor.
        int i = 0;
        for (const TileSpec &t : spec.tiles) {
            auto *tile = new TileButton(QString::fromUtf8(t.caption), QString::fromUtf8(t.menu),
                                        QString::fromUtf8(t.glyph), shade(spec.color, i++), page);
            tile->setFont(tileFont);
            // The lambda captures the tile, so each click reports that tile's menu name.
            connect(tile, &QAbstractButton::clicked, this, [this, tile] { emit tileClicked(tile->menuName()); });
            page->addTile(tile);
        }
        const int index = m_tabs->addTab(page, QString::fromUtf8(spec.caption));
        // If no page had this caption, index 0 would stay current.
        if (QString::fromUtf8(spec.caption) == QStringLiteral("库存管理"))
            activeIndex = index;
    }
    m_tabs->setCurrentIndex(activeIndex);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(new HomeBanner(greeting, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 16);
    body->addWidget(m_tabs);
    // Stretch factor 1 gives the tabs all the height below the banner.
    lay->addLayout(body, 1);
}

TileButton *TfrmHomePage::tile(const QString &menuName) const
{
    for (TileButton *t : tiles()) {
        // The match ignores case; if two tiles matched, the first in findChildren order would be
        // returned.
        if (t->menuName().compare(menuName, Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

QList<TileButton *> TfrmHomePage::tiles() const
{
    // findChildren searches recursively, so tiles on every tab page are included.
    return findChildren<TileButton *>();
}

void TfrmHomePage::closeEvent(QCloseEvent *event)
{
    // The home page stays open: it is always the first page.
    event->ignore();
}

void TfrmHomePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfb, 0xfc, 0xfe));
}
