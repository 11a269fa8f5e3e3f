#pragma once
// Helpers that work on every control of a screen.
#include <QList>
#include <QPair>
#include <QString>

class QLayout;
class QWidget;
class Tdm;

// Empties the plain single-line boxes (QLineEdit that is not part of a combo
// box or a TButtonEdit) and multi-line boxes, and sets every date/time box
// to now. Combo boxes, boxes with a side button and check boxes keep theirs.
void ClearEditors(QWidget *screen);
// Disables every input control, button, grid and label of the screen except
// btnClose and btnPrint (names compared without regard to case). Layout
// containers stay enabled so that those two buttons remain usable.
void SetViewOnly(QWidget *screen);
// Input method for text boxes: setting IME, else empty (the desktop's own
// input method framework chooses).
QString GetIME(Tdm &dm);
// Applies the input method to the screen's text boxes (records it as the
// property "kucunIME"; the desktop's input method framework does the rest).
void ApplyIME(QWidget *screen, const QString &ime);

// Makes Tab and Enter follow the boxes as they appear: the controls of each
// layout in reading order (a grid row by row, left to right; other layouts
// in their order), the layouts one after another. Controls that take no
// focus are left out; a control's own parts (the line of an editable combo
// box, a box's side button) are not entered.
void OrderFocusByLayout(const QList<QLayout *> &layouts);

// Lets each box (a line box, or an editable combo box) take at most the
// width of its column of table (foundation/columnwidths.h).
void LimitToColumns(const QString &table, const QList<QPair<QWidget *, QString>> &boxes);
