/*
 * Keeps the chosen printer in the settings file and refills the combo box from the installed
 * printers each time it drops down. ListPrinters reads the system list unless a PrinterListerScope
 * has put a replacement function in the shared function-local lister for as long as the scope
 * lives.
 */
#include "tprinterbox.h"

#include "foundation/inifile.h"
#include "foundation/prompter.h"

#include <QPrinterInfo>
#include <QSignalBlocker>

namespace {
PrinterLister &lister()
{
    static PrinterLister l;
    return l;
}
} // namespace

PrinterListerScope::PrinterListerScope(PrinterLister l) : ScopedOverride(lister(), std::move(l)) {}

QStringList ListPrinters(QString *error)
{
    // An empty lister means no override is in place.
    if (lister())
        return lister()(error);
    return QPrinterInfo::availablePrinterNames();
}

TPrinterBox::TPrinterBox(const QString &sysSetPath, QWidget *parent) : QComboBox(parent), m_sysSetPath(sysSetPath)
{
    setEditable(false);
    setMinimumWidth(220);
    const QString stored = IniFile(sysSetPath).readString(QStringLiteral("SysSet"), QStringLiteral("Printer"));
    addItem(stored.trimmed().isEmpty() ? NoPrinterText : stored);
    setCurrentIndex(0);
    // Connected only after the first item is added, so showing the stored value does not write it
    // back.
    connect(this, &QComboBox::currentTextChanged, this, &TPrinterBox::remember);
}

void TPrinterBox::remember(const QString &text)
{
    if (!text.trimmed().isEmpty())
        IniFile::writeValue(m_sysSetPath, QStringLiteral("SysSet"), QStringLiteral("Printer"), text);
}

bool TPrinterBox::refill(bool keepText)
{
    const QString before = currentText();
    QString error;
    const QStringList found = ListPrinters(&error);
    if (!error.isEmpty()) {
        ShowError(QStringLiteral("获取打印机失败：") + error, CaptionError);
        return false;
    }
    m_printers = found;
    {
        // Signals are blocked while the list is rebuilt, so clear and addItems store no passing
        // texts, and the change is remembered once afterwards. Example: a previous text P1 that is
        // not installed, with keepText false, gives index -1 and a blank text, which remember
        // skips.
        const QSignalBlocker block(this);
        clear();
        addItems(found);
        int i = found.indexOf(before);
        if (i < 0 && keepText && !before.isEmpty()) {
            insertItem(0, before);
            i = 0;
        }
        setCurrentIndex(i);
    }
    if (currentText() != before)
        remember(currentText());
    return true;
}

void TPrinterBox::showPopup()
{
    refill(false);
    QComboBox::showPopup();
}
