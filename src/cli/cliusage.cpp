#include "cli/cliusage.h"

namespace {

struct TCommandUsage {
  const char *Name;
  const char *Text; // lines indented by two spaces, each ending in a line break
};

const TCommandUsage Commands[] = {
    {"info", R"(  quolt-cli info FILE [--json] [--sheet NAME] [--map MAP] [--length-unit U]
                    [--weight-unit U]
                                      show a plan (a summary, or JSON): .quolt, .ptn, .0ll, .csv,
                                      .xls, .xlsx; the options as for convert; the JSON of a
                                      sheet names each column's field and unit
  quolt-cli info FILE --verify [--no-support] [--json]
                                      list every loading rule the plan breaks, the weight
                                      distribution warnings and what could not be checked (exit
                                      code 1 if any rule is broken or something not checked);
                                      --no-support leaves out the support rule
)"},
    {"convert", R"(  quolt-cli convert IN OUT [--length-unit mm|cm|m|in|ft] [--weight-unit g|kg|t|lb]
                    [--sheet NAME] [--map quantity=COLUMN,...]
                                      read IN, write OUT (.quolt, the packing list as .csv,
                                      .xls, .xlsx in these units (default mm and kg), or the
                                      plan as one web page, .html)
      sizes and weights of a sheet whose titles name no unit are read in --length-unit and
      --weight-unit (default: millimetres and kilograms); spreadsheets are read from --sheet
      NAME (else the first sheet); --map gives a COLUMN, a title or a number from 1 (empty
      for none), for the fields quantity, description,
      shape, width, depth, height, weight, restrictions, class, un, maxloadontop; the others
      are found by their titles
)"},
    {"optimize", R"(  quolt-cli optimize IN [-o OUT] [--json] [--container TYPE] [--no-support] [--verify]
                                      compute a stowage plan for IN that keeps every loading
                                      rule, in containers of TYPE (default: the first library
                                      type) when it has none; --no-support lets packages rest
                                      partly on others; --verify checks it like info --verify
  quolt-cli optimize IN --draft ...   the placement heuristic alone: a quick draft that may
                                      break loading rules (info --verify says which)
  quolt-cli optimize --br FILE --problem N [-o OUT] [--json] [--load-limits SEED]
                    [--stops K [--seed N]]
                                      plan a benchmark problem, print the volume utilisation;
                                      --load-limits gives its box types weights and limits,
                                      --stops sends them to K delivery stops by seed N
  quolt-cli optimize ... --thorough [--seconds S | --cpu-seconds S] [--seed N]
                    [--evaluations N] [--threads T]
                                      a slower, fuller plan that keeps every loading rule:
                                      S seconds per container (default 10; --cpu-seconds
                                      counts the CPU time of all threads), or N greedy
                                      completions; T threads (1-256, default one per core)
)"},
    {"dg",
     R"(  quolt-cli dg UNNUMBER [--json]      a dangerous good and the classes it may share a container with
)"},
    {"fit", R"(  quolt-cli fit --container TYPE W H D [--shape box|cylinder|pallet] [--no-turn] [--no-tilt]
                [--weight KG]
                                      how many packages of W x H x D mm fit the container type
)"},
    {"fit-types",
     R"(  quolt-cli fit-types --size WxDxH [--weight KG] [--no-turn] [--no-tilt] [--group G] [--json]
                                      how many packages fit each container type of a group
                                      (default "Containers")
)"},
    {"fit-containers", R"(  quolt-cli fit-containers PLAN [--group G] [--json]
                                      how many containers of each type of a group the
                                      packing list needs; the plan is only read
)"},
};

const char *const ProgramOptions = R"(  quolt-cli COMMAND --help            the usage of one command
  quolt-cli --help | --version        this text, or the version
)";

} // namespace

QStringList CliCommands() {
  QStringList names;
  for (const TCommandUsage &c : Commands)
    names << QLatin1String(c.Name);
  return names;
}

QString CommandUsage(const QString &command) {
  for (const TCommandUsage &c : Commands)
    if (command == QLatin1String(c.Name))
      return QStringLiteral("usage:\n") + QLatin1String(c.Text);
  return {};
}

QString CliUsage() {
  QString text = QStringLiteral("usage:\n");
  for (const TCommandUsage &c : Commands)
    text += QLatin1String(c.Text);
  return text + QLatin1String(ProgramOptions);
}
