/*
 * Employee import dialog: the shared Excel import dialog fixed to ImportKind::Employees, under its
 * own object name.
 */
#pragma once
#include "tfrmexcelimport.h"

// Employees: "职员信息EXCEL文件导入".
class TfrmExceltoEmp : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExceltoEmp(Tdm &dm, QWidget *parent = nullptr) : TfrmExcelImport(dm, ImportKind::Employees, parent)
    {
        setObjectName(QStringLiteral("TfrmExceltoEmp"));
    }
};
