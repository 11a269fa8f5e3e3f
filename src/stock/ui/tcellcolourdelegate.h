#pragma once
// Paints the cells of a grid with text and background colours chosen by the
// screen (the stock table's alarm and limit colours, the summary's receipt
// and issue columns), leaving the grid's result set as it is.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

class TCellColourDelegate : public QStyledItemDelegate {
public:
    // (shown row, column) -> colour; an invalid colour keeps the default.
    using CellColour = std::function<QColor(int row, int column)>;
    TCellColourDelegate(CellColour text, CellColour background, QObject *parent = nullptr)
        : QStyledItemDelegate(parent), m_text(std::move(text)), m_back(std::move(background))
    {
    }
    QColor textColour(int row, int column) const { return m_text ? m_text(row, column) : QColor(); }
    QColor backgroundColour(int row, int column) const { return m_back ? m_back(row, column) : QColor(); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor t = textColour(index.row(), index.column());
        if (t.isValid()) {
            option->palette.setColor(QPalette::Text, t);
            option->palette.setColor(QPalette::HighlightedText, t);
        }
        // The selection's highlight wins over a cell's background, so the
        // current row reads as one bar across coloured columns.
        const QColor b = backgroundColour(index.row(), index.column());
        if (b.isValid() && !(option->state & QStyle::State_Selected))
            option->backgroundBrush = b;
    }

private:
    CellColour m_text;
    CellColour m_back;
};
