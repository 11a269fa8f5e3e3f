#pragma once
// List-page base: a page of the main window with a list grid. Supplies the
// spreadsheet export (ToExcel), the column dialog, the grid font size, the
// grid layout restore on show and save on close.
#include "foundation/scopedoverride.h"
#include "tfrmbase.h"

#include <QPointer>
#include <functional>
#include <type_traits>
#include <QWidget>

class ScreenHost;
class Tdm;
class TDBGridEh;

class TfrmBaseManager : public TfrmBase<QWidget> {
    Q_OBJECT
public:
    // host may be null (tests); the page then closes by deleting itself.
    TfrmBaseManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseManager() override;

    Tdm &dm() const { return m_dm; }
    ScreenHost *host() const { return m_host; }

    // Name of the screen: the grid layout file's name (GridDB/<name>.db).
    QString screenName() const { return objectName(); }

    // Exports the grid's rows: "没有数据可导出。" when there are none, asks for
    // a file, refuses an existing one, writes, offers to open it.
    virtual void ToExcel(TDBGridEh *grid, const QString &sheetName);

    // The grid whose layout is restored on show and saved on close.
    TDBGridEh *layoutGrid() const { return m_layoutGrid; }
    void setLayoutGrid(TDBGridEh *grid) { m_layoutGrid = grid; }

    // Opens the column dialog on the grid.
    void SetColumns(TDBGridEh *grid);
    // Closes the page: the main window removes it; the layout is saved
    // while it is destroyed.
    void CloseScreen();
    // Restores / saves the layout of the layout grid now.
    void RestoreGridLayout();
    void SaveGridLayout();

    // Opens a file with the desktop's program for it; false when there is
    // no such program (see OpenWithDesktop).
    static bool openFile(const QString &file);
    // The same, telling the user where the file is when it cannot be opened.
    static void openFileOrTell(const QString &file);
    // While it lives, files are handed to the given function instead (tests).
    // An opener that returns nothing counts as one that opened the file.
    class FileOpenerScope : ScopedOverride<std::function<bool(const QString &)>> {
    public:
        template <typename F>
        explicit FileOpenerScope(F opener) : FileOpenerScope(adapt(std::move(opener)), 0)
        {
        }

    private:
        FileOpenerScope(std::function<bool(const QString &)> opener, int);
        template <typename F>
        static std::function<bool(const QString &)> adapt(F f)
        {
            if constexpr (std::is_void_v<std::invoke_result_t<F &, const QString &>>)
                return [f = std::move(f)](const QString &file) mutable {
                    f(file);
                    return true;
                };
            else
                return std::function<bool(const QString &)>(std::move(f));
        }
    };

    // Answers other workstations' changes (nullptr when the page watches
    // no tables or nothing can be heard).
    class TChangeWatch *changeWatch() const { return m_changeWatch; }

protected:
    // The tables whose changes by other workstations concern the page
    // (lower case); empty: the page does not watch. The page's "刷新"
    // button (btnRefresh) reloads it.
    virtual QStringList changeTables() const { return {}; }
    // Runs once when the page is shown the first time: the concrete screens
    // gate rights, load their data and restore the layout here.
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
    // Grid font size from the setting FontSize.
    void applyGridFont(TDBGridEh *grid);

private:
    Tdm &m_dm;
    ScreenHost *m_host;
    TDBGridEh *m_layoutGrid = nullptr;
    class TChangeWatch *m_changeWatch = nullptr;
    bool m_shown = false;
};
