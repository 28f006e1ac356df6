#pragma once
#include <QString>
#include <memory>

struct TDocument;
class TReport;
class TVeskPrintDocument;

// The kinds of report, as the command line names them.
enum class TReportKind { PackingList, Screenshot, LoadingPlan, Instructions };
bool ParseReportKind(const QString &text, TReportKind *kind);

// Makes a report of document; the pictures are rendered off screen (null
// with error set when they cannot be), or left out without pictures. The
// report copies what it prints.
std::unique_ptr<TReport> MakeReport(TReportKind kind, TDocument &document, QString *error,
                                    bool pictures = true);

// A print document of A4 paper with 10 mm margins, as the preview starts.
void SetUpA4(TVeskPrintDocument &document);
