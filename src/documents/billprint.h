#pragma once
// Printed bills come from the bill as stored: the typed header and lines
// fill the datasets the bill templates print ("主表" the header, "从表" the
// lines, under the column names the templates use). Numbers go in exact;
// the report engine shows them with the display masks.
#include "documents/billline.h"
#include "printing/billreport.h"

#include <optional>

class Tdm;

// The printout kind of a bill kind: issue btSXCH, receipt btSXTH,
// stocktake btKCPD, transfer btCKDB.
TBillType PrintKindOf(BillKind kind);

// The print data of a typed bill. Reads, with bound values, what the
// templates print beside the stored bill: the warehouse's name and the
// barcode and brand of the bill's products, once for all its lines. A line
// whose product no longer exists is not printed; a receipt or issue whose
// warehouse no longer exists has no header row. Throws DbError.
BillPrintData BillPrintDataOf(Tdm &dm, const TypedBill &bill);

// The print data of a stored bill of any kind; nullopt when no bill has
// that number. Throws DbError.
std::optional<BillPrintData> LoadBillPrintData(Tdm &dm, const QString &billCode);
// A source that reads the stored bill when the printout is made; a bill
// that is no longer there fails with DbError.
BillPrintSource StoredBillPrintSource(Tdm &dm, const QString &billCode);

// One stored bill to a PDF file through the template of its kind (an issue
// through the delivery-note template): kucunctl print and batch printing.
BillPdfResult PrintStoredBillToPdf(Tdm &dm, const QString &billCode, const QString &pdfFile,
                                   const QString &templateName = QString());
