/*
 * Product import dialog: the shared Excel import dialog fixed to ImportKind::Products, with its
 * own object name.
 */
#pragma once
#include "tfrmexcelimport.h"

// Products: "货品资料导入".
class TfrmExcelToSp : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExcelToSp(Tdm &dm, QWidget *parent = nullptr) : TfrmExcelImport(dm, ImportKind::Products, parent)
    {
        setObjectName(QStringLiteral("TfrmExcelToSp"));
    }
};
