#include "formhelpers.h"
#include "tbuttonedit.h"

#include "foundation/tdm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void ClearEditors(QWidget *screen)
{
    if (!screen)
        return;
    const auto edits = screen->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        if (qobject_cast<TButtonEdit *>(e))
            continue;
        // Boxes inside combo boxes and spin boxes belong to those controls.
        if (qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QTextEdit *e : screen->findChildren<QTextEdit *>())
        e->clear();
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>())
        e->clear();
    for (QDateTimeEdit *e : screen->findChildren<QDateTimeEdit *>())
        e->setDateTime(QDateTime::currentDateTime());
}

void SetViewOnly(QWidget *screen)
{
    if (!screen)
        return;
    const auto widgets = screen->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
            || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QLabel *>(w);
        if (!control)
            continue;
        // Parts of a composite control follow the control itself.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            || qobject_cast<TButtonEdit *>(w->parentWidget()))
            continue;
        const QString name = w->objectName();
        const bool keep = name.compare(QLatin1String("btnClose"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("btnPrint"), Qt::CaseInsensitive) == 0;
        w->setEnabled(keep);
    }
}

QString GetIME(Tdm &dm)
{
    // The desktop's input method framework (IBus, Fcitx) has no list of
    // input methods to choose from; only the configured value applies.
    return dm.vars().IME.trimmed();
}

void ApplyIME(QWidget *screen, const QString &ime)
{
    if (!screen)
        return;
    for (QLineEdit *e : screen->findChildren<QLineEdit *>()) {
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
        e->setProperty("kucunIME", ime);
    }
    for (QTextEdit *e : screen->findChildren<QTextEdit *>())
        e->setProperty("kucunIME", ime);
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>())
        e->setProperty("kucunIME", ime);
}
