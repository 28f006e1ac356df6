#pragma once
#include "model/loadingsteps.h"
#include "report/reports/report.h"
#include <QImage>
#include <QJsonArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct TDocument;

// What the loading instructions print beside the document itself.
struct TInstructionsInput {
  std::vector<TLoadingStep> Steps; // LoadingSteps of the document
  QString RulesLine;               // the plan checker's line for the plan
  QString Date;                    // as the header shows it
  // The whole load of a container, and one step's picture (an index into
  // Steps); either may be empty or give a null image: the place stays empty.
  std::function<QImage(int container)> LoadPicture;
  std::function<QImage(std::size_t step)> StepPicture;
};

// The loading instructions a crew follows: per loaded container a first page
// (name and type, inner sizes, totals, centre of gravity, the rules line, the
// whole load), then its steps, several per page, each numbered with its
// picture, item, count, size, weight, direction, restrictions and dangerous
// goods label; the header (plan, date) on every page, the container's name
// at the top of each of its pages, "Page X of Y" at the foot, and at the end
// what is not loaded. The report copies what it prints.
std::unique_ptr<TReport> BuildInstructionsReport(const TDocument &document, const TInstructionsInput &input);

// The steps as the report numbers them, for checking and other programs: one
// object per step with "step" (numbered per container from 1), "container"
// (index), "item" (index in the packing list), "packages" (indices among the
// item's packages, in loading order) and "weight" (kg).
QJsonArray InstructionStepsJson(const TDocument &document, const std::vector<TLoadingStep> &steps);
