/*
 * Partner import dialog: the shared Excel import dialog fixed to ImportKind::Partners, under its
 * own object name.
 */
#pragma once
#include "tfrmexcelimport.h"

// Partners: "EXCEL文件导入".
class TfrmExcelToCustom : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExcelToCustom(Tdm &dm, QWidget *parent = nullptr) : TfrmExcelImport(dm, ImportKind::Partners, parent)
    {
        setObjectName(QStringLiteral("TfrmExcelToCustom"));
    }
};
