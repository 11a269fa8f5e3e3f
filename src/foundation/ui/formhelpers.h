#pragma once
// Helpers that work on every control of a screen.
#include <QString>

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
