#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class QPdfDocument;
class QPrinter;
class QWidget;

// The name the system print dialog gives a job it is handed without one; the documents that print under it say so.
inline const QString defaultPrintJobName = QStringLiteral("Document");

// Opens the system print dialog for a PDF (with open(), never blocking) and prints its pages when the user
// accepts. Resolves to true when the pages went to the printer. A caller that does not need the answer may drop
// the task: it runs to the end on its own.
QCoro::Task<bool> printPdf(QByteArray pdf, QWidget *parent = nullptr, QString documentName = {});

// Whether a print goes to a PDF file of every page, which takes the document itself (its text searchable and
// copied as built) rather than pictures of its pages.
bool printWritesTheDocument(const QPrinter &printer);

// Sends the document as the print dialog left the printer: to a PDF file of every page, the document's own bytes;
// else its pages painted as pictures (renderPdfPages).
bool printPdfDocument(const QByteArray &pdf, QPdfDocument &document, QPrinter &printer);

// Paints the pages of the document (the printer's page range, or all) as images at up to 300 dpi, each page
// scaled to the paper.
bool renderPdfPages(QPdfDocument &document, QPrinter &printer);
