#pragma once
// Master-data list with a search bar whose records carry a pinyin short code
// (partners, employees): the print button serves as the import ("导入"), and
// btnPY "生成拼音简码" recomputes the short code of every record shown.
#include "tfrmbasebaseinfoleftmanager.h"

class QPushButton;

class TfrmBasePinyinListManager : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    TfrmBasePinyinListManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    // The import button ("导入").
    void PrintRecord() override;
    // "生成拼音简码": pinyin codes of every record shown.
    void GeneratePinyin();

    QPushButton *btnPY;

protected:
    // Columns of the record's code and name.
    virtual QString codeColumn() const = 0;
    virtual QString nameColumn() const = 0;
    // Stores the short code of the record's name; returns it.
    virtual QString updateIMCode(const QString &code, const QString &name) = 0;
    // Shown by GeneratePinyin when the list is empty.
    virtual QString noRecordsMessage() const = 0;
};
