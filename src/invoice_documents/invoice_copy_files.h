#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class PdfFontTable;

// Placeholder invoice files for trying the printers' trays: for a copy number, a header page, one body page per
// twenty lines and a footer page, written to a file of a fixed name in the working directory. Nothing is read and
// nothing is shown.

// "invoice_triplet_copy_1.pdf", "…_2.pdf" or "…_3.pdf"; empty for any other copy number, which has no file.
QString invoiceCopyFileName(int copyNumber);

// The pages of one copy: "Page N Header", "Line i Content for Copy N" for i from 1 while i − 1 < lineCount / 20,
// and "Page N Footer", each alone and centred on an A4 page.
QByteArray buildInvoiceCopy(int lineCount, int copyNumber, const PdfFontTable &fonts);

// Builds the copy off the window's thread and writes it whole, replacing the file, then writes "PDF for copy N
// created successfully" to the console. Throws std::runtime_error with the file system's error when the file cannot
// be written, or for a copy number without a file.
QCoro::Task<> generatePDF(int lineCount, int copyNumber);

// The sales report's test action: copies 1, 2 and 3 of 400 lines, started one after another without waiting; a
// failure of one only reaches the console and leaves the others alone.
void startInvoiceCopyFiles();
