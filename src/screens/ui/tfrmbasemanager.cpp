/*
 * Base behaviour of list pages: spreadsheet export with an offer to open the file, the column
 * dialog, and the stored layout of one chosen grid, keyed by the page's objectName. The first show
 * runs the subclass's FormShow once and, for pages that name tables, creates a TChangeWatch that
 * presses the page's btnRefresh. Files are opened through a process-wide function slot that
 * FileOpenerScope fills; when it is empty the desktop opener is used.
 */
#include "tfrmbasemanager.h"
#include "foundation/ui/changewatch.h"
#include "tfrmprocess.h"
#include "tfrmsetcol.h"

#include "foundation/prompter.h"
#include "foundation/settings.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/screenhost.h"

#include "foundation/ui/desktopopen.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

namespace {
std::function<bool(const QString &)> &fileOpener()
{
    // Empty unless a FileOpenerScope is alive; openFile then falls back to OpenWithDesktop.
    static std::function<bool(const QString &)> opener;
    return opener;
}
} // namespace

TfrmBaseManager::TfrmBaseManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBase<QWidget>(parent), m_dm(dm), m_host(host)
{
    // Closing does not delete the page; it ends through the host's closePage or through
    // CloseScreen's deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TfrmBaseManager::~TfrmBaseManager()
{
    SaveGridLayout();
}

TfrmBaseManager::FileOpenerScope::FileOpenerScope(std::function<bool(const QString &)> opener, int)
    : ScopedOverride(fileOpener(), std::move(opener))
{
}

bool TfrmBaseManager::openFile(const QString &file)
{
    if (fileOpener())
        return fileOpener()(file);
    return OpenWithDesktop(file);
}

void TfrmBaseManager::openFileOrTell(const QString &file)
{
    if (!openFile(file))
        ShowTip(QStringLiteral("没有找到可以打开该文件的程序。文件保存在：\n") + QDir::toNativeSeparators(file),
                CaptionTip);
}

void TfrmBaseManager::ToExcel(TDBGridEh *grid, const QString &sheetName)
{
    TGridDataSet *ds = grid ? grid->dataSet() : nullptr;
    // A missing grid, a closed data set and an empty one all get the same warning.
    if (!ds || !ds->isOpen() || ds->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"), CaptionWarning);
        return;
    }
    const QString chosen = Prompter::current().saveFileName(QStringLiteral("禾序软件数据导出程序 ") + VendorWebAddress,
                                                            QString(), QStringLiteral("Excel文件类型 (*.xlsx *.xls)"));
    // A blank or cancelled file name ends the export silently.
    if (chosen.trimmed().isEmpty())
        return;
    const QString file = ExportFileName(chosen);
    // An existing file is never overwritten; the user has to pick another name.
    if (QFile::exists(file)) {
        ShowWarning(QStringLiteral("文件已经存在，请输入其它的文件名。"), CaptionWarning);
        return;
    }
    bool written = false;
    {
        // The inner block ends the busy notice and restores the cursor before any error or
        // question box appears.
        BusyScope busy(this, QStringLiteral("正在导出数据，请稍后....."));
        written = ExportGridToXls(grid, file, sheetName.trimmed());
    }
    if (!written) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"), CaptionError);
        return;
    }
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？"), CaptionQuestion))
        openFileOrTell(file);
}

void TfrmBaseManager::SetColumns(TDBGridEh *grid)
{
    TfrmSetCol::Execute(grid, this);
}

void TfrmBaseManager::CloseScreen()
{
    SaveGridLayout();
    if (m_host)
        m_host->closePage(this);
    else
        deleteLater();
}

void TfrmBaseManager::RestoreGridLayout()
{
    if (m_layoutGrid)
        GetDBGridCol(m_dm, screenName(), m_layoutGrid);
}

void TfrmBaseManager::SaveGridLayout()
{
    if (m_layoutGrid)
        SaveDBGridCol(m_dm, screenName(), m_layoutGrid);
}

void TfrmBaseManager::showEvent(QShowEvent *event)
{
    TfrmBase<QWidget>::showEvent(event);
    // Only the first show runs FormShow; later shows leave the page's data as it is.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // Read after FormShow, so a layout grid set there is the one handed to the watch; without
        // m_dm.changes() no watch is made and changeWatch() stays null.
        const QStringList tables = changeTables();
        if (!tables.isEmpty() && m_dm.changes())
            m_changeWatch = new TChangeWatch(
                m_dm, this, tables,
                [this] {
                    // Looked up by name at each change; a page without btnRefresh ignores it.
                    if (auto *refresh = findChild<QAbstractButton *>(QStringLiteral("btnRefresh")))
                        refresh->click();
                },
                m_layoutGrid);
    }
}

void TfrmBaseManager::applyGridFont(TDBGridEh *grid)
{
    if (grid)
        grid->setFontSize(m_dm.vars().FontSize);
}
